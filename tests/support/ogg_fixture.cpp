// Ogg fixtures through the data set's own encoder.
#include "tests/support/ogg_fixture.h"

#include <cmath>
#include <cstdio>

#include "tools/ogg_writer.h"

// Hands the encoder a callback that computes each sample on request, so no audio is buffered here.
bool write_test_ogg(const std::string &path, int channels, int rate, int frames) {
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = write_ogg_vorbis(file, channels, rate, 0.3f, 7, size_t(frames), [&](int c, size_t i) {
        return 0.5f * float(std::sin(2 * M_PI * 220 * (c + 1) * double(i) / rate));
    });
    // fclose comes first so the file is closed even after a failed encode; its result catches late
    // write errors.
    return fclose(file) == 0 && ok;
}
