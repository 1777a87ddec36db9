// The enemy sheet (enemies.bmp): two alien looks, the leader and the hybrid in three poses each,
// their floor decals, death sequence and shadows, the radar blips and the hybrid's muzzle flash.
// Everything tinted by a campaign is drawn in mid-tones.
#include <cmath>

#include "tools/draw_kit.h"

namespace {

constexpr int S = 4;
constexpr int BIG = UNIT_SPRITE_SIZE * S; // 88
constexpr float PI = 3.14159265f;

struct ALIEN_LOOK {
    int chitin, belly, claw;
    float size; // 1 for the common aliens, larger for the leader
    bool crest; // a ridged crest on the skull
};

const ALIEN_LOOK alien_looks[3] = {
    {rgb(112, 88, 136), rgb(150, 120, 150), rgb(190, 180, 170), 1.06f, false},
    {rgb(78, 110, 118), rgb(112, 146, 140), rgb(196, 190, 170), 1.06f, true},
    {rgb(150, 40, 44), rgb(196, 84, 64), rgb(236, 224, 190), 1.12f, false},
};
constexpr int LEADER_KIND = 2;

// A claw: a limb from the shoulder to the wrist, and three curved talons from the wrist.
void claw_arm(BITMAP *b, float sx, float sy, float wx, float wy, float width, int limb, int talon) {
    float mx = (sx + wx) / 2 + (sx < 44 ? -4 : 4), my = (sy + wy) / 2 + 2;
    thick_line(b, sx, sy, mx, my, width, limb);
    thick_line(b, mx, my, wx, wy, width * 0.8f, limb);
    float dx = wx - mx, dy = wy - my;
    float len = std::sqrt(dx * dx + dy * dy);
    dx /= len;
    dy /= len;
    for (int k = -1; k <= 1; k++) {
        float a = std::atan2(dy, dx) + k * 0.45f;
        thick_line(b, wx, wy, wx + std::cos(a) * 9, wy + std::sin(a) * 9, 3.5f, talon);
    }
}

void draw_alien_body(BITMAP *b, const ALIEN_LOOK &look, int pose, int outline_only) {
    float k = look.size;
    float swing = pose == 1 ? 14 : (pose == 2 ? -14 : 0);
    int chitin = outline_only >= 0 ? outline_only : look.chitin;
    int belly = outline_only >= 0 ? outline_only : look.belly;
    int claw = outline_only >= 0 ? outline_only : look.claw;
    int dark = outline_only >= 0 ? outline_only : scale_colour(look.chitin, 60);
    auto X = [k](float x) { return 44 + (x - 44) * k; };
    auto Y = [k](float y) { return 46 + (y - 46) * k; };
    // Tail, curling away behind.
    float tail_side = pose == 2 ? -1.0f : 1.0f;
    thick_line(b, X(44), Y(62), X(44 + 3 * tail_side), Y(74), 7 * k, dark);
    thick_line(b, X(44 + 3 * tail_side), Y(74), X(44 + 12 * tail_side), Y(83), 5 * k, dark);
    thick_line(b, X(44 + 12 * tail_side), Y(83), X(44 + 20 * tail_side), Y(80), 3 * k, claw);
    // Hind legs.
    for (int side : {-1, 1}) {
        float s = -side * swing * 0.8f;
        thick_line(b, X(44 + side * 9), Y(58), X(44 + side * 19), Y(66 + s), 5 * k, dark);
        thick_line(b, X(44 + side * 19), Y(66 + s), X(44 + side * 17), Y(78 + s), 4 * k, dark);
    }
    // Lower arms, tucked.
    for (int side : {-1, 1})
        thick_line(b, X(44 + side * 11), Y(46), X(44 + side * 26), Y(40 - swing * side * 0.5f),
                   4 * k, dark);
    // Carapace: three segments.
    if (outline_only >= 0) {
        ellipsefill(b, static_cast<int>(X(44)), static_cast<int>(Y(50)), static_cast<int>(14 * k),
                    static_cast<int>(15 * k), chitin);
    } else {
        shaded_ellipse(b, X(44), Y(54), 12 * k, 10 * k, chitin);
        shaded_ellipse(b, X(44), Y(45), 14 * k, 10 * k, chitin);
        shaded_ellipse(b, X(44), Y(37), 11 * k, 8 * k, belly);
        for (float y : {41.0f, 49.0f})
            thick_line(b, X(34), Y(y), X(54), Y(y), 1.5f, scale_colour(look.chitin, 50));
        // Spines along the back.
        for (float y : {44.0f, 52.0f, 58.0f})
            circlefill(b, static_cast<int>(X(44)), static_cast<int>(Y(y)), static_cast<int>(2 * k),
                       mix_colour(look.chitin, rgb(255, 255, 255), 90));
    }
    // Great claws reaching forward.
    for (int side : {-1, 1})
        claw_arm(b, X(44 + side * 12), Y(36), X(44 + side * 26), Y(17 + swing * side), 6 * k, dark,
                 claw);
    // The long skull, pointing ahead.
    if (outline_only >= 0) {
        ellipsefill(b, static_cast<int>(X(44)), static_cast<int>(Y(22)), static_cast<int>(8 * k),
                    static_cast<int>(13 * k), chitin);
    } else {
        shaded_ellipse(b, X(44), Y(23), 8 * k, 13 * k, look.chitin);
        ellipsefill(b, static_cast<int>(X(44)), static_cast<int>(Y(12)), static_cast<int>(4 * k),
                    static_cast<int>(4 * k), scale_colour(look.chitin, 55));
        if (look.crest)
            for (float y : {18.0f, 24.0f, 30.0f})
                thick_line(b, X(39), Y(y), X(49), Y(y), 2, mix_colour(look.chitin, claw, 100));
        circlefill(b, static_cast<int>(X(41)), static_cast<int>(Y(20)), 2,
                   mix_colour(look.chitin, rgb(255, 255, 255), 170));
    }
}

// The hive leader wears what no common alien has: a wide bone frill behind its skull, a second
// pair of claws spread to the sides and eyes that glow, so its outline reads apart at a glance.
void draw_leader_marks(BITMAP *b, const ALIEN_LOOK &look, int pose, int outline_only) {
    float swing = pose == 1 ? 6 : (pose == 2 ? -6 : 0);
    int bone = outline_only >= 0 ? outline_only : look.claw;
    int dark = outline_only >= 0 ? outline_only : scale_colour(look.chitin, 55);
    for (int side : {-1, 1})
        claw_arm(b, 44 + side * 14, 50, 44 + side * 38, 44 - swing * side, 5, dark, bone);
    // The frill: a fan of five spikes on a crescent, spanning nearly the whole cell.
    for (int k = -2; k <= 2; k++) {
        float a = (k * 28 - 90) * PI / 180;
        float tip_x = 44 + std::cos(a) * 30 * (k == 0 ? 0.2f : 1.0f) + k * 4;
        float tip_y = 30 - std::sin(a) * 12 + std::abs(k) * 3;
        thick_line(b, 44, 28, tip_x, tip_y, 7 - std::abs(k), bone);
    }
    ellipsefill(b, 44, 30, 20, 6, bone);
    if (outline_only >= 0)
        return;
    ellipsefill(b, 44, 31, 16, 3, scale_colour(look.claw, 70));
    shaded_ellipse(b, 44, 20, 7, 10, look.chitin);
    for (int side : {-1, 1}) {
        circlefill(b, 44 + side * 4, 16, 3, rgb(250, 230, 90));
        circlefill(b, 44 + side * 4, 16, 1, rgb(255, 255, 220));
    }
}

// The hybrid: a stooped humanoid under a hood, a gun raised ahead in its right hand.
// Its coat is a warm ochre, far from the grey of the decks and the chitin of the aliens.
void draw_hybrid_body(BITMAP *b, int pose, int outline_only) {
    float swing = pose == 1 ? 12 : (pose == 2 ? -12 : 0);
    int cloth = outline_only >= 0 ? outline_only : rgb(176, 112, 46);
    int skin = outline_only >= 0 ? outline_only : rgb(222, 202, 172);
    int metal = outline_only >= 0 ? outline_only : rgb(70, 74, 84);
    int dark = outline_only >= 0 ? outline_only : rgb(70, 44, 22);
    // Coat tails, the feet stepping out from under them, body and shoulders.
    if (outline_only >= 0)
        ellipsefill(b, 44, 64, 15, 12, cloth);
    else
        shaded_ellipse(b, 44, 64, 15, 12, scale_colour(rgb(176, 112, 46), 72));
    ellipsefill(b, 33, static_cast<int>(66 + swing), 6, 9, dark);
    ellipsefill(b, 55, static_cast<int>(66 - swing), 6, 9, dark);
    if (outline_only >= 0) {
        ellipsefill(b, 44, 50, 23, 16, cloth);
    } else {
        shaded_ellipse(b, 44, 50, 23, 16, cloth);
        thick_line(b, 25, 52, 63, 52, 3, dark);
        thick_line(b, 44, 52, 44, 74, 2, dark);
    }
    // The gun arm, reaching forward on the left (its muzzle flash shows there), and the free claw
    // on the right.
    thick_line(b, 32, 44, 26, 24, 6, skin);
    rectfill(b, 21, 6, 27, 26, metal);
    if (outline_only < 0) {
        rectfill(b, 22, 4, 26, 8, rgb(60, 62, 68));
        vline(b, 24, 8, 24, rgb(140, 146, 156));
    }
    claw_arm(b, 56, 44, 62, 28 + swing, 5, skin,
             outline_only >= 0 ? outline_only : rgb(200, 190, 170));
    // The hooded head with a swollen, ridged, pale crown.
    if (outline_only >= 0)
        ellipsefill(b, 44, 38, 12, 13, cloth);
    else {
        shaded_ellipse(b, 44, 38, 12, 13, dark);
        shaded_ellipse(b, 44, 34, 9, 9, skin);
        thick_line(b, 38, 30, 50, 30, 2, rgb(170, 130, 110));
        thick_line(b, 40, 36, 48, 36, 2, rgb(170, 130, 110));
    }
}

BITMAP *shrink_and_outline(BITMAP *big, int outline) {
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    if (outline != -1)
        outline_sprite(small, outline);
    return small;
}

BITMAP *draw_shadow(int kind) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    BITMAP *shape = new_canvas(BIG, BIG, MAGENTA);
    if (kind == 3)
        draw_hybrid_body(shape, 0, rgb(10, 10, 14));
    else
        draw_alien_body(shape, alien_looks[0], 0, rgb(10, 10, 14));
    // The shadow falls a little to the lower right.
    masked_blit(shape, big, 0, 0, 5, 7, BIG, BIG);
    destroy_bitmap(shape);
    return shrink_and_outline(big, -1);
}

// Ichor of a killed alien: a pool with drops and shards of chitin.
BITMAP *draw_alien_remains(int variant, ART_RANDOM &random) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    int ichor = rgb(132, 150, 60), ichor_dark = rgb(86, 104, 36);
    int blobs = 5 + variant % 4;
    for (int k = 0; k < blobs; k++) {
        int r = art_range(random, 8, 18);
        int x = 44 + art_range(random, -18, 18), y = 44 + art_range(random, -18, 18);
        circlefill(big, x, y, r, ichor_dark);
        circlefill(big, x - 2, y - 2, r - 3, ichor);
    }
    for (int k = 0; k < 10; k++)
        circlefill(big, art_range(random, 8, 80), art_range(random, 8, 80), art_range(random, 2, 4),
                   ichor);
    for (int k = 0; k < 2 + variant % 3; k++) {
        float x = art_range(random, 20, 68), y = art_range(random, 20, 68);
        float a = art_unit(random) * 2 * PI;
        quad(big, x, y, x + std::cos(a) * 14, y + std::sin(a) * 14, x + std::cos(a + 0.8f) * 10,
             y + std::sin(a + 0.8f) * 10, x + std::cos(a + 2) * 6, y + std::sin(a + 2) * 6,
             rgb(96, 76, 110));
    }
    if (variant >= 6) {
        // The larger remains carry a broken claw.
        thick_line(big, 24, 60, 48, 40, 6, rgb(80, 64, 96));
        for (int k = -1; k <= 1; k++)
            thick_line(big, 48, 40, 56 + k * 4, 30, 3, rgb(190, 180, 170));
    }
    return shrink_and_outline(big, -1);
}

// Spray beside a hit: drops thrown in one direction (north in the picture).
BITMAP *draw_spray(int variant, ART_RANDOM &random, bool trail) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    int blood = rgb(120, 30, 26), blood_light = rgb(156, 46, 36);
    int drops = 8 + variant * 2;
    for (int k = 0; k < drops; k++) {
        float t = art_unit(random);
        int x = 44 + art_range(random, -22, 22) * (trail ? 1 : 1);
        int y = trail ? 80 - static_cast<int>(t * 72) : 44 + art_range(random, -26, 26);
        int r = art_range(random, 2, trail ? 7 : 6);
        circlefill(big, x, y, r, blood);
        circlefill(big, x - 1, y - 1, std::max(1, r - 2), blood_light);
    }
    if (trail)
        thick_line(big, 44, 84, 40 + variant * 3, 20, 6, blood);
    return shrink_and_outline(big, -1);
}

// Charred remains and burnt debris.
BITMAP *draw_debris(int variant, ART_RANDOM &random) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    circlefill(big, 44, 44, 30 - variant * 2, rgb(44, 40, 38));
    circlefill(big, 42, 42, 22 - variant * 2, rgb(60, 54, 50));
    for (int k = 0; k < 9; k++) {
        float x = art_range(random, 16, 72), y = art_range(random, 16, 72);
        float a = art_unit(random) * 2 * PI;
        float l = art_range(random, 6, 16);
        thick_line(big, x, y, x + std::cos(a) * l, y + std::sin(a) * l, art_range(random, 3, 6),
                   k % 3 ? rgb(92, 90, 96) : rgb(130, 96, 60));
    }
    for (int k = 0; k < 6; k++)
        circlefill(big, art_range(random, 20, 68), art_range(random, 20, 68), 2, rgb(200, 120, 50));
    return shrink_and_outline(big, -1);
}

BITMAP *draw_soot(int variant, ART_RANDOM &random) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    for (int k = 0; k < 14; k++) {
        int r = art_range(random, 8, 20);
        circlefill(big, 44 + art_range(random, -20, 20), 44 + art_range(random, -20, 20), r,
                   rgb(26 + k, 24 + k, 22 + k));
    }
    circlefill(big, 44, 44, 16 + variant * 4, rgb(18, 16, 16));
    return shrink_and_outline(big, -1);
}

// The alien's death: ichor bursting out in three growing frames, then the slumped remains.
BITMAP *draw_death_frame(int frame, ART_RANDOM &random) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    int ichor = rgb(150, 170, 64), bright = rgb(210, 226, 120);
    if (frame < 3) {
        int reach = 12 + frame * 12;
        for (int k = 0; k < 10 + frame * 4; k++) {
            float a = art_unit(random) * 2 * PI;
            float d = art_unit(random) * reach;
            circlefill(big, 44 + static_cast<int>(std::cos(a) * d),
                       44 + static_cast<int>(std::sin(a) * d), art_range(random, 3, 8 - frame),
                       k % 3 ? ichor : bright);
        }
        circlefill(big, 44, 44, 12 - frame * 2, bright);
    } else {
        ALIEN_LOOK look = alien_looks[0];
        look.chitin = scale_colour(look.chitin, 70);
        look.belly = scale_colour(look.belly, 70);
        BITMAP *body = new_canvas(BIG, BIG, MAGENTA);
        draw_alien_body(body, look, 2, -1);
        for (int k = 0; k < 8; k++)
            circlefill(big, art_range(random, 18, 70), art_range(random, 18, 70),
                       art_range(random, 6, 12), ichor);
        masked_blit(body, big, 0, 0, 0, 0, BIG, BIG);
        destroy_bitmap(body);
    }
    return shrink_and_outline(big, frame == 3 ? rgb(14, 10, 16) : -1);
}

// A radar blip: a soft red glow; [0] marks a seen alien now out of sight.
BITMAP *draw_blip(int k) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    if (k == 0) {
        for (int r = 30; r >= 26; r--)
            circle(big, 44, 44, r, rgb(230, 80, 60));
        thick_line(big, 44, 18, 44, 50, 8, rgb(230, 80, 60));
        circlefill(big, 44, 64, 5, rgb(230, 80, 60));
    } else {
        int levels = k == 1 ? 6 : 5;
        for (int i = 0; i < levels; i++) {
            int r = 34 - i * 6;
            circlefill(big, 44, 44, r, rgb(70 + i * 30, 18 + i * 8, 14 + i * 6));
        }
        if (k == 2)
            for (int r = 36; r <= 38; r++)
                circle(big, 44, 44, r, rgb(180, 50, 36));
    }
    return shrink_and_outline(big, -1);
}

// The hybrid's flash: the game lays the picture so that the gun's muzzle is its row 5.
BITMAP *draw_muzzle_flash(int frame) {
    const int w = MUZZLE_FLASH_WIDTH * S, h = MUZZLE_FLASH_HEIGHT * S;
    BITMAP *big = new_canvas(w, h, MAGENTA);
    (void)h;
    int base_y = 5 * S + S / 2;
    float reach = frame == 0 ? 22.0f : 14.0f;
    for (int s = 0; s < 5; s++) {
        float a = -PI / 2 + (s - 2) * 0.35f;
        thick_line(big, w / 2, base_y, w / 2 + std::cos(a) * reach * 0.5f,
                   base_y + std::sin(a) * reach, 4, rgb(240, 140, 40));
    }
    circlefill(big, w / 2, base_y, static_cast<int>(reach * 0.3f), rgb(255, 240, 190));
    BITMAP *small = shrink_canvas(big, S);
    destroy_bitmap(big);
    return small;
}

} // namespace

BITMAP *draw_alien_drawing(int kind, int pose) {
    BITMAP *big = new_canvas(BIG, BIG, MAGENTA);
    if (kind == 3)
        draw_hybrid_body(big, pose, -1);
    else
        draw_alien_body(big, alien_looks[kind], pose, -1);
    if (kind == LEADER_KIND)
        draw_leader_marks(big, alien_looks[kind], pose, -1);
    return big;
}

BITMAP *draw_alien_sprite(int kind, int pose) {
    return shrink_and_outline(draw_alien_drawing(kind, pose), rgb(14, 10, 16));
}

bool write_enemy_sheet() {
    ART_RANDOM random = art_random(0xE7E);
    BITMAP *sheet = new_sheet(ENEMIES_SHEET_WIDTH, ENEMIES_SHEET_HEIGHT);
    auto put = [sheet](BITMAP *cell, const SHEET_CELL &where) {
        place_cell(sheet, cell, where);
        destroy_bitmap(cell);
    };
    for (int kind = 0; kind < ENEMY_KIND_COUNT; kind++)
        for (int pose = 0; pose < ENEMY_POSE_COUNT; pose++)
            put(draw_alien_sprite(kind, pose), enemy_cell(kind, pose));
    for (int v = 0; v < 8; v++)
        put(draw_alien_remains(v, random), decal_cell(DECAL_ALIEN_REMAINS, v));
    for (int v = 0; v < 8; v++)
        put(draw_spray(v, random, false), decal_cell(DECAL_SPRAY, v));
    put(draw_alien_remains(7, random), decal_cell(DECAL_SPRAY_TRAIL, 0));
    for (int v = 1; v < 4; v++)
        put(draw_spray(v, random, true), decal_cell(DECAL_SPRAY_TRAIL, v));
    for (int v = 0; v < 4; v++)
        put(draw_debris(v, random), decal_cell(DECAL_DEBRIS, v));
    put(draw_soot(0, random), decal_cell(DECAL_ROW_SOOT, 0));
    put(draw_soot(1, random), decal_cell(DECAL_ROW_SOOT, 1));
    put(draw_shadow(0), decal_cell(DECAL_ROW_SOOT, 2));
    put(draw_shadow(3), decal_cell(DECAL_ROW_SOOT, 3));
    for (int v = 0; v < 4; v++)
        put(draw_death_frame(v, random), decal_cell(DECAL_ROW_ALIEN_DEATH, v));
    for (int k = 0; k < 3; k++)
        put(draw_blip(k), blip_cell(k));
    for (int k = 0; k < 2; k++)
        put(draw_muzzle_flash(k), ENEMY_MUZZLE_FLASH_CELLS[k]);
    bool written = save_art_bitmap(sheet, "gfx/enemies.bmp");
    destroy_bitmap(sheet);
    return written;
}
