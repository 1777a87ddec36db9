// Sound slots, music and voice-over. Mixing, playback and WAV loading are the game library's;
// Ogg files are decoded whole into memory when they are loaded.
#include "core/sound.h"

#include <allegro.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/input.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/ticks.h"

// Each slot owns its sample: loading fills it, destroy_sample_ptr empties it, and a null slot is
// silent. The same index in sound_volumes holds the volume last asked for, already scaled by the
// player's option, so that a fade or the end of the pause can start from it.
SAMPLE *sound_slots[SOUND_SLOT_COUNT] = {};
int sound_volumes[SOUND_SLOT_COUNT] = {};
// Follows the requests and not the speaker: play_sound sets it for the autofire slot even when no
// sample can be heard, and stop_sound clears it.
int autofire_playing = 0;

// The voice-over has one sample outside the slots. queue_voice_over fills this state and
// update_voice_over plays the line once voice_start_at is reached, so a line waits here between
// the two calls.
SAMPLE *voice_sample = nullptr;
int voice_pending = 0;
int64_t voice_start_at = 0;
int voice_soldier = 0;
int64_t voice_cooldown_until = 0;
char voice_last_event[128] = "";
int voice_last_line = -1;

// 1 once a driver is in, the silent one included. Samples can be loaded without it, but the
// playback calls here are made only when it is set.
int sound_installed = 0;

static bool valid_slot(int slot) {
    return slot >= 0 && slot < SOUND_SLOT_COUNT;
}

static uint32_t sound_rand_state = 12345;

// A linear congruential generator on wrapping 32-bit arithmetic; the result is 15 bits, 0 to
// 32767. From the starting state 12345 the next state is 2644521496, whose upper half 40352 masked
// to 15 bits gives 7584. The fixed start makes the sequence the same in each run.
int sound_rand() {
    sound_rand_state = sound_rand_state * 214013u + 2531011u;
    return (sound_rand_state >> 16) & 0x7FFF;
}

// x = draw / 32767 * n, cut toward zero, kept below n.
static int sound_pick(int n) {
    // With the draw 7584 and n = 100 this is 23. The top draw, 32767, gives exactly n, which is
    // why the next line steps back to n - 1.
    int value = int(sound_rand() / 32767.0 * n);
    return value < n ? value : n - 1;
}

// The driver is installed at most once, but the slots are emptied on each call. They are set to
// null without destroying what they held, so this has to run before any sound is loaded.
void init_sound() {
    if (!sound_installed && presentation_enabled && has_display_system()) {
        // No sound card: the silent driver keeps every sample call valid.
        if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0 ||
            install_sound(DIGI_NONE, MIDI_NONE, nullptr) == 0)
            sound_installed = 1;
        if (sound_installed)
            set_volume(255, 128);
    }
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
        sound_slots[slot] = nullptr;
        sound_volumes[slot] = 0;
    }
    voice_last_event[0] = '\0';
}

// Takes the address of the pointer so that it can null it: a second call then does nothing, and
// the playing code sees an empty slot instead of a freed sample.
void destroy_sample_ptr(SAMPLE **slot) {
    if (*slot) {
        if (sound_installed)
            stop_sample(*slot);
        destroy_sample(*slot);
    }
    *slot = nullptr;
}

// ---- loading --------------------------------------------------------------------------------

SAMPLE *load_ogg_sample(const char *path) {
    FILE *file = fopen(path, "rb");
    if (!file) {
        snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "Unable to open file: %s", path);
        return nullptr;
    }
    OggVorbis_File stream;
    // Until this succeeds the file is still ours to close. Afterwards the stream owns it, and
    // ov_clear closes it through the default callbacks, so the later exits must not call fclose.
    if (ov_open_callbacks(file, &stream, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "ov_open_callbacks failed.");
        fclose(file);
        return nullptr;
    }
    vorbis_info *info = ov_info(&stream, -1);
    ogg_int64_t length = ov_pcm_total(&stream, -1);
    // The game's samples are mono or stereo; a sample's length is an int.
    if (!info || info->channels < 1 || info->channels > 2 || length <= 0 ||
        length > INT32_MAX / 4) {
        ov_clear(&stream);
        return nullptr;
    }
    int channels = info->channels;
    SAMPLE *sample = create_sample(16, channels > 1, int(info->rate), int(length));
    if (!sample) {
        ov_clear(&stream);
        return nullptr;
    }
    // Unsigned 16-bit words: 0x8000 is silence, left where the decoding stops early.
    auto *words = static_cast<uint16_t *>(sample->data);
    // Counted in bytes: one second of stereo at 44100 Hz is 44100 * 2 * 2 = 176400. A stereo frame
    // takes 4 bytes, so the length limit of INT32_MAX / 4 keeps this within an int as well.
    size_t capacity = size_t(length) * size_t(channels) * 2;
    for (size_t i = 0; i < capacity / 2; i++)
        words[i] = 0x8000;
    char *out = static_cast<char *>(sample->data);
    size_t filled = 0;
    int section = 0;
    char chunk[65536];
    while (filled < capacity) {
        // Asks for little-endian, 2-byte, unsigned samples, the form the library's 16-bit samples
        // use. One call may return far less than the chunk holds, hence the loop.
        long got = ov_read(&stream, chunk, sizeof chunk, 0, 2, 0, &section);
        if (got <= 0) // 0 at the end; a negative result is a fault of the stream
            break;
        // Clipped to the room left, so a stream that yields more than its announced length cannot
        // write past the sample.
        size_t take = std::min(size_t(got), capacity - filled);
        memcpy(out + filled, chunk, take);
        filled += take;
    }
    ov_clear(&stream);
    return sample;
}

// The file as Ogg, else as WAV; nullptr when neither loads.
static SAMPLE *load_sound_file(const char *ext_less_path) {
    std::string base = ext_less_path;
    if (base.empty())
        return nullptr;
    std::string ogg = base + ".ogg";
    // An Ogg file that exists but does not load is not the end: the WAV of the same name is tried
    // next.
    if (file_exists(ogg.c_str()))
        if (SAMPLE *sample = load_ogg_sample(ogg.c_str()))
            return sample;
    std::string wav = base + ".wav";
    if (file_exists(wav.c_str()))
        return load_sample(wav.c_str());
    return nullptr;
}

// The sound `name` from the first folder that has it: with `in_mission` the campaign's, with
// `in_chapter` the chapter's, then the shared snd folder.
static SAMPLE *find_sound_file(int in_mission, int in_chapter, const char *name) {
    SAMPLE *sample = nullptr;
    // A negative index means that no campaign or chapter is chosen, so its folder is passed over.
    // A file that is missing or fails to load also falls through to the next folder.
    if (in_mission && current_campaign >= 0)
        sample = load_sound_file(
            make_path("", "missions", make_int_string(current_campaign).c_str(), "snd", name));
    if (!sample && in_chapter && current_chapter >= 0)
        sample = load_sound_file(
            make_path("", "squads", make_int_string(current_chapter).c_str(), "snd", name));
    if (!sample)
        sample = load_sound_file(make_path("", "snd", name));
    return sample;
}

// The slot's old pointer is overwritten, not destroyed, so the slot must be empty before the call.
// When no file is found the slot becomes null and later plays are silent.
void load_sound(int slot, int in_mission, int in_chapter, const std::string &name) {
    if (!valid_slot(slot) || !presentation_enabled)
        return;
    sound_slots[slot] = find_sound_file(in_mission, in_chapter, name.c_str());
}

// The slot of the same step in the first footstep set, for a slot of sets 1 to 3; -1 otherwise.
static int first_set_footstep(int slot) {
    // The offset modulo FOOTSTEP_STEPS is the step within its set: slot first + FOOTSTEP_STEPS,
    // the start of set 1, maps back to first. Slots of the first set itself are left out, since
    // they have nothing to fall back on.
    for (int first : {SOUND_SOLDIER_STEP_FIRST, SOUND_ENEMY_STEP_FIRST})
        if (slot >= first + FOOTSTEP_STEPS && slot < first + FOOTSTEP_SETS * FOOTSTEP_STEPS)
            return first + (slot - first) % FOOTSTEP_STEPS;
    return -1;
}

// The name comes from the table row that covers the slot, by the slot's offset in that row; a slot
// outside the table gives an empty name.
static std::string slot_file_name(int slot) {
    const SOUND_FILE_ROW *row = find_sound_file_row(slot);
    return row ? sound_file_name(*row, slot - row->slot) : std::string();
}

static void load_sound_row(const SOUND_FILE_ROW &row, int in_mission) {
    for (int i = 0; i < row.count; i++) {
        int slot = row.slot + i;
        int in_chapter = row.places & SOUND_IN_CHAPTER;
        load_sound(slot, in_mission, in_chapter, sound_file_name(row, i));
        // A floor without footsteps of its own walks with those of the first floor.
        int first_set = first_set_footstep(slot);
        // This looks at the first set's slot, so that set has to be loaded before the later ones.
        // The file is loaded a second time instead of sharing the pointer, because each slot
        // destroys its own sample.
        if (!sound_slots[slot] && first_set != -1 && sound_slots[first_set])
            load_sound(slot, in_mission, in_chapter, slot_file_name(first_set));
    }
}

// Passes 0 for in_mission, so menu sounds come from the chapter or the shared folder even while a
// campaign is chosen.
void load_menu_sounds() {
    for (int r = 0; r < sound_file_row_count; r++)
        if (is_menu_sound_slot(sound_file_rows[r].slot))
            load_sound_row(sound_file_rows[r], 0);
}

void load_ingame_sounds() {
    // The index tests come first so that the mission record is read only when a mission is chosen.
    bool own_ambience = current_campaign >= 0 && current_mission >= 0 &&
                        current_mission_record().default_ambient_sounds == 0;
    for (int r = 0; r < sound_file_row_count; r++) {
        const SOUND_FILE_ROW &row = sound_file_rows[r];
        if (is_menu_sound_slot(row.slot))
            continue;
        int in_mission = row.places & SOUND_IN_MISSION;
        // Mission ambience needs both the row's permission and a mission that does not use the
        // default sounds; otherwise the search starts at the chapter or shared folder.
        if (row.slot == SOUND_INGAME_AMBIENT_FIRST)
            in_mission = in_mission && own_ambience;
        load_sound_row(row, in_mission);
    }
}

// Starts at slot 1; slot 0 is left to unload_all_sounds.
static void unload_slots(bool menu) {
    for (int slot = 1; slot < SOUND_SLOT_COUNT; slot++)
        if (is_menu_sound_slot(slot) == menu)
            destroy_sample_ptr(&sound_slots[slot]);
}

void unload_menu_sounds() {
    unload_slots(true);
}

void unload_ingame_sounds() {
    unload_slots(false);
}

// Goes through stop_sound first so that autofire_playing is cleared too. Dropping voice_pending
// keeps update_voice_over from acting on a line whose sample is gone.
void unload_all_sounds() {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
        stop_sound(slot);
        destroy_sample_ptr(&sound_slots[slot]);
    }
    destroy_sample_ptr(&voice_sample);
    voice_pending = 0;
}

// ---- playing --------------------------------------------------------------------------------

static int slot_volume_option(int slot) {
    if (slot == SOUND_MUSIC)
        return OPTIONS.vol_music;
    return is_ambient_sound_slot(slot) ? OPTIONS.vol_amb : OPTIONS.vol_fx;
}

// Object loops and the music must not lose their voice to a burst of effects.
static bool keeps_its_voice(int slot) {
    for (int s :
         {SOUND_RAT, SOUND_CRYO, SOUND_ENEMY_STEP_FIRST + 11, 114, SOUND_CANISTER, SOUND_SCROLL})
        if (slot == s)
            return true;
    return false;
}

// Priority 255 is the library's highest, so other samples do not take this voice when the mixer
// runs out. A negative voice means that none was free, and there is nothing to set.
static void play_keeping_voice(SAMPLE *sample, int volume, int frequency, int loop) {
    int voice = play_sample(sample, volume, 128, frequency, loop);
    if (voice >= 0)
        voice_set_priority(voice, 255);
}

void play_sound(int slot, int volume, int loop, int frequency) {
    if (!valid_slot(slot))
        return;
    int option = is_ambient_sound_slot(slot) ? OPTIONS.vol_amb : OPTIONS.vol_fx;
    // The option is a percentage: volume 191 with the option at 50 gives 95.
    int v = option * volume / 100;
    if (slot == SOUND_AUTOFIRE_LOOP)
        autofire_playing = 1;
    // Recorded before the tests below, so the slot's volume is known even when nothing is heard.
    sound_volumes[slot] = v;
    SAMPLE *sample = sound_slots[slot];
    if (!sample || option == 0 || !sound_installed)
        return;
    if (keeps_its_voice(slot))
        play_keeping_voice(sample, v, frequency, loop);
    else
        play_sample(sample, v, 128, frequency, loop);
}

void stop_sound(int slot) {
    if (!valid_slot(slot))
        return;
    if (slot == SOUND_AUTOFIRE_LOOP)
        autofire_playing = 0;
    if (sound_slots[slot] && sound_installed)
        stop_sample(sound_slots[slot]);
}

// Changes a sound that is already playing, and does not start one. The frequency goes back to
// 1000, the sample's own pitch, and loop replaces the looping state the sound was started with.
void adjust_sound(int slot, int volume, int loop) {
    if (!valid_slot(slot))
        return;
    int v = slot_volume_option(slot) * volume / 100;
    sound_volumes[slot] = v;
    if (sound_slots[slot] && sound_installed)
        adjust_sample(sound_slots[slot], v, 128, 1000, loop);
}

// The fades rest between their steps like fixed frame waits; without presentation they only
// reach their end.
static void sound_rest(int ms) {
    if (presentation_enabled && sound_installed)
        rest(ms);
}

// Blocks until the fade is over: from volume 100 with step_ms 10 it takes 101 steps, about a
// second. An empty slot or a missing driver skips straight to the stop.
void fade_out_sound(int slot, int volume, int step_ms) {
    if (!valid_slot(slot))
        return;
    // -1 starts from the volume last recorded for the slot, so the fade begins without a jump.
    int from = volume == -1 ? sound_volumes[slot] : volume;
    for (int v = from; v >= 0 && sound_slots[slot] && sound_installed; v--) {
        adjust_sample(sound_slots[slot], v, 128, 1000, 0);
        sound_rest(step_ms);
    }
    stop_sound(slot);
    sound_volumes[slot] = 0;
}

// ---- music ----------------------------------------------------------------------------------

static SAMPLE *load_menu_music(const char *name) {
    return find_sound_file(0, 1, (std::string("menu/") + name).c_str());
}

// Does nothing while the music slot is filled, so stop_music has to come before a change of tune.
void play_music(const char *name, int volume, int loop) {
    if (sound_slots[SOUND_MUSIC] || !presentation_enabled)
        return;
    bool intro = strcmp(name, "intro") == 0;
    // The intro ignores both the volume argument and the music option and plays at full volume.
    int v = intro ? 255 : OPTIONS.vol_music * volume / 100;
    if (!intro && OPTIONS.vol_music == 0)
        return;
    SAMPLE *music = nullptr;
    // In a mission the order is the mission's own tune, named by its number in the campaign's
    // folder, then the shared in-game ambience, then the menu folder like any other name.
    if (strcmp(name, "ingame") == 0) {
        if (current_campaign >= 0 && current_mission >= 0)
            music =
                load_sound_file(make_path("", "missions", make_int_string(current_campaign).c_str(),
                                          make_int_string(current_mission).c_str()));
        if (!music)
            music = load_sound_file(make_path("", "snd", "ingame", "ambient", "0"));
    }
    if (!music)
        music = load_menu_music(name);
    sound_slots[SOUND_MUSIC] = music;
    sound_volumes[SOUND_MUSIC] = v;
    if (music && sound_installed)
        play_keeping_voice(music, v, 1000, loop);
}

// Destroys the sample as well as stopping it, since play_music takes a filled slot to mean that
// music is already there.
void stop_music() {
    stop_sound(SOUND_MUSIC);
    destroy_sample_ptr(&sound_slots[SOUND_MUSIC]);
}

// Tests only that a file is there, in the chapter's folder or the shared one; nothing is loaded
// and the music option is not looked at.
int has_menu_music(const char *name) {
    for (const char *ext : {"ogg", "wav"}) {
        if (current_chapter >= 0 &&
            file_exists(make_path(ext, "squads", make_int_string(current_chapter).c_str(), "snd",
                                  "menu", name)))
            return 1;
        if (file_exists(make_path(ext, "snd", "menu", name)))
            return 1;
    }
    return 0;
}

// ---- voice-over -----------------------------------------------------------------------------

// squads/<chapter>/vo/<voice set>/<event>/<line>, without extension.
static std::string voice_line_path(int soldier, const char *event, int line) {
    const SOLDIER &speaker = current_soldier(soldier);
    return make_path("", "squads", make_int_string(current_chapter).c_str(), "vo",
                     make_int_string(speaker.voice_set).c_str(), event,
                     make_int_string(line).c_str());
}

static bool voice_line_exists(int soldier, const char *event, int line) {
    std::string base = voice_line_path(soldier, event, line);
    return file_exists((base + ".ogg").c_str()) || file_exists((base + ".wav").c_str());
}

// Someone on the map or out of it: up to 100 draws, the last one taken as it is.
static int pick_speaker() {
    int slot = 0;
    // The limit lets the draw end when no soldier qualifies.
    for (int draw = 0; draw < 100; draw++) {
        slot = sound_rand() % SQUAD_SIZE;
        if (current_soldier(slot).status >= SOLDIER_ON_MAP)
            break;
    }
    return slot;
}

void queue_voice_over(const char *event, int delay_ms, int soldier, int chance, int force) {
    if (!presentation_enabled || current_chapter < 0 || !event)
        return;
    int64_t now = now_ms();
    // Force replaces a line that is still waiting, but it does not break the cooldown: with
    // nothing pending, a forced call inside that time is dropped as well.
    bool free = !voice_pending && now >= voice_cooldown_until;
    if (!free && !(voice_pending && force))
        return;
    // The draw runs from 0 to 99, so a chance of 100 always passes and 0 never does.
    if (sound_pick(100) >= chance)
        return;
    if (soldier == -1)
        soldier = pick_speaker();
    if (soldier < 0 || soldier >= SQUAD_SIZE)
        return;
    int lines = 0;
    for (int n = 9; n >= 1 && lines == 0; n--)
        if (voice_line_exists(soldier, event, n))
            lines = n;
    int line = sound_pick(lines + 1);
    destroy_sample_ptr(&voice_sample);
    bool repeat = strcmp(event, voice_last_event) == 0 && line == voice_last_line;
    // An unforced repeat of the last line is dropped half of the time. The call is still marked
    // pending with no sample, and update_voice_over then clears it without starting the cooldown.
    if (force || !repeat || sound_rand() % 2 == 0) {
        voice_sample = load_sound_file(voice_line_path(soldier, event, line).c_str());
        snprintf(voice_last_event, sizeof voice_last_event, "%s", event);
        voice_last_line = line;
    }
    voice_start_at = now + delay_ms;
    voice_pending = 1;
    voice_soldier = soldier;
}

// Meant to be called repeatedly: it returns at once until the start time has come, then plays the
// line a single time.
void update_voice_over() {
    if (OPTIONS.vol_vo == 0 || !voice_pending)
        return;
    if (!voice_sample) {
        voice_pending = 0;
        return;
    }
    int64_t now = now_ms();
    if (now < voice_start_at)
        return;
    if (sound_installed && current_chapter >= 0)
        play_keeping_voice(voice_sample, OPTIONS.vol_vo * 255 / 100,
                           current_soldier(voice_soldier).voice_pitch, 0);
    // The sample stays loaded because it is still playing; the next queued line or
    // unload_all_sounds frees it.
    voice_pending = 0;
    // The five seconds count from the start of the line, not from its end.
    voice_cooldown_until = now + 5000;
}

// With the event forgotten, the next line of a named event does not count as a repeat.
void release_voice_last_event() {
    voice_last_event[0] = '\0';
}

// ---- menu audio and the pause ---------------------------------------------------------------

void fade_out_menu_audio() {
    // 129 steps of 15 ms, just under two seconds, during which the caller waits. The values pass
    // through adjust_sound, so each slot fades in proportion to its own option.
    for (int v = 128; v >= 0; v--) {
        for (int slot = SOUND_MENU_AMBIENT_FIRST;
             slot < SOUND_MENU_AMBIENT_FIRST + MENU_AMBIENT_COUNT; slot++)
            adjust_sound(slot, v, 0);
        if (OPTIONS.vol_music > 0)
            adjust_sound(SOUND_MUSIC, v, 0);
        sound_rest(15);
    }
    for (int slot = SOUND_MENU_AMBIENT_FIRST; slot < SOUND_MENU_AMBIENT_FIRST + MENU_AMBIENT_COUNT;
         slot++)
        stop_sound(slot);
    stop_music();
}

void play_menu_ambience(int interval) {
    if (tick_counter <= ambience_mark + interval)
        return;
    // Three draws in four play something. The mark below moves either way, so a silent draw also
    // waits out a full interval.
    if (sound_rand() % 4 != 0) {
        // Only the menu's own ambient slots: the next slots hold the door sounds.
        int draw = std::min(sound_rand() % MENU_AMBIENT_COUNT, MENU_AMBIENT_COUNT - 1);
        play_sound(SOUND_MENU_AMBIENT_FIRST + draw, 191, 0, 1000);
    }
    ambience_mark = tick_counter;
}

// A soldier's scream after half of the noises that may have one.
static void maybe_soldier_death(int volume) {
    if (sound_rand() % 2 == 0)
        play_sound(SOUND_SOLDIER_DIE_FIRST + sound_rand() % 5, volume, 0, 1000);
}

void play_distant_battle_sound() {
    // Gives 10 to 55 in steps of 5, quiet enough to seem far off; play_sound then scales it by the
    // effects option.
    int v = (sound_rand() % 10 + 2) * 5;
    switch (sound_rand() % 10) {
    case 0:
        play_sound(SOUND_DOOR_NORMAL, v, 0, 1000);
        break;
    case 1:
        play_sound(SOUND_ENEMY_ATTACK_FIRST, v, 0, 1000);
        maybe_soldier_death(v);
        break;
    case 2:
    case 5:
        play_sound(SOUND_AC_SHOOT, v, 0, 1000);
        break;
    case 3:
        play_sound(SOUND_AC_SHOOT, v, 0, 1000);
        // Half of these shots end in an enemy's death cry, a sixth in a breaking door (a third of
        // the other half), and the remaining third in nothing.
        if (sound_rand() % 2 == 0)
            play_sound(SOUND_ENEMY_DIE_FIRST + sound_rand() % ENEMY_DIE_SOUND_COUNT, v, 0, 1000);
        else if (sound_rand() % 3 == 0)
            play_sound(SOUND_DOOR_DESTROY, v, 0, 1000);
        break;
    case 4:
        play_sound(SOUND_AUTOFIRE_LOOP, v, 0, 1000);
        break;
    case 6:
        play_sound(SOUND_ENEMY_ATTACK_FIRST + sound_rand() % ENEMY_ATTACK_SOUND_COUNT, v, 0, 1000);
        break;
    case 7:
        play_sound(SOUND_ENEMY_ATTACK_FIRST + sound_rand() % ENEMY_ATTACK_SOUND_COUNT, v, 0, 1000);
        maybe_soldier_death(v);
        break;
    case 8:
        play_sound(SOUND_LEADER_ATTACK, v, 0, 1000);
        maybe_soldier_death(v);
        break;
    default:
        play_sound(SOUND_EXPLODE, v, 0, 1000);
        if (sound_rand() % 2 == 0)
            play_sound(SOUND_ENEMY_DIE_FIRST, v, 0, 1000);
        break;
    }
}

// Returns 1 when Escape ends the wait, 0 for a click or when the time runs out. The loop restarts
// the shared tick_counter from 0, so marks taken from it earlier no longer compare.
int wait_with_battle_sounds(int ticks) {
    for (tick_counter = 0; tick_counter < ticks; tick_counter++) {
        sound_rest(10);
        take_input_snapshot();
        if (key_held(KEY_ESC))
            return 1;
        if (left_button_held())
            return 0;
        // One pass in fifty on average, about every half second with rests of 10 ms.
        if (sound_rand() % 50 == 0)
            play_distant_battle_sound();
    }
    return 0;
}

// adjust_sample sets the loop flag along with the volume, so these slots must be named here or
// muting them would end their looping.
static bool loops_through_the_pause(int slot) {
    for (int s : {SOUND_MUSIC, SOUND_FLAME, SOUND_RAT, SOUND_INGAME_AMBIENT_FIRST,
                  SOUND_HEART_FIRST, SOUND_HEART_FIRST + 1, SOUND_HEART_FIRST + 2})
        if (slot == s)
            return true;
    return false;
}

// Calls adjust_sample directly, because adjust_sound would overwrite sound_volumes, which the
// restore reads. Muted sounds go on playing at volume 0, and the voice-over, held in no slot, is
// not touched.
static void set_all_slot_volumes(bool muted) {
    if (!sound_installed)
        return;
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++)
        if (sound_slots[slot])
            adjust_sample(sound_slots[slot], muted ? 0 : sound_volumes[slot], 128, 1000,
                          loops_through_the_pause(slot));
}

void mute_sound_slots() {
    set_all_slot_volumes(true);
}

void restore_sound_slots() {
    set_all_slot_volumes(false);
}
