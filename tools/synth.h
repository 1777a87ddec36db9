// The generator's small synthesiser: waves of float samples built from oscillators, noise from
// a fixed-seed source, envelopes, filters and mixing, written out as 16-bit PCM WAV or Ogg
// Vorbis. Everything is deterministic: the same calls give the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every sound of the data set is mono at this rate.
constexpr int SYNTH_RATE = 22050;

// A sound being built: samples nominally in -1..1 at SYNTH_RATE.
using WAVE = std::vector<float>;

// The synthesiser's own random numbers (not the game's), so the sounds never change.
struct SYNTH_RANDOM {
    uint32_t state;
};
SYNTH_RANDOM synth_random(uint32_t seed);
float synth_unit(SYNTH_RANDOM &random);  // 0..1
float synth_noise(SYNTH_RANDOM &random); // -1..1, white
float synth_range(SYNTH_RANDOM &random, float low, float high);

int samples_for(float seconds);
WAVE make_wave(float seconds); // silence
float wave_seconds(const WAVE &wave);

// SHAPE_WARM is a saw with only its first ten harmonics: bright but free of the aliasing a plain
// saw has at this rate, for pads and drones.
enum WAVE_SHAPE { SHAPE_SINE, SHAPE_TRIANGLE, SHAPE_SAW, SHAPE_SQUARE, SHAPE_WARM };
// One cycle of the shape at `phase` (in cycles; any value).
float oscillator(WAVE_SHAPE shape, double phase);

// Attack to full level, then an exponential fall with time constant `decay` (seconds); the last
// `release` seconds fade linearly to zero so nothing ends in a click.
struct ENVELOPE {
    float attack;
    float decay; // 0: no fall, the level holds until the release
    float release;
};
float envelope_at(const ENVELOPE &envelope, float t, float length);

// A pitched voice: the frequency glides exponentially from `freq` to `freq_end`; optional vibrato
// and a second detuned copy for body.
struct TONE {
    float start;
    float length;
    float freq;
    float freq_end; // 0: same as freq
    float level;
    WAVE_SHAPE shape;
    ENVELOPE envelope;
    float vibrato_rate = 0;  // Hz
    float vibrato_depth = 0; // fraction of the frequency
    float detune = 0;        // second voice at freq * (1 + detune), 0 for none
};
void add_tone(WAVE &wave, const TONE &tone);

// A burst of noise through a band from `low_hz` to `high_hz` (0 leaves that side open), whose
// band may glide to (`low_end`, `high_end`) over its length.
struct NOISE_BURST {
    float start;
    float length;
    float level;
    ENVELOPE envelope;
    float low_hz;
    float high_hz;
    float low_end = -1;  // -1: no glide
    float high_end = -1; // -1: no glide
    uint32_t seed = 1;
};
void add_noise(WAVE &wave, const NOISE_BURST &burst);

// A struck metal object: inharmonic partials of `freq` with their own decays.
void add_ring(WAVE &wave, float start, float freq, float level, float decay, uint32_t seed);
// A low thump: a sine falling from freq to a third of it.
void add_thump(WAVE &wave, float start, float freq, float level, float decay);

// Filters over the whole wave, in place.
void lowpass(WAVE &wave, float cutoff_hz);
void highpass(WAVE &wave, float cutoff_hz);
// A resonant band-pass whose centre glides exponentially from `from_hz` to `to_hz`.
void bandpass(WAVE &wave, float from_hz, float to_hz, float q);
// Vowel-like colour: the source through three resonances, glided from one set to another.
void formant(WAVE &wave, const float from_hz[3], const float to_hz[3], float q);
void distort(WAVE &wave, float drive); // soft saturation, level kept
void add_echo(WAVE &wave, float delay, float feedback, float mix);
void add_reverb(WAVE &wave, float size, float mix); // a small hall of combs and all-passes
// Amplitude wobble: level times 1 - depth * (0.5 + 0.5 sin).
void tremolo(WAVE &wave, float rate_hz, float depth);

// Mixing and levels.
void mix_into(WAVE &target, const WAVE &source, float at_seconds, float gain);
void fade_edges(WAVE &wave, float in_seconds, float out_seconds);
void normalise(WAVE &wave, float peak); // the loudest sample becomes `peak`
// Scales so that the loudness (RMS) becomes `rms`, but never beyond `peak`: sustained sounds
// would sound far louder than short ones of the same peak.
void normalise_loudness(WAVE &wave, float peak, float rms);
void remove_dc(WAVE &wave); // subtracts the mean: keeps a loop's seam intact, unlike a filter
// Cuts the tail after the last sample louder than `fraction` of the peak, so a sound holds a
// mixer voice no longer than it is heard.
void trim_tail(WAVE &wave, float fraction);
// Makes the end flow into the start: the last `overlap` seconds are cross-faded over the head and
// cut off, so a looped sample has no seam.
void make_loopable(WAVE &wave, float overlap);

// Folds everything past `loop_seconds` back onto the start and cuts it off there: a sound that
// rings past the loop point rings on into the loop's head, as it would when played round again.
void wrap_tail(WAVE &wave, float loop_seconds);
// Turns a loop round so that it starts, and so goes round, where it crosses zero most gently:
// the same loop, but its join and its first sample sit where the wave barely moves, so neither
// going round nor starting it clicks.
void start_at_quiet_join(WAVE &wave);

// Rounded to 16-bit signed samples, clamped.
std::vector<int16_t> wave_to_pcm(const WAVE &wave);
// 16-bit mono PCM RIFF WAV. Parent folders are made. False on any write error.
bool save_wav(const std::string &path, const WAVE &wave);
// Ogg Vorbis, mono, quality -0.1..1. The stream serial is fixed so the bytes never change.
bool save_ogg(const std::string &path, const WAVE &wave, float quality);
// Reads a 16-bit mono PCM WAV (as espeak-ng writes them); empty on failure.
WAVE load_wav(const std::string &path, int *rate = nullptr);
