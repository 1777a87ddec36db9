// The soldiers' voice-over of the default data set, spoken by espeak-ng and dressed as helmet
// radio.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tools/sound_parts.h"
#include "tools/sounds.h"

extern char **environ;

struct VOICE_EVENT {
    const char *event;
    const char *lines[3]; // nullptr ends the list
};

static const VOICE_EVENT voice_events[] = {
    {"chained", {"Moving as one.", "On your six.", nullptr}},
    {"preattack", {"Engaging!", "Target acquired!", "Come and get it!"}},
    {"reload", {"Reloading!", "Fresh load in.", nullptr}},
    {"listen", {"Did you hear that?", "Something is in the walls.", nullptr}},
    {"zeroblip", {"False contact.", "Nothing there.", nullptr}},
    {"enemyinow", {"Movement in my sights!", "Contact on overwatch!", nullptr}},
    {"overwatch", {"Overwatch set.", "Watching this corridor.", nullptr}},
    {"enemykilled", {"Target down.", "Got one!", "Confirmed kill."}},
    {"enemyinlos", {"Contact!", "I see them!", "Hostile in sight!"}},
    {"soldierkilled", {"Man down!", "We lost one!", nullptr}},
    {"radar", {"Movement on the scanner.", "Blips on the scanner.", nullptr}},
    {"begin", {"Boots on the deck.", "Squad in position.", "Let's move."}},
    {"enemies", {"Here they come!", "Multiple contacts!", nullptr}},
    {"talk", {"Stay sharp.", "Keep it quiet.", "Check your corners."}},
    {"victory", {"Mission complete.", "Area secure.", nullptr}},
    {"acjam", {"Cannon jammed!", "Weapon jammed!", nullptr}},
    {"miss", {"Missed!", "Damn, missed!", nullptr}},
    {"ftshoot", {"Burn!", "Cleansing fire!", nullptr}},
    {"noammo", {"I'm out!", "Empty!", nullptr}},
    {"ftlow", {"Fuel is low.", "Flamer running dry.", nullptr}},
    {"vcnoammo", {"Cannon is dry!", "Out of cannon rounds!", nullptr}},
    {"gore", {"Watch your step.", "That is foul.", nullptr}},
};

// Three voice sets a chapter: espeak-ng voice, words a minute, pitch 0..99.
struct VOICE_SET {
    const char *voice;
    const char *speed;
    const char *pitch;
};

constexpr int VOICE_SETS_PER_CHAPTER = 3;
constexpr int VOICED_CHAPTERS = 2;

static const VOICE_SET voice_sets[VOICED_CHAPTERS][VOICE_SETS_PER_CHAPTER] = {
    {{"en-gb+m3", "165", "35"}, {"en-gb-scotland+m1", "160", "30"}, {"en-us+m2", "170", "45"}},
    {{"en-gb-x-rp+m4", "160", "40"}, {"en-us+m7", "165", "30"}, {"en-gb+m6", "175", "50"}},
};

std::string find_speech_program() {
    const char *path = getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    while (at <= folders.size()) {
        size_t end = folders.find(':', at);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(at, end - at) + "/espeak-ng";
        if (end > at && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return "";
}

// Each voice set speaks all its lines in one run of espeak-ng, a long pause between lines; the
// recording is then cut at the pauses. One run a set rather than one a line keeps generation
// quick.
constexpr float LINE_PAUSE = 1.2f; // seconds of silence asked for between lines
constexpr float LINE_SPLIT = 0.7f; // silence longer than this ends a line; commas pause less
constexpr float SILENCE_LEVEL = 0.004f;

std::vector<VOICE_LINE> voice_line_list() {
    std::vector<VOICE_LINE> lines;
    for (const VOICE_EVENT &event : voice_events)
        for (int k = 0; k < 3 && event.lines[k]; k++)
            lines.push_back({event.event, k, event.lines[k]});
    return lines;
}

static std::string voice_script() {
    char pause[64];
    snprintf(pause, sizeof pause, "<break time=\"%dms\"/>", (int)(LINE_PAUSE * 1000));
    std::string script = "<speak>";
    for (const VOICE_LINE &line : voice_line_list())
        script += std::string(line.text) + pause;
    return script + "</speak>";
}

static std::string recording_path(const VOICE_RUN &run, int chapter, int set) {
    return run.scratch + "/" + std::to_string(chapter) + "_" + std::to_string(set) + ".wav";
}

VOICE_RUN start_voice_over(const std::string &program) {
    VOICE_RUN run;
    char scratch_template[] = "/tmp/voice_lines_XXXXXX";
    if (program.empty() || !mkdtemp(scratch_template))
        return run;
    run.scratch = scratch_template;
    run.started = true;
    std::string script = voice_script();
    for (int c = 0; c < VOICED_CHAPTERS; c++)
        for (int s = 0; s < VOICE_SETS_PER_CHAPTER; s++) {
            const VOICE_SET &set = voice_sets[c][s];
            std::string out = recording_path(run, c, s);
            const char *argv[] = {"espeak-ng", "-m",        "-v",           set.voice,
                                  "-s",        set.speed,   "-p",           set.pitch,
                                  "-w",        out.c_str(), script.c_str(), nullptr};
            pid_t pid;
            if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, (char *const *)argv,
                            environ) != 0) {
                run.started = false;
                continue;
            }
            run.running.push_back(pid);
        }
    return run;
}

// Waits for every espeak-ng run; true when each finished well.
static bool wait_for_speech(VOICE_RUN &run) {
    bool ok = run.started;
    for (pid_t pid : run.running) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ok = false;
    }
    run.running.clear();
    return ok;
}

// Cuts a recording at its long silences; each piece keeps a few milliseconds of quiet around it.
static std::vector<WAVE> split_at_pauses(const WAVE &spoken) {
    std::vector<WAVE> pieces;
    int gap = samples_for(LINE_SPLIT), margin = samples_for(0.02f);
    int n = (int)spoken.size(), start = -1, last_loud = -1;
    for (int i = 0; i <= n; i++) {
        bool loud = i < n && std::fabs(spoken[i]) > SILENCE_LEVEL;
        if (loud) {
            if (start < 0)
                start = i;
            last_loud = i;
        } else if (start >= 0 && (i == n || i - last_loud > gap)) {
            int from = std::max(0, start - margin), to = std::min(n, last_loud + 1 + margin);
            pieces.emplace_back(spoken.begin() + from, spoken.begin() + to);
            start = -1;
        }
    }
    return pieces;
}

// The helmet radio: the band of a voice channel, a little grit, a squelch before and after.
// The words must come through it: the hiss stays well under the voice and the grit is mild.
static WAVE radio_voice(const WAVE &spoken, uint32_t seed) {
    float lead = 0.08f, trail = 0.12f;
    WAVE w = make_wave(lead + wave_seconds(spoken) + trail);
    mix_into(w, spoken, lead, 1.0f);
    normalise(w, 0.9f);
    SYNTH_RANDOM random = synth_random(seed);
    for (float &s : w)
        s += 0.006f * synth_noise(random); // the carrier's hiss
    float end = wave_seconds(w);
    hiss(w, 0, 0.06f, 0.3f, hit(0.02f), 0, 0, seed + 1);
    hiss(w, end - 0.1f, 0.08f, 0.3f, hit(0.03f), 0, 0, seed + 2);
    highpass(w, 250);
    highpass(w, 250);
    lowpass(w, 3800);
    normalise(w, 0.9f);
    distort(w, 1.4f);
    lowpass(w, 4200);
    fade_edges(w, 0.002f, 0.01f);
    normalise(w, 0.75f);
    return w;
}

static bool write_text_lines(const std::string &path, const std::vector<std::string> &lines) {
    FILE *file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (const std::string &line : lines)
        fprintf(file, "%s\n", line.c_str());
    return fclose(file) == 0;
}

// All or nothing: a voice-over missing some lines would differ from run to run with whatever
// failed, so a failure leaves the voice folders out entirely.
static void remove_voice_folders(const std::string &folder) {
    std::error_code error;
    for (int c = 0; c < VOICED_CHAPTERS; c++)
        std::filesystem::remove_all(folder + "/squads/" + std::to_string(c) + "/vo", error);
}

static std::string voice_line_path(const std::string &folder, int chapter, int set,
                                   const char *event, int line) {
    return folder + "/squads/" + std::to_string(chapter) + "/vo/" + std::to_string(set) + "/" +
           event + "/" + std::to_string(line) + ".wav";
}

static bool write_voice_set(const std::string &folder, const std::string &recording, int chapter,
                            int set) {
    int rate = 0;
    std::vector<WAVE> pieces = split_at_pauses(load_wav(recording, &rate));
    std::vector<VOICE_LINE> lines = voice_line_list();
    if (rate != SYNTH_RATE || pieces.size() != lines.size())
        return false;
    bool ok = true;
    for (size_t piece = 0; piece < lines.size(); piece++)
        ok = save_wav(voice_line_path(folder, chapter, set, lines[piece].event, lines[piece].line),
                      radio_voice(pieces[piece], 2000 + (uint32_t)piece)) &&
             ok;
    return ok;
}

static bool write_voices_files(const std::string &folder) {
    // Every soldier gets one of the sets, spoken at one of three pitches.
    const std::vector<std::string> voices_file = {"VOICES", std::to_string(VOICE_SETS_PER_CHAPTER),
                                                  "VARIABLE FREQUENCY", "."};
    bool ok = true;
    for (int c = 0; c < VOICED_CHAPTERS; c++)
        ok = write_text_lines(folder + "/squads/" + std::to_string(c) + "/vo/voices.txt",
                              voices_file) &&
             ok;
    return ok;
}

// All or nothing: a voice-over missing some lines would differ from run to run with whatever
// failed, so on any failure the voice folders are left out entirely.
void finish_voice_over(VOICE_RUN &run, const std::string &folder) {
    if (run.scratch.empty())
        return;
    bool ok = wait_for_speech(run);
    if (ok) {
        std::vector<SOUND_JOB> jobs;
        for (int c = 0; c < VOICED_CHAPTERS; c++)
            for (int s = 0; s < VOICE_SETS_PER_CHAPTER; s++)
                jobs.push_back([&run, &folder, c, s] {
                    return write_voice_set(folder, recording_path(run, c, s), c, s);
                });
        ok = run_jobs(jobs) && write_voices_files(folder);
    }
    std::error_code error;
    std::filesystem::remove_all(run.scratch, error);
    if (!ok) {
        fprintf(stderr, "make_data_set: espeak-ng failed; the voice-over is left out\n");
        remove_voice_folders(folder);
    }
}
