// The generator's synthesiser: oscillators, noise, envelopes, filters, mixing and the WAV and
// Ogg Vorbis writers.
#include "tools/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/ogg_writer.h"

constexpr double TWO_PI = 6.283185307179586;
constexpr double PI = 3.141592653589793;

SYNTH_RANDOM synth_random(uint32_t seed) {
    // The multiplier is odd, so different seeds give different states, and neighbouring seeds such
    // as 1 and 2 start far apart.
    SYNTH_RANDOM random{seed * 2654435761u + 0x9E3779B9u};
    // Zero must be replaced: shifting and xoring zero gives zero again, and the generator would
    // return nothing else.
    if (random.state == 0)
        random.state = 0x1234567u;
    return random;
}

// xorshift32: small, fast and the same everywhere.
static uint32_t synth_next(SYNTH_RANDOM &random) {
    // The three shifts belong together; changing one changes every noise and ring made from a
    // seed.
    uint32_t x = random.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random.state = x;
    return x;
}

float synth_unit(SYNTH_RANDOM &random) {
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2 to the 24th. The
    // largest result is 16777215/16777216, so 1.0 is never returned.
    return (synth_next(random) >> 8) * (1.0f / 16777216.0f);
}

float synth_noise(SYNTH_RANDOM &random) {
    return synth_unit(random) * 2.0f - 1.0f;
}

float synth_range(SYNTH_RANDOM &random, float low, float high) {
    // Each call moves the generator on by one step, so the order of draws is part of how a sound
    // comes out.
    return low + (high - low) * synth_unit(random);
}

int samples_for(float seconds) {
    // Rounds to the nearest sample and turns negative times into 0. Positions and lengths all go
    // through here so that they agree to the sample.
    return std::max(0, (int)std::lround(seconds * SYNTH_RATE));
}

WAVE make_wave(float seconds) {
    return WAVE(samples_for(seconds), 0.0f);
}

float wave_seconds(const WAVE &wave) {
    return (float)wave.size() / SYNTH_RATE;
}

// Sine and the warm saw come from tables: a table look-up costs far less than sin() for every
// sample of every voice.
constexpr int TABLE_SIZE = 4096;
struct WAVE_TABLES {
    // One entry more than TABLE_SIZE: the last repeats the start of the cycle, so table_at can
    // read i + 1 without wrapping.
    float sine[TABLE_SIZE + 1];
    float warm[TABLE_SIZE + 1];
};

static WAVE_TABLES make_wave_tables() {
    WAVE_TABLES tables;
    for (int i = 0; i <= TABLE_SIZE; i++) {
        double p = (double)i / TABLE_SIZE;
        tables.sine[i] = (float)std::sin(TWO_PI * p);
        double warm = 0;
        // A saw built from its first ten harmonics only, which makes it softer than the bare ramp
        // of SHAPE_SAW.
        for (int h = 1; h <= 10; h++)
            warm += std::sin(TWO_PI * h * p) / h;
        // The sum peaks at about 1.71, so 0.55 brings it to about 0.94, just inside full scale.
        tables.warm[i] = (float)(warm * 0.55);
    }
    return tables;
}

// Made on first use; the sounds are made on several threads, which a function's static
// initialisation keeps safe.
static const WAVE_TABLES &wave_tables() {
    static const WAVE_TABLES tables = make_wave_tables();
    return tables;
}

// Interpolates between neighbouring entries. p must be at least 0 and below 1; at 1 the read of i
// + 1 would pass the end of the table.
static inline float table_at(const float *table, double p) {
    double x = p * TABLE_SIZE;
    int i = (int)x;
    float f = (float)(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// The shape at a phase already in 0..1.
static inline float shape_at(WAVE_SHAPE shape, const WAVE_TABLES &tables, double p) {
    switch (shape) {
    case SHAPE_SINE:
        return table_at(tables.sine, p);
    case SHAPE_TRIANGLE:
        // Rises from -1 at phase 0 to 1 at 0.5 and falls back to -1.
        return (float)(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case SHAPE_SAW:
        return (float)(2.0 * p - 1.0);
    case SHAPE_SQUARE:
        return p < 0.5 ? 1.0f : -1.0f;
    case SHAPE_WARM:
        return table_at(tables.warm, p);
    }
    return 0.0f;
}

float oscillator(WAVE_SHAPE shape, double phase) {
    // Taking off the floor brings any phase into 0..1, negative ones too: -0.25 becomes 0.75.
    return shape_at(shape, wave_tables(), phase - std::floor(phase));
}

// Attack rises in a straight line, decay falls exponentially from the attack's end, and the
// release is multiplied over either. With no decay the level holds at 1 until the release.
float envelope_at(const ENVELOPE &envelope, float t, float length) {
    if (t < 0 || t >= length)
        return 0.0f;
    float level = 1.0f;
    if (envelope.attack > 0 && t < envelope.attack)
        level = t / envelope.attack;
    else if (envelope.decay > 0)
        level = std::exp(-(t - envelope.attack) / envelope.decay);
    // A release longer than the sound is cut to its length, so the fade can't start before the
    // sound does.
    float release = std::min(envelope.release, length);
    // With length 1 and release 0.2, t = 0.9 gives a factor of 0.5. This brings the end to zero
    // even if the decay hasn't died away.
    if (release > 0 && t > length - release)
        level *= (length - t) / release;
    return level;
}

// envelope_at, stepped one sample at a time with multiplications only.
struct ENVELOPE_RUN {
    // All counted in samples; j is the next one to hand out.
    int n, attack_n, release_n, j;
    // `level` follows the decay alone; attack and release are worked out from j.
    double level, step;
};

static ENVELOPE_RUN start_envelope(const ENVELOPE &envelope, int n) {
    ENVELOPE_RUN run{};
    run.n = n;
    run.attack_n = samples_for(envelope.attack);
    run.release_n = std::min(n, samples_for(envelope.release));
    run.level = 1.0;
    // The factor per sample that leaves 1/e, about 0.37, after `decay` seconds. A decay of 0 gives
    // 1, which holds the level.
    run.step = envelope.decay > 0 ? std::exp(-1.0 / (envelope.decay * SYNTH_RATE)) : 1.0;
    return run;
}

// Has to be called once for every sample, in order, because each call moves the envelope on.
static float next_envelope(ENVELOPE_RUN &run) {
    int j = run.j++;
    double level;
    // The stored level isn't touched during the attack, so the decay starts from a full 1. With no
    // attack the branch is skipped and nothing is divided by zero.
    if (j < run.attack_n) {
        level = (double)j / run.attack_n;
    } else {
        level = run.level;
        run.level *= run.step;
    }
    // Falls from 1 to 1/release_n at the last sample. With no release the test stays false for
    // every j below n.
    if (j >= run.n - run.release_n)
        level *= (double)(run.n - j) / run.release_n;
    return (float)level;
}

// The range of sample indices [first, last) that a sound placed at `start` for `length` covers.
static bool span_of(const WAVE &wave, float start, float length, int &first, int &last) {
    // Cuts the span to the wave's end. False means there is nothing to add: the sound is empty or
    // starts past the end.
    first = std::max(0, samples_for(start));
    last = std::min((int)wave.size(), samples_for(start + length));
    return first < last;
}

static inline double wrapped(double phase) {
    // One subtraction is enough only while a step is below 1, that is, for frequencies under the
    // sample rate.
    return phase >= 1.0 ? phase - 1.0 : phase;
}

void add_tone(WAVE &wave, const TONE &tone) {
    int first, last;
    if (!span_of(wave, tone.start, tone.length, first, last))
        return;
    const WAVE_TABLES &tables = wave_tables();
    // Taken from the tone's full length, not from the cut span, so a tone that runs off the wave's
    // end keeps its glide and envelope up to the cut.
    int n = samples_for(tone.start + tone.length) - samples_for(tone.start);
    float freq_end = tone.freq_end > 0 ? tone.freq_end : tone.freq;
    // The pitch moves by a constant ratio per sample: from 200 to 100 Hz it passes 141 Hz halfway.
    // tone.freq is a divisor here, so it must be above zero.
    double glide_step = std::pow((double)freq_end / tone.freq, 1.0 / std::max(1, n));
    double step = tone.freq / SYNTH_RATE; // phase advance per sample, gliding
    // The second oscillator starts at another point of its cycle, so the pair doesn't begin in
    // step.
    double phase = 0, phase2 = 0.37, vibrato = 0;
    double vibrato_step = (double)tone.vibrato_rate / SYNTH_RATE;
    double detuned = 1.0 + tone.detune;
    ENVELOPE_RUN envelope = start_envelope(tone.envelope, n);
    float *out = wave.data();
    for (int i = first; i < last; i++) {
        // Vibrato bends this copy only; bending `step` itself would pile up and pull the glide off
        // course.
        double s = step;
        step *= glide_step;
        if (tone.vibrato_depth > 0) {
            s *= 1.0 + tone.vibrato_depth * shape_at(SHAPE_SINE, tables, vibrato);
            vibrato = wrapped(vibrato + vibrato_step);
        }
        phase = wrapped(phase + s);
        float value = shape_at(tone.shape, tables, phase);
        // `detune` is a fraction, so 0.01 puts the second oscillator one percent higher. Halving
        // the sum keeps the level of a single one.
        if (tone.detune != 0) {
            phase2 = wrapped(phase2 + s * detuned);
            value = 0.5f * (value + shape_at(tone.shape, tables, phase2));
        }
        out[i] += tone.level * value * next_envelope(envelope);
    }
}

// A state-variable filter in its trapezoidal form: stable at any cutoff below half the rate, so
// it can glide freely.
struct SVF {
    // The filter's memory, carried from sample to sample. The coefficients start at zero, so
    // svf_tune must run before the first svf_step.
    double ic1 = 0, ic2 = 0;
    double a1 = 0, a2 = 0, a3 = 0, k = 1.41421356;
    double low = 0, band = 0, high = 0;
};

static void svf_tune(SVF &f, double cutoff_hz, double q) {
    // The tangent shoots up towards infinity at half the sample rate, so the cutoff stops at 0.45
    // of the rate.
    cutoff_hz = std::clamp(cutoff_hz, 10.0, SYNTH_RATE * 0.45);
    double g = std::tan(PI * cutoff_hz / SYNTH_RATE);
    // Changes coefficients only and leaves the memory alone, so a filter can be retuned in
    // mid-sound without restarting.
    f.k = 1.0 / q;
    f.a1 = 1.0 / (1.0 + g * (g + f.k));
    f.a2 = g * f.a1;
    f.a3 = g * f.a2;
}

static void svf_step(SVF &f, double x) {
    // v1 and v2 both need the old memory, so ic1 and ic2 are updated only after them.
    double v3 = x - f.ic2;
    double v1 = f.a1 * f.ic1 + f.a2 * v3;
    double v2 = f.ic2 + f.a2 * f.ic1 + f.a3 * v3;
    f.ic1 = 2 * v1 - f.ic1;
    f.ic2 = 2 * v2 - f.ic2;
    f.band = v1;
    f.low = v2;
    f.high = x - f.k * v1 - v2;
}

// Retuning costs a tangent; gliding filters retune every few samples, which no ear can tell.
constexpr int GLIDE_STEP = 16;

// Glides by ratio, as pitch is heard: halfway from 100 to 400 Hz is 200, not 250. A zero or
// negative end has no usable ratio and falls back to a straight line.
static double glide(double from, double to, double along) {
    if (from <= 0 || to <= 0)
        return from + (to - from) * along;
    return from * std::pow(to / from, along);
}

void add_noise(WAVE &wave, const NOISE_BURST &burst) {
    int first, last;
    if (!span_of(wave, burst.start, burst.length, first, last))
        return;
    int n = samples_for(burst.start + burst.length) - samples_for(burst.start);
    // Each burst has a generator of its own, so its noise doesn't depend on which thread runs it
    // or what was made before.
    SYNTH_RANDOM random = synth_random(burst.seed);
    // A negative end means the edge stays where it is; 0 counts as a real target.
    float low_end = burst.low_end >= 0 ? burst.low_end : burst.low_hz;
    float high_end = burst.high_end >= 0 ? burst.high_end : burst.high_hz;
    ENVELOPE_RUN envelope = start_envelope(burst.envelope, n);
    SVF lows, highs; // lows removes what lies above the band, highs what lies below
    for (int i = first; i < last; i++) {
        // Counted from `first`, so the very first sample tunes the filters before they are used.
        if ((i - first) % GLIDE_STEP == 0) {
            double along = (double)(i - first) / n;
            if (burst.high_hz > 0)
                svf_tune(lows, glide(burst.high_hz, high_end, along), 0.7071);
            if (burst.low_hz > 0)
                svf_tune(highs, glide(burst.low_hz, low_end, along), 0.7071);
        }
        double x = synth_noise(random);
        // An edge of 0 switches its filter off; with both at 0 plain white noise is added.
        if (burst.high_hz > 0) {
            svf_step(lows, x);
            x = lows.low;
        }
        if (burst.low_hz > 0) {
            svf_step(highs, x);
            x = highs.high;
        }
        wave[i] += burst.level * (float)x * next_envelope(envelope);
    }
}

void add_ring(WAVE &wave, float start, float freq, float level, float decay, uint32_t seed) {
    // Ratios of a free metal plate's modes, nudged per object so no two rings match.
    static const float ratios[] = {1.0f, 1.59f, 2.14f, 2.65f, 3.16f, 4.17f};
    SYNTH_RANDOM random = synth_random(seed);
    // After five decays less than one percent of the level is left, so the end isn't heard as a
    // cut.
    float length = decay * 5.0f;
    for (int p = 0; p < 6; p++) {
        TONE partial{};
        partial.start = start;
        partial.length = length;
        partial.freq = freq * ratios[p] * synth_range(random, 0.985f, 1.015f);
        // Higher partials are quieter and die sooner: the sixth has level / 4.5 and decay / 3.5.
        partial.level = level / (1.0f + p * 0.7f);
        partial.shape = SHAPE_SINE;
        partial.envelope = {0.001f, decay / (1.0f + p * 0.5f), 0.02f};
        add_tone(wave, partial);
    }
}

void add_thump(WAVE &wave, float start, float freq, float level, float decay) {
    TONE thump{};
    thump.start = start;
    thump.length = decay * 5.0f;
    thump.freq = freq;
    // The pitch falls to a third over the whole five decays, so a 60 Hz thump is at about 48 Hz
    // after one decay.
    thump.freq_end = freq / 3.0f;
    thump.level = level;
    thump.shape = SHAPE_SINE;
    thump.envelope = {0.002f, decay, 0.02f};
    add_tone(wave, thump);
}

void lowpass(WAVE &wave, float cutoff_hz) {
    // The share of the gap to the input that y closes at each sample; a higher cutoff follows
    // faster.
    double a = 1.0 - std::exp(-TWO_PI * cutoff_hz / SYNTH_RATE);
    double y = 0;
    for (float &s : wave) {
        y += a * (s - y);
        s = (float)y;
    }
}

void highpass(WAVE &wave, float cutoff_hz) {
    double a = 1.0 - std::exp(-TWO_PI * cutoff_hz / SYNTH_RATE);
    double y = 0;
    for (float &s : wave) {
        y += a * (s - y);
        // The same follower as in lowpass, but what it follows is taken away and the rest is kept.
        s = (float)(s - y);
    }
}

void bandpass(WAVE &wave, float from_hz, float to_hz, float q) {
    SVF f;
    int n = (int)wave.size();
    for (int i = 0; i < n; i++) {
        if (i % GLIDE_STEP == 0)
            svf_tune(f, glide(from_hz, to_hz, (double)i / n), q);
        svf_step(f, wave[i]);
        // The band output peaks at a gain of q, so a larger q makes the result louder as well as
        // narrower.
        wave[i] = (float)f.band;
    }
}

void formant(WAVE &wave, const float from_hz[3], const float to_hz[3], float q) {
    static const float gains[3] = {1.0f, 0.6f, 0.3f};
    SVF f[3];
    int n = (int)wave.size();
    for (int i = 0; i < n; i++) {
        if (i % GLIDE_STEP == 0)
            for (int r = 0; r < 3; r++)
                svf_tune(f[r], glide(from_hz[r], to_hz[r], (double)i / n), q);
        double sum = 0;
        // The three filters run side by side on the same input, so wave[i] may be overwritten only
        // after all have read it.
        for (int r = 0; r < 3; r++) {
            svf_step(f[r], wave[i]);
            sum += gains[r] * f[r].band;
        }
        wave[i] = (float)sum;
    }
}

// tanh's close rational cousin: the same soft knee at a fraction of the cost.
static inline float soft_clip(float x) {
    // At 3 the formula gives exactly 1 (108 / 108); beyond that it would climb past 1, hence the
    // clamp.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

void distort(WAVE &wave, float drive) {
    // Keeps a sample of 1.0 at 1.0 while quieter ones are lifted. `drive` must be above zero, or
    // this divides by zero.
    float scale = 1.0f / soft_clip(drive);
    for (float &s : wave)
        s = soft_clip(s * drive) * scale;
}

void add_echo(WAVE &wave, float delay, float feedback, float mix) {
    int d = samples_for(delay);
    if (d <= 0)
        return;
    // The echoes are built apart because each one reads the dry wave, which must stay unchanged
    // until the second loop.
    WAVE wet(wave.size(), 0.0f);
    for (size_t i = 0; i < wave.size(); i++) {
        float back = i >= (size_t)d ? wet[i - d] : 0.0f;
        float in = i >= (size_t)d ? wave[i - d] : 0.0f;
        // The first repeat comes back at full level, the second at `feedback`, the third at its
        // square, so `feedback` must stay below 1 to die away. Echoes past the wave's end are
        // lost, as its length doesn't change.
        wet[i] = in + back * feedback;
    }
    for (size_t i = 0; i < wave.size(); i++)
        wave[i] += mix * wet[i];
}

void add_reverb(WAVE &wave, float size, float mix) {
    static const float comb_ms[4] = {29.7f, 37.1f, 41.1f, 43.7f};
    static const float allpass_ms[2] = {5.0f, 1.7f};
    size_t n = wave.size();
    WAVE wet(n, 0.0f);
    // Four feedback delays run side by side on the dry wave. Their lengths differ so that their
    // echoes don't fall together.
    for (float ms : comb_ms) {
        int d = std::max(1, samples_for(ms * size / 1000.0f));
        // A ring of d samples: `at` points to the oldest, which is read before the new one
        // replaces it.
        WAVE line(d, 0.0f);
        float damp = 0;
        for (size_t i = 0, at = 0; i < n; i++, at = at + 1 == (size_t)d ? 0 : at + 1) {
            float out = line[at];
            damp += 0.4f * (out - damp); // dull the tail the way a room's walls do
            line[at] = wave[i] + damp * 0.8f;
            wet[i] += out * 0.25f;
        }
    }
    // These two run one after the other on the summed echoes and smear them closer together. Their
    // length doesn't follow `size`.
    for (float ms : allpass_ms) {
        int d = std::max(1, samples_for(ms / 1000.0f));
        WAVE line(d, 0.0f);
        for (size_t i = 0, at = 0; i < n; i++, at = at + 1 == (size_t)d ? 0 : at + 1) {
            float delayed = line[at];
            float in = wet[i];
            line[at] = in + delayed * 0.5f;
            wet[i] = delayed - in * 0.5f;
        }
    }
    // The dry sound gives way at half the rate: a mix of 0.4 leaves 0.8 of it and adds 0.4 of the
    // reverb.
    for (size_t i = 0; i < n; i++)
        wave[i] = wave[i] * (1.0f - mix * 0.5f) + wet[i] * mix;
}

void tremolo(WAVE &wave, float rate_hz, float depth) {
    for (size_t i = 0; i < wave.size(); i++) {
        double t = (double)i / SYNTH_RATE;
        // The gain swings between 1 and 1 - depth and starts midway.
        wave[i] *= 1.0f - depth * (0.5f + 0.5f * oscillator(SHAPE_SINE, rate_hz * t));
    }
}

void mix_into(WAVE &target, const WAVE &source, float at_seconds, float gain) {
    int at = samples_for(at_seconds);
    // What reaches past the target's end is dropped; the target never grows.
    for (size_t i = 0; i < source.size() && at + i < target.size(); i++)
        target[at + i] += source[i] * gain;
}

// The first and last samples become exactly 0. On a short wave the fades may overlap, and then
// both apply.
void fade_edges(WAVE &wave, float in_seconds, float out_seconds) {
    int n = (int)wave.size();
    int in = std::min(n, samples_for(in_seconds));
    int out = std::min(n, samples_for(out_seconds));
    for (int i = 0; i < in; i++)
        wave[i] *= (float)i / in;
    for (int i = 0; i < out; i++)
        wave[n - 1 - i] *= (float)i / out;
}

void normalise(WAVE &wave, float peak) {
    float loudest = 0;
    for (float s : wave)
        loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale by and is left as it is.
    if (loudest <= 0)
        return;
    float scale = peak / loudest;
    for (float &s : wave)
        s *= scale;
}

void normalise_loudness(WAVE &wave, float peak, float rms) {
    double sum = 0;
    float loudest = 0;
    for (float s : wave) {
        sum += (double)s * s;
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest <= 0)
        return;
    float now = (float)std::sqrt(sum / wave.size());
    // The smaller scale wins, so neither limit is passed: with peak 0.9 and rms 0.2, a wave at 0.5
    // and 0.1 gets 1.8, not 2.
    float scale = std::min(peak / loudest, rms / now);
    for (float &s : wave)
        s *= scale;
}

void remove_dc(WAVE &wave) {
    double sum = 0;
    for (float s : wave)
        sum += s;
    float mean = wave.empty() ? 0.0f : (float)(sum / wave.size());
    for (float &s : wave)
        s -= mean;
}

void trim_tail(WAVE &wave, float fraction) {
    float loudest = 0;
    for (float s : wave)
        loudest = std::max(loudest, std::fabs(s));
    size_t last = wave.size();
    while (last > 0 && std::fabs(wave[last - 1]) <= loudest * fraction)
        last--;
    // Keeps up to 10 ms after the last sample above the threshold, never more than was there. A
    // silent wave shrinks to that much silence.
    wave.resize(std::min(wave.size(), last + samples_for(0.01f)));
}

void make_loopable(WAVE &wave, float overlap) {
    int o = samples_for(overlap);
    int n = (int)wave.size();
    // The two overlaps must not meet; a wave too short for that is left as it is.
    if (o <= 0 || 2 * o > n)
        return;
    // The last `overlap` seconds are blended into the start and cut off, so 10 seconds with an
    // overlap of 1 become 9. The new start then carries on from where the new end stops.
    int keep = n - o;
    for (int i = 0; i < o; i++) {
        // Equal-power curves: the wave's parts are mostly unrelated, so power, not amplitude,
        // must stay level through the join.
        double along = (i + 0.5) / o;
        float in = (float)std::sin(along * PI / 2);
        float out = (float)std::cos(along * PI / 2);
        wave[i] = wave[i] * in + wave[keep + i] * out;
    }
    wave.resize(keep);
}

void wrap_tail(WAVE &wave, float loop_seconds) {
    size_t loop = (size_t)samples_for(loop_seconds);
    if (loop == 0 || loop >= wave.size())
        return;
    // What rings on after the loop's end is added to its start, as it would sound on the next
    // round. The remainder lets a tail longer than the loop wrap more than once.
    for (size_t i = loop; i < wave.size(); i++)
        wave[(i - loop) % loop] += wave[i];
    wave.resize(loop);
}

void start_at_quiet_join(WAVE &wave) {
    size_t n = wave.size();
    if (n < 2)
        return;
    // The join is the step from the sample before the new start to the start itself: both
    // near zero and close to each other.
    size_t best = 0;
    // The join as it stands, from the last sample back to the first, is the one to beat; on a tie
    // the earlier start is kept.
    float quietest = std::fabs(wave[n - 1]) + std::fabs(wave[0]);
    for (size_t i = 1; i < n; i++) {
        float join = std::fabs(wave[i - 1]) + std::fabs(wave[i]);
        if (join < quietest) {
            quietest = join;
            best = i;
        }
    }
    // Nothing is lost by turning the wave round, but it only makes sense for one that loops.
    std::rotate(wave.begin(), wave.begin() + (long)best, wave.end());
}

std::vector<int16_t> wave_to_pcm(const WAVE &wave) {
    std::vector<int16_t> pcm(wave.size());
    for (size_t i = 0; i < wave.size(); i++) {
        long v = std::lround(wave[i] * 32767.0f);
        // Clamped before narrowing: a sample of 1.5 would otherwise wrap round to a negative value
        // instead of stopping at 32767.
        pcm[i] = (int16_t)std::clamp(v, -32768L, 32767L);
    }
    return pcm;
}

// Opens a file for writing, making its folders first. Files are written from several threads
// at once, and two may make the same folder: a lost race is simply tried again.
static FILE *open_for_writing(const std::string &path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    for (int attempt = 0; attempt < 2; attempt++) {
        // With an error code the folder call doesn't throw; whether the file opens is what
        // decides.
        std::error_code error;
        if (!parent.empty())
            std::filesystem::create_directories(parent, error);
        if (FILE *file = fopen(path.c_str(), "wb"))
            return file;
    }
    return nullptr;
}

static void put_u32(unsigned char *p, uint32_t v) {
    // Low byte first, whatever the machine's own byte order.
    for (int i = 0; i < 4; i++)
        p[i] = (unsigned char)(v >> (8 * i));
}

static void put_u16(unsigned char *p, uint16_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
}

bool save_wav(const std::string &path, const WAVE &wave) {
    std::vector<int16_t> pcm = wave_to_pcm(wave);
    uint32_t data_bytes = (uint32_t)pcm.size() * 2;
    unsigned char header[44];
    memcpy(header, "RIFF", 4);
    // The size counts what follows this field: the other 36 bytes of the 44-byte header, and the
    // data.
    put_u32(header + 4, 36 + data_bytes);
    memcpy(header + 8, "WAVEfmt ", 8);
    put_u32(header + 16, 16);
    put_u16(header + 20, 1); // PCM
    put_u16(header + 22, 1); // mono
    put_u32(header + 24, SYNTH_RATE);
    // Bytes per second, then bytes per sample, then bits per sample; all three follow from 16-bit
    // mono and must change together.
    put_u32(header + 28, SYNTH_RATE * 2);
    put_u16(header + 32, 2);
    put_u16(header + 34, 16);
    memcpy(header + 36, "data", 4);
    put_u32(header + 40, data_bytes);
    std::vector<unsigned char> bytes(header, header + 44);
    bytes.resize(44 + data_bytes);
    for (size_t i = 0; i < pcm.size(); i++)
        put_u16(&bytes[44 + 2 * i], (uint16_t)pcm[i]);
    FILE *file = open_for_writing(path);
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a failed write, and closing can itself fail when buffered
    // bytes can't be stored.
    return fclose(file) == 0 && written;
}

// The stream's serial number; any constant does, so long as it never changes.
constexpr int OGG_SERIAL = 0x0DE5E71C;

bool save_ogg(const std::string &path, const WAVE &wave, float quality) {
    FILE *file = open_for_writing(path);
    if (!file)
        return false;
    bool ok = write_ogg_vorbis(file, 1, SYNTH_RATE, quality, OGG_SERIAL, wave.size(),
                               [&](int, size_t i) { return std::clamp(wave[i], -1.0f, 1.0f); });
    return fclose(file) == 0 && ok;
}

static uint32_t get_u32(const unsigned char *p) {
    // The cast matters for the top byte: shifting 128 or more by 24 doesn't fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Returns an empty wave on any failure. `rate` may be null and keeps the caller's value when no
// format chunk is found.
WAVE load_wav(const std::string &path, int *rate) {
    WAVE wave;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return wave;
    std::vector<unsigned char> bytes;
    unsigned char buffer[8192];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(file);
    if (bytes.size() < 12 || memcmp(bytes.data(), "RIFF", 4) || memcmp(&bytes[8], "WAVE", 4))
        return wave;
    bool pcm16_mono = false;
    // Walks the chunks, each a 4-byte name and a 4-byte size before its body, and skips those it
    // doesn't know.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = get_u32(&bytes[at + 4]);
        size_t body = at + 8;
        // A stated size larger than the file is cut to what is there, so the reads below stay
        // inside the buffer.
        size_t available = std::min<size_t>(size, bytes.size() - body);
        if (!memcmp(&bytes[at], "fmt ", 4) && available >= 16) {
            pcm16_mono = bytes[body] == 1 && bytes[body + 2] == 1 && bytes[body + 14] == 16;
            if (rate)
                *rate = (int)get_u32(&bytes[body + 4]);
        } else if (!memcmp(&bytes[at], "data", 4) && pcm16_mono) {
            // An odd byte at the end is half a sample and is dropped.
            for (size_t i = 0; i + 1 < available; i += 2) {
                int16_t v = (int16_t)(bytes[body + i] | (bytes[body + i + 1] << 8));
                // Dividing by 32768 maps the lowest value to exactly -1.0.
                wave.push_back(v / 32768.0f);
            }
            return wave;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
        at = body + available + (available & 1);
    }
    return wave;
}
