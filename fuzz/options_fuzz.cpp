// Feeds arbitrary bytes to the options reader as data/options.dat, after the starting values and
// with or without a window size fixed on the command line. A save read back gives the same
// options, and the file written is the same the second time.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/options.h"
#include "core/program.h"
#include "fuzz/support/fuzz_support.h"

static void write_options() {
    save_options();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data"});
    fuzz_learn_text_keys(write_options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_write("data/options.dat", fuzz_bytes(data, size));
    set_window_size_defaults();
    set_option_defaults();
    resolution_forced = size % 3;
    load_options();
    fuzz_check(OPTIONS.framerate == 1 && (framerate_auto == 0 || framerate_auto == 1),
               "the frame rate accepted");
    save_options();
    std::string first = fuzz_read("data/options.dat");
    OPTIONS_RECORD read = OPTIONS;
    int read_auto = framerate_auto;
    set_window_size_defaults();
    set_option_defaults();
    resolution_forced = 0;
    fuzz_check(load_options() == 1, "the saved options are there");
    fuzz_check(memcmp(&read, &OPTIONS, sizeof read) == 0 && read_auto == framerate_auto,
               "saved options read back the same");
    save_options();
    fuzz_check(fuzz_read("data/options.dat") == first, "the same file written again");
    return 0;
}
