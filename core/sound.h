// Sound: 150 numbered sample slots, music, voice-over and the menu audio.
#pragma once

#include <cstdint>

#include "core/sound_slots.h"

extern int sound_volumes[SOUND_SLOT_COUNT]; // last volume each slot was played or adjusted with
extern int64_t voice_cooldown_until;        // no new voice line before this clock time
extern char voice_last_event[128];          // the last voice-over event, "" none
extern int autofire_playing;                // 1 while the automatic-fire loop (slot 58) plays

void play_sound(int slot, int volume, int loop, int frequency);
void stop_sound(int slot);
void adjust_sound(int slot, int volume, int loop);
void play_music(const char *name, int volume, int loop);
void stop_music();
void queue_voice_over(const char *event, int delay_ms, int soldier, int chance, int force);
void release_voice_last_event();
void fade_out_menu_audio();
void load_ingame_sounds();
void unload_ingame_sounds();
void update_voice_over();   // starts a queued voice line once its delay has passed
void mute_sound_slots();    // every loaded slot to volume 0, the looping ones still looping
void restore_sound_slots(); // every loaded slot back to its remembered volume
