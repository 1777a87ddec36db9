// The music of the default data set, composed in code: the menu pieces and the in-game music.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sound_parts.h"

// Slow ambient pieces over a chord progression, a drone, pads, a plucked arpeggio, bells,
// a pulse and a wind of filtered noise. A piece plays its progression once for each of its
// sections, and each section scores it its own way, so that a player waiting in a menu hears the
// music develop rather than the same bars come round every few seconds. Loops are built
// circularly: whatever rings past the end is folded onto the start, so the piece can go round
// without a seam.

// How a section scores the progression:
//   'a' sparse: drone, pads and wind
//   'b' the arpeggio and the pulse join in
//   'c' everything, the arpeggio an octave higher and bells on each chord
//   'd' the progression lifted by the plan's `lift`, pads, bells and arpeggio over the drone
//   'e' the close: pads and bells thinning out
struct MUSIC_PLAN {
    const char *name; // under snd/
    float beat;       // seconds
    int beats_per_chord;
    int chord_count;
    int chords[8][4];     // MIDI note numbers
    int drone_note;       // 0: none
    const char *arpeggio; // a step every half beat: '0'..'3' chord notes an octave up,
                          // '4'..'7' two octaves up, '.' a rest; cycled through the piece
    float drone, pad, pluck, bell, pulse, wind; // levels, 0 leaves the part out
    int pulse_every;                            // beats between pulses
    bool loops;
    const char *sections; // one letter a pass through the progression
    int lift;             // semitones the 'd' sections move the chords
};

// clang-format off
static const MUSIC_PLAN music_plans[] = {
    {"menu/menu", 0.5f, 8, 6,
     {{57, 60, 64, 71}, {53, 57, 60, 64}, {50, 57, 62, 65}, {52, 55, 59, 64},
      {53, 57, 60, 65}, {52, 56, 59, 64}},
     33, "0.1.2.1.3.2.1.2.", 0.35f, 0.5f, 0.25f, 0.15f, 0.2f, 0.08f, 4, true, "abcdb", 5},
    {"menu/intro", 0.625f, 8, 4,
     {{50, 53, 57, 62}, {46, 50, 53, 58}, {43, 50, 55, 58}, {45, 49, 52, 57}},
     26, "0.......2.......", 0.5f, 0.45f, 0.2f, 0.2f, 0.45f, 0.15f, 2, true, "abcdc", 3},
    {"menu/briefing", 0.5f, 8, 5,
     {{52, 55, 59, 64}, {48, 52, 55, 60}, {50, 54, 57, 62}, {48, 52, 55, 59},
      {47, 51, 54, 59}},
     28, "01230123", 0.3f, 0.4f, 0.3f, 0.0f, 0.35f, 0.05f, 1, true, "abcdb", 5},
    {"menu/loading", 0.8f, 6, 4,
     {{45, 52, 57, 60}, {41, 48, 53, 57}, {43, 50, 55, 59}, {40, 47, 52, 56}},
     33, "4.......6.......", 0.4f, 0.35f, 0.15f, 0.25f, 0.0f, 0.15f, 4, true, "abdc", 3},
    {"menu/debriefing", 0.625f, 8, 4,
     {{48, 55, 60, 64}, {45, 52, 57, 60}, {41, 48, 53, 57}, {43, 50, 55, 59}},
     36, "0.2.1.3.", 0.3f, 0.5f, 0.2f, 0.2f, 0.0f, 0.05f, 4, true, "abcdb", 5},
    {"menu/missioncompleted", 0.45f, 4, 4,
     {{48, 52, 55, 60}, {53, 57, 60, 65}, {55, 59, 62, 67}, {60, 64, 67, 72}},
     36, "01234567", 0.3f, 0.5f, 0.35f, 0.3f, 0.3f, 0.0f, 4, false, "bcdce", 5},
    {"menu/missionfailed", 0.6f, 4, 4,
     {{45, 48, 52, 57}, {41, 45, 48, 53}, {40, 44, 47, 52}, {33, 45, 48, 52}},
     33, "3.2.1.0.", 0.4f, 0.5f, 0.2f, 0.15f, 0.4f, 0.1f, 4, false, "abde", 3},
    // The in-game music, which the ambience slot 0 also plays: dark and sparse.
    {"ingame/ambient/0", 1.25f, 4, 6,
     {{38, 45, 50, 53}, {38, 46, 50, 55}, {37, 44, 49, 52}, {38, 45, 50, 53},
      {34, 41, 46, 50}, {37, 44, 49, 52}},
     26, "4...............7.......5.......", 0.5f, 0.3f, 0.0f, 0.15f, 0.25f, 0.25f, 2, true,
     "abad", 1},
};
// clang-format on

// The parts a section plays and how it moves the chords.
struct SECTION_SCORE {
    bool pluck, bell, pulse; // pads play in every section
    int octave_up;           // the arpeggio's extra octave
    int shift;               // semitones
};

static SECTION_SCORE section_score(const MUSIC_PLAN &plan, char section) {
    switch (section) {
    case 'b':
        return {true, false, true, 0, 0};
    case 'c':
        return {true, true, true, 12, 0};
    case 'd':
        return {true, true, false, 0, plan.lift};
    case 'e':
        return {false, true, false, 0, 0};
    default:
        return {false, false, false, 0, 0};
    }
}

static float note_hz(int note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

// A frequency nudged to a whole number of cycles in the loop, so a held note meets itself.
static float loop_hz(float hz, float loop_seconds) {
    return std::max(1.0f, std::round(hz * loop_seconds)) / loop_seconds;
}

// The drone: the key's root and its fifth, slowly swelling. In a loop it is held throughout, and
// its filter is run in before the part that is kept, so the loop's start finds it settled.
static WAVE compose_drone(const MUSIC_PLAN &plan, float length, float tail) {
    float run_in = plan.loops ? 0.5f : 0.0f;
    float span = plan.loops ? length + run_in : length + tail;
    ENVELOPE hold = plan.loops ? swell(0, 0) : swell(1.0f, tail);
    WAVE drone = make_wave(span);
    float f = loop_hz(note_hz(plan.drone_note), length);
    tone(drone, 0, span, f, f, plan.drone, SHAPE_WARM, hold);
    tone(drone, 0, span, loop_hz(f * 1.5f, length), 0, plan.drone * 0.4f, SHAPE_SINE, hold);
    tremolo(drone, loop_hz(0.25f, length), 0.3f);
    lowpass(drone, 500);
    drone.erase(drone.begin(), drone.begin() + samples_for(run_in));
    return drone;
}

static WAVE compose_music(const MUSIC_PLAN &plan) {
    const float tail = 3.0f;
    float chord_length = plan.beat * plan.beats_per_chord;
    int passes = (int)std::string(plan.sections).size();
    int chord_total = plan.chord_count * passes;
    float length = chord_length * chord_total;
    WAVE dry = make_wave(length + tail);  // heard as it is
    WAVE room = make_wave(length + tail); // sent through the reverb
    WAVE plucks = make_wave(length + tail);
    if (plan.drone > 0)
        mix_into(dry, compose_drone(plan, length, tail), 0, 1.0f);
    int pattern = (int)std::string(plan.arpeggio).size();
    int steps_per_chord = plan.beats_per_chord * 2;
    for (int k = 0; k < chord_total; k++) {
        SECTION_SCORE score = section_score(plan, plan.sections[k / plan.chord_count]);
        const int *chord = plan.chords[k % plan.chord_count];
        float at = k * chord_length;
        bool last = k == chord_total - 1;
        float hold = chord_length + (plan.loops || !last ? 1.5f : tail - 0.5f);
        for (int v = 0; v < 4 && plan.pad > 0; v++) {
            float f = note_hz(chord[v] + score.shift);
            tone(room, at, hold, f, f, plan.pad * 0.25f, SHAPE_WARM, swell(1.2f, 2.0f), 0.004f);
        }
        if (plan.bell > 0 && score.bell) {
            float f = note_hz(chord[k % 4] + score.shift + 24);
            for (float ratio : {1.0f, 2.0f, 3.01f, 4.2f})
                tone(room, at, 2.5f, f * ratio, 0, plan.bell / ratio, SHAPE_SINE,
                     hit(0.9f / ratio));
        }
        for (int j = 0; j < steps_per_chord && plan.pluck > 0 && score.pluck; j++) {
            int s = k * steps_per_chord + j;
            char step = plan.arpeggio[s % pattern];
            if (step < '0' || step > '7')
                continue;
            int note = chord[(step - '0') % 4] + (step >= '4' ? 24 : 12) + score.octave_up;
            tone(plucks, s * plan.beat / 2, 0.8f, note_hz(note + score.shift), 0, plan.pluck,
                 SHAPE_TRIANGLE, {0.004f, 0.22f, 0.1f});
        }
        if (plan.pulse > 0 && score.pulse)
            for (int b = 0; b < plan.beats_per_chord; b += plan.pulse_every)
                add_thump(dry, at + b * plan.beat, 62, plan.pulse, 0.09f);
    }
    lowpass(room, 1800);
    add_echo(plucks, plan.beat * 0.75f, 0.35f, 0.4f);
    mix_into(room, plucks, 0, 1.0f);
    add_reverb(room, 2.5f, 0.5f);
    mix_into(dry, room, 0, 1.0f);
    if (plan.wind > 0) {
        WAVE wind = make_wave(length + 1.0f);
        hiss(wind, 0, length + 1.0f, plan.wind, swell(0, 0), 0, 600, 7, 0, 600);
        tremolo(wind, loop_hz(0.125f, length), 0.8f);
        if (plan.loops)
            make_loopable(wind, 1.0f);
        mix_into(dry, wind, 0, 1.0f);
    }
    if (plan.loops) {
        wrap_tail(dry, length);
    } else {
        fade_edges(dry, 0.01f, tail * 0.6f);
    }
    return dry;
}

void add_music_jobs(std::vector<SOUND_JOB> &jobs, const std::string &folder) {
    for (const MUSIC_PLAN &plan : music_plans)
        jobs.push_back([&folder, &plan] {
            WAVE music = compose_music(plan);
            normalise(music, 0.6f);
            return save_ogg(folder + "/snd/" + plan.name + ".ogg", music, 0.2f);
        });
}
