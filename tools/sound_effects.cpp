// The effect files of the default data set: one recipe per kind of sound, and a table that
// gives every row of the game's sound-slot table the recipe that makes its files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/sound_slots.h"
#include "tools/sound_parts.h"

// ---------------------------------------------------------------------------------------------
// Building blocks of the effects.

// A gunshot: the muzzle's thump, the crack of the round and the noise of the blast.
static void shot(WAVE &wave, float at, float body_hz, float level, uint32_t seed) {
    // The three layers share one start, but the blast lasts 0.18 s, longer than the cannon's gap
    // of about 0.067 s between rounds, so in a burst each blast runs on under the next rounds.
    add_thump(wave, at, body_hz, level, 0.035f);
    hiss(wave, at, 0.02f, level * 0.9f, hit(0.004f), 2500, 0, seed);
    hiss(wave, at, 0.18f, level * 0.8f, hit(0.04f), 80, 5000, seed + 1, 80, 1200);
}

// Tiny metallic grains falling: spent cases, debris, glass.
static void tinkles(WAVE &wave, float from, float to, int count, float low_hz, float high_hz,
                    float level, uint32_t seed) {
    // The seed fixes the whole shower, so the same arguments give the same grains. Each grain
    // draws its time, then its pitch, then its level; another draw added in between would change
    // the grains after it.
    SYNTH_RANDOM random = synth_random(seed);
    for (int i = 0; i < count; i++) {
        float at = synth_range(random, from, to);
        float freq = synth_range(random, low_hz, high_hz);
        tone(wave, at, 0.08f, freq, freq, level * synth_range(random, 0.4f, 1.0f), SHAPE_SINE,
             hit(0.015f));
    }
}

// Dry grains of noise: crunching ash, gravel, static.
static void grains(WAVE &wave, float from, float to, int count, float low_hz, float level,
                   uint32_t seed) {
    SYNTH_RANDOM random = synth_random(seed);
    for (int i = 0; i < count; i++) {
        float at = synth_range(random, from, to);
        // Each grain gets its own noise seed, since one shared seed would repeat the same burst.
        // The factor 31 spreads neighbouring callers apart: seed 260 with 20 grains uses 8060 to
        // 8079.
        hiss(wave, at, 0.012f, level * synth_range(random, 0.3f, 1.0f), hit(0.003f), low_hz, 0,
             seed * 31 + i);
    }
}

// Alien voices: a warm saw frequency-modulated by a sine, gliding, the harsh timbre of the
// creatures. Depth is the modulation index.
static void screech(WAVE &wave, float at, float length, float freq, float freq_end, float ratio,
                    float depth, float level, ENVELOPE envelope) {
    // A negative start is not checked for here, so `at` must be zero or more. A screech that runs
    // past the end of the wave is cut off there by the loop's second condition.
    int first = samples_for(at);
    int n = samples_for(length);
    // The pitch moves by a constant ratio a sample, so that it glides evenly to the ear and has
    // covered the full span after n samples. Both frequencies must be above zero for the ratio to
    // make sense, and the lower bound of 1 avoids dividing by zero when the length rounds to no
    // samples.
    double glide = std::pow((double)freq_end / freq, 1.0 / std::max(1, n));
    double f = freq, carrier = 0, modulator = 0;
    for (int j = 0; j < n && first + j < (int)wave.size(); j++) {
        float t = (float)j / SYNTH_RATE;
        // Both phases are summed sample by sample, in cycles, because the pitch keeps moving;
        // working the phase out as frequency times time would bend the pitch away from the
        // intended glide.
        modulator += f * ratio / SYNTH_RATE;
        double m = depth * oscillator(SHAPE_SINE, modulator);
        // The modulator bends the carrier's frequency, not its level. With a depth of 3 the factor
        // swings between -0.5 and 2.5, so the phase can even run backwards for a moment, which is
        // part of the harshness.
        carrier += f * (1.0 + 0.5 * m) / SYNTH_RATE;
        wave[first + j] +=
            level * oscillator(SHAPE_WARM, carrier) * envelope_at(envelope, t, length);
        f *= glide;
    }
}

// Multiplies the wave by random on-off gates `rate` times a second: sputtering, crackling.
static void gate(WAVE &wave, float rate, float open_share, uint32_t seed) {
    // The gate works on everything already in the wave. Callers therefore gate before adding the
    // layers that must stay steady, or gate a wave of their own and mix it in afterwards. `rate`
    // must be above zero.
    SYNTH_RANDOM random = synth_random(seed);
    // At least one sample a step, since the loop takes the position modulo this value and a very
    // high rate could otherwise bring it to zero.
    int step = std::max(1, samples_for(1.0f / rate));
    float level = 1, target = 1;
    for (size_t i = 0; i < wave.size(); i++) {
        // The first sample already draws a target, so a wave may start closing at once. A closed
        // gate leaves 5 percent of the sound rather than silence.
        if (i % step == 0)
            target = synth_unit(random) < open_share ? 1.0f : 0.05f;
        level += (target - level) * 0.02f; // soft edges: gates must not click
        wave[i] *= level;
    }
}

// Shapes a whole wave like a mouth moving from one vowel to another: the three `a` values are the
// resonances at its start, the three `b` values those at its end. Equal sets hold the vowel still,
// as the relic's loop does. It acts on all that is in the wave, so sounds that are not part of the
// voice are added after it.
static void vowel(WAVE &voice, float a1, float a2, float a3, float b1, float b2, float b3,
                  float q) {
    const float from[3] = {a1, a2, a3};
    const float to[3] = {b1, b2, b3};
    formant(voice, from, to, q);
}

// ---------------------------------------------------------------------------------------------
// Interface and menu sounds.

static WAVE make_hover(int) {
    // Recipes with a single sound leave the variant unnamed but keep the parameter, since the
    // recipe table holds them all through one function type. If such a row had several slots, its
    // files would all be the same.
    WAVE w = make_wave(0.06f);
    tone(w, 0, 0.05f, 2300, 2500, 0.6f, SHAPE_SINE, hit(0.01f));
    return w;
}

static WAVE make_click(int) {
    WAVE w = make_wave(0.09f);
    tone(w, 0, 0.06f, 1500, 900, 0.7f, SHAPE_TRIANGLE, hit(0.012f));
    hiss(w, 0, 0.02f, 0.5f, hit(0.004f), 2000, 9000, 2);
    return w;
}

// Two low buzzes, 0.18 s apart and 0.15 s long, which leaves a gap of 0.03 s so that they are
// heard as two. The lowpass comes last to dull the upper harmonics of both square waves.
static WAVE make_error(int) {
    WAVE w = make_wave(0.4f);
    for (int i = 0; i < 2; i++)
        tone(w, i * 0.18f, 0.15f, 140, 132, 0.6f, SHAPE_SQUARE, swell(0.005f, 0.03f), 0.03f);
    lowpass(w, 2200);
    return w;
}

// Two notes a fifth apart, 660 and 990 Hz, the second 0.07 s behind the first and doubled an
// octave up. The later note ends at 0.42 s, just inside the wave.
static WAVE make_popup(int) {
    WAVE w = make_wave(0.45f);
    tone(w, 0, 0.3f, 660, 660, 0.5f, SHAPE_SINE, hit(0.08f));
    tone(w, 0.07f, 0.35f, 990, 990, 0.5f, SHAPE_SINE, hit(0.1f));
    tone(w, 0.07f, 0.2f, 1980, 1980, 0.1f, SHAPE_TRIANGLE, hit(0.05f));
    return w;
}

static WAVE make_heavy_clunk(int) {
    WAVE w = make_wave(1.2f);
    add_thump(w, 0, 95, 0.9f, 0.12f);
    hiss(w, 0, 0.2f, 0.5f, hit(0.04f), 0, 700, 13);
    add_ring(w, 0.004f, 176, 0.25f, 0.22f, 13);
    // The strike itself is over early in the 1.2 s wave; the rest is there for the reverb to ring
    // out in.
    add_reverb(w, 1.2f, 0.25f);
    return w;
}

static WAVE make_door_motor(int) {
    WAVE w = make_wave(1.5f);
    tone(w, 0, 1.35f, 55, 85, 0.5f, SHAPE_WARM, swell(0.1f, 0.25f), 0.01f);
    tone(w, 0, 1.35f, 420, 640, 0.08f, SHAPE_SINE, swell(0.15f, 0.3f));
    hiss(w, 0, 1.35f, 0.3f, swell(0.2f, 0.3f), 200, 1500, 62);
    // The tremolo throbs all that was added so far, the motor and its air. The thump of the door
    // arriving is added afterwards so that it keeps its full force, and it falls 0.1 s before the
    // motor stops.
    tremolo(w, 28, 0.3f);
    add_thump(w, 1.25f, 75, 0.45f, 0.05f);
    return w;
}

// A rising run of five notes that start 0.07 s apart and overlap, since each lasts 0.35 s. The
// last ends at 0.63 s, which leaves the echo some room in the 0.8 s wave.
static WAVE make_cheat(int) {
    static const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f, 1318.5f};
    WAVE w = make_wave(0.8f);
    for (int i = 0; i < 5; i++)
        tone(w, i * 0.07f, 0.35f, notes[i], notes[i], 0.3f, SHAPE_SQUARE, hit(0.08f));
    lowpass(w, 3500);
    add_echo(w, 0.11f, 0.3f, 0.3f);
    return w;
}

static WAVE make_servo(int) {
    WAVE w = make_wave(0.42f);
    tone(w, 0, 0.38f, 300, 900, 0.5f, SHAPE_TRIANGLE, swell(0.02f, 0.08f));
    // Only the whine is throbbed; the noise and the closing click come after this line and stay
    // steady.
    tremolo(w, 45, 0.4f);
    hiss(w, 0, 0.38f, 0.1f, swell(0.02f, 0.08f), 1000, 4000, 25);
    add_thump(w, 0.36f, 300, 0.2f, 0.015f);
    return w;
}

// Distant sounds of the ship heard from the menu, short and far off.
static WAVE make_menu_ambience(int v) {
    // One wave and one reverb serve all the variants, and each case only adds its dry sound.
    // Variants from 8 upwards all fall to the last case, which uses no seed, so a tenth slot would
    // repeat the ninth.
    WAVE w = make_wave(3.5f);
    uint32_t seed = 400 + v;
    switch (v) {
    case 0: // a far-off impact
        add_thump(w, 0.05f, 60, 0.8f, 0.25f);
        hiss(w, 0.05f, 0.8f, 0.3f, hit(0.15f), 0, 300, seed);
        break;
    case 1: { // the hull creaking
        // The creak has a wave of its own so that the narrow band sweeping from 380 to 720 Hz
        // shapes it alone before it joins the result.
        WAVE creak = make_wave(2.2f);
        tone(creak, 0, 2.2f, 70, 95, 0.8f, SHAPE_SAW, swell(0.4f, 0.6f), 0, 3.0f, 0.08f);
        bandpass(creak, 380, 720, 8);
        mix_into(w, creak, 0.1f, 1.0f);
        break;
    }
    case 2: // a vent breathing
        hiss(w, 0, 3.0f, 0.5f, swell(0.9f, 1.4f), 700, 3500, seed);
        tremolo(w, 0.7f, 0.5f);
        break;
    case 3: // radio chatter far away
        hiss(w, 0, 1.6f, 0.15f, swell(0.05f, 0.1f), 1000, 3000, seed);
        for (int i = 0; i < 3; i++)
            tone(w, 0.2f + i * 0.35f, 0.12f, i == 1 ? 1500 : 1200, 0, 0.25f, SHAPE_SINE,
                 swell(0.005f, 0.02f));
        break;
    case 4: { // knocks in a pipe
        // The gaps of 0.35, 0.25 and 0.7 s are uneven on purpose of rhythm: even ones would sound
        // like a machine. Each knock also has its own ring seed.
        const float at[] = {0.0f, 0.35f, 0.6f, 1.3f};
        for (int i = 0; i < 4; i++) {
            add_ring(w, at[i], 320, 0.3f, 0.06f, seed + i);
            add_thump(w, at[i], 140, 0.4f, 0.03f);
        }
        add_echo(w, 0.23f, 0.4f, 0.5f);
        break;
    }
    case 5: // power surging through a conduit
        tone(w, 0, 2.5f, 100, 100, 0.4f, SHAPE_WARM, swell(1.0f, 1.0f));
        tone(w, 0, 2.5f, 200, 203, 0.2f, SHAPE_SQUARE, swell(1.2f, 0.8f));
        // The order matters: the lowest part is taken out before the distortion so that it does
        // not drive it, and the lowpass follows to dull the harmonics that the distortion adds.
        highpass(w, 80);
        distort(w, 2.0f);
        lowpass(w, 2000);
        break;
    case 6: // an alarm somewhere deep in the ship
        // Two pitches take turns, 700 Hz on even beeps and 560 Hz on odd ones. Each lasts 0.38 s
        // of its 0.4 s step, so the alarm is almost unbroken until 2.38 s.
        for (int i = 0; i < 6; i++)
            tone(w, i * 0.4f, 0.38f, i % 2 ? 560 : 700, 0, 0.3f, SHAPE_TRIANGLE,
                 swell(0.02f, 0.05f));
        lowpass(w, 1500);
        break;
    case 7: // water dripping
        for (float at : {0.0f, 0.9f, 1.7f})
            tone(w, at, 0.05f, 1800, 900, 0.5f, SHAPE_SINE, hit(0.012f));
        add_echo(w, 0.31f, 0.5f, 0.6f);
        break;
    default: { // machinery groaning
        WAVE groan = make_wave(3.0f);
        tone(groan, 0, 3.0f, 42, 33, 0.9f, SHAPE_WARM, swell(1.0f, 1.2f), 0.02f);
        bandpass(groan, 160, 90, 3);
        mix_into(w, groan, 0, 1.0f);
        break;
    }
    }
    // Applied after the switch so that every variant gets the same long, wet room, which is what
    // puts them all far away.
    add_reverb(w, 2.2f, 0.55f);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Signals of the mission screen.

static WAVE make_no_more_points(int) {
    // Two notes falling by about a fifth, 880 to 587 Hz. The second starts at the moment the first
    // ends.
    WAVE w = make_wave(0.4f);
    tone(w, 0, 0.14f, 880, 880, 0.5f, SHAPE_TRIANGLE, hit(0.08f));
    tone(w, 0.14f, 0.24f, 587, 587, 0.5f, SHAPE_TRIANGLE, hit(0.12f));
    return w;
}

static WAVE make_round_end(int) {
    WAVE w = make_wave(0.9f);
    // A major chord played downwards. Each note is doubled an octave higher with a softer, shorter
    // tone that brightens its attack.
    const float notes[] = {784, 659, 523};
    for (int i = 0; i < 3; i++) {
        tone(w, i * 0.16f, 0.3f, notes[i], 0, 0.4f, SHAPE_TRIANGLE, hit(0.12f));
        tone(w, i * 0.16f, 0.3f, notes[i] * 2, 0, 0.1f, SHAPE_SINE, hit(0.08f));
    }
    add_reverb(w, 1.0f, 0.25f);
    return w;
}

static WAVE make_radar_ping(int) {
    WAVE w = make_wave(1.3f);
    tone(w, 0, 0.5f, 1250, 1230, 0.6f, SHAPE_SINE, hit(0.15f));
    tone(w, 0, 0.3f, 2500, 2460, 0.12f, SHAPE_SINE, hit(0.08f));
    add_echo(w, 0.18f, 0.45f, 0.5f);
    return w;
}

static WAVE make_static(int) {
    WAVE w = make_wave(0.55f);
    hiss(w, 0, 0.5f, 0.7f, swell(0.01f, 0.08f), 700, 5000, 26);
    // The gate comes before the grains, so the hiss sputters while the grains stay at their own
    // level even where the gate is shut.
    gate(w, 60, 0.55f, 26);
    grains(w, 0, 0.45f, 20, 3000, 0.5f, 260);
    return w;
}

// The commander's channel opening (variant 0) and closing (1): squelch and a beep.
static WAVE make_radio_channel(int v) {
    WAVE w = make_wave(0.4f);
    // The two variants mirror each other: opening is noise and then a rising beep, closing is a
    // falling beep and then noise. Any variant other than 0 closes.
    if (v == 0) {
        hiss(w, 0, 0.12f, 0.5f, hit(0.05f), 1200, 3500, 28);
        tone(w, 0.1f, 0.1f, 900, 1400, 0.35f, SHAPE_SINE, swell(0.005f, 0.03f));
    } else {
        tone(w, 0, 0.1f, 1400, 900, 0.35f, SHAPE_SINE, swell(0.005f, 0.03f));
        hiss(w, 0.1f, 0.2f, 0.5f, hit(0.06f), 1200, 3500, 29);
    }
    return w;
}

static WAVE make_tick(int) {
    WAVE w = make_wave(0.08f);
    tone(w, 0, 0.06f, 1600, 1600, 0.5f, SHAPE_TRIANGLE, hit(0.015f));
    tone(w, 0, 0.04f, 3200, 3200, 0.15f, SHAPE_SINE, hit(0.01f));
    return w;
}

static WAVE make_award(int) {
    WAVE w = make_wave(1.8f);
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    // Each note is shorter by as much as it starts later, so the whole chord ends together at 1.2
    // s: the fourth starts at 0.27 s and lasts 0.93 s. The remaining 0.6 s is for the reverb.
    for (int i = 0; i < 4; i++) {
        tone(w, i * 0.09f, 1.2f - i * 0.09f, notes[i], 0, 0.25f, SHAPE_WARM, {0.015f, 0.5f, 0.3f},
             0.004f);
        tone(w, i * 0.09f, 0.8f, notes[i] * 2, 0, 0.08f, SHAPE_SINE, hit(0.3f));
    }
    lowpass(w, 5000);
    add_reverb(w, 1.3f, 0.3f);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Doors, objects and the ship.

static WAVE make_door_security(int) {
    // The door runs for 0.55 s, then locks: the thump falls exactly where the motor ends, its ring
    // follows 5 ms later, and the air escapes from 0.6 s. A change to the running time has to move
    // all three.
    WAVE w = make_wave(1.3f);
    tone(w, 0, 0.55f, 260, 520, 0.3f, SHAPE_TRIANGLE, swell(0.05f, 0.1f));
    hiss(w, 0, 0.55f, 0.25f, swell(0.05f, 0.15f), 600, 3000, 18);
    add_thump(w, 0.55f, 110, 0.8f, 0.08f);
    add_ring(w, 0.555f, 240, 0.3f, 0.15f, 18);
    hiss(w, 0.6f, 0.4f, 0.2f, hit(0.12f), 1500, 6000, 180);
    add_reverb(w, 1.0f, 0.2f);
    return w;
}

static WAVE make_bulkhead_start(int) {
    WAVE w = make_wave(1.6f);
    add_thump(w, 0, 80, 0.7f, 0.08f);
    // The grinding gets its own wave because the tremolo would otherwise chop up the opening thump
    // too. Placed at 0.05 s it ends at 1.55 s, inside the 1.6 s wave.
    WAVE grind = make_wave(1.5f);
    tone(grind, 0, 1.5f, 35, 62, 0.6f, SHAPE_WARM, swell(0.25f, 0.3f), 0.02f);
    hiss(grind, 0, 1.5f, 0.4f, swell(0.3f, 0.3f), 100, 800, 19);
    tremolo(grind, 18, 0.5f);
    mix_into(w, grind, 0.05f, 1.0f);
    return w;
}

static WAVE make_bulkhead_end(int) {
    WAVE w = make_wave(2.0f);
    add_thump(w, 0, 70, 1.0f, 0.3f);
    hiss(w, 0, 0.6f, 0.6f, hit(0.1f), 0, 800, 128);
    add_ring(w, 0.003f, 110, 0.3f, 0.5f, 128);
    add_reverb(w, 1.5f, 0.3f);
    return w;
}

static WAVE make_door_normal(int) {
    WAVE w = make_wave(0.7f);
    // The noise band narrows from 300-2600 Hz to 300-900 Hz, so the slide grows duller as the door
    // closes in on the thump at 0.42 s.
    hiss(w, 0, 0.5f, 0.6f, {0.04f, 0.15f, 0.1f}, 300, 2600, 20, 300, 900);
    tone(w, 0, 0.4f, 120, 165, 0.2f, SHAPE_WARM, swell(0.03f, 0.1f));
    add_thump(w, 0.42f, 130, 0.35f, 0.04f);
    return w;
}

static WAVE make_door_destroy(int) {
    WAVE w = make_wave(1.6f);
    hiss(w, 0, 0.9f, 0.9f, hit(0.2f), 60, 7000, 21, 60, 1500);
    add_thump(w, 0, 60, 0.9f, 0.15f);
    // The rings at 250, 371 and 529 Hz are no simple multiples of each other, so they are heard as
    // torn metal and not as a chord.
    add_ring(w, 0.005f, 250, 0.35f, 0.25f, 210);
    add_ring(w, 0.02f, 371, 0.25f, 0.2f, 211);
    add_ring(w, 0.05f, 529, 0.2f, 0.15f, 212);
    tinkles(w, 0.1f, 0.9f, 18, 900, 2800, 0.15f, 213);
    distort(w, 2.0f);
    add_reverb(w, 1.2f, 0.25f);
    return w;
}

static WAVE make_ricochet(int) {
    WAVE w = make_wave(0.5f);
    hiss(w, 0, 0.03f, 0.7f, hit(0.008f), 1500, 0, 24);
    add_thump(w, 0, 180, 0.4f, 0.02f);
    tone(w, 0.01f, 0.4f, 3300, 1700, 0.4f, SHAPE_SINE, hit(0.09f));
    add_ring(w, 0.003f, 900, 0.15f, 0.06f, 24);
    return w;
}

static WAVE make_crate(int) {
    WAVE w = make_wave(0.9f);
    hiss(w, 0, 0.05f, 0.8f, hit(0.012f), 400, 0, 44);
    add_thump(w, 0, 150, 0.7f, 0.06f);
    add_ring(w, 0.002f, 210, 0.25f, 0.08f, 44);
    add_ring(w, 0.06f, 330, 0.2f, 0.06f, 45);
    grains(w, 0.05f, 0.5f, 25, 800, 0.3f, 46);
    add_reverb(w, 0.8f, 0.15f);
    return w;
}

static WAVE make_tunnel_break(int) {
    WAVE w = make_wave(1.8f);
    hiss(w, 0, 1.4f, 0.7f, {0.02f, 0.35f, 0.3f}, 0, 400, 46);
    // Four separate cracks in the first 0.4 s, each with its own seed, laid over the long rumble
    // so that the wall gives way in stages.
    for (int i = 0; i < 4; i++)
        hiss(w, i * 0.13f, 0.05f, 0.7f, hit(0.015f), 300, 0, 460 + i);
    add_thump(w, 0, 55, 0.8f, 0.2f);
    grains(w, 0.2f, 1.2f, 40, 500, 0.3f, 47);
    add_reverb(w, 1.4f, 0.3f);
    return w;
}

// The terminal's loop: mains hum, a fan and its data chirps.
static WAVE make_computer_loop(int) {
    // The loop is made 0.4 s longer than its three seconds, and that extra is the overlap handed
    // to make_loopable. Over three seconds the hums run 180 and 360 whole cycles, so they meet
    // themselves; new pitches or lengths should keep that true.
    WAVE w = make_wave(3.4f);
    tone(w, 0, 3.4f, 60, 60, 0.15f, SHAPE_SINE, swell(0, 0));
    tone(w, 0, 3.4f, 120, 120, 0.08f, SHAPE_WARM, swell(0, 0));
    hiss(w, 0, 3.4f, 0.12f, swell(0, 0), 200, 1500, 43);
    SYNTH_RANDOM random = synth_random(43);
    // The chirps start before 2.9 s and last 0.06 s, so none reaches the stretch after 3.0 s that
    // is used for the join, where it could be heard twice or half faded.
    for (float at = 0.1f; at < 2.9f; at += synth_range(random, 0.12f, 0.4f))
        tone(w, at, 0.06f, synth_range(random, 900, 2200), 0, 0.2f, SHAPE_SQUARE,
             swell(0.004f, 0.01f));
    lowpass(w, 4000);
    make_loopable(w, 0.4f);
    return w;
}

static WAVE make_cryo_loop(int) {
    WAVE w = make_wave(4.5f);
    // Four seconds and a 0.5 s overlap: 50 and 150 Hz run whole cycles in that time, and the gas,
    // kept in its own wave so that only it swells, breathes exactly twice.
    tone(w, 0, 4.5f, 50, 50, 0.3f, SHAPE_WARM, swell(0, 0));
    tone(w, 0, 4.5f, 150, 150, 0.08f, SHAPE_SINE, swell(0, 0));
    WAVE gas = make_wave(4.5f);
    hiss(gas, 0, 4.5f, 0.3f, swell(0, 0), 1000, 5000, 79);
    tremolo(gas, 0.5f, 0.7f);
    mix_into(w, gas, 0, 1.0f);
    make_loopable(w, 0.5f);
    return w;
}

static WAVE make_cryo_destroy(int) {
    WAVE w = make_wave(2.2f);
    hiss(w, 0, 0.3f, 0.8f, hit(0.06f), 2000, 0, 82);
    add_thump(w, 0, 120, 0.5f, 0.05f);
    tinkles(w, 0, 0.6f, 40, 2500, 6500, 0.3f, 82);
    hiss(w, 0.1f, 2.0f, 0.4f, {0.05f, 0.8f, 0.4f}, 1500, 8000, 820);
    add_reverb(w, 1.0f, 0.2f);
    return w;
}

// Something small and alive in the recovery case: scratching and a squeak now and then.
static WAVE make_rat_loop(int) {
    WAVE w = make_wave(3.0f);
    SYNTH_RANDOM random = synth_random(75);
    // The scratches stop well before the last 0.3 s, which are given to the join. The noise seed
    // is taken from the start time, and as the scratches are at least 0.05 s apart, each sounds a
    // little different.
    for (float at = 0.0f; at < 2.4f; at += synth_range(random, 0.05f, 0.25f))
        hiss(w, at, 0.03f, 0.25f, hit(0.008f), 2500, 7000, 750 + (uint32_t)(at * 100));
    tone(w, 0.6f, 0.12f, 3000, 3600, 0.2f, SHAPE_SINE, swell(0.01f, 0.04f), 0, 30, 0.03f);
    tone(w, 1.9f, 0.09f, 3300, 3800, 0.15f, SHAPE_SINE, swell(0.01f, 0.03f), 0, 30, 0.03f);
    make_loopable(w, 0.3f);
    return w;
}

static WAVE make_canister_loop(int) {
    WAVE w = make_wave(3.0f);
    hiss(w, 0, 3.0f, 0.12f, swell(0, 0), 300, 2000, 126);
    SYNTH_RANDOM random = synth_random(126);
    // Each bubble rises to 1.6 times its first pitch, so one at 500 Hz ends at 800 Hz. The last is
    // over before 2.64 s, clear of the join in the final 0.3 s.
    for (float at = 0.0f; at < 2.6f; at += synth_range(random, 0.06f, 0.3f)) {
        float f = synth_range(random, 300, 900);
        tone(w, at, 0.04f, f, f * 1.6f, 0.3f, SHAPE_SINE, swell(0.004f, 0.02f));
    }
    make_loopable(w, 0.3f);
    return w;
}

// A relic's loop: a faint chord that seems to breathe.
static WAVE make_relic_loop(int) {
    WAVE w = make_wave(4.5f);
    for (float f : {220.0f, 277.0f, 330.0f, 440.0f})
        tone(w, 0, 4.5f, f, f, 0.2f, SHAPE_WARM, swell(0, 0), 0.003f, 0.5f, 0.004f);
    // The vowel starts and ends on the same resonances. A moving one would leave the end of the
    // loop sounding unlike its start.
    vowel(w, 700, 1100, 2500, 700, 1100, 2500, 5);
    tremolo(w, 0.5f, 0.4f);
    make_loopable(w, 0.5f);
    return w;
}

static WAVE make_teleport(int v) {
    WAVE w = make_wave(1.6f);
    // Variant 0 sweeps up and any other sweeps down. The four tones keep the ratios 1, 1.5, 2 and
    // 2.5 throughout, and the noise band follows the same sweep, from 200-800 Hz to 1600-6400 Hz
    // or back.
    float from = v == 0 ? 200 : 1600, to = v == 0 ? 1600 : 200;
    for (int i = 0; i < 4; i++)
        tone(w, 0, 1.1f, from * (1 + i * 0.5f), to * (1 + i * 0.5f), 0.2f, SHAPE_SINE,
             swell(0.3f, 0.4f), 0.01f);
    hiss(w, 0, 1.1f, 0.2f, swell(0.3f, 0.4f), from, from * 4, 76 + v, to, to * 4);
    tremolo(w, 16, 0.5f);
    // Added after the tremolo so that the arrival lands as one solid blow and is not broken up by
    // the throbbing.
    if (v == 1)
        add_thump(w, 1.0f, 200, 0.4f, 0.04f);
    add_reverb(w, 1.2f, 0.3f);
    return w;
}

// The ship's own sounds during a mission: groans, far-off creatures, water, steam.
static WAVE make_ingame_ambience(int v) {
    WAVE w = make_wave(4.0f);
    // The cases start at 1 because the table makes this row from its second slot. Variants the
    // switch does not name get the throbbing machine.
    uint32_t seed = 1150 + v;
    switch (v) {
    case 1: { // the hull under strain
        WAVE groan = make_wave(2.8f);
        tone(groan, 0, 2.8f, 55, 40, 0.9f, SHAPE_SAW, swell(0.8f, 1.0f), 0, 2.0f, 0.06f);
        bandpass(groan, 300, 180, 6);
        mix_into(w, groan, 0, 1.0f);
        break;
    }
    case 2: // a creature screaming far away
        screech(w, 0.1f, 1.2f, 700, 420, 1.5f, 2.0f, 0.5f, swell(0.1f, 0.5f));
        // Taking off the top is what moves the creature away; the same screech unfiltered would
        // sound close by.
        lowpass(w, 1500);
        break;
    case 3: // dripping
        for (float at : {0.0f, 0.7f, 1.2f, 2.1f})
            tone(w, at, 0.05f, 1500, 800, 0.5f, SHAPE_SINE, hit(0.012f));
        add_echo(w, 0.27f, 0.5f, 0.6f);
        break;
    case 4: // steam escaping
        hiss(w, 0, 1.8f, 0.6f, {0.03f, 0.6f, 0.4f}, 1500, 8000, seed);
        break;
    case 5: // a bang somewhere down the corridor
        add_thump(w, 0, 90, 0.7f, 0.1f);
        add_ring(w, 0.002f, 200, 0.3f, 0.2f, seed);
        add_echo(w, 0.35f, 0.45f, 0.6f);
        break;
    case 6: // sparks from a broken cable
        hiss(w, 0, 1.2f, 0.5f, swell(0.02f, 0.2f), 2000, 0, seed);
        // The gate cuts the hiss into spurts before the crackle is added, so sparks can also snap
        // in the gaps between them.
        gate(w, 40, 0.35f, seed);
        grains(w, 0, 1.2f, 30, 3000, 0.4f, seed);
        break;
    case 7: // air rushing through a vent
        hiss(w, 0, 2.8f, 0.6f, swell(1.0f, 1.4f), 150, 1200, seed, 250, 2500);
        break;
    case 8: { // chittering in the dark
        SYNTH_RANDOM random = synth_random(seed);
        // The clicks are 0.02 s long and at least 0.03 s apart, so they never run together. The
        // pitch of a click and the gap after it are drawn in turn from the same generator.
        for (float at = 0.2f; at < 1.4f; at += synth_range(random, 0.03f, 0.09f))
            tone(w, at, 0.02f, synth_range(random, 2500, 4200), 0, 0.3f, SHAPE_TRIANGLE,
                 hit(0.004f));
        lowpass(w, 3500);
        break;
    }
    case 9: // a pipe knocking
        for (int i = 0; i < 3; i++)
            add_ring(w, i * 0.28f, 260, 0.35f, 0.07f, seed + i);
        add_echo(w, 0.19f, 0.4f, 0.5f);
        break;
    default: // a machine somewhere throbbing
        tone(w, 0, 3.0f, 38, 38, 0.7f, SHAPE_WARM, swell(1.0f, 1.2f));
        tremolo(w, 3, 0.7f);
        lowpass(w, 400);
        break;
    }
    add_reverb(w, 2.4f, 0.55f);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Footsteps. Variant = 3 x material + step; materials: 0 deck plates, 1 grating, 2 slime and
// organic matter, 3 rubble.

static void step_on_material(WAVE &w, int material, int step, float weight, uint32_t seed) {
    // Each step of a material is 6 percent higher than the one before, so walking does not repeat
    // one sound: the deck's thump goes 110, 116.6 and 123.2 Hz. `weight` scales every layer, which
    // lets lighter feet use the same materials.
    float vary = 1.0f + 0.06f * step;
    switch (material) {
    case 0:
        add_thump(w, 0, 110 * vary, 0.7f * weight, 0.03f);
        add_ring(w, 0.002f, 430 * vary, 0.18f * weight, 0.05f, seed);
        hiss(w, 0, 0.05f, 0.3f * weight, hit(0.012f), 300, 5000, seed);
        break;
    case 1:
        add_thump(w, 0, 90 * vary, 0.5f * weight, 0.03f);
        // Four thin rings 12 ms apart and climbing by 140 Hz rattle like loose bars. The step
        // number also delays the whole group by up to 6 ms behind the thump.
        for (int r = 0; r < 4; r++)
            add_ring(w, 0.012f * r + 0.003f * step, 900 * vary + 140 * r, 0.12f * weight, 0.02f,
                     seed + r);
        break;
    case 2: {
        // Built apart so that the band falling to 250 Hz gives the wet sound to the noise alone;
        // the thump below is added unfiltered.
        WAVE squelch = make_wave(0.3f);
        hiss(squelch, 0, 0.2f, 0.9f, hit(0.06f), 0, 1200, seed);
        bandpass(squelch, 700 * vary, 250, 4);
        mix_into(w, squelch, 0, weight);
        add_thump(w, 0, 80, 0.4f * weight, 0.04f);
        break;
    }
    default:
        add_thump(w, 0, 100 * vary, 0.5f * weight, 0.03f);
        grains(w, 0, 0.09f, 14, 1500, 0.5f * weight, seed);
        hiss(w, 0, 0.1f, 0.25f * weight, hit(0.03f), 0, 1500, seed + 7);
        break;
    }
}

static WAVE make_soldier_step(int v) {
    WAVE w = make_wave(0.35f);
    // The variant is split into material and step: 7 gives material 2, step 1. The table therefore
    // has one entry for each material, starting at variants 0, 3, 6 and 9, and each row must stay
    // within three slots to keep its material.
    step_on_material(w, v / 3, v % 3, 1.0f, 300 + v);
    // The armour's servo joints whine faintly with every step.
    tone(w, 0, 0.12f, 700 + 40 * (v % 3), 500, 0.04f, SHAPE_TRIANGLE, swell(0.02f, 0.05f));
    return w;
}

static WAVE make_alien_step(int v) {
    WAVE w = make_wave(0.3f);
    // Less than half a soldier's weight, so that the claws stand out over the footfall. Odd
    // variants have three clicks and even ones two, and each click is 300 Hz above the last.
    step_on_material(w, v / 3, v % 3, 0.45f, 1020 + v);
    // Claws: two or three quick clicks.
    for (int c = 0; c < 2 + v % 2; c++)
        tone(w, 0.005f + c * 0.035f, 0.02f, 2600 + 300 * c + 100 * (v % 3), 0, 0.25f,
             SHAPE_TRIANGLE, hit(0.004f));
    return w;
}

static WAVE make_leader_step(int v) {
    WAVE w = make_wave(0.8f);
    add_thump(w, 0, 55 + 4 * v, 1.0f, 0.12f);
    add_ring(w, 0.003f, 150 + 10 * v, 0.2f, 0.15f, 1380 + v);
    grains(w, 0.02f, 0.2f, 10, 800, 0.2f, 1380 + v);
    add_reverb(w, 1.0f, 0.2f);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Soldiers dying: a cry through a vowel, then the armour hitting the deck.

static WAVE make_soldier_death(int v) {
    // A row holds three resonances for the start of the cry and three for its end. Variants past
    // the sixth use the rows again, but their own seeds still give them another length and pitch.
    static const float vowels[][6] = {
        {800, 1200, 2500, 500, 900, 2400},  {700, 1100, 2450, 400, 800, 2300},
        {600, 1000, 2400, 300, 870, 2250},  {850, 1250, 2600, 600, 1000, 2500},
        {750, 1150, 2500, 450, 1600, 2500}, {650, 1050, 2400, 350, 700, 2200},
    };
    SYNTH_RANDOM random = synth_random(480 + v);
    float length = synth_range(random, 0.6f, 1.1f);
    float pitch = synth_range(random, 170, 280);
    // The cry is shaped in its own wave, since the vowel and the distortion must not touch the
    // armour that is added later.
    WAVE cry = make_wave(length + 0.1f);
    tone(cry, 0, length, pitch, pitch * synth_range(random, 0.5f, 0.7f), 0.8f, SHAPE_WARM,
         {0.03f, 0, length * 0.5f}, 0.01f, 6, 0.03f);
    hiss(cry, 0, length, 0.25f, {0.02f, 0, length * 0.6f}, 500, 3000, 480 + v);
    if (v % 3 == 2)
        tremolo(cry, 25, 0.6f); // choking
    const float *f = vowels[v % 6];
    vowel(cry, f[0], f[1], f[2], f[3], f[4], f[5], 6);
    distort(cry, 1.5f);
    WAVE w = make_wave(length + 0.8f);
    mix_into(w, cry, 0, 1.0f);
    // The body lands before the voice is done: a cry of 1 s is met by the thump at 0.8 s. The wave
    // is made longer than the cry by 0.8 s to let the fall ring out.
    float fall = length * 0.8f;
    add_thump(w, fall, 90, 0.6f, 0.08f);
    add_ring(w, fall + 0.003f, 380, 0.15f, 0.08f, 490 + v);
    return w;
}

// ---------------------------------------------------------------------------------------------
// The squad's weapons.

static WAVE make_parry(int) {
    WAVE w = make_wave(0.9f);
    // The two rings are a fifth apart, 620 and 930 Hz, and start 4 ms from each other, which gives
    // the bright clash of two blades.
    add_ring(w, 0, 620, 0.5f, 0.18f, 57);
    add_ring(w, 0.004f, 930, 0.35f, 0.12f, 58);
    hiss(w, 0, 0.05f, 0.5f, hit(0.015f), 3000, 0, 57);
    return w;
}

// The assault cannon's running burst, a whole number of rounds so that the loop keeps time; the
// last rounds ring on into the loop's head. The motor's hum has a whole number of cycles in it.
static WAVE make_cannon_burst_loop(int) {
    const int rounds = 15;
    const float period = 1470.0f / SYNTH_RATE; // 15 rounds a second
    float loop = rounds * period;
    // The last round starts at about 0.93 s of a 1 s loop and its blast lasts until about 1.11 s,
    // so the wave needs room past the loop for that tail to be made before it is folded back.
    WAVE w = make_wave(loop + 0.5f);
    for (int r = 0; r < rounds; r++)
        shot(w, r * period, 150, 0.7f, 580 + r);
    wrap_tail(w, loop);
    // The hum is added after the fold and spans exactly the loop, 300 cycles of it. The distortion
    // follows so that it presses rounds, folded tail and hum together.
    tone(w, 0, loop, 300, 300, 0.06f, SHAPE_WARM, swell(0, 0));
    distort(w, 2.5f);
    return w;
}

static WAVE make_cannon_burst_end(int) {
    WAVE w = make_wave(1.5f);
    // The same period, pitch and level as in the loop, so that this ending follows on from it
    // without a change of pace or weight. Only the rounds are distorted; the motor running down
    // and the falling cases are added after it.
    const float period = 1470.0f / SYNTH_RATE;
    for (int r = 0; r < 3; r++)
        shot(w, r * period, 150, 0.7f, 590 + r);
    distort(w, 2.5f);
    tone(w, 0.15f, 0.9f, 600, 150, 0.12f, SHAPE_WARM, {0.01f, 0.4f, 0.2f});
    tinkles(w, 0.25f, 1.2f, 12, 2500, 4500, 0.2f, 59);
    return w;
}

static WAVE make_bolter(int) {
    WAVE w = make_wave(1.0f);
    for (int r = 0; r < 3; r++) {
        float at = r * 0.11f;
        shot(w, at, 95, 0.9f, 600 + r);
        // A second, lighter noise just behind each round, its band sinking as it fades, sets these
        // three shots apart from the cannon's bare ones.
        hiss(w, at + 0.01f, 0.15f, 0.3f, hit(0.05f), 1500, 6000, 610 + r, 800, 3000);
    }
    distort(w, 3.0f);
    add_reverb(w, 1.1f, 0.2f);
    return w;
}

static WAVE make_flamer_shot(int) {
    WAVE w = make_wave(1.5f);
    tone(w, 0, 0.02f, 2200, 0, 0.3f, SHAPE_TRIANGLE, hit(0.004f)); // igniter
    hiss(w, 0.02f, 1.2f, 0.9f, {0.08f, 0, 0.5f}, 100, 3000, 61, 80, 1200);
    // The roar has its own wave so that the gate makes only it flutter while the stream of noise
    // stays whole. The distortion at the end binds the two together.
    WAVE roar = make_wave(1.3f);
    tone(roar, 0, 1.2f, 50, 42, 0.6f, SHAPE_WARM, {0.1f, 0, 0.5f}, 0.03f);
    gate(roar, 25, 0.7f, 61);
    mix_into(w, roar, 0.02f, 1.0f);
    grains(w, 0.1f, 1.0f, 20, 2000, 0.3f, 62);
    distort(w, 1.5f);
    return w;
}

static WAVE make_punch(int) {
    WAVE w = make_wave(0.5f);
    hiss(w, 0, 0.12f, 0.4f, swell(0.08f, 0.03f), 300, 1500, 63, 600, 2500);
    // The fist lands at 0.11 s, just before the rush of air ends at 0.12 s, so the two are heard
    // as one movement.
    add_thump(w, 0.11f, 120, 0.9f, 0.06f);
    hiss(w, 0.11f, 0.1f, 0.5f, hit(0.03f), 0, 1500, 630);
    return w;
}

// A blade swing: air cut along a rising band, and for powered blades their field's hum.
static void swing(WAVE &w, float at, float length, float from_hz, float to_hz, float level,
                  uint32_t seed) {
    // The band is an octave wide around the given pitch and slides with it: 500 to 2200 Hz means
    // 350-700 Hz moving to 1540-3080 Hz. The envelope is measured in shares of the length, so a
    // short swing has the same shape as a long one.
    hiss(w, at, length, level, {length * 0.6f, 0, length * 0.4f}, from_hz * 0.7f, from_hz * 1.4f,
         seed, to_hz * 0.7f, to_hz * 1.4f);
}

static WAVE make_power_blade(int) {
    WAVE w = make_wave(0.7f);
    swing(w, 0, 0.35f, 500, 2200, 0.8f, 64);
    tone(w, 0, 0.5f, 120, 100, 0.2f, SHAPE_SAW, swell(0.05f, 0.2f), 0.02f);
    // Throbs the swing together with the hum, so that the field seems to be carried by the blade.
    tremolo(w, 30, 0.4f);
    lowpass(w, 5000);
    return w;
}

static WAVE make_jam(int) {
    WAVE w = make_wave(0.3f);
    // The mechanism clicks twice, 0.09 s apart, and only the second click gets a ring, as the
    // point where it sticks.
    for (float at : {0.0f, 0.09f}) {
        tone(w, at, 0.03f, 2200, 1800, 0.5f, SHAPE_TRIANGLE, hit(0.004f));
        hiss(w, at, 0.02f, 0.4f, hit(0.005f), 2000, 0, 65 + (uint32_t)(at * 100));
    }
    add_ring(w, 0.09f, 1100, 0.12f, 0.03f, 65);
    return w;
}

static WAVE make_clear_jam(int) {
    WAVE w = make_wave(0.45f);
    tone(w, 0, 0.03f, 2000, 1600, 0.4f, SHAPE_TRIANGLE, hit(0.005f));
    hiss(w, 0.03f, 0.13f, 0.3f, swell(0.02f, 0.04f), 1500, 4000, 66);
    add_thump(w, 0.2f, 300, 0.5f, 0.02f);
    add_ring(w, 0.2f, 1300, 0.2f, 0.04f, 66);
    return w;
}

static WAVE make_fire_loop(int) {
    WAVE w = make_wave(3.4f);
    hiss(w, 0, 3.4f, 0.5f, swell(0, 0), 0, 500, 67);
    WAVE flicker = make_wave(3.4f);
    hiss(flicker, 0, 3.4f, 0.4f, swell(0, 0), 600, 2500, 670);
    // Only the upper layer flickers. The low noise in the main wave runs on without gaps, so the
    // fire never seems to go out between two gates.
    gate(flicker, 9, 0.6f, 67);
    mix_into(w, flicker, 0, 1.0f);
    grains(w, 0, 3.3f, 60, 2500, 0.5f, 671);
    make_loopable(w, 0.4f);
    return w;
}

static WAVE make_malfunction_loop(int) {
    WAVE w = make_wave(1.6f);
    tone(w, 0, 1.6f, 110, 110, 0.4f, SHAPE_SQUARE, swell(0, 0));
    lowpass(w, 2500);
    gate(w, 30, 0.5f, 68);
    grains(w, 0, 1.6f, 25, 3000, 0.5f, 680);
    make_loopable(w, 0.3f);
    return w;
}

// Variant 0 a grenade-sized blast, 1 a bigger one, 2 the self-destruction.
static WAVE make_explosion(int v) {
    // The size is 1, 1.4 or 1.8 and stretches the thump, the noise and the debris alike. The wave
    // grows with it to 2.4, 3.12 or 3.84 s, while the thump drops from 70 to 62 and 54 Hz.
    float size = 1.0f + 0.4f * v;
    WAVE w = make_wave(1.8f * size + 0.6f);
    hiss(w, 0, 0.04f, 0.9f, hit(0.01f), 500, 0, 69 + v);
    add_thump(w, 0, 70 - 8 * v, 1.0f, 0.22f * size);
    hiss(w, 0, 1.5f * size, 0.9f, {0.003f, 0.3f * size, 0.3f}, 0, 3000, 690 + v, 0, 300);
    tinkles(w, 0.3f, 1.2f * size, 10 + 6 * v, 800, 2500, 0.12f, 695 + v);
    if (v == 2)
        add_thump(w, 0.35f, 45, 0.7f, 0.4f); // the second blast of the soldier's own charge
    distort(w, 2.0f);
    add_reverb(w, 1.4f, 0.35f);
    return w;
}

static WAVE make_overwatch(int) {
    WAVE w = make_wave(0.5f);
    tone(w, 0, 0.25f, 400, 1100, 0.35f, SHAPE_TRIANGLE, swell(0.02f, 0.05f));
    tremolo(w, 50, 0.3f);
    tone(w, 0.27f, 0.03f, 2000, 1700, 0.5f, SHAPE_TRIANGLE, hit(0.005f));
    tone(w, 0.3f, 0.15f, 880, 880, 0.25f, SHAPE_SINE, hit(0.05f));
    return w;
}

// Electric crackle of a power field discharging.
static void zap(WAVE &w, float at, float length, float level, uint32_t seed) {
    // The crackle is made at full level and scaled only when mixed in, so the caller's `level`
    // changes its loudness and not its character. The highpass takes out the 80 Hz root of the
    // square wave and leaves its buzz.
    WAVE arc = make_wave(length);
    tone(arc, 0, length, 80, 60, 0.6f, SHAPE_SQUARE, hit(length * 0.3f));
    hiss(arc, 0, length, 0.5f, hit(length * 0.3f), 2500, 0, seed);
    gate(arc, 70, 0.5f, seed);
    highpass(arc, 300);
    mix_into(w, arc, at, level);
}

static WAVE make_claw_attack(int) {
    WAVE w = make_wave(0.8f);
    swing(w, 0, 0.25f, 700, 2800, 0.6f, 73);
    hiss(w, 0.2f, 0.15f, 0.5f, hit(0.04f), 3000, 8000, 730, 2000, 6000);
    // The discharge starts at 0.18 s, while the swing is still under way, and so covers the
    // tearing noise at 0.2 s.
    zap(w, 0.18f, 0.4f, 0.7f, 731);
    return w;
}

static WAVE make_hammer_attack(int) {
    WAVE w = make_wave(1.4f);
    swing(w, 0, 0.35f, 250, 900, 0.6f, 74);
    // Thump, debris noise and discharge all begin at 0.33 s, just before the swing ends at 0.35 s.
    // They belong to one blow, so a change of timing has to move all of them.
    add_thump(w, 0.33f, 70, 1.0f, 0.15f);
    hiss(w, 0.33f, 0.5f, 0.7f, hit(0.1f), 0, 2500, 740);
    zap(w, 0.33f, 0.5f, 0.6f, 741);
    distort(w, 1.8f);
    add_reverb(w, 1.2f, 0.25f);
    return w;
}

static WAVE make_heavy_swing(int) {
    WAVE w = make_wave(0.8f);
    swing(w, 0, 0.45f, 200, 700, 0.8f, 78);
    add_thump(w, 0.43f, 85, 0.8f, 0.08f);
    return w;
}

// The warning that runs while the self-destruction is being armed: two beeps a second over a
// low hum of a whole number of cycles.
static WAVE make_arming_loop(int) {
    float loop = 11025.0f / SYNTH_RATE;
    WAVE w = make_wave(loop + 0.3f);
    for (int b = 0; b < 2; b++)
        tone(w, b * loop / 2, 0.14f, 1000, 1000, 0.4f, SHAPE_TRIANGLE, swell(0.005f, 0.03f));
    wrap_tail(w, loop);
    tone(w, 0, loop, 60, 60, 0.15f, SHAPE_WARM, swell(0, 0));
    return w;
}

// ---------------------------------------------------------------------------------------------
// The aliens.

static WAVE make_alien_swing(int v) {
    WAVE w = make_wave(0.4f);
    // Variant 0 cuts upwards from 800 to 3000 Hz and any other downwards from 2500 to 900 Hz, so
    // two swings in a row do not sound alike.
    swing(w, 0, 0.25f, v ? 2500 : 800, v ? 900 : 3000, 0.8f, 80 + v);
    hiss(w, 0.22f, 0.06f, 0.3f, hit(0.015f), 3000, 0, 800 + v);
    return w;
}

static WAVE make_alien_attack(int v) {
    // Each variant seeds its own generator, which gives it its own length, pitch, glide and
    // timbre. The glide factor lies between 0.6 and 1.4, so some cries fall and others rise.
    SYNTH_RANDOM random = synth_random(830 + v);
    float length = synth_range(random, 0.35f, 0.7f);
    WAVE w = make_wave(length + 0.4f);
    float f = synth_range(random, 450, 950);
    screech(w, 0, length, f, f * synth_range(random, 0.6f, 1.4f), synth_range(random, 1.1f, 2.3f),
            synth_range(random, 1.5f, 3.5f), 0.7f, {0.02f, 0, length * 0.5f});
    hiss(w, 0, length, 0.3f, {0.01f, 0, length * 0.5f}, 2000, 7000, 830 + v);
    // The breath is already in the wave here, so voice and noise go through the same throat before
    // they are distorted.
    vowel(w, 900, 1500, 3000, 600, 1300, 2800, 3);
    distort(w, 2.0f);
    add_reverb(w, 0.8f, 0.15f);
    return w;
}

static WAVE make_alien_death(int v) {
    SYNTH_RANDOM random = synth_random(920 + v);
    float length = synth_range(random, 0.7f, 1.2f);
    WAVE w = make_wave(length + 0.8f);
    float f = synth_range(random, 600, 1000);
    // The voice always falls to a quarter of its first pitch, two octaves down, unlike the attack
    // cries, which may also rise.
    screech(w, 0, length, f, f * 0.25f, synth_range(random, 1.2f, 2.1f),
            synth_range(random, 2.0f, 4.0f), 0.7f, {0.02f, 0, length * 0.6f});
    // Odd variants only. This draws one more random value than the even ones do, which shifts
    // nothing because it is the last draw.
    if (v % 2)
        tremolo(w, synth_range(random, 14, 30), 0.6f); // a wet rattle
    hiss(w, 0, length * 0.8f, 0.3f, {0.02f, 0, 0.3f}, 200, 1500, 920 + v);
    vowel(w, 1000, 1700, 3200, 500, 1000, 2500, 3);
    distort(w, 2.0f);
    // The collapse at nine tenths of the cry is added after the vowel and the distortion, so it
    // sounds like a body and not like part of the voice.
    add_thump(w, length * 0.9f, 80, 0.4f, 0.06f);
    hiss(w, length * 0.9f, 0.25f, 0.3f, hit(0.06f), 0, 900, 930 + v);
    add_reverb(w, 0.9f, 0.15f);
    return w;
}

// The leader: slower, deeper and louder than its kin. Variant 0 dying, 1 pain, 2 the attack.
static WAVE make_leader_roar(int v) {
    float length = v == 0 ? 1.6f : v == 1 ? 0.6f : 0.9f;
    WAVE w = make_wave(length + 1.0f);
    float f = v == 0 ? 300 : v == 1 ? 260 : 220;
    float to = v == 0 ? 70 : v == 1 ? 180 : 160;
    // The modulator runs at half the voice's pitch, which puts growl an octave below it, and the
    // tone on the next line follows the same glide at that lower octave to give the roar its
    // weight.
    screech(w, 0, length, f, to, 0.5f, 3.0f, 0.8f, {0.04f, 0, length * 0.5f});
    tone(w, 0, length, f / 2, to / 2, 0.4f, SHAPE_WARM, {0.04f, 0, length * 0.5f}, 0.03f);
    vowel(w, 500, 900, 2300, 400, 700, 2000, 4);
    distort(w, 2.5f);
    if (v == 0)
        add_thump(w, length * 0.9f, 50, 0.9f, 0.2f);
    if (v == 2)
        swing(w, length * 0.6f, 0.3f, 300, 1200, 0.6f, 1370);
    add_reverb(w, 1.4f, 0.3f);
    return w;
}

// The leader speaking: guttural syllables in a tongue of its own.
static WAVE make_leader_speech(int v) {
    SYNTH_RANDOM random = synth_random(1320 + v);
    // Three, four or five syllables, going round with the variant: 3 has three and 4 has four.
    int syllables = 3 + v % 3;
    // A syllable with its pause takes 0.47 s at most. Five of them need 2.35 s and the wave has
    // 2.9 s, so the longest speech still fits and leaves time for the reverb.
    WAVE w = make_wave(syllables * 0.38f + 1.0f);
    float at = 0;
    for (int s = 0; s < syllables; s++) {
        float length = synth_range(random, 0.18f, 0.35f);
        float f = synth_range(random, 90, 150);
        // Every syllable is voiced in its own wave because its vowel has to move from start to end
        // within that syllable, not across the whole speech.
        WAVE syllable = make_wave(length);
        screech(syllable, 0, length, f, f * synth_range(random, 0.7f, 1.3f), 0.5f, 2.5f, 0.8f,
                {0.02f, 0, length * 0.5f});
        float a = synth_range(random, 400, 800), b = synth_range(random, 400, 800);
        vowel(syllable, a, a * 1.8f, 2400, b, b * 1.6f, 2200, 5);
        mix_into(w, syllable, at, 1.0f);
        // The next syllable starts after a short random pause, so they never overlap and the
        // rhythm stays uneven.
        at += length + synth_range(random, 0.03f, 0.12f);
    }
    distort(w, 2.0f);
    add_reverb(w, 1.6f, 0.35f);
    return w;
}

// The hybrids' guns: lighter, sharper reports than the squad's bolters.
static WAVE make_hybrid_gun(int) {
    WAVE w = make_wave(0.8f);
    for (int r = 0; r < 3; r++)
        shot(w, r * 0.09f, 220, 0.7f, 1420 + r);
    distort(w, 2.0f);
    add_reverb(w, 0.9f, 0.2f);
    return w;
}

// ---------------------------------------------------------------------------------------------
// The body: heartbeats of the round timer, gore and soot underfoot.

// A heartbeat loop; variant 0 calm, 1 quick, 2 racing. The loop is one beat long.
static WAVE make_heart_loop(int v) {
    // Counted in samples so that the loop is an exact number of them. At 22050 samples a second
    // the beats last 1, 0.7 and 0.48 s, about 60, 86 and 125 a minute. The variant indexes this
    // array directly and must be 0 to 2.
    static const int beat_samples[] = {22050, 15435, 10584};
    float beat = (float)beat_samples[v] / SYNTH_RATE;
    WAVE w = make_wave(beat + 0.5f);
    add_thump(w, 0, 60, 0.9f, 0.05f);
    // The second thump comes at 35 percent of the beat but no later than 0.28 s: at 0.28, 0.245
    // and 0.168 s for the three variants. A calm heart thus rests longer and does not just beat in
    // slow motion.
    add_thump(w, std::min(0.28f, beat * 0.35f), 52, 0.6f, 0.045f);
    // Filtered before the fold, so that what the filter smears past the beat is folded round with
    // the rest. Filtering the finished loop would start from rest and leave a step at the join.
    lowpass(w, 300);
    wrap_tail(w, beat);
    return w;
}

static WAVE make_gore(int v) {
    WAVE w = make_wave(0.45f);
    WAVE squish = make_wave(0.35f);
    hiss(squish, 0, 0.3f, 0.9f, hit(0.08f), 0, 1500, 1460 + v);
    // The band starts 200 Hz lower with each variant, 900, 700 and so on, and closes down to 280
    // Hz, while the bubbles after it get 60 Hz higher.
    bandpass(squish, 900 - 200 * v, 280, 4);
    mix_into(w, squish, 0, 1.0f);
    add_thump(w, 0, 70, 0.3f, 0.05f);
    for (int b = 0; b < 3; b++)
        tone(w, 0.05f + b * 0.07f, 0.04f, 350 + 120 * b + 60 * v, 600 + 100 * b, 0.15f, SHAPE_SINE,
             swell(0.004f, 0.02f));
    return w;
}

static WAVE make_soot(int v) {
    WAVE w = make_wave(0.3f);
    grains(w, 0, 0.15f, 25, 2000, 0.5f, 1480 + v);
    hiss(w, 0, 0.12f, 0.4f, hit(0.03f), 0, 1200, 1490 + v);
    return w;
}

// ---------------------------------------------------------------------------------------------
// The recipes of the effect files. Each makes the files of the slot table's row that starts at
// `slot`: the row's slots from `from` on, with variants `variant` + index within the row.

enum SOUND_USE {
    PLAYED_ONCE, // faded at both ends
    LOOPED,      // seamless: the end flows into the start, so no fades
};

// One entry ties a range of file slots to the function that makes their waves and says how the
// result is finished and levelled.
struct SOUND_RECIPE {
    // Must be the first slot of a row in the game's table; add_effect_jobs refuses anything else.
    int slot;
    WAVE (*make)(int variant);
    // Lets several rows share one function, each starting at its own variant, as the footsteps do
    // for their materials.
    int variant;
    SOUND_USE use;
    float peak;         // loudest sample, of full scale
    float loudness = 0; // RMS to level to, within the peak; 0 levels by the peak alone
    int from = 0;       // the first of the row's slots made here
};

// The order carries no meaning, since each entry looks up its row by slot. A row should appear
// only once, because two entries for it would write the same files.
static const SOUND_RECIPE sound_recipes[] = {
    // Menu sounds.
    {SOUND_HOVER, make_hover, 0, PLAYED_ONCE, 0.5f},
    {SOUND_CLICK, make_click, 0, PLAYED_ONCE, 0.6f},
    {SOUND_ERROR, make_error, 0, PLAYED_ONCE, 0.6f},
    {SOUND_POPUP, make_popup, 0, PLAYED_ONCE, 0.6f},
    {SOUND_MENU_AMBIENT_FIRST, make_menu_ambience, 0, PLAYED_ONCE, 0.6f, 0.07f},
    {SOUND_MENU_DOOR, make_heavy_clunk, 0, PLAYED_ONCE, 0.8f},
    {SOUND_MENU_DOOR_LOOP, make_door_motor, 0, PLAYED_ONCE, 0.7f},
    {SOUND_CHEAT, make_cheat, 0, PLAYED_ONCE, 0.6f},
    {SOUND_SCANNER_RESIZE, make_servo, 0, PLAYED_ONCE, 0.6f},
    // Signals of the mission screen.
    {SOUND_NO_MORE_AP, make_no_more_points, 0, PLAYED_ONCE, 0.6f},
    {SOUND_END_OF_ROUND, make_round_end, 0, PLAYED_ONCE, 0.6f},
    {SOUND_SCANNER_ITEM, make_radar_ping, 0, PLAYED_ONCE, 0.6f},
    {SOUND_SCANNER_ERROR, make_static, 0, PLAYED_ONCE, 0.6f},
    {SOUND_COMMANDER_IN, make_radio_channel, 0, PLAYED_ONCE, 0.6f},
    {SOUND_COMMANDER_OUT, make_radio_channel, 1, PLAYED_ONCE, 0.6f},
    {SOUND_CP_COUNT, make_tick, 0, PLAYED_ONCE, 0.6f},
    {SOUND_AWARD, make_award, 0, PLAYED_ONCE, 0.7f},
    {SOUND_HEART_FIRST, make_heart_loop, 0, LOOPED, 0.8f},
    // Doors and objects.
    {SOUND_DOOR_SECURITY, make_door_security, 0, PLAYED_ONCE, 0.8f},
    {SOUND_DOOR_BULKHEAD_START, make_bulkhead_start, 0, PLAYED_ONCE, 0.8f},
    {SOUND_DOOR_BULKHEAD_END, make_bulkhead_end, 0, PLAYED_ONCE, 0.85f},
    {SOUND_DOOR_NORMAL, make_door_normal, 0, PLAYED_ONCE, 0.7f},
    {SOUND_DOOR_DESTROY, make_door_destroy, 0, PLAYED_ONCE, 0.85f},
    {SOUND_DOOR_MISS, make_ricochet, 0, PLAYED_ONCE, 0.7f},
    {SOUND_COMPUTER, make_computer_loop, 0, LOOPED, 0.6f},
    {SOUND_CRATE, make_crate, 0, PLAYED_ONCE, 0.8f},
    {SOUND_TUNNEL, make_tunnel_break, 0, PLAYED_ONCE, 0.8f},
    {SOUND_RAT, make_rat_loop, 0, LOOPED, 0.6f},
    {SOUND_TELEPORT1, make_teleport, 0, PLAYED_ONCE, 0.7f},
    {SOUND_TELEPORT2, make_teleport, 1, PLAYED_ONCE, 0.7f},
    {SOUND_CRYO, make_cryo_loop, 0, LOOPED, 0.6f},
    {SOUND_CRYO_DESTROY, make_cryo_destroy, 0, PLAYED_ONCE, 0.8f},
    {SOUND_CANISTER, make_canister_loop, 0, LOOPED, 0.6f},
    {SOUND_SCROLL, make_relic_loop, 0, LOOPED, 0.5f},
    // The first ambience file is the in-game music, written with the music.
    {SOUND_INGAME_AMBIENT_FIRST, make_ingame_ambience, 0, PLAYED_ONCE, 0.6f, 0.07f, 1},
    // The squad.
    {SOUND_SOLDIER_STEP_FIRST, make_soldier_step, 0, PLAYED_ONCE, 0.7f},
    {SOUND_SOLDIER_STEP_FIRST + 3, make_soldier_step, 3, PLAYED_ONCE, 0.7f},
    {SOUND_SOLDIER_STEP_FIRST + 6, make_soldier_step, 6, PLAYED_ONCE, 0.7f},
    {SOUND_SOLDIER_STEP_FIRST + 9, make_soldier_step, 9, PLAYED_ONCE, 0.7f},
    {SOUND_SOLDIER_DIE_FIRST, make_soldier_death, 0, PLAYED_ONCE, 0.8f},
    {SOUND_PARRY, make_parry, 0, PLAYED_ONCE, 0.8f},
    {SOUND_AUTOFIRE_LOOP, make_cannon_burst_loop, 0, LOOPED, 0.85f},
    {SOUND_AUTOFIRE_END, make_cannon_burst_end, 0, PLAYED_ONCE, 0.85f},
    {SOUND_AC_SHOOT, make_bolter, 0, PLAYED_ONCE, 0.9f},
    {SOUND_FT_SHOOT, make_flamer_shot, 0, PLAYED_ONCE, 0.85f},
    {SOUND_SG_PUNCH, make_punch, 0, PLAYED_ONCE, 0.8f},
    {SOUND_PB_SWING, make_power_blade, 0, PLAYED_ONCE, 0.8f},
    {SOUND_JAM, make_jam, 0, PLAYED_ONCE, 0.7f},
    {SOUND_CLEAR_JAM, make_clear_jam, 0, PLAYED_ONCE, 0.7f},
    {SOUND_FLAME, make_fire_loop, 0, LOOPED, 0.7f},
    {SOUND_MALFUNCTION, make_malfunction_loop, 0, LOOPED, 0.7f},
    {SOUND_EXPLODE, make_explosion, 0, PLAYED_ONCE, 0.9f},
    {SOUND_EXPLODE2, make_explosion, 1, PLAYED_ONCE, 0.9f},
    {SOUND_EXPLODE3, make_explosion, 2, PLAYED_ONCE, 0.9f},
    {SOUND_OVERWATCH, make_overwatch, 0, PLAYED_ONCE, 0.7f},
    {SOUND_FC_ATTACK, make_claw_attack, 0, PLAYED_ONCE, 0.8f},
    {SOUND_BC_ATTACK, make_hammer_attack, 0, PLAYED_ONCE, 0.9f},
    {SOUND_INITIATE, make_arming_loop, 0, LOOPED, 0.7f},
    {SOUND_BH_SWING, make_heavy_swing, 0, PLAYED_ONCE, 0.8f},
    // The enemy.
    {SOUND_ENEMY_SWING_FIRST, make_alien_swing, 0, PLAYED_ONCE, 0.7f},
    {SOUND_ENEMY_ATTACK_FIRST, make_alien_attack, 0, PLAYED_ONCE, 0.8f},
    {SOUND_ENEMY_GUN, make_hybrid_gun, 0, PLAYED_ONCE, 0.85f},
    {SOUND_ENEMY_DIE_FIRST, make_alien_death, 0, PLAYED_ONCE, 0.8f},
    {SOUND_ENEMY_STEP_FIRST, make_alien_step, 0, PLAYED_ONCE, 0.6f},
    {SOUND_ENEMY_STEP_FIRST + 3, make_alien_step, 3, PLAYED_ONCE, 0.6f},
    {SOUND_ENEMY_STEP_FIRST + 6, make_alien_step, 6, PLAYED_ONCE, 0.6f},
    {SOUND_ENEMY_STEP_FIRST + 9, make_alien_step, 9, PLAYED_ONCE, 0.6f},
    {SOUND_LEADER_DIE, make_leader_roar, 0, PLAYED_ONCE, 0.9f},
    {SOUND_LEADER_PAIN, make_leader_roar, 1, PLAYED_ONCE, 0.85f},
    {SOUND_LEADER_ATTACK, make_leader_roar, 2, PLAYED_ONCE, 0.9f},
    {SOUND_LEADER_SPEAK_FIRST, make_leader_speech, 0, PLAYED_ONCE, 0.75f},
    {SOUND_LEADER_SPEAK_FIRST + 3, make_leader_speech, 3, PLAYED_ONCE, 0.75f},
    {SOUND_LEADER_SPEAK_FIRST + 4, make_leader_speech, 4, PLAYED_ONCE, 0.75f},
    {SOUND_LEADER_WALK_FIRST, make_leader_step, 0, PLAYED_ONCE, 0.85f},
    // Underfoot.
    {SOUND_GORE_FIRST, make_gore, 0, PLAYED_ONCE, 0.6f},
    {SOUND_SOOT_FIRST, make_soot, 0, PLAYED_ONCE, 0.6f},
};

// Runs one file from recipe to disk: make the wave, finish its ends by its use, level it, save it.
// The result tells whether the file was saved.
static bool write_effect(const std::string &folder, const SOUND_RECIPE &recipe,
                         const SOUND_FILE_ROW &row, int index) {
    // The index counts from the row's first slot even when the recipe starts later. The row at the
    // sixth soldier step slot has variant 6, so its third file is made as variant 8.
    WAVE wave = recipe.make(recipe.variant + index);
    if (recipe.use == PLAYED_ONCE) {
        highpass(wave, 20); // saturated voices lean to one side; a speaker cannot move air at 0 Hz
        // Trimmed before the fades, because their length is worked out from what is left: 1 s
        // fades over 0.15 s, 3 s is held to 0.3 s, and 0.05 s is raised to 0.01 s.
        trim_tail(wave, 0.002f);
        // A tail cut off while still ringing fades over a while, a short sound's end at once.
        fade_edges(wave, 0.002f, std::clamp(wave_seconds(wave) * 0.15f, 0.01f, 0.3f));
    } else {
        // A loop gets neither filter, trim nor fade, as each of them would treat its two ends
        // differently and open the seam. Taking off a constant offset shifts all samples alike and
        // leaves the join whole.
        remove_dc(wave);
        start_at_quiet_join(wave);
    }
    // Levelling comes last, since the steps above change the peak. The ambiences are levelled by
    // loudness because their kinds differ so much: a few drips and a steady rush of air with equal
    // peaks would not sound equally loud.
    if (recipe.loudness > 0)
        normalise_loudness(wave, recipe.peak, recipe.loudness);
    else
        normalise(wave, recipe.peak);
    return save_wav(folder + "/snd/" + sound_file_name(row, index) + ".wav", wave);
}

// A recipe that does not start a row of the slot table fails the run rather than write a file
// the game never loads.
bool add_effect_jobs(std::vector<SOUND_JOB> &jobs, const std::string &folder) {
    // Nothing is made here, only queued. The jobs keep references to `folder` and to the table's
    // entry, so the caller's folder string must live until the last job has run.
    for (const SOUND_RECIPE &recipe : sound_recipes) {
        const SOUND_FILE_ROW *row = find_sound_file_row(recipe.slot);
        // Jobs of the entries before a bad one are already in the list when this returns, so on
        // false the caller must not take the list as complete.
        if (!row || row->slot != recipe.slot)
            return false;
        // Row and index are captured by value, as both change while the jobs wait. A `from` at or
        // beyond the row's count queues nothing and is not reported.
        for (int i = recipe.from; i < row->count; i++)
            jobs.push_back(
                [&folder, &recipe, row, i] { return write_effect(folder, recipe, *row, i); });
    }
    return true;
}
