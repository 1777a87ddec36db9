// The sounds of the default data set: the effects, the music and the voice-over, made side by
// side.
#include "tools/sounds.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tools/sound_parts.h"

bool run_jobs(const std::vector<SOUND_JOB> &jobs) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (size_t j; (j = next++) < jobs.size();)
            if (!jobs[j]())
                ok = false;
    };
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned w = 1; w < count; w++)
        workers.emplace_back(worker);
    worker();
    for (std::thread &t : workers)
        t.join();
    return ok;
}

bool write_sound_data_set(const char *game_folder) {
    std::string folder = game_folder;
    VOICE_RUN voices = start_voice_over(find_speech_program());
    // The music first: its pieces take longest, and the short effects fill in beside them.
    std::vector<SOUND_JOB> jobs;
    add_music_jobs(jobs, folder);
    bool ok = add_effect_jobs(jobs, folder);
    ok = run_jobs(jobs) && ok;
    finish_voice_over(voices, folder);
    return ok;
}
