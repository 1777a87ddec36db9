// Sound: slots loaded from a fixture folder with their fallbacks, the volume rules and the
// refused slots, and Ogg files decoded into samples.
#include "core/sound.h"

#include <allegro.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/ticks.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/test_support.h"

namespace {

// A silent 16-bit mono WAV file whose length in frames tells which file a slot was loaded from.
void write_wav(const TempGameFolder &folder, const std::string &relative, int frames) {
    // WAV numbers are little-endian, so both helpers put the low byte first.
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    uint32_t bytes = uint32_t(frames) * 2;
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples. With 10 frames of 2 bytes that is 36 + 20 =
    // 56.
    std::string wav = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                      u32(11025) + u32(11025 * 2) + u16(2) + u16(16) + "data" + u32(bytes) +
                      std::string(bytes, '\0');
    folder.write(relative, wav);
}

// An empty slot counts as length 0. The tests write no file of 0 frames, so 0 means that nothing
// was loaded.
int loaded_length(int slot) {
    return sound_slots[slot] ? int(sound_slots[slot]->len) : 0;
}

// Puts each test in chapter 0, campaign 0 and mission 0, so that squads/0 and missions/0 are the
// folders in force and those numbered 1 belong to somebody else. The slots and the current numbers
// are globals that outlive a test, which is why TearDown empties the slots and sets the numbers
// back to -1.
struct SoundTest : ::testing::Test {
    TempGameFolder folder;
    void SetUp() override {
        presentation_enabled = 1; // the samples load; with no sound driver nothing plays
        set_option_defaults();
        init_sound();
        current_chapter = 0;
        current_campaign = 0;
        current_mission = 0;
        reset_mission(0, 0);
    }
    void TearDown() override {
        unload_all_sounds();
        presentation_enabled = 0;
        current_chapter = -1;
        current_campaign = -1;
        current_mission = -1;
    }
};

TEST_F(SoundTest, EachSlotComesFromTheFirstFolderThatHasItsFile) {
    // Shared files for everything below, and the places that may replace them.
    write_wav(folder, "snd/mouse/click.wav", 10);
    // No two files here have the same length, so a length found in a slot names one path.
    write_wav(folder, "snd/mouse/hover.wav", 11);
    write_wav(folder, "squads/0/snd/mouse/click.wav", 12);
    write_wav(folder, "squads/1/snd/mouse/hover.wav", 13); // another chapter's
    write_wav(folder, "snd/ingame/door_normal.wav", 20);
    write_wav(folder, "missions/0/snd/ingame/door_normal.wav", 21);
    write_wav(folder, "squads/0/snd/ingame/door_destroy.wav", 22); // doors ignore the chapter
    write_wav(folder, "snd/ingame/door_destroy.wav", 23);
    write_wav(folder, "missions/0/snd/ingame/player/die/0.wav", 30); // mission before chapter
    write_wav(folder, "squads/0/snd/ingame/player/die/0.wav", 31);
    write_wav(folder, "squads/0/snd/ingame/player/die/1.wav", 32);
    write_wav(folder, "snd/ingame/player/die/1.wav", 33);
    write_wav(folder, "missions/1/snd/ingame/player/die/2.wav", 34);       // another campaign's
    write_wav(folder, "missions/0/snd/ingame/player/weapons/jam.wav", 40); // no mission place
    write_wav(folder, "snd/ingame/player/weapons/jam.wav", 41);

    // The click comes from chapter 0 in place of the shared file, while the hover keeps the shared
    // one, because only chapter 1 has its own. Door sounds must wait for the in-game load.
    load_menu_sounds();
    EXPECT_EQ(loaded_length(SOUND_CLICK), 12);
    EXPECT_EQ(loaded_length(SOUND_HOVER), 11);
    EXPECT_EQ(loaded_length(SOUND_DOOR_NORMAL), 0) << "an in-game sound";

    load_ingame_sounds();
    struct CASE {
        int slot, length;
    };
    // The expected lengths show the order mission, chapter, shared, less the places a slot does
    // not use. The third death sound stays empty since its one file lies under missions/1, and the
    // click must still be the one the menu load put there.
    const CASE cases[] = {
        {SOUND_DOOR_NORMAL, 21},
        {SOUND_DOOR_DESTROY, 23},
        {SOUND_SOLDIER_DIE_FIRST, 30},
        {SOUND_SOLDIER_DIE_FIRST + 1, 32},
        {SOUND_SOLDIER_DIE_FIRST + 2, 0},
        {SOUND_JAM, 41},
        {SOUND_CLICK, 12},
        {SOUND_DOOR_SECURITY, 0},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(loaded_length(c.slot), c.length) << "slot " << c.slot;

    // The two groups are released apart: leaving a mission must not take the menu's sounds with
    // it.
    unload_ingame_sounds();
    EXPECT_EQ(sound_slots[SOUND_DOOR_NORMAL], nullptr);
    EXPECT_EQ(loaded_length(SOUND_CLICK), 12) << "the menu sounds stay";
    unload_menu_sounds();
    EXPECT_EQ(sound_slots[SOUND_CLICK], nullptr);
}

TEST_F(SoundTest, OggIsTriedBeforeWav) {
    folder.write("snd/ingame/crate.ogg", "");
    // The stream goes to the path just created. Its 500 frames at 22050 Hz differ from the WAV's
    // 77 at 11025 in both length and rate, so either check tells which file was decoded.
    ASSERT_TRUE(write_test_ogg(folder.path + "/snd/ingame/crate.ogg", 1, 22050, 500));
    write_wav(folder, "snd/ingame/crate.wav", 77);
    write_wav(folder, "snd/ingame/computer.wav", 78);
    folder.write("snd/ingame/computer.ogg", "not a vorbis stream"); // falls back to the WAV
    load_ingame_sounds();
    EXPECT_EQ(loaded_length(SOUND_CRATE), 500);
    EXPECT_EQ(sound_slots[SOUND_CRATE]->freq, 22050);
    EXPECT_EQ(loaded_length(SOUND_COMPUTER), 78);
}

TEST_F(SoundTest, FootstepsOfAnotherFloorFallBackToTheFirstFloor) {
    write_wav(folder, "snd/ingame/player/footsteps/0/1.wav", 50);
    write_wav(folder, "snd/ingame/player/footsteps/2/1.wav", 52);
    write_wav(folder, "squads/0/snd/ingame/enemy/footsteps/0/2.wav", 60);
    load_ingame_sounds();
    // Slots go by floor and then by step, three steps to a floor. Adding 3 to a slot keeps the
    // step and moves one floor on, so step + 6 is footsteps/2/1 and step + 9 is footsteps/3/1.
    const int step = SOUND_SOLDIER_STEP_FIRST + 1, enemy_step = SOUND_ENEMY_STEP_FIRST + 2;
    EXPECT_EQ(loaded_length(step), 50);
    EXPECT_EQ(loaded_length(step + 3), 50) << "set 1 has no file of its own";
    EXPECT_EQ(loaded_length(step + 6), 52);
    EXPECT_EQ(loaded_length(step + 9), 50);
    // The fallback changes the floor and never the step: step 0 stays silent on floors 0 and 1,
    // although step 1 has files.
    EXPECT_EQ(loaded_length(SOUND_SOLDIER_STEP_FIRST), 0) << "no file for step 0 anywhere";
    EXPECT_EQ(loaded_length(SOUND_SOLDIER_STEP_FIRST + 3), 0);
    // Enemy step 2 of floor 3 ends at floor 0's file in the chapter folder, so the fallback looks
    // through the replacing folders too and not just the shared one.
    EXPECT_EQ(loaded_length(enemy_step + 9), 60);
}

TEST_F(SoundTest, TheMissionsOwnAmbienceOnlyUnlessTheDefaultIsForced) {
    write_wav(folder, "missions/0/snd/ingame/ambient/3.wav", 70);
    write_wav(folder, "snd/ingame/ambient/3.wav", 71);
    const int slot = SOUND_INGAME_AMBIENT_FIRST + 3;
    load_ingame_sounds();
    EXPECT_EQ(loaded_length(slot), 70);
    unload_ingame_sounds();
    // The choice is made while loading, so the slots are emptied first and filled again once the
    // flag is set.
    current_mission_record().default_ambient_sounds = 1;
    load_ingame_sounds();
    EXPECT_EQ(loaded_length(slot), 71);
}

TEST_F(SoundTest, NothingIsLoadedWithoutPresentation) {
    write_wav(folder, "snd/mouse/click.wav", 10);
    // The file is there and would load, which leaves the switch as the one reason for the empty
    // slot.
    presentation_enabled = 0;
    load_menu_sounds();
    EXPECT_EQ(sound_slots[SOUND_CLICK], nullptr);
}

TEST_F(SoundTest, VolumesFollowTheOptionOfTheSlotsKind) {
    // Three different options, so that a slot scaled by the wrong one gives another number. No
    // file is written in this test: the volumes are recorded even for slots without a sample.
    OPTIONS.vol_fx = 50;
    OPTIONS.vol_amb = 0;
    OPTIONS.vol_music = 40;
    play_sound(SOUND_CLICK, 255, 0, 1000);
    // 255 * 50 / 100 is 127.5, and the fraction is dropped.
    EXPECT_EQ(sound_volumes[SOUND_CLICK], 127);
    play_sound(SOUND_MENU_AMBIENT_FIRST + 2, 191, 0, 1000);
    EXPECT_EQ(sound_volumes[SOUND_MENU_AMBIENT_FIRST + 2], 0) << "ambience switched off";
    play_sound(SOUND_INGAME_AMBIENT_FIRST + 10, 255, 1, 1000);
    EXPECT_EQ(sound_volumes[SOUND_INGAME_AMBIENT_FIRST + 10], 0);
    adjust_sound(SOUND_MUSIC, 100, 1);
    // The music slot takes the music option, 100 * 40 / 100 = 40, while the rat below goes by the
    // effects option, 200 * 50 / 100 = 100.
    EXPECT_EQ(sound_volumes[SOUND_MUSIC], 40);
    adjust_sound(SOUND_RAT, 200, 1);
    EXPECT_EQ(sound_volumes[SOUND_RAT], 100);

    // The autofire loop has a flag of its own besides its volume; starting it raises the flag and
    // stopping it must lower it again.
    play_sound(SOUND_AUTOFIRE_LOOP, 255, 1, 1000);
    EXPECT_EQ(autofire_playing, 1);
    stop_sound(SOUND_AUTOFIRE_LOOP);
    EXPECT_EQ(autofire_playing, 0);
    autofire_playing = 0;
}

TEST_F(SoundTest, SlotsOutsideTheTableAreRefused) {
    write_wav(folder, "snd/mouse/click.wav", 10);
    load_menu_sounds();
    int before[SOUND_SLOT_COUNT];
    // A copy of the whole table is kept, so that a write to a wrong but existing slot shows as
    // well.
    memcpy(before, sound_volumes, sizeof before);
    // Both nearest misses are here, -1 and the first number past the end, along with far ones. The
    // load names a file that exists, so only the slot number can be the cause of the refusal.
    for (int slot : {-1, -1337, SOUND_SLOT_COUNT, 1000}) {
        play_sound(slot, 255, 0, 1000);
        adjust_sound(slot, 255, 0);
        stop_sound(slot);
        fade_out_sound(slot, 100, 1);
        load_sound(slot, 1, 1, "mouse/click");
    }
    EXPECT_EQ(memcmp(before, sound_volumes, sizeof before), 0);
    EXPECT_EQ(loaded_length(SOUND_CLICK), 10);
}

TEST_F(SoundTest, MusicIsTheMissionsOwnOrTheMenusAndWaitsForTheSlotToBeFree) {
    write_wav(folder, "snd/menu/briefing.wav", 80);
    write_wav(folder, "squads/0/snd/menu/briefing.wav", 81);
    write_wav(folder, "snd/ingame/ambient/0.wav", 82);
    write_wav(folder, "missions/0/0.wav", 83);
    OPTIONS.vol_music = 50;
    struct CASE {
        const char *name;
        int chapter, mission, length, volume;
    };
    // The briefing goes from the chapter's file to the shared one when no chapter is set. In a
    // mission the music is the mission's own file, or the first ambience file for mission 1, which
    // has none. The requested 100 becomes 50 under the option, except for the intro, which is
    // expected at 255. A track without a file still sets the volume.
    const CASE cases[] = {
        {"briefing", 0, 0, 81, 50}, {"briefing", -1, 0, 80, 50}, {"ingame", 0, 0, 83, 50},
        {"ingame", 0, 1, 82, 50},   {"intro", 0, 0, 0, 255},     {"debriefing", 0, 0, 0, 50},
    };
    for (const CASE &c : cases) {
        current_chapter = c.chapter;
        current_mission = c.mission;
        play_music(c.name, 100, 1);
        EXPECT_EQ(loaded_length(SOUND_MUSIC), c.length) << c.name << " " << c.chapter;
        EXPECT_EQ(sound_volumes[SOUND_MUSIC], c.volume) << c.name;
        play_music("menu", 100, 1); // ignored while music is there
        EXPECT_EQ(loaded_length(SOUND_MUSIC), c.length);
        // The slot has to be emptied before the next case, or its play_music would be ignored just
        // as the menu's was.
        stop_music();
        EXPECT_EQ(sound_slots[SOUND_MUSIC], nullptr);
    }
    current_chapter = 0;
    // Briefing has files here and loading has none.
    EXPECT_EQ(has_menu_music("briefing"), 1);
    EXPECT_EQ(has_menu_music("loading"), 0);
}

TEST_F(SoundTest, MenuAmbienceKeepsToItsSlotsAndItsInterval) {
    int played[SOUND_SLOT_COUNT] = {};
    ambience_mark = 0;
    int sounds = 0;
    // The global tick counter is itself the loop variable, so each pass is one tick of the game
    // and no real time goes by.
    for (tick_counter = 0; tick_counter <= 20000; tick_counter++) {
        // Cleared on each tick, so that a volume above zero afterwards means a sound started in
        // this very call.
        memset(sound_volumes, 0, sizeof sound_volumes);
        int mark = ambience_mark;
        play_menu_ambience(100);
        for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++)
            if (sound_volumes[slot]) {
                played[slot]++;
                sounds++;
            }
        // A chance comes only when more than 100 ticks have passed since the mark, first at tick
        // 101 and then at 202. The mark moves to the current tick even when the chance stays
        // silent.
        if (tick_counter <= mark + 100)
            ASSERT_EQ(ambience_mark, mark) << "too early at " << tick_counter;
        else
            ASSERT_EQ(ambience_mark, tick_counter);
    }
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
        bool menu_ambient = slot >= SOUND_MENU_AMBIENT_FIRST &&
                            slot < SOUND_MENU_AMBIENT_FIRST + MENU_AMBIENT_COUNT;
        if (menu_ambient)
            EXPECT_GT(played[slot], 0) << slot;
        else
            EXPECT_EQ(played[slot], 0) << slot;
    }
    // The last chance falls on tick 19998, so the clearing on the final tick leaves nothing
    // behind.
    EXPECT_EQ(sound_volumes[SOUND_MENU_AMBIENT_FIRST], 0);
    // 198 chances, three in four of them heard.
    EXPECT_GT(sounds, 198 / 2);
    // One chance in 101 ticks gives 198 within 20000. About 148 should be heard, and the bounds of
    // 99 and 198 leave wide room for the dice.
    EXPECT_LT(sounds, 198);
}

TEST_F(SoundTest, BattleNoiseStaysInItsSlotsAndAWaitRunsItsTicks) {
    const int allowed[] = {SOUND_DOOR_NORMAL,   SOUND_DOOR_DESTROY,  SOUND_AC_SHOOT,
                           SOUND_AUTOFIRE_LOOP, SOUND_LEADER_ATTACK, SOUND_EXPLODE};
    for (int n = 0; n < 2000; n++) {
        // With the table cleared, the volumes found below belong to this one call.
        memset(sound_volumes, 0, sizeof sound_volumes);
        play_distant_battle_sound();
        for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
            if (!sound_volumes[slot])
                continue;
            EXPECT_GE(sound_volumes[slot], 10);
            EXPECT_LE(sound_volumes[slot], 55);
            // Of the soldiers' death sounds only the first five may be used, while the enemy
            // attack and death runs may be used whole.
            bool known = (slot >= SOUND_SOLDIER_DIE_FIRST && slot < SOUND_SOLDIER_DIE_FIRST + 5) ||
                         (slot >= SOUND_ENEMY_ATTACK_FIRST &&
                          slot < SOUND_ENEMY_ATTACK_FIRST + ENEMY_ATTACK_SOUND_COUNT) ||
                         (slot >= SOUND_ENEMY_DIE_FIRST &&
                          slot < SOUND_ENEMY_DIE_FIRST + ENEMY_DIE_SOUND_COUNT);
            for (int a : allowed)
                known = known || slot == a;
            ASSERT_TRUE(known) << "slot " << slot;
        }
    }
    // The noises above may have started the autofire loop and left its flag up, so it is lowered
    // before the wait.
    autofire_playing = 0;
    presentation_enabled = 0; // no rests, no keys
    EXPECT_EQ(wait_with_battle_sounds(300), 0);
    EXPECT_EQ(tick_counter, 300);
}

TEST_F(SoundTest, AVoiceLineWaitsItsDelayAndHoldsOffTheNextForFiveSeconds) {
    write_wav(folder, "squads/0/vo/1/begin/0.wav", 90);
    write_wav(folder, "squads/0/vo/1/radar/0.wav", 91);
    write_wav(folder, "squads/0/vo/1/radar/1.wav", 92);
    // The squad is global, so it is copied here and put back at the end. The copy relies on the
    // soldiers lying one after another in memory from soldier 0.
    std::vector<SOLDIER> squad(&current_soldier(0), &current_soldier(0) + SQUAD_SIZE);
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        current_soldier(slot).status = SOLDIER_ON_MAP;
        // The voice set picks the folder, here vo/1. All soldiers get the same one, so a line can
        // be found whichever of them speaks.
        current_soldier(slot).voice_set = 1;
    }
    OPTIONS.vol_vo = 100;
    voice_pending = 0;
    voice_cooldown_until = 0;
    // Time moves only by the advances below, which lets the delay and the cooldown be tested to
    // the millisecond.
    set_fake_clock(100000);

    // Queued at 100000 with a delay of 1000, the line falls due at 101000. Its sample is loaded at
    // once, though it is not played yet.
    queue_voice_over("begin", 1000, 3, 100, 0);
    ASSERT_EQ(voice_pending, 1);
    ASSERT_NE(voice_sample, nullptr);
    EXPECT_EQ(int(voice_sample->len), 90) << "the only line there is";
    EXPECT_EQ(voice_soldier, 3);
    EXPECT_STREQ(voice_last_event, "begin");

    advance_fake_clock(500);
    queue_voice_over("radar", 0, 3, 100, 0);
    EXPECT_EQ(int(voice_sample->len), 90) << "refused while the first is pending";
    update_voice_over();
    EXPECT_EQ(voice_pending, 1) << "its delay has not passed";
    // The clock now reads exactly 101000, and a line is due on that very millisecond, not one
    // later.
    advance_fake_clock(500);
    update_voice_over();
    EXPECT_EQ(voice_pending, 0);
    // The cooldown counts from the moment the line is played, so it ends at 106000.
    EXPECT_EQ(voice_cooldown_until, 101000 + 5000);

    // At 105999 a new line is still refused; one millisecond later, at 106000, it is taken.
    advance_fake_clock(4999);
    queue_voice_over("radar", 0, 3, 100, 0);
    EXPECT_EQ(voice_pending, 0) << "refused during the cooldown";
    advance_fake_clock(1);
    // With -1 no soldier is named and one is still found. Either of the two radar lines may be
    // drawn, so both lengths are accepted.
    queue_voice_over("radar", 0, -1, 100, 0);
    EXPECT_EQ(voice_pending, 1);
    int line = int(voice_sample->len);
    EXPECT_TRUE(line == 91 || line == 92);
    // The last argument forces the line: sample and speaker are both replaced, though the radar
    // line was still pending.
    queue_voice_over("begin", 0, 2, 100, 1);
    EXPECT_EQ(int(voice_sample->len), 90) << "a forced line replaces the pending one";
    EXPECT_EQ(voice_soldier, 2);

    // The forced line has no delay and would be played by this update, but at volume 0 it stays
    // pending.
    OPTIONS.vol_vo = 0;
    update_voice_over();
    EXPECT_EQ(voice_pending, 1) << "voice-over switched off: nothing happens";
    use_real_clock();
    std::copy(squad.begin(), squad.end(), &current_soldier(0));
}

// ---- Ogg ---------------------------------------------------------------------------------------

struct OggTest : ::testing::Test {
    TempGameFolder folder;
    std::string path(const char *name) { return folder.path + "/" + name; }
};

// The decoded sine of a channel: near half amplitude, and not the silence it starts as.
double channel_rms(const SAMPLE *sample, int channel, int channels) {
    // The words are unsigned with silence at 0x8000, and the channels alternate: in stereo, frame
    // 3 of channel 1 is word 7. The length counts frames, not words.
    const auto *words = static_cast<const uint16_t *>(sample->data);
    double sum = 0;
    for (unsigned i = 0; i < sample->len; i++) {
        // Moves the middle to zero and scales to -1 up to 1; 0xC000, for instance, becomes 0.5.
        double v = (int(words[i * channels + channel]) - 0x8000) / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / sample->len);
}

TEST_F(OggTest, MonoAndStereoDecodeWhole) {
    struct CASE {
        int channels, rate, frames;
    };
    // The cases differ in channels, rate and length, so a value fixed in the loader or taken from
    // the wrong field fails one of them.
    for (const CASE &c : {CASE{1, 22050, 11025}, CASE{2, 44100, 30000}}) {
        ASSERT_TRUE(write_test_ogg(path("sine.ogg"), c.channels, c.rate, c.frames));
        SAMPLE *sample = load_ogg_sample(path("sine.ogg").c_str());
        ASSERT_NE(sample, nullptr) << c.channels;
        EXPECT_EQ(sample->bits, 16);
        EXPECT_EQ(sample->stereo, c.channels == 2 ? 1 : 0);
        EXPECT_EQ(sample->freq, c.rate);
        EXPECT_EQ(int(sample->len), c.frames);
        EXPECT_EQ(sample->loop_start, 0u);
        EXPECT_EQ(sample->loop_end, sample->len);
        // A sine of amplitude 0.5 has an RMS of about 0.354, while a silent channel would give 0.
        // Measuring each channel by itself also catches a stereo file with one side left empty.
        for (int channel = 0; channel < c.channels; channel++)
            EXPECT_NEAR(channel_rms(sample, channel, c.channels), 0.5 / std::sqrt(2.0), 0.05)
                << c.channels << " channels, channel " << channel;
        // The caller owns the sample that was returned and has to destroy it.
        destroy_sample(sample);
    }
}

TEST_F(OggTest, MoreThanTwoChannelsAndBadFilesAreRefused) {
    // The file itself is well formed, so the refusal comes from its six channels.
    ASSERT_TRUE(write_test_ogg(path("six.ogg"), 6, 44100, 4410));
    EXPECT_EQ(load_ogg_sample(path("six.ogg").c_str()), nullptr);

    EXPECT_EQ(load_ogg_sample(path("missing.ogg").c_str()), nullptr);
    // The error text is read right after the call it belongs to, since the next failure writes
    // over it.
    EXPECT_EQ(std::string(allegro_error), "Unable to open file: " + path("missing.ogg"));

    // This file opens but holds no stream, so it fails one stage later than the missing one and
    // leaves a different message.
    folder.write("noise.ogg", std::string(5000, 'x'));
    EXPECT_EQ(load_ogg_sample(path("noise.ogg").c_str()), nullptr);
    EXPECT_EQ(std::string(allegro_error), "ov_open_callbacks failed.");
}

} // namespace
