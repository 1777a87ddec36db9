// The parts of the sound writer: the building blocks every recipe starts from, the runner that
// makes files side by side, and what the effects, the music and the voice-over each add to it.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tools/synth.h"

inline ENVELOPE hit(float decay) {
    return {0.002f, decay, 0.01f};
}
inline ENVELOPE swell(float attack, float release) {
    return {attack, 0.0f, release};
}

inline void tone(WAVE &wave, float at, float length, float freq, float freq_end, float level,
                 WAVE_SHAPE shape, ENVELOPE envelope, float detune = 0, float vibrato_rate = 0,
                 float vibrato_depth = 0) {
    TONE t{};
    t.start = at;
    t.length = length;
    t.freq = freq;
    t.freq_end = freq_end;
    t.level = level;
    t.shape = shape;
    t.envelope = envelope;
    t.detune = detune;
    t.vibrato_rate = vibrato_rate;
    t.vibrato_depth = vibrato_depth;
    add_tone(wave, t);
}

inline void hiss(WAVE &wave, float at, float length, float level, ENVELOPE envelope, float low_hz,
                 float high_hz, uint32_t seed, float low_end = -1, float high_end = -1) {
    NOISE_BURST burst{};
    burst.start = at;
    burst.length = length;
    burst.level = level;
    burst.envelope = envelope;
    burst.low_hz = low_hz;
    burst.high_hz = high_hz;
    burst.low_end = low_end;
    burst.high_end = high_end;
    burst.seed = seed;
    add_noise(wave, burst);
}

// One file to make; true when it was written. The files are independent of each other.
using SOUND_JOB = std::function<bool()>;

// Runs the jobs on up to four threads; true when every one succeeded.
bool run_jobs(const std::vector<SOUND_JOB> &jobs);

// The effect files of every sound slot, as WAV files under snd/ (sound_effects.cpp). False when
// the recipes and the slot table disagree.
bool add_effect_jobs(std::vector<SOUND_JOB> &jobs, const std::string &folder);

// The menu music and the in-game music, as Ogg Vorbis under snd/ (music.cpp).
void add_music_jobs(std::vector<SOUND_JOB> &jobs, const std::string &folder);

// The voice-over in the making (voices.cpp): espeak-ng runs for every voice set side by side
// while the effects and the music are made, and the recordings are dressed once it is done.
struct VOICE_RUN {
    std::string scratch; // the recordings' folder, "" when no voice-over is made
    std::vector<pid_t> running;
    bool started = false;
};

// Starts espeak-ng for every voice set; with no program nothing is started.
VOICE_RUN start_voice_over(const std::string &program);
// Waits for the speech and writes the voice sets under squads/<n>/vo/, or leaves them out whole.
void finish_voice_over(VOICE_RUN &run, const std::string &folder);
