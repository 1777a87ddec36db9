// The protected logo image: its picture is stored with columns and rows shuffled and two footer
// rows of check colours below it. The data-set generator scrambles, the game checks and restores;
// both use these functions, so the two can never disagree.
#pragma once

#include <allegro.h>

// Footer rows under the picture. Column c's averages (red, green, blue over the picture rows) sit
// in footer row 0 as they are for an even c, and in footer row 1 turned to (blue, red, green) for
// an odd c; the other row holds a filler. The last column holds instead, in row 1, the averages of
// all the column averages, and a filler in row 0.
constexpr int LOGO_FOOTER_ROWS = 2;

// The shuffle: stored column (or row) i holds the picture's column (or row) (i * step) mod n, with
// step the first number from about 0.62 n up that shares no factor with n.
inline int logo_shuffle_step(int n) {
    auto shares_factor = [](int a, int b) {
        while (b) {
            int t = a % b;
            a = b;
            b = t;
        }
        return a != 1;
    };
    int step = n * 62 / 100 + 1;
    while (step > 1 && shares_factor(step, n))
        step++;
    return step;
}

inline int logo_shuffled_index(int i, int n) {
    return static_cast<int>(static_cast<long long>(i) * logo_shuffle_step(n) % n);
}

struct LOGO_RGB {
    int r, g, b;
};

inline LOGO_RGB logo_pixel(BITMAP *image, int x, int y) {
    int depth = bitmap_color_depth(image);
    int c = getpixel(image, x, y);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

inline void logo_put(BITMAP *image, int x, int y, int r, int g, int b) {
    putpixel(image, x, y, makecol_depth(bitmap_color_depth(image), r, g, b));
}

// Average colour of column x over the picture rows 0..rows-1.
inline LOGO_RGB logo_column_average(BITMAP *image, int x, int rows) {
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < rows; y++) {
        LOGO_RGB p = logo_pixel(image, x, y);
        r += p.r;
        g += p.g;
        b += p.b;
    }
    return {static_cast<int>(r / rows), static_cast<int>(g / rows), static_cast<int>(b / rows)};
}

inline int logo_filler(int column, int value) {
    return (column * 37 + value * 11 + 91) & 255;
}

// Writes the footer for the picture rows of `image` (which must have the footer rows below them).
inline void write_logo_footer(BITMAP *image, int rows) {
    int columns = image->w;
    long sum_r = 0, sum_g = 0, sum_b = 0;
    for (int x = 0; x < columns - 1; x++) {
        LOGO_RGB a = logo_column_average(image, x, rows);
        sum_r += a.r;
        sum_g += a.g;
        sum_b += a.b;
        int f = logo_filler(x, a.r + a.g + a.b);
        if (x % 2 == 0) {
            logo_put(image, x, rows, a.r, a.g, a.b);
            logo_put(image, x, rows + 1, f, 255 - f, f / 2);
        } else {
            logo_put(image, x, rows, 255 - f, f / 2, f);
            logo_put(image, x, rows + 1, a.b, a.r, a.g);
        }
    }
    int compared = columns - 1 > 0 ? columns - 1 : 1;
    int f = logo_filler(columns, 0);
    logo_put(image, columns - 1, rows, f, f, 255 - f);
    logo_put(image, columns - 1, rows + 1, static_cast<int>(sum_r / compared),
             static_cast<int>(sum_g / compared), static_cast<int>(sum_b / compared));
}

// A new 32-bit image: `picture` shuffled, with its footer.
inline BITMAP *scramble_logo_picture(BITMAP *picture) {
    int w = picture->w, h = picture->h;
    BITMAP *stored = create_bitmap_ex(32, w, h + LOGO_FOOTER_ROWS);
    if (!stored)
        return nullptr;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            LOGO_RGB p = logo_pixel(picture, logo_shuffled_index(x, w), logo_shuffled_index(y, h));
            logo_put(stored, x, y, p.r, p.g, p.b);
        }
    write_logo_footer(stored, h);
    return stored;
}

// True when every column's footer matches its picture part and the last column's overall check.
inline bool logo_image_is_intact(BITMAP *stored) {
    int rows = stored->h - LOGO_FOOTER_ROWS;
    int columns = stored->w;
    if (rows < 1 || columns < 2)
        return false;
    long sum_r = 0, sum_g = 0, sum_b = 0;
    for (int x = 0; x < columns - 1; x++) {
        LOGO_RGB a = logo_column_average(stored, x, rows);
        sum_r += a.r;
        sum_g += a.g;
        sum_b += a.b;
        LOGO_RGB want = logo_pixel(stored, x, rows + (x % 2));
        LOGO_RGB got = x % 2 == 0 ? a : LOGO_RGB{a.b, a.r, a.g};
        if (want.r != got.r || want.g != got.g || want.b != got.b)
            return false;
    }
    LOGO_RGB want = logo_pixel(stored, columns - 1, rows + 1);
    return want.r == sum_r / (columns - 1) && want.g == sum_g / (columns - 1) &&
           want.b == sum_b / (columns - 1);
}

// A new image of the picture's size (the stored image without its footer), unshuffled.
inline BITMAP *restore_logo_picture(BITMAP *stored) {
    int w = stored->w, h = stored->h - LOGO_FOOTER_ROWS;
    if (w < 1 || h < 1)
        return nullptr;
    BITMAP *picture = create_bitmap_ex(bitmap_color_depth(stored), w, h);
    if (!picture)
        return nullptr;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(picture, logo_shuffled_index(x, w), logo_shuffled_index(y, h),
                     getpixel(stored, x, y));
    return picture;
}
