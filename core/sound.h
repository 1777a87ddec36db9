// Sound: 150 numbered sample slots, music, voice-over and the fading of the menu audio. Samples
// are loaded only with presentation; the remembered volumes are kept either way, since the pause
// and the item loops read them back.
#pragma once

#include <cstdint>
#include <string>

#include "core/sound_slots.h"

struct SAMPLE;

extern SAMPLE *sound_slots[SOUND_SLOT_COUNT]; // nullptr: nothing loaded, the slot is silent
extern int sound_volumes[SOUND_SLOT_COUNT];   // last volume each slot was played or adjusted with
extern int autofire_playing;                  // 1 while the automatic-fire loop (slot 58) plays

// The voice-over queue: one line at a time, from the speaking soldier's voice set.
extern SAMPLE *voice_sample;
extern int voice_pending;
extern int64_t voice_start_at;       // clock time to start the pending line
extern int voice_soldier;            // squad slot whose voice pitch is used
extern int64_t voice_cooldown_until; // no new voice line before this clock time
extern char voice_last_event[128];   // the last voice-over event, "" none
extern int voice_last_line;

extern int sound_installed; // 1 once the library's sound runs (a silent driver included)

// Starts the library's sound: the automatic digital driver, else the silent one; every slot
// and volume cleared.
void init_sound();

// Loads the slot from the first place that has its file: with `in_mission` the campaign's
// folder, with `in_chapter` the chapter's, then the shared snd folder; each as Ogg, then WAV.
// `name` is the path under those folders, without extension. The slot must be empty.
void load_sound(int slot, int in_mission, int in_chapter, const std::string &name);
void load_menu_sounds();
void load_ingame_sounds(); // the mission's: current_campaign and its mission record
void unload_menu_sounds();
void unload_ingame_sounds();
void unload_all_sounds(); // stops and frees every slot and the voice line
void destroy_sample_ptr(SAMPLE **slot);

// A whole Ogg Vorbis file decoded into a 16-bit sample; nullptr when it cannot be opened or
// decoded, or has more than two channels.
SAMPLE *load_ogg_sample(const char *path);

// Every slot outside 0..149 is refused. Volumes are 0..255, scaled by the option of the slot's
// kind (ambience or effects); frequency 1000 is the sample's own pitch.
void play_sound(int slot, int volume, int loop, int frequency);
void stop_sound(int slot);
void adjust_sound(int slot, int volume, int loop);
// From `volume` (-1: the remembered one) down to 0, one step every `step_ms`, then stopped.
void fade_out_sound(int slot, int volume, int step_ms);

void play_music(const char *name, int volume, int loop); // into slot 0, unless music plays
void stop_music();
int has_menu_music(const char *name);

void queue_voice_over(const char *event, int delay_ms, int soldier, int chance, int force);
void update_voice_over(); // starts a queued voice line once its delay has passed
void release_voice_last_event();

void fade_out_menu_audio(); // the menu ambience and music fade out together, then stop
// Once `interval` ticks have passed since the last one, three times in four a menu ambient sound.
void play_menu_ambience(int interval);
// One far-off noise of battle: shots, claws, screams, at a low volume.
void play_distant_battle_sound();
// Rests `ticks` ticks of 10 ms with battle noise now and then: 1 when ESC ended it, 0 on a left
// click or at its end.
int wait_with_battle_sounds(int ticks);

void mute_sound_slots();    // every loaded slot to volume 0, the looping ones still looping
void restore_sound_slots(); // every loaded slot back to its remembered volume

// The draws of the sound's own choices (lines, ambience, battle noise): a generator of its own,
// so that what is heard never changes the dice of the game.
int sound_rand();
