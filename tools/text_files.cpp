// Plain text files of the data set, written with "\n" line ends.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content.h"

bool write_text_file(const std::string &path, const std::vector<std::string> &lines) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return false;
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = true;
    for (const std::string &line : lines)
        written = written && fprintf(file, "%s\n", line.c_str()) >= 0;
    return fclose(file) == 0 && written;
}
