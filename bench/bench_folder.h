// A game folder of the benchmarks' own under /tmp with one subfolder made, entered for the
// benchmark's length and removed afterwards.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

struct BenchFolder {
    std::string path;
    explicit BenchFolder(const char *subfolder) {
        char folder[] = "/tmp/derelict-bench-XXXXXX";
        if (mkdtemp(folder) && chdir(folder) == 0) {
            path = folder;
            std::string command = "mkdir -p '" + path + "/" + subfolder + "'";
            if (system(command.c_str()) != 0)
                path.clear();
        }
    }
    ~BenchFolder() {
        if (path.empty() || chdir("/") != 0)
            return;
        std::string command = "rm -rf '" + path + "'";
        if (system(command.c_str()) != 0)
            return;
    }
};
