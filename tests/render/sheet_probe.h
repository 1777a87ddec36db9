// Test helpers for the sheet loaders: loading a sheet of the data set and comparing a cut cell
// with the place on the sheet it came from.
#pragma once

#include <allegro.h>
#include <string>
#include <vector>

// A sheet of the test's game folder as the game loads it (32-bit), or nullptr.
inline BITMAP *load_test_sheet(const std::string &path) {
    return load_bitmap(path.c_str(), nullptr);
}

// True when `cell` shows exactly the w x h rectangle at (x, y) of `sheet`.
inline bool cell_matches(BITMAP *cell, BITMAP *sheet, int x, int y) {
    if (!cell || !sheet)
        return false;
    for (int v = 0; v < cell->h; v++)
        for (int u = 0; u < cell->w; u++)
            if (getpixel(cell, u, v) != getpixel(sheet, x + u, y + v))
                return false;
    return true;
}

// True when every pixel of the bitmap has the colour.
inline bool all_pixels(BITMAP *bmp, int colour) {
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++)
            if (getpixel(bmp, x, y) != colour)
                return false;
    return true;
}

// The values of a layout file after its first line, in order (comment lines skipped).
inline std::vector<int> read_layout_values(const std::string &path) {
    std::vector<int> values;
    FILE *file = fopen(path.c_str(), "r");
    if (!file)
        return values;
    char line[256];
    bool first = true;
    while (fgets(line, sizeof line, file)) {
        if (first) {
            first = false;
            if (std::string(line).rfind("V101", 0) == 0)
                continue;
        }
        if (line[0] != '/')
            values.push_back(atoi(line));
    }
    fclose(file);
    return values;
}
