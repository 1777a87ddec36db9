// The game's sound effects, ambience and music, synthesised from a few plain voices (tones,
// filtered noise, sweeps) and written as 16-bit mono WAV files under snd/.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content.h"

namespace {

constexpr int SAMPLE_RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// A sound in the making: samples from -1 to 1.
using WAVE = std::vector<double>;

// The data set's own noise source, so every run gives the same bytes.
struct NOISE {
    uint32_t state;
    double next() {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 32767.5 - 1.0;
    }
};

int samples_for(double seconds) {
    return int(seconds * SAMPLE_RATE);
}

// Mixes `part` into `wave` from `at` seconds on, growing it as needed.
void mix(WAVE &wave, const WAVE &part, double at, double gain = 1.0) {
    size_t start = size_t(samples_for(at));
    if (wave.size() < start + part.size())
        wave.resize(start + part.size(), 0.0);
    for (size_t i = 0; i < part.size(); i++)
        wave[start + i] += part[i] * gain;
}

// A tone gliding from `from` to `to` Hz, shaped by a quick attack and an exponential decay
// (`decay` per second; 0 holds the level). `shape` 0 sine, 1 square, 2 saw.
WAVE tone(double from, double to, double seconds, double decay, int shape = 0) {
    WAVE wave(size_t(samples_for(seconds)));
    double phase = 0;
    for (size_t i = 0; i < wave.size(); i++) {
        double t = double(i) / SAMPLE_RATE;
        double f = from + (to - from) * t / seconds;
        phase += f / SAMPLE_RATE;
        double p = phase - std::floor(phase);
        double v = shape == 0   ? std::sin(2 * PI * p)
                   : shape == 1 ? (p < 0.5 ? 0.6 : -0.6)
                                : (2 * p - 1) * 0.6;
        double envelope = std::min(1.0, t * 200) * std::exp(-decay * t);
        wave[i] = v * envelope;
    }
    return wave;
}

// Noise smoothed by a one-pole filter (`smooth` 0 bright .. 0.99 dull) with a decay.
WAVE noise(double seconds, double smooth, double decay, uint32_t seed) {
    WAVE wave(size_t(samples_for(seconds)));
    NOISE source{seed};
    double low = 0, level = 1 + 3.0 * smooth, fall = std::exp(-decay / SAMPLE_RATE);
    for (size_t i = 0; i < wave.size(); i++) {
        double t = double(i) / SAMPLE_RATE;
        low = low * smooth + source.next() * (1 - smooth);
        wave[i] = low * std::min(1.0, t * 300) * level;
        level *= fall;
    }
    return wave;
}

// Fades the last `seconds` out so that loops and endings do not click.
void fade_tail(WAVE &wave, double seconds) {
    size_t n = std::min(wave.size(), size_t(samples_for(seconds)));
    for (size_t i = 0; i < n; i++)
        wave[wave.size() - 1 - i] *= double(i) / double(n);
}

// The recipes, by the kind of sound. `n` varies numbered sounds of one kind.
WAVE click() {
    return tone(1800, 1200, 0.03, 120);
}
WAVE hover() {
    return tone(900, 1100, 0.05, 60);
}
WAVE error_buzz() {
    return tone(140, 120, 0.25, 6, 1);
}
WAVE chime(double base) {
    WAVE w;
    mix(w, tone(base, base, 0.25, 10), 0);
    mix(w, tone(base * 1.5, base * 1.5, 0.3, 9), 0.08);
    return w;
}
WAVE drone(double base, double seconds, uint32_t seed) {
    WAVE w = tone(base, base * 1.01, seconds, 0.0);
    mix(w, tone(base * 1.5, base * 1.49, seconds, 0.0), 0, 0.4);
    mix(w, noise(seconds, 0.97, 0.0, seed), 0, 0.5);
    for (size_t i = 0; i < w.size(); i++)
        w[i] *= 0.5 * (1 - std::cos(2 * PI * double(i) / double(w.size())));
    return w;
}
WAVE hiss(double seconds, double smooth, double decay, uint32_t seed) {
    return noise(seconds, smooth, decay, seed);
}
WAVE thud(double base, uint32_t seed) {
    WAVE w = tone(base, base * 0.5, 0.3, 14);
    mix(w, noise(0.2, 0.9, 20, seed), 0, 0.6);
    return w;
}
WAVE explosion(double seconds, uint32_t seed) {
    WAVE w = noise(seconds, 0.96, 3.5, seed);
    mix(w, tone(70, 35, seconds, 4), 0, 0.7);
    return w;
}
WAVE slide(double from, double to, uint32_t seed) {
    WAVE w = noise(0.45, 0.85, 2, seed);
    mix(w, tone(from, to, 0.45, 3, 2), 0, 0.3);
    fade_tail(w, 0.1);
    return w;
}
WAVE shot(double smooth, double seconds, uint32_t seed) {
    WAVE w = noise(seconds, smooth, 18, seed);
    mix(w, tone(180, 60, seconds, 20), 0, 0.5);
    return w;
}
WAVE burst(int shots, double gap, uint32_t seed) {
    WAVE w;
    for (int i = 0; i < shots; i++)
        mix(w, shot(0.6, 0.12, seed + i), i * gap);
    return w;
}
WAVE screech(double from, double to, double seconds, uint32_t seed) {
    WAVE w = tone(from, to, seconds, 3, 2);
    mix(w, noise(seconds, 0.5, 3, seed), 0, 0.5);
    fade_tail(w, 0.05);
    return w;
}
WAVE step(double smooth, uint32_t seed) {
    return noise(0.08, smooth, 40, seed);
}
WAVE beeps(double f, int count, double gap) {
    WAVE w;
    for (int i = 0; i < count; i++)
        mix(w, tone(f, f, gap * 0.6, 8), i * gap);
    return w;
}
WAVE heartbeat(double pace) {
    WAVE w;
    mix(w, tone(60, 40, 0.15, 25), 0);
    mix(w, tone(55, 40, 0.15, 25), pace, 0.7);
    return w;
}

// Music: a slow minor figure over a drone, `notes` semitone steps from A2.
WAVE music(const std::vector<int> &notes, double note_length, double base, uint32_t seed) {
    double seconds = notes.size() * note_length + 0.5;
    WAVE w = drone(base / 2, seconds, seed);
    for (size_t i = 0; i < notes.size(); i++) {
        double f = base * std::pow(2.0, notes[i] / 12.0);
        mix(w, tone(f, f, note_length * 1.6, 2.2, i % 2 ? 2 : 0), i * note_length, 0.6);
    }
    fade_tail(w, 0.4);
    return w;
}

struct SOUND_FILE {
    std::string path; // under snd/, without the extension
    WAVE wave;
};

std::vector<SOUND_FILE> all_sounds() {
    std::vector<SOUND_FILE> s = {
        {"mouse/hover", hover()},
        {"mouse/click", click()},
        {"mouse/error", error_buzz()},
        {"menu/popup", chime(660)},
        {"menu/door", slide(90, 60, 11)},
        {"menu/door_loop", hiss(1.0, 0.95, 0, 12)},
        {"menu/cheat", beeps(1320, 4, 0.08)},
        {"menu/scanner_resize", tone(400, 1400, 0.2, 6)},
        {"ingame/nomoreap", tone(300, 220, 0.3, 8, 1)},
        {"ingame/eor", chime(520)},
        {"ingame/door_security", slide(300, 200, 13)},
        {"ingame/door_bulkhead_start", thud(90, 14)},
        {"ingame/door_bulkhead_end", thud(70, 15)},
        {"ingame/door_normal", slide(160, 120, 16)},
        {"ingame/door_destroy", explosion(0.8, 17)},
        {"ingame/door_miss", tone(900, 700, 0.15, 25, 1)},
        {"ingame/scanner_item", tone(1500, 1500, 0.12, 20)},
        {"ingame/scanner_error", hiss(0.4, 0.3, 4, 18)},
        {"ingame/commander_in", hiss(0.25, 0.2, 6, 19)},
        {"ingame/commander_out", hiss(0.2, 0.4, 8, 20)},
        {"ingame/computer", beeps(1100, 6, 0.15)},
        {"ingame/crate", thud(120, 21)},
        {"ingame/tunnel", explosion(0.6, 22)},
        {"ingame/cp_count", tone(700, 800, 0.06, 40)},
        {"ingame/rat", screech(2200, 2600, 0.15, 23)},
        {"ingame/teleport1", tone(200, 1600, 0.6, 2)},
        {"ingame/teleport2", tone(1600, 400, 0.5, 3)},
        {"ingame/cryo", drone(110, 1.5, 24)},
        {"ingame/cryo_destroy", hiss(0.7, 0.1, 5, 25)},
        {"ingame/canister", beeps(800, 3, 0.2)},
        {"ingame/scroll", hiss(0.3, 0.6, 6, 26)},
        {"ingame/award", music({0, 4, 7, 12}, 0.15, 440, 27)},
        {"ingame/heart1", heartbeat(0.35)},
        {"ingame/heart2", heartbeat(0.28)},
        {"ingame/heart3", heartbeat(0.22)},
        {"ingame/gore0", hiss(0.2, 0.9, 15, 28)},
        {"ingame/gore1", hiss(0.25, 0.92, 12, 29)},
        {"ingame/soot/soot0", hiss(0.3, 0.8, 10, 30)},
        {"ingame/soot/soot1", hiss(0.3, 0.85, 10, 31)},
        {"ingame/player/weapons/parry", tone(1400, 1300, 0.3, 12, 1)},
        {"ingame/player/weapons/vc_fullauto_0", burst(8, 0.07, 32)},
        {"ingame/player/weapons/vc_fullauto_1", burst(3, 0.07, 40)},
        {"ingame/player/weapons/ac_shoot", shot(0.75, 0.35, 41)},
        {"ingame/player/weapons/ft_shoot", hiss(0.8, 0.7, 2.5, 42)},
        {"ingame/player/weapons/sg_punch", thud(150, 43)},
        {"ingame/player/weapons/pb_swing", hiss(0.2, 0.5, 10, 44)},
        {"ingame/player/weapons/jam", beeps(400, 2, 0.06)},
        {"ingame/player/weapons/clear_jam", beeps(600, 3, 0.05)},
        {"ingame/player/weapons/flame", hiss(1.2, 0.8, 0, 45)},
        {"ingame/player/weapons/malfunction2", error_buzz()},
        {"ingame/player/weapons/explode", explosion(1.0, 46)},
        {"ingame/player/weapons/explode2", explosion(1.2, 47)},
        {"ingame/player/weapons/explode3", explosion(1.5, 48)},
        {"ingame/player/weapons/overwatch", beeps(1000, 2, 0.1)},
        {"ingame/player/weapons/fc_attack", thud(200, 49)},
        {"ingame/player/weapons/bc_attack", thud(180, 50)},
        {"ingame/player/weapons/initiate", tone(300, 900, 0.8, 1)},
        {"ingame/player/weapons/bh_swing", hiss(0.3, 0.6, 8, 51)},
        {"ingame/enemy/attack/swing1", hiss(0.2, 0.4, 10, 52)},
        {"ingame/enemy/attack/swing2", hiss(0.22, 0.45, 10, 53)},
        {"ingame/enemy/attack/gun", shot(0.5, 0.25, 54)},
        {"ingame/enemy/leader/die", screech(400, 80, 1.5, 55)},
        {"ingame/enemy/leader/pain", screech(500, 300, 0.6, 56)},
        {"ingame/enemy/leader/attack", screech(300, 600, 0.5, 57)},
        {"ingame/enemy/leaderspeak3", screech(150, 120, 1.2, 58)},
    };
    for (int n = 0; n < 9; n++) {
        s.push_back({"menu/ambient/" + std::to_string(n), drone(55 + 7 * n, 1.5, 100 + n)});
        s.push_back(
            {"ingame/player/die/" + std::to_string(n), screech(300 - 10 * n, 90, 0.7, 200 + n)});
        s.push_back({"ingame/enemy/attack/" + std::to_string(n),
                     screech(900 + 60 * n, 600, 0.35, 300 + n)});
    }
    for (int n = 0; n < 10; n++)
        s.push_back(
            {"ingame/enemy/die/" + std::to_string(n), screech(1200 - 40 * n, 200, 0.6, 400 + n)});
    for (int n = 0; n < 11; n++)
        s.push_back({"ingame/ambient/" + std::to_string(n), drone(40 + 5 * n, 1.8, 500 + n)});
    for (int set = 0; set < 4; set++) {
        for (int k = 0; k < 3; k++) {
            std::string which = std::to_string(set) + "/" + std::to_string(k);
            s.push_back(
                {"ingame/player/footsteps/" + which, step(0.9 - 0.1 * set, 600 + set * 3 + k)});
            s.push_back(
                {"ingame/enemy/footsteps/" + which, step(0.5 - 0.1 * set, 700 + set * 3 + k)});
        }
    }
    for (int n : {0, 1, 2, 4})
        s.push_back({"ingame/enemy/leader/speak" + std::to_string(n),
                     screech(140 + 20 * n, 110, 1.0, 800 + n)});
    for (int n = 0; n < 4; n++)
        s.push_back({"ingame/enemy/leader/walk" + std::to_string(n), thud(50 + 5 * n, 900 + n)});
    // Music of the menus, briefings, loading and mission ends.
    s.push_back({"menu/menu", music({0, 3, 7, 10, 7, 3, 0, -2, 0, 3, 5, 3}, 0.6, 220, 1000)});
    s.push_back({"menu/intro", music({0, 0, 3, 0, 7, 5, 3, 2, 0}, 0.7, 110, 1001)});
    s.push_back({"menu/briefing", music({0, 5, 3, 8, 7, 3, 5, 2}, 0.55, 196, 1002)});
    s.push_back({"menu/loading", music({0, 7, 0, 7, 3, 10, 3, 10}, 0.4, 165, 1003)});
    s.push_back({"menu/debriefing", music({0, -2, -4, -5, -4, -2, 0}, 0.8, 196, 1004)});
    s.push_back({"menu/missioncompleted", music({0, 4, 7, 12, 7, 12}, 0.3, 262, 1005)});
    s.push_back({"menu/missionfailed", music({0, -1, -5, -12}, 0.7, 147, 1006)});
    return s;
}

void put_u32(FILE *file, uint32_t v) {
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    fwrite(b, 1, 4, file);
}
void put_u16(FILE *file, uint16_t v) {
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    fwrite(b, 1, 2, file);
}

// A plain PCM WAV file, 16-bit mono, normalised to a common loudness.
bool write_wav(const std::string &path, const WAVE &wave) {
    double peak = 1e-9;
    for (double v : wave)
        peak = std::max(peak, std::fabs(v));
    double gain = 0.8 / peak;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return false;
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    uint32_t data_bytes = uint32_t(wave.size() * 2);
    fwrite("RIFF", 1, 4, file);
    put_u32(file, 36 + data_bytes);
    fwrite("WAVEfmt ", 1, 8, file);
    put_u32(file, 16);
    put_u16(file, 1); // PCM
    put_u16(file, 1); // mono
    put_u32(file, SAMPLE_RATE);
    put_u32(file, SAMPLE_RATE * 2);
    put_u16(file, 2);
    put_u16(file, 16);
    fwrite("data", 1, 4, file);
    put_u32(file, data_bytes);
    std::vector<unsigned char> data;
    data.reserve(data_bytes);
    for (double v : wave) {
        uint16_t word = uint16_t(int16_t(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767)));
        data.push_back(uint8_t(word));
        data.push_back(uint8_t(word >> 8));
    }
    bool written = fwrite(data.data(), 1, data.size(), file) == data.size();
    return fclose(file) == 0 && written;
}

} // namespace

bool write_sound_files(const std::string &folder) {
    for (const SOUND_FILE &sound : all_sounds())
        if (!write_wav(folder + "/snd/" + sound.path + ".wav", sound.wave))
            return false;
    return true;
}
