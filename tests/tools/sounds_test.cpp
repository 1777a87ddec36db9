// The data set's sounds, written by the generator into a temporary game folder and read back the
// way the game reads them: every slot's file, the music, the voice sets, levels and seams, and
// the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <allegro.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

#include "core/sound_slots.h"
#include "tests/support/test_support.h"
#include "tools/sounds.h"

namespace fs = std::filesystem;

namespace {

// The slots the game plays with the loop flag: their ends must meet their starts.
const int looped_slots[] = {
    SOUND_COMPUTER,    SOUND_AUTOFIRE_LOOP,   SOUND_FLAME,
    SOUND_MALFUNCTION, SOUND_INITIATE,        SOUND_RAT,
    SOUND_CRYO,        SOUND_CANISTER,        SOUND_SCROLL,
    SOUND_HEART_FIRST, SOUND_HEART_FIRST + 1, SOUND_HEART_FIRST + 2,
};

bool is_looped(int slot) {
    return std::find(std::begin(looped_slots), std::end(looped_slots), slot) !=
           std::end(looped_slots);
}

// Music: the menu's names, and the in-game music that the first ambience slot also plays.
const char *const music_files[] = {
    "menu/menu",          "menu/intro",       "menu/briefing",
    "menu/loading",       "menu/debriefing",  "menu/missioncompleted",
    "menu/missionfailed", "ingame/ambient/0",
};

const char *const voice_events[] = {
    "chained",   "preattack",   "reload",     "listen",        "zeroblip", "enemyinow",
    "overwatch", "enemykilled", "enemyinlos", "soldierkilled", "radar",    "begin",
    "enemies",   "talk",        "victory",    "acjam",         "miss",     "ftshoot",
    "noammo",    "ftlow",       "vcnoammo",   "gore",
};

std::string read_file(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A loaded 16-bit mono sample's value at i, -1..1 (Allegro keeps 16-bit samples unsigned).
float sample_at(const SAMPLE *sample, unsigned long i) {
    return (((const uint16_t *)sample->data)[i] - 32768) / 32768.0f;
}

class Sounds : public DataSetTest {};

// Every slot loads through the game library, is short, loud enough and never clips; a sound
// played once starts and ends in silence, and a looped one flows from its end into its start.
TEST_F(Sounds, EverySlotFileLoadsWithSaneLengthAndLevels) {
    for (int r = 0; r < sound_file_row_count; r++)
        for (int i = 0; i < sound_file_rows[r].count; i++) {
            int slot = sound_file_rows[r].slot + i;
            if (slot == SOUND_INGAME_AMBIENT_FIRST)
                continue; // the in-game music, below
            std::string name = "snd/" + sound_file_name(sound_file_rows[r], i);
            ASSERT_FALSE(fs::exists(at(name + ".ogg"))) << name << ": effects are WAV files";
            std::string path = at(name + ".wav").string();
            SAMPLE *sample = load_sample(path.c_str());
            ASSERT_NE(sample, nullptr) << path;
            EXPECT_EQ(sample->bits, 16) << name;
            EXPECT_EQ(sample->stereo, 0) << name;
            EXPECT_EQ(sample->freq, 22050) << name;
            float seconds = (float)sample->len / sample->freq;
            EXPECT_GE(seconds, 0.04f) << name;
            EXPECT_LE(seconds, 6.0f) << name;
            float peak = 0, steepest = 0;
            double steps = 0;
            for (unsigned long i = 0; i < sample->len; i++) {
                peak = std::max(peak, std::fabs(sample_at(sample, i)));
                if (i > 0) {
                    float step = std::fabs(sample_at(sample, i) - sample_at(sample, i - 1));
                    steepest = std::max(steepest, step);
                    steps += step;
                }
            }
            // Ambience is levelled by its loudness and plays under everything else.
            bool ambience = name.find("/ambient/") != std::string::npos;
            EXPECT_GE(peak, ambience ? 0.15f : 0.4f) << name;
            EXPECT_LE(peak, 0.95f) << name;
            float first = sample_at(sample, 0), last = sample_at(sample, sample->len - 1);
            if (is_looped(slot)) {
                // The join may step no further than the sound itself steps anywhere.
                EXPECT_LE(std::fabs(last - first), steepest) << name << ": a seam in the loop";
                // Going round is heard as a click unless the join steps less than the sound
                // steps on average, and starting it clicks unless it starts near silence.
                EXPECT_LE(std::fabs(last - first), steps / (sample->len - 1))
                    << name << ": the loop jumps where it goes round";
                EXPECT_LT(std::fabs(first), 0.01f) << name << ": a click when it starts";
            } else {
                EXPECT_LT(std::fabs(first), 0.01f) << name << ": a click at the start";
                EXPECT_LT(std::fabs(last), 0.01f) << name << ": a click at the end";
            }
            destroy_sample(sample);
        }
}

// The music is Ogg Vorbis, so the game's Ogg path decodes it: mono, a minute or two for a piece
// that loops behind a screen, so that it is not heard going round every few bars, and half a
// minute or more for the two played once after a mission, which end on their own.
TEST_F(Sounds, MusicDecodesAsOggVorbis) {
    for (const char *name : music_files) {
        std::string path = at(std::string("snd/") + name + ".ogg").string();
        EXPECT_FALSE(fs::exists(at(std::string("snd/") + name + ".wav"))) << name;
        OggVorbis_File ogg;
        ASSERT_EQ(ov_fopen(path.c_str(), &ogg), 0) << path;
        vorbis_info *info = ov_info(&ogg, -1);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->channels, 1) << name;
        ogg_int64_t frames = ov_pcm_total(&ogg, -1);
        ASSERT_GT(frames, 0) << name;
        double seconds = (double)frames / info->rate;
        bool after_mission = std::string(name).find("mission") != std::string::npos;
        EXPECT_GE(seconds, after_mission ? 30.0 : 60.0) << name;
        EXPECT_LE(seconds, after_mission ? 45.0 : 120.0) << name;
        char buffer[4096];
        int section = 0;
        long total = 0, got;
        while ((got = ov_read(&ogg, buffer, sizeof buffer, 0, 2, 0, &section)) > 0)
            total += got;
        EXPECT_EQ(got, 0) << name << ": decoding failed";
        EXPECT_EQ(total, frames * 2) << name;
        ov_clear(&ogg);
    }
}

// With espeak-ng installed every chapter has three voice sets with a line for each event; without
// it there is no voice-over at all, and the game goes silent there.
TEST_F(Sounds, VoiceSetsCoverEveryEventOrAreLeftOut) {
    bool speech = !find_speech_program().empty();
    for (int chapter = 0; chapter < 2; chapter++) {
        fs::path vo = at("squads/" + std::to_string(chapter) + "/vo");
        if (!speech) {
            EXPECT_FALSE(fs::exists(vo));
            continue;
        }
        EXPECT_EQ(read_file(vo / "voices.txt"), "VOICES\n3\nVARIABLE FREQUENCY\n.\n");
        for (int set = 0; set < 3; set++)
            for (const char *event : voice_events) {
                fs::path line = vo / std::to_string(set) / event / "0.wav";
                SAMPLE *sample = load_sample(line.string().c_str());
                ASSERT_NE(sample, nullptr) << line;
                float seconds = (float)sample->len / sample->freq;
                EXPECT_GE(seconds, 0.3f) << line;
                EXPECT_LE(seconds, 4.0f) << line;
                destroy_sample(sample);
                // The game counts lines from 9 down; no stray higher numbers.
                EXPECT_FALSE(fs::exists(vo / std::to_string(set) / event / "3.wav")) << line;
            }
        EXPECT_FALSE(fs::exists(vo / "3"));
    }
}

// Vowel groups: near enough to the syllables a line takes to say.
int syllables(const char *text) {
    int count = 0;
    bool in_vowel = false;
    for (const char *c = text; *c; c++) {
        bool vowel = std::strchr("aeiouyAEIOUY", *c) != nullptr;
        count += vowel && !in_vowel;
        in_vowel = vowel;
    }
    return count;
}

// Each recording is cut into its lines at the pauses between them: every file must hold the words
// of its own line, not a neighbour's nor a fragment. A line of several syllables more than
// another takes longer to say in every voice set.
TEST_F(Sounds, EachVoiceLineSaysItsOwnWords) {
    if (find_speech_program().empty())
        GTEST_SKIP() << "no espeak-ng: no voice-over";
    std::vector<VOICE_LINE> lines = voice_line_list();
    ASSERT_GT(lines.size(), 40u);
    for (int chapter = 0; chapter < 2; chapter++)
        for (int set = 0; set < 3; set++) {
            std::vector<float> seconds;
            for (const VOICE_LINE &line : lines) {
                fs::path file =
                    at("squads/" + std::to_string(chapter) + "/vo/" + std::to_string(set) + "/" +
                       line.event + "/" + std::to_string(line.line) + ".wav");
                SAMPLE *sample = load_sample(file.string().c_str());
                ASSERT_NE(sample, nullptr) << file;
                seconds.push_back((float)sample->len / sample->freq);
                destroy_sample(sample);
            }
            for (size_t a = 0; a < lines.size(); a++)
                for (size_t b = 0; b < lines.size(); b++)
                    if (syllables(lines[a].text) >= syllables(lines[b].text) + 4) {
                        EXPECT_GT(seconds[a], seconds[b])
                            << "set " << chapter << "/" << set << ": \"" << lines[a].text
                            << "\" is said quicker than \"" << lines[b].text << "\"";
                    }
        }
}

// Without a working espeak-ng the voice-over is left out whole, never half made, and everything
// else is still written.
TEST(SoundGeneration, VoiceOverIsLeftOutWithoutAWorkingSpeechProgram) {
    struct CASE {
        const char *what;
        const char *program; // the espeak-ng found on the path, nullptr for none
    };
    const CASE cases[] = {
        {"no espeak-ng", nullptr},
        {"espeak-ng that fails", "#!/bin/sh\nexit 1\n"},
        {"espeak-ng that writes nothing usable", "#!/bin/sh\necho noise > \"$9\"\n"},
    };
    std::string saved_path = getenv("PATH") ? getenv("PATH") : "";
    for (const CASE &c : cases) {
        TempGameFolder folder;
        fs::path bin = fs::path(folder.path) / "bin";
        fs::create_directories(bin);
        if (c.program) {
            folder.write("bin/espeak-ng", c.program);
            fs::permissions(bin / "espeak-ng", fs::perms::owner_all);
        }
        setenv("PATH", bin.string().c_str(), 1);
        EXPECT_EQ(find_speech_program().empty(), c.program == nullptr) << c.what;
        bool written = write_sound_data_set((folder.path + "/game").c_str());
        setenv("PATH", saved_path.c_str(), 1);
        EXPECT_TRUE(written) << c.what;
        EXPECT_TRUE(fs::exists(fs::path(folder.path) / "game/snd/mouse/click.wav")) << c.what;
        EXPECT_TRUE(fs::exists(fs::path(folder.path) / "game/snd/menu/menu.ogg")) << c.what;
        for (const char *vo : {"game/squads/0/vo", "game/squads/1/vo"})
            EXPECT_FALSE(fs::exists(fs::path(folder.path) / vo)) << c.what;
    }
}

TEST(SoundGeneration, SameBytesOnEveryRun) {
    TempGameFolder first, second;
    ASSERT_TRUE(write_sound_data_set(first.path.c_str()));
    ASSERT_TRUE(write_sound_data_set(second.path.c_str()));
    std::vector<std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(first.path))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), first.path).string());
    size_t second_count = 0;
    for (const auto &entry : fs::recursive_directory_iterator(second.path))
        second_count += entry.is_regular_file();
    ASSERT_GT(files.size(), 150u);
    EXPECT_EQ(files.size(), second_count);
    for (const std::string &file : files)
        EXPECT_EQ(read_file(fs::path(first.path) / file), read_file(fs::path(second.path) / file))
            << file;
}

} // namespace
