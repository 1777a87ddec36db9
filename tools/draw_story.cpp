// Story pictures: dark, painterly scenes behind the story pages' text, one per theme, with their
// details varied by a seed.
#include <cmath>

#include "tools/draw_kit.h"
#include "tools/graphics.h"

namespace {

// Paints one themed picture on an in-memory canvas and writes it to disk. The entry point at the
// end starts a random generator from the seed, picks a scene by theme, darkens the edges of the
// result and saves it. Each scene first covers the canvas with a gradient, then paints from back
// to front, so the order of calls decides what hides what. One generator is passed by reference
// through scenes and helpers, so adding, removing or moving a draw changes the random details
// after it.
constexpr int W = STORY_PICTURE_WIDTH, H = STORY_PICTURE_HEIGHT;
constexpr float PI = 3.14159265f;

// Covers every row, so it also clears the canvas. The blend weight is 0 at the top, 128 halfway
// down and just under 256 at the bottom. Multiplying before dividing matters, since y / H alone
// would be 0 in integers.
void sky(BITMAP *b, int top, int bottom) {
    for (int y = 0; y < H; y++)
        hline(b, 0, y, W - 1, mix_colour(top, bottom, y * 256 / H));
}

void stars(BITMAP *b, ART_RANDOM &random, int count) {
    for (int k = 0; k < count; k++) {
        int x = art_range(random, 0, W - 1), y = art_range(random, 0, H - 1);
        int v = art_range(random, 40, 150);
        putpixel(b, x, y, rgb(v, v, v + 20));
        // The brightest stars also get a half-strength pixel to the right and one below: a star of
        // 140 adds two of 70, 70, 80.
        if (v > 135) {
            putpixel(b, x + 1, y, rgb(v / 2, v / 2, v / 2 + 10));
            putpixel(b, x, y + 1, rgb(v / 2, v / 2, v / 2 + 10));
        }
    }
}

// A long hull with broken ribs, seen from below at an angle.
void derelict_hull(BITMAP *b, ART_RANDOM &random, float cx, float cy, float scale) {
    int hull = rgb(44, 46, 54), dark = rgb(26, 27, 32), lit = rgb(70, 72, 84);
    // The tilt lies between about -0.22 and -0.12 radians. As y grows downwards, the right end
    // sits higher. (dx, dy) is the unit direction along the hull and (-dy, dx) the one across it,
    // and all the points below are built from these two.
    float a = -0.22f + art_unit(random) * 0.1f;
    float dx = std::cos(a), dy = std::sin(a);
    // Both are half-sizes measured from the centre: at scale 1 the hull is 400 long and 68 wide at
    // the stern.
    float length = 200 * scale, width = 34 * scale;
    // The corners go round the outline in order. The right end has only 0.6 of the width, so the
    // hull tapers from a half-width of 34 at the stern to about 20 at the bow.
    quad(b, cx - dx * length - dy * width, cy - dy * length + dx * width,
         cx + dx * length - dy * width * 0.6f, cy + dy * length + dx * width * 0.6f,
         cx + dx * length + dy * width * 0.6f, cy + dy * length - dx * width * 0.6f,
         cx - dx * length + dy * width, cy - dy * length - dx * width, hull);
    // Ribs and the upper deck line.
    for (int k = -8; k <= 8; k++) {
        // Ribs stop at 8/9 of the half-length, short of both ends. They keep the full stern width,
        // so towards the narrower bow they stick out past the plating.
        float x = cx + dx * k * length / 9, y = cy + dy * k * length / 9;
        thick_line(b, x - dy * width, y + dx * width, x + dy * width, y - dx * width, 2, dark);
    }
    thick_line(b, cx - dx * length, cy - dy * length, cx + dx * length, cy + dy * length, 3, lit);
    // The torn stern: ribs sticking out.
    for (int k = 0; k < 7; k++) {
        // The seven ribs start a third of a half-width apart across the stern, with k = 3 on the
        // centre line and k = 0 and 6 at the corners. Their length of 10 to 40 does not follow
        // scale, so small hulls look more ragged.
        float x = cx - dx * length + dy * (k - 3) * width / 3;
        float y = cy - dy * length - dx * (k - 3) * width / 3;
        thick_line(b, x, y, x - dx * art_range(random, 10, 40), y - dy * art_range(random, 10, 40),
                   2, dark);
    }
    // Faint lit ports along the side.
    for (int k = 0; k < 14; k++) {
        // Keeping t within 0.8 of the centre leaves the ends unlit. The 0.4 offset across is less
        // than the bow's 0.6, so the ports stay on the plating.
        float t = art_unit(random) * 1.6f - 0.8f;
        float x = cx + dx * t * length + dy * width * 0.4f,
              y = cy + dy * t * length - dx * width * 0.4f;
        // Only a draw of 0 out of 0 to 3 gives a red port; the other values give amber.
        circlefill(b, static_cast<int>(x), static_cast<int>(y), 1,
                   art_range(random, 0, 3) ? rgb(120, 100, 60) : rgb(160, 60, 40));
    }
}

void scene_derelict(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(6, 8, 16), rgb(14, 12, 24));
    // These stars go in before the nebula and are tinted by it, while the second batch further
    // down stays bright in front of it.
    stars(b, random, 260);
    // A distant nebula: a soft glow from overlapping waves.
    float p1 = art_unit(random) * 6, p2 = art_unit(random) * 6, p3 = art_unit(random) * 6;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            // The sum runs from -1.6 to 1.6. The second wave follows a slanted line, which breaks
            // up the grid that the product of the two sines would show.
            float v = std::sin(x * 0.011f + p1) * std::sin(y * 0.017f + p2) +
                      0.6f * std::sin((x + y * 1.7f) * 0.007f + p3);
            if (v <= 0.3f)
                continue;
            int c = getpixel(b, x, y);
            // Blending into the pixel already there lets the stars show through. The weight starts
            // at 0 on the threshold, so the glow has no hard edge, and peaks near 117 of 256 where
            // v is 1.6.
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
        // Each frame is 0.72 times the size of the one before, so the sizes run 1, 0.72, 0.52 and
        // so on down to about 0.07, closing in on the vanishing point.
        float t = std::pow(0.72f, static_cast<float>(k));
        float x1 = vx - (W * 0.6f) * t, x2 = vx + (W * 0.6f) * t;
        float y1 = vy - (H * 0.6f) * t, y2 = vy + (H * 0.65f) * t;
        int c = rgb(40 - k * 3, 44 - k * 3, 50 - k * 3);
        // Nested one-pixel rectangles build up the frame's thickness, 8 for the nearest. The lower
        // limit of 1 matters for the last two frames, where 8 * t falls below 1 and nothing would
        // be drawn.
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
            // The pipes start 60, 46 and 32 above the vanishing point's height. At the far end
            // these offsets are cut to 2 percent, about one pixel, so the pipes converge.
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
    // The enlarged picture is a separate bitmap, so the small drawing can be freed at once. The
    // large one is freed after the copy loop.
    BITMAP *big = smooth_enlarge(drawing, 3);
    destroy_bitmap(drawing);
    // The width serves as the limit for both loops and for centring, so the drawing has to be
    // square.
    int size = big->w;
    int ox = W / 2 - size / 2 + art_range(random, -60, 60), oy = H / 2 - size / 2 + 20;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int c = getpixel(big, x, y);
            // MAGENTA marks the sprite's background. Skipping it leaves the sky visible around the
            // creature.
            if (c == MAGENTA)
                continue;
            // Lit from below by a thin red glow.
            int glow = 40 + y * 30 / size;
            // Brightness rises from 40 percent on the top row to at most 69 at the bottom.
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
    // The three ellipses go from largest and darkest to smallest and brightest, each leaving a
    // ring of the last one visible.
    ellipsefill(b, hx, H / 2, 120, 110, rgb(36, 38, 44));
    ellipsefill(b, hx, H / 2, 96, 88, rgb(90, 84, 66));
    ellipsefill(b, hx, H / 2, 80, 74, rgb(130, 116, 80));
    int count = art_range(random, 3, 5);
    for (int k = 0; k < count; k++) {
        // Troopers are spread evenly over 140 pixels: four of them stand at -70, -24, 23 and 70
        // from the hatch centre. The max guards the division should the count ever be 1. Odd ones
        // stand 8 lower, to break the line.
        int x = hx - 70 + k * 140 / std::max(1, count - 1), y = H / 2 + 30 + (k % 2) * 8;
        // One factor from 0.85 to 1.05 scales every offset and radius around (x, y), so the parts
        // stay joined at any size.
        float s = art_range(random, 85, 105) / 100.0f;
        // All body parts share this colour, so where they overlap they merge into one silhouette.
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
        // With y pointing down, 4.71 radians is straight up, so this arc runs over the top and
        // leans left. Its centres and radii repeat those of the helmet and pauldrons above; change
        // them together, or the light comes off the shapes.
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
    // The centre lies 120 below the picture and the radius is 300, so only a cap 180 high shows
    // above the bottom edge.
    int px = art_range(random, W / 4, W * 3 / 4), py = H + 120, r = 300;
    int hue = art_range(random, 0, 2);
    const int tones[3] = {rgb(60, 40, 30), rgb(30, 50, 70), rgb(50, 60, 40)};
    // Ten discs, each brighter, 6 smaller in radius and moved 4 up and left, shade the globe as if
    // lit from the upper left. The move is about 5.7 along the diagonal, less than the 6 lost in
    // radius, so each disc stays inside the one before.
    for (int k = 0; k < 10; k++)
        circlefill(b, px - k * 4, py - k * 4, r - k * 6, scale_colour(tones[hue], 40 + k * 6));
    // The atmosphere's rim, brightest at its edge.
    for (int k = 0; k < 4; k++)
        circle(b, px, py, r + k, mix_colour(tones[hue], rgb(140, 160, 200), 160 - k * 35));
    derelict_hull(b, random, W * 0.55f, H * 0.3f, 0.55f);
}

// Crates stacked in rows under a gantry crane, a floodlight on them.
void scene_cargo(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(12, 12, 14), rgb(22, 20, 18));
    int floor_y = H * 2 / 3;
    rectfill(b, 0, floor_y, W - 1, H - 1, rgb(24, 22, 20));
    for (int x = -40; x < W; x += 36)
        thick_line(b, W / 2, floor_y, x * 3 - W, H, 1, rgb(34, 32, 28));
    for (int row = 0; row < 3; row++)
        for (int k = 0; k < 9; k++) {
            // Crates shrink with each row: 46 by 34, then 36 by 26, then 26 by 18.
            int w = 46 - row * 10, h = 34 - row * 8;
            int x = k * (w + 6) - row * 10 + art_range(random, -4, 4) - 10;
            int y = floor_y - h - row * (h - 4) + 8 * row;
            // A draw of 0 leaves a gap in the row. The position has already used its random number
            // by then, but a skipped crate draws no tone.
            if (art_range(random, 0, 4) == 0)
                continue;
            int tone = art_range(random, 0, 2);
            const int crates[3] = {rgb(70, 56, 38), rgb(52, 58, 48), rgb(64, 44, 36)};
            rectfill(b, x, y, x + w, y + h, crates[tone]);
            rect(b, x, y, x + w, y + h, scale_colour(crates[tone], 60));
            thick_line(b, x, y, x + w, y + h, 1, scale_colour(crates[tone], 70));
            rectfill(b, x + 3, y + 3, x + 10, y + 7, rgb(150, 130, 60));
        }
    // The crane's beam and its hook.
    int cx = art_range(random, W / 4, W * 3 / 4);
    rectfill(b, 0, 30, W - 1, 42, rgb(40, 40, 44));
    for (int x = 0; x < W; x += 16)
        thick_line(b, x, 30, x + 16, 42, 1, rgb(26, 26, 30));
    // The cable runs from the beam's lower edge at 42 to the top of the hook block at 140; both
    // ends have to match those shapes.
    vline(b, cx, 42, 140, rgb(60, 60, 64));
    rectfill(b, cx - 8, 140, cx + 8, 150, rgb(120, 100, 40));
    // A cone of light from the left.
    for (int y = 60; y < H; y++)
        for (int x = 0; x < W; x++) {
            // t is the sideways distance from x = 40 per row of depth, so limits on it give a cone
            // that widens downwards. On row 99 the light covers roughly x = 70 to 180.
            float t = (x - 40) * 1.0f / (y + 1);
            if (t < 0.3f || t > 1.4f)
                continue;
            // The light is mixed into what is already painted, at a weight of 40, so it has to
            // come after the crates and the crane.
            putpixel(b, x, y, mix_colour(getpixel(b, x, y), rgb(140, 130, 100), 40));
        }
}

// Console rows facing a great viewport full of stars; dead screens, one still lit.
void scene_bridge(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(6, 8, 12), rgb(14, 16, 20));
    // The viewport: a wide arch of stars.
    ellipsefill(b, W / 2, H / 2 - 10, W / 2 - 20, H / 3, rgb(4, 6, 14));
    // Stars are scattered over the whole canvas, not just the arch, so the rim, the struts and the
    // floor are painted after them.
    stars(b, random, 140);
    ellipse(b, W / 2, H / 2 - 10, W / 2 - 20, H / 3, rgb(50, 54, 62));
    // Five struts split the width between the 20-pixel margins into six equal bays.
    for (int k = 1; k < 6; k++)
        vline(b, 20 + k * (W - 40) / 6, 40, H / 2 + 60, rgb(40, 42, 50));
    rectfill(b, 0, H / 2 + 50, W - 1, H - 1, rgb(18, 18, 22));
    // The range 0 to 4 matches the five consoles below, so exactly one is lit. Keep the two in
    // step.
    int lit = art_range(random, 0, 4);
    for (int k = 0; k < 5; k++) {
        int x = 30 + k * 84, y = H / 2 + 80 + (k % 2) * 20;
        quad(b, x, y, x + 70, y, x + 78, y + 40, x - 8, y + 40, rgb(36, 38, 44));
        rectfill(b, x + 8, y - 30, x + 62, y - 4, rgb(20, 22, 26));
        rect(b, x + 8, y - 30, x + 62, y - 4, rgb(50, 52, 60));
        // Lines of readout start at x + 12 and are at most 46 long, ending by x + 58, inside the
        // screen's right edge at x + 62.
        if (k == lit)
            for (int line = 0; line < 5; line++)
                hline(b, x + 12, y - 26 + line * 4, x + 12 + art_range(random, 10, 46),
                      rgb(80, 180, 140));
        // A dead crewman slumped over the console.
        if (k != lit && art_range(random, 0, 1))
            ellipsefill(b, x + 34, y - 2, 14, 8, rgb(30, 26, 24));
    }
}

// Walls grown over with resin ribs, a floor of eggs, one of them open.
void scene_hive(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(8, 10, 6), rgb(20, 16, 12));
    for (int k = 0; k < 22; k++) {
        float x = art_range(random, 0, W), sag = art_range(random, 20, 70);
        for (float t = 0; t < 1; t += 0.02f) {
            // The sine is 0 at the top and bottom and 1 halfway, so each rib is fixed at both ends
            // and bows sideways by sag in the middle. Odd ribs bow right, even ones left.
            float y = t * H, dx = std::sin(t * PI) * sag * (k % 2 ? 1 : -1);
            circlefill(b, static_cast<int>(x + dx), static_cast<int>(y), 3,
                       rgb(40 + k % 3 * 6, 44, 30));
        }
    }
    for (int k = 0; k < 14; k++) {
        int x = art_range(random, 20, W - 20), y = art_range(random, H / 2, H - 20);
        // Eggs lower in the picture are nearer and so larger: the radius is 10 at mid-height and
        // 22 a hundred pixels below.
        int r = 10 + (y - H / 2) / 8;
        shaded_ellipse(b, x, y, r * 0.8f, r, rgb(84, 88, 56));
        // Exactly one egg, the fourth drawn, is open. Its four flaps fan out evenly from the dark
        // mouth: with r = 20 their tips are at -15, -5, 5 and 15.
        if (k == 3) {
            ellipsefill(b, x, y - r / 2, r / 2, r / 3, rgb(20, 16, 10));
            for (int p = 0; p < 4; p++)
                thick_line(b, x, y - r / 2, x + (p - 1.5f) * r / 2, y - r, 2, rgb(110, 120, 70));
        }
    }
    for (int k = 0; k < 30; k++)
        circlefill(b, art_range(random, 0, W), art_range(random, 0, H), 1, rgb(140, 160, 80));
}

// A reactor core glowing inside its containment rings, pipes leading off.
void scene_reactor(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(6, 8, 10), rgb(12, 14, 18));
    int cx = W / 2 + art_range(random, -60, 60), cy = H / 2;
    // This one draw sets both the colour of the core and whether sparks fly at the end.
    bool wild = art_range(random, 0, 1) == 1;
    int glow = wild ? rgb(230, 120, 50) : rgb(90, 190, 220);
    // Discs shrink from radius 110 to 2, each covering the middle of the last. The weight 256 - 2r
    // climbs from 36 at the rim to 252 in the centre, which makes the glow.
    for (int r = 110; r > 0; r -= 4)
        circlefill(b, cx, cy, r, mix_colour(rgb(8, 10, 14), glow, 256 - r * 2));
    for (int k = 0; k < 3; k++)
        ellipse(b, cx, cy, 70 + k * 18, 18 + k * 8, rgb(70, 74, 84));
    // The two columns stop 40 above and below the centre, clear of the widest ring's vertical
    // radius of 34, so the rings stay whole.
    rectfill(b, cx - 26, 0, cx + 26, cy - 40, rgb(30, 32, 38));
    rectfill(b, cx - 26, cy + 40, cx + 26, H - 1, rgb(30, 32, 38));
    for (int side : {-1, 1})
        for (int k = 0; k < 3; k++)
            thick_line(b, cx + side * 90, cy - 30 + k * 30, side < 0 ? 0 : W, cy - 60 + k * 50,
                       8 - k * 2, rgb(36, 38, 44));
    if (wild)
        for (int k = 0; k < 40; k++) {
            // Sparks fly in any direction from 40 to 160 out, so some land beyond the glow's edge
            // at 110.
            float a = art_unit(random) * 2 * PI, d = art_range(random, 40, 160);
            putpixel(b, cx + static_cast<int>(std::cos(a) * d),
                     cy + static_cast<int>(std::sin(a) * d), rgb(250, 200, 120));
        }
}

// A hooded, stooping figure in a lit hatch, a gun in its hand.
void scene_hybrid(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(8, 8, 10), rgb(16, 14, 14));
    int hx = W / 2 + art_range(random, -70, 70);
    rectfill(b, hx - 70, 40, hx + 70, H - 30, rgb(120, 104, 74));
    rect(b, hx - 76, 34, hx + 76, H - 24, rgb(40, 40, 46));
    rect(b, hx - 72, 38, hx + 72, H - 28, rgb(60, 60, 68));
    // y is the lower edge of the lit opening, and the figure is measured upwards from it.
    int c = rgb(14, 12, 14), y = H - 30;
    // The coat ends at y - 150 and the hood reaches down to y - 140. That overlap joins them into
    // one silhouette, as the arm and gun overlap between hx + 60 and hx + 70.
    quad(b, hx - 40, y, hx + 40, y, hx + 30, y - 150, hx - 30, y - 150, c); // coat
    ellipsefill(b, hx + 4, y - 170, 26, 30, c);                             // hood
    thick_line(b, hx + 24, y - 120, hx + 70, y - 110, 10, c);               // arm
    rectfill(b, hx + 60, y - 120, hx + 110, y - 106, c);                    // gun
    // The eyes sit 6 to either side of the hood's centre at hx + 4, and have to be painted after
    // it.
    putpixel(b, hx + 10, y - 172, rgb(200, 190, 120));
    putpixel(b, hx - 2, y - 172, rgb(200, 190, 120));
    add_noise(b, 0, 0, W - 1, H - 1, 3, random);
}

// The hive leader, huge, its frill spread, lit from below.
void scene_leader(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(10, 4, 4), rgb(26, 10, 8));
    BITMAP *drawing = draw_alien_drawing(2, art_range(random, 0, 2));
    BITMAP *big = smooth_enlarge(drawing, 4);
    destroy_bitmap(drawing);
    // The offset puts the sprite's bottom 60 below the picture, so the creature rises out of the
    // lower edge. The width again stands for both dimensions.
    int size = big->w, ox = W / 2 - size / 2 + art_range(random, -30, 30), oy = H - size + 60;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int c = getpixel(big, x, y);
            // Brightness goes from 22 percent at the top to at most 47 at the bottom, darker than
            // the other alien scene.
            if (c != MAGENTA)
                putpixel(b, ox + x, oy + y, scale_colour(c, 22 + y * 26 / size));
        }
    destroy_bitmap(big);
}

// Warships in line firing on a burning hulk.
void scene_fleet(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(4, 4, 10), rgb(10, 8, 16));
    stars(b, random, 220);
    // The hulk, its fire and the warships' shots all use this one point, so they move together.
    int tx = W * 3 / 4 + art_range(random, -30, 30), ty = H / 3 + art_range(random, -20, 40);
    derelict_hull(b, random, tx, ty, 0.45f);
    // Fire goes from wide and dim to small and bright: radius 13 at weight 16 first, radius 1 at
    // weight 232 last, so the hot spots stay on top.
    for (int r = 40; r > 0; r -= 4)
        circlefill(b, tx + art_range(random, -30, 30), ty + art_range(random, -8, 8), r / 3,
                   mix_colour(rgb(120, 40, 10), rgb(255, 220, 120), 256 - r * 6));
    for (int k = 0; k < 4; k++) {
        // Each ship lies 50 further right and 30 higher than the last, forming a slanting line.
        int x = 40 + k * 50, y = H - 60 - k * 30;
        quad(b, x - 40, y, x + 40, y - 6, x + 46, y + 2, x - 36, y + 10, rgb(40, 44, 54));
        hline(b, x - 30, y + 2, x + 36, rgb(90, 96, 110));
        thick_line(b, x + 40, y - 2, tx, ty, 1, rgb(250, 160, 80));
    }
}

// A blast door sliding shut across a corridor, hazard stripes on its edge.
void scene_bulkhead(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(10, 10, 12), rgb(18, 18, 20));
    int gap = art_range(random, 20, 90);
    // This dark area is the corridor behind the door. The leaves cover it except in the gap.
    rectfill(b, 60, 30, W - 60, H - 30, rgb(20, 18, 16));
    for (int side : {-1, 1}) {
        // Each leaf runs from its outer wall to half the gap from the middle. With a gap of 50 the
        // left leaf ends at W / 2 - 25 and the right one starts at W / 2 + 25.
        int x1 = side < 0 ? 60 : W / 2 + gap / 2, x2 = side < 0 ? W / 2 - gap / 2 : W - 60;
        rectfill(b, x1, 30, x2, H - 30, rgb(40, 40, 44));
        for (int y = 50; y < H - 40; y += 40)
            hline(b, x1, y, x2, rgb(40, 40, 44));
        // The stripes go on the edge facing the gap: the last 14 columns of the left leaf and the
        // first 14 of the right. Dividing x + y by 8 makes diagonal bands: sums 16 to 23 are dark,
        // 24 to 31 yellow.
        int edge = side < 0 ? x2 - 14 : x1;
        for (int y = 30; y < H - 30; y++)
            for (int x = edge; x < edge + 14; x++)
                putpixel(b, x, y, ((x + y) / 8) % 2 ? rgb(170, 140, 50) : rgb(30, 28, 26));
    }
    circlefill(b, 60, 20, 8, rgb(200, 60, 30));
    circlefill(b, W - 60, 20, 8, rgb(200, 60, 30));
    // Claws reaching through the gap.
    for (int k = 0; k < 3; k++)
        thick_line(b, W / 2 + gap / 2 + 4, 140 + k * 16, W / 2 + gap / 2 - 16, 130 + k * 18, 3,
                   rgb(150, 140, 120));
}

// Rows of cryo pods in blue light receding down a hall.
void scene_cryo(BITMAP *b, ART_RANDOM &random) {
    sky(b, rgb(4, 8, 14), rgb(10, 16, 24));
    // The farthest row is painted first, so nearer pods cover it.
    for (int row = 4; row >= 0; row--) {
        // Scale drops from 1 in the front row to 0.36 in the last, taking a pod from 110 by 40 to
        // 39 by 14.
        float t = 1.0f - row * 0.16f;
        int h = static_cast<int>(110 * t), w = static_cast<int>(40 * t);
        int y = H / 2 + static_cast<int>(row * -18 * t) + 40;
        for (int k = 0; k < 10; k++) {
            // Subtracting 4.5 centres the ten pods on the picture. Spacing follows pod width, from
            // 55 in front to about 26 at the back.
            int x = static_cast<int>(W / 2 + (k - 4.5f) * (w + 10) * 1.1f);
            ellipsefill(b, x, y, w / 2, h / 2, rgb(20, 40, 60));
            // The inner ellipse is 3 smaller all round, leaving a frame. A draw of 0 out of 0 to 6
            // makes a dark, dead pod.
            ellipsefill(b, x, y, w / 2 - 3, h / 2 - 3,
                        art_range(random, 0, 6) ? rgb(36, 86, 116) : rgb(24, 32, 38));
            ellipsefill(b, x, y - h / 6, w / 5, w / 4, rgb(30, 60, 80));
        }
    }
}

} // namespace

// Returns true only if the folders were made and the picture saved. Any theme and seed are
// accepted, including negative ones.
bool draw_story_picture(const char *path, int theme, int seed) {
    // The cast makes a negative seed wrap round in a defined way. The theme plays no part, so two
    // themes with one seed start from the same random sequence.
    ART_RANDOM random = art_random(0x5700 + static_cast<uint32_t>(seed) * 31u);
    BITMAP *b = new_canvas(W, H, 0);
    // In C++ the remainder of a negative number is zero or negative, so the count is added and the
    // remainder taken again. Theme -1 thus becomes the last theme, and one equal to the count
    // becomes 0.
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
    case STORY_THEME_PLANET:
        scene_planet(b, random);
        break;
    case STORY_THEME_CARGO:
        scene_cargo(b, random);
        break;
    case STORY_THEME_BRIDGE:
        scene_bridge(b, random);
        break;
    case STORY_THEME_HIVE:
        scene_hive(b, random);
        break;
    case STORY_THEME_REACTOR:
        scene_reactor(b, random);
        break;
    case STORY_THEME_HYBRID:
        scene_hybrid(b, random);
        break;
    case STORY_THEME_LEADER:
        scene_leader(b, random);
        break;
    case STORY_THEME_FLEET:
        scene_fleet(b, random);
        break;
    case STORY_THEME_BULKHEAD:
        scene_bulkhead(b, random);
        break;
    // Any theme without a case of its own ends up here, so a new one needs a case above or it will
    // show cryo pods.
    default:
        scene_cryo(b, random);
        break;
    }
    // A soft dark vignette keeps the edges quiet under the page frame.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            // Both offsets run from -1 at one edge to about 1 at the other, so d is 0 in the
            // centre, 0.6 in the middle of an edge and 1.2 in a corner.
            float ex = (x - W / 2.0f) / (W / 2.0f), ey = (y - H / 2.0f) / (H / 2.0f);
            float d = ex * ex * 0.6f + ey * ey * 0.6f;
            if (d > 0.3f) {
                int c = getpixel(b, x, y);
                // Darkening starts from nothing at d = 0.3: the middle of an edge keeps about 64
                // percent of its brightness. The cap of 70 leaves corners at 30, where the formula
                // alone would go below zero.
                int p = static_cast<int>(100 - std::min(70.0f, (d - 0.3f) * 120));
                putpixel(b, x, y, scale_colour(c, p));
            }
        }
    // If the folders cannot be made, no save is tried. The bitmap is freed either way, which is
    // why the result is kept in a variable first.
    bool written = make_parent_folders(path) && save_bitmap(path, b, nullptr) == 0;
    destroy_bitmap(b);
    return written;
}
