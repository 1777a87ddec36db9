// Story pictures: dark, painterly scenes behind the story pages' text, one per theme, with their
// details varied by a seed.
#include <cmath>

#include "tools/draw_kit.h"
#include "tools/graphics.h"

namespace {

constexpr int W = STORY_PICTURE_WIDTH, H = STORY_PICTURE_HEIGHT;
constexpr float PI = 3.14159265f;

void sky(BITMAP *b, int top, int bottom) {
    for (int y = 0; y < H; y++)
        hline(b, 0, y, W - 1, mix_colour(top, bottom, y * 256 / H));
}

void stars(BITMAP *b, ART_RANDOM &random, int count) {
    for (int k = 0; k < count; k++) {
        int x = art_range(random, 0, W - 1), y = art_range(random, 0, H - 1);
        int v = art_range(random, 40, 150);
        putpixel(b, x, y, rgb(v, v, v + 20));
        if (v > 135) {
            putpixel(b, x + 1, y, rgb(v / 2, v / 2, v / 2 + 10));
            putpixel(b, x, y + 1, rgb(v / 2, v / 2, v / 2 + 10));
        }
    }
}

// A long hull with broken ribs, seen from below at an angle.
void derelict_hull(BITMAP *b, ART_RANDOM &random, float cx, float cy, float scale) {
    int hull = rgb(44, 46, 54), dark = rgb(26, 27, 32), lit = rgb(70, 72, 84);
    float a = -0.22f + art_unit(random) * 0.1f;
    float dx = std::cos(a), dy = std::sin(a);
    float length = 200 * scale, width = 34 * scale;
    quad(b, cx - dx * length - dy * width, cy - dy * length + dx * width,
         cx + dx * length - dy * width * 0.6f, cy + dy * length + dx * width * 0.6f,
         cx + dx * length + dy * width * 0.6f, cy + dy * length - dx * width * 0.6f,
         cx - dx * length + dy * width, cy - dy * length - dx * width, hull);
    // Ribs and the upper deck line.
    for (int k = -8; k <= 8; k++) {
        float x = cx + dx * k * length / 9, y = cy + dy * k * length / 9;
        thick_line(b, x - dy * width, y + dx * width, x + dy * width, y - dx * width, 2, dark);
    }
    thick_line(b, cx - dx * length, cy - dy * length, cx + dx * length, cy + dy * length, 3, lit);
    // The torn stern: ribs sticking out.
    for (int k = 0; k < 7; k++) {
        float x = cx - dx * length + dy * (k - 3) * width / 3;
        float y = cy - dy * length - dx * (k - 3) * width / 3;
        thick_line(b, x, y, x - dx * art_range(random, 10, 40), y - dy * art_range(random, 10, 40),
                   2, dark);
    }
    // Faint lit ports along the side.
    for (int k = 0; k < 14; k++) {
        float t = art_unit(random) * 1.6f - 0.8f;
        float x = cx + dx * t * length + dy * width * 0.4f,
              y = cy + dy * t * length - dx * width * 0.4f;
        circlefill(b, static_cast<int>(x), static_cast<int>(y), 1,
                   art_range(random, 0, 3) ? rgb(120, 100, 60) : rgb(160, 60, 40));
    }
}

void scene_derelict(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(6, 8, 16), rgb(14, 12, 24));
    stars(b, random, 260);
    // A distant nebula: a soft glow from overlapping waves.
    float p1 = art_unit(random) * 6, p2 = art_unit(random) * 6, p3 = art_unit(random) * 6;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            float v = std::sin(x * 0.011f + p1) * std::sin(y * 0.017f + p2) +
                      0.6f * std::sin((x + y * 1.7f) * 0.007f + p3);
            if (v <= 0.3f)
                continue;
            int c = getpixel(b, x, y);
            putpixel(b, x, y, mix_colour(c, rgb(54, 26, 60), static_cast<int>((v - 0.3f) * 90)));
        }
    stars(b, random, 80);
    derelict_hull(b, random, W / 2.0f + art_range(random, -40, 40), H * 0.55f, 1.0f);
}

void scene_corridor(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(10, 12, 14), rgb(18, 20, 22));
    float vx = W / 2.0f + art_range(random, -40, 40), vy = H * 0.45f;
    // Frames of the corridor receding to the vanishing point.
    for (int k = 0; k < 9; k++) {
        float t = std::pow(0.72f, static_cast<float>(k));
        float x1 = vx - (W * 0.6f) * t, x2 = vx + (W * 0.6f) * t;
        float y1 = vy - (H * 0.6f) * t, y2 = vy + (H * 0.65f) * t;
        int c = rgb(40 - k * 3, 44 - k * 3, 50 - k * 3);
        for (int w = 0; w < std::max(1, static_cast<int>(8 * t)); w++)
            rect(b, static_cast<int>(x1) + w, static_cast<int>(y1) + w, static_cast<int>(x2) - w,
                 static_cast<int>(y2) - w, c);
        // A lamp on the ceiling of each frame, some dead.
        if (art_range(random, 0, 3))
            ellipsefill(b, static_cast<int>(vx), static_cast<int>(y1 + 10 * t),
                        static_cast<int>(30 * t) + 1, static_cast<int>(4 * t) + 1,
                        rgb(110 - k * 8, 100 - k * 8, 70 - k * 5));
    }
    // Pipes along both walls, running into the dark.
    for (int side : {-1, 1})
        for (int k = 0; k < 3; k++) {
            float y0 = vy + (k * 14 - 60), x0 = vx + side * W * 0.62f;
            thick_line(b, x0, y0 + side * 0, vx + side * 4, vy + (k * 14 - 60) * 0.02f, 6 - k,
                       rgb(34 + k * 4, 36 + k * 4, 40 + k * 4));
        }
    // Floor grating lines.
    for (int k = -6; k <= 6; k++)
        thick_line(b, vx, vy, vx + k * 90, H, 1, rgb(28, 30, 34));
    // An emergency light casting red on one side.
    circlefill(b, static_cast<int>(vx - W * 0.35f), static_cast<int>(vy), 6, rgb(170, 40, 30));
}

void scene_alien(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(4, 6, 8), rgb(16, 10, 16));
    // The alien, huge and close, in the dark: its sprite scaled up and darkened.
    BITMAP *drawing = draw_alien_drawing(art_range(random, 0, 2), art_range(random, 0, 2));
    BITMAP *big = smooth_enlarge(drawing, 3);
    destroy_bitmap(drawing);
    int size = big->w;
    int ox = W / 2 - size / 2 + art_range(random, -60, 60), oy = H / 2 - size / 2 + 20;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int c = getpixel(big, x, y);
            if (c == MAGENTA)
                continue;
            // Lit from below by a thin red glow.
            int glow = 40 + y * 30 / size;
            putpixel(b, ox + x, oy + y, scale_colour(c, glow));
        }
    destroy_bitmap(big);
    // Drips and two glinting points on the skull.
    for (int k = 0; k < 20; k++)
        circlefill(b, art_range(random, 0, W), art_range(random, H * 2 / 3, H), 2, rgb(50, 60, 20));
}

void scene_squad(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(10, 12, 18), rgb(20, 22, 26));
    // A hatch opening onto the dark, soldiers' silhouettes in the breach light.
    int hx = W / 2 + art_range(random, -50, 50);
    ellipsefill(b, hx, H / 2, 120, 110, rgb(36, 38, 44));
    ellipsefill(b, hx, H / 2, 96, 88, rgb(90, 84, 66));
    ellipsefill(b, hx, H / 2, 80, 74, rgb(130, 116, 80));
    int count = art_range(random, 3, 5);
    for (int k = 0; k < count; k++) {
        int x = hx - 70 + k * 140 / std::max(1, count - 1), y = H / 2 + 30 + (k % 2) * 8;
        float s = art_range(random, 85, 105) / 100.0f;
        int c = rgb(12, 12, 16);
        // An armoured trooper in the breach: great pauldrons, a helmet, a gun held ready.
        rectfill(b, x - 16 * s, y + 10 * s, x - 3 * s, y + 52 * s, c); // legs
        rectfill(b, x + 3 * s, y + 10 * s, x + 16 * s, y + 52 * s, c);
        quad(b, x - 20 * s, y - 30 * s, x + 20 * s, y - 30 * s, x + 16 * s, y + 14 * s, x - 16 * s,
             y + 14 * s, c);                                       // torso
        ellipsefill(b, x - 24 * s, y - 26 * s, 15 * s, 13 * s, c); // pauldrons
        ellipsefill(b, x + 24 * s, y - 26 * s, 15 * s, 13 * s, c);
        ellipsefill(b, x, y - 44 * s, 10 * s, 11 * s, c);                       // helmet
        rectfill(b, x - 22 * s, y - 34 * s, x + 22 * s, y - 26 * s, c);         // backpack rim
        thick_line(b, x + 10 * s, y - 6 * s, x + 38 * s, y - 40 * s, 9 * s, c); // gun
        // Rim light from the breach on the helmet and shoulders.
        int rim = rgb(110, 98, 70);
        for (float a = 3.4f; a < 5.4f; a += 0.05f) {
            putpixel(b, x + static_cast<int>(std::cos(a) * 10 * s),
                     y - 44 * s + static_cast<int>(std::sin(a) * 11 * s), rim);
            putpixel(b, x - 24 * s + static_cast<int>(std::cos(a) * 15 * s),
                     y - 26 * s + static_cast<int>(std::sin(a) * 13 * s), rim);
            putpixel(b, x + 24 * s + static_cast<int>(std::cos(a) * 15 * s),
                     y - 26 * s + static_cast<int>(std::sin(a) * 13 * s), rim);
        }
        // Lenses glowing.
        putpixel(b, x - 3 * s, y - 44 * s, rgb(200, 60, 40));
        putpixel(b, x + 3 * s, y - 44 * s, rgb(200, 60, 40));
    }
    add_noise(b, 0, 0, W - 1, H - 1, 3, random);
}

void scene_planet(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(4, 4, 10), rgb(8, 8, 16));
    stars(b, random, 200);
    int px = art_range(random, W / 4, W * 3 / 4), py = H + 120, r = 300;
    int hue = art_range(random, 0, 2);
    const int tones[3] = {rgb(60, 40, 30), rgb(30, 50, 70), rgb(50, 60, 40)};
    for (int k = 0; k < 10; k++)
        circlefill(b, px - k * 4, py - k * 4, r - k * 6, scale_colour(tones[hue], 40 + k * 6));
    // The atmosphere's rim, brightest at its edge.
    for (int k = 0; k < 4; k++)
        circle(b, px, py, r + k, mix_colour(tones[hue], rgb(140, 160, 200), 160 - k * 35));
    derelict_hull(b, random, W * 0.55f, H * 0.3f, 0.55f);
}

} // namespace

bool draw_story_picture(const char *path, int theme, int seed) {
    ART_RANDOM random = art_random(0x5700 + static_cast<uint32_t>(seed) * 31u);
    BITMAP *b = new_canvas(W, H, 0);
    switch (((theme % STORY_THEME_COUNT) + STORY_THEME_COUNT) % STORY_THEME_COUNT) {
    case STORY_THEME_DERELICT:
        scene_derelict(b, random);
        break;
    case STORY_THEME_CORRIDOR:
        scene_corridor(b, random);
        break;
    case STORY_THEME_ALIEN:
        scene_alien(b, random);
        break;
    case STORY_THEME_SQUAD:
        scene_squad(b, random);
        break;
    default:
        scene_planet(b, random);
        break;
    }
    // A soft dark vignette keeps the edges quiet under the page frame.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            float ex = (x - W / 2.0f) / (W / 2.0f), ey = (y - H / 2.0f) / (H / 2.0f);
            float d = ex * ex * 0.6f + ey * ey * 0.6f;
            if (d > 0.3f) {
                int c = getpixel(b, x, y);
                int p = static_cast<int>(100 - std::min(70.0f, (d - 0.3f) * 120));
                putpixel(b, x, y, scale_colour(c, p));
            }
        }
    bool written = make_parent_folders(path) && save_bitmap(path, b, nullptr) == 0;
    destroy_bitmap(b);
    return written;
}
