// Sound slots. Until samples are loaded every slot is silent; the volumes are still kept, since
// the pause screen and the item loops read them back.
#include "core/sound.h"

int sound_volumes[SOUND_SLOT_COUNT] = {};
int64_t voice_cooldown_until = 0;
char voice_last_event[128] = "";
int autofire_playing = 0;

static bool valid_slot(int slot) {
    return slot >= 0 && slot < SOUND_SLOT_COUNT;
}

void play_sound(int slot, int volume, int, int) {
    if (valid_slot(slot))
        sound_volumes[slot] = volume;
    if (slot == SOUND_AUTOFIRE_LOOP)
        autofire_playing = 1;
}

void stop_sound(int slot) {
    if (slot == SOUND_AUTOFIRE_LOOP)
        autofire_playing = 0;
}

void adjust_sound(int slot, int volume, int) {
    if (valid_slot(slot))
        sound_volumes[slot] = volume;
}

void play_music(const char *, int, int) {}
void stop_music() {}
void queue_voice_over(const char *, int, int, int, int) {}
void release_voice_last_event() {
    voice_last_event[0] = '\0';
}
void fade_out_menu_audio() {}
void load_ingame_sounds() {}
void unload_ingame_sounds() {}
void update_voice_over() {}
void mute_sound_slots() {}
void restore_sound_slots() {}
