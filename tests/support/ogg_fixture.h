// Ogg Vorbis files made in the test: any channel count, each channel a sine of its own pitch.
#pragma once

#include <string>

// Writes `frames` frames at `rate` with `channels` channels; channel c is a sine of
// 220 * (c + 1) Hz at half amplitude. False when the encoder refuses or the file cannot be
// written.
bool write_test_ogg(const std::string &path, int channels, int rate, int frames);
