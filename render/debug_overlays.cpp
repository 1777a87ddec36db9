// Debug overlays. Cell centres are the middle of the 20-pixel cells of the map view.
#include "render/debug_overlays.h"

#include <allegro.h>

#include <cstdlib>

#include "core/input.h"
#include "core/options.h"
#include "render/draw.h"
#include "render/frame.h"
#include "render/front_end_graphics.h"
#include "render/window.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/frame_timing.h"
#include "tactics/view.h"
#include "tactics/waypoints.h"

// Draws diagnostic text and markers into back_buffer, turning board cells into pixels through the
// two centre functions and the view's scroll position. Control enters at draw_debug_overlays,
// which steps debug_overlay through 0 to 3 and draws by its value: enemies at 1, cell coordinates
// from 2, hubs at 3, frame timing from 1. Later calls paint over earlier ones, so their order
// decides what stays readable. The enemy overlay also changes the game, since F1 over an enemy
// removes it.
static int cell_centre_x(int cx) {
    return (cx - view_x) * 20 + 40;
}

// The row at view_y has its centre at y = 18 and the row three below it at 78. Nothing is clamped,
// so cells outside the view give coordinates outside the map area.
static int cell_centre_y(int cy) {
    return (cy - view_y) * 20 + 18;
}

// Inactivity is tested first, so an inactive hub is grey whatever its type.
static int hub_line_colour(const HUB &hub) {
    if (!hub.active)
        return makecol32(150, 150, 150);
    switch (hub.type) {
    case 1:
        return makecol32(255, 50, 50);
    case 2:
        return makecol32(175, 0, 255);
    case 3:
        return makecol32(255, 255, 0);
    case 4:
        return makecol32(50, 50, 255);
    case 9:
        return makecol32(100, 100, 100);
    default:
        return makecol32(255, 255, 255);
    }
}

// Type 9 overrides the exposure colours; for other types an exposure outside 2 to 4 falls to blue.
static int hub_marker_colour(const HUB &hub) {
    if (hub.type == 9)
        return makecol32(100, 100, 100);
    switch (hub.exposure) {
    case 2:
        return makecol32(0, 150, 0);
    case 3:
        return makecol32(255, 0, 0);
    case 4:
        return makecol32(175, 175, 0);
    default:
        return makecol32(25, 25, 175);
    }
}

void draw_hub_overlay() {
    int used = 0;
    // The first hub with x of -1 ends the list, so entries after a gap are not listed. The bound
    // is tested first to keep the read inside the array.
    while (used < MAX_HUBS && hubs[used].x != -1)
        used++;
    for (int i = 0; i < used; i++) {
        const HUB &hub = hubs[i];
        textprintf_ex(back_buffer, loaded_font(font_small), 0, 6 * i, hub_line_colour(hub), -1,
                      "%i (%i,%i) %i", i, hub.x, hub.y, hub.exposure);
        for (int j = 0; j < MAX_HUBS; j++)
            if (hub_linked(hub, j))
                line(back_buffer, cell_centre_x(hub.x), cell_centre_y(hub.y),
                     cell_centre_x(hubs[j].x), cell_centre_y(hubs[j].y), makecol32(0, 150, 0));
    }
    // A second pass, so that markers and numbers cover the link lines of all hubs, not just those
    // of earlier ones.
    for (int i = 0; i < used; i++) {
        const HUB &hub = hubs[i];
        int x = cell_centre_x(hub.x), y = cell_centre_y(hub.y);
        // Indices below static_hub_count get the small marker, those from there on the larger one.
        int radius = i < static_hub_count ? 5 : 8;
        int white = makecol32(255, 255, 255);
        circlefill(back_buffer, x, y, radius, hub_marker_colour(hub));
        circle(back_buffer, x, y, radius, makecol32(0, 255, 0));
        textprintf_centre_ex(back_buffer, loaded_font(font_small), x + 1, y - 9, white, -1, "%i",
                             i);
        textprintf_centre_ex(back_buffer, loaded_font(font_small), x + 1, y - 5, white, -1, "%i",
                             hub.best_cost);
    }
}

void draw_cell_coordinates() {
    // Green is 1, not 0, which keeps the colour apart from Allegro's mask magenta (255, 0, 255).
    int colour = makecol32(255, 1, 255);
    for (int k = 0; k < 30; k++)
        textprintf_centre_ex(back_buffer, loaded_font(font_small), 41 + 20 * k, game_height / 2 - 6,
                             colour, -1, "%i", view_x + k);
    for (int k = 0; k < 25; k++)
        textprintf_centre_ex(back_buffer, loaded_font(font_small), game_width / 2 + 1, 14 + 20 * k,
                             colour, -1, "%i", view_y + k);
}

// Free slots can lie between used ones, so the loops below skip them and go on to
// enemy_last_index.
static bool enemy_slot_free(const ENEMY &enemy) {
    return enemy.x == -1 && enemy.y == -1;
}

// A background of -1 leaves the text transparent; a real colour fills behind it, which lets the
// hovered enemy's line replace the one already drawn in the same place.
static void draw_enemy_line(int i, int colour, int background) {
    const ENEMY &e = enemies[i];
    textprintf_ex(back_buffer, loaded_font(font_small), 0, 6 * i - 4, colour, background,
                  "%i @ %i,%i A:%i T:%i @ %i(%i) ", i, e.x, e.y, e.aggressive, e.target_mode,
                  e.target_id, e.target_distance);
}

// The planned path from the enemy's cell: up to 8 steps, ending at the first (0, 0) step unless
// the whole plan is asked for.
static void draw_enemy_path(const ENEMY &e, int dx, int dy, int dot, int colour, bool whole) {
    // Steps are offsets from the previous cell, not from the enemy: from (10, 10) the steps (1, 0)
    // and (1, 1) lead to (11, 10) and (12, 11).
    int x = e.x, y = e.y;
    for (const auto &step : e.steps) {
        if (!whole && step[0] == 0 && step[1] == 0)
            break;
        int nx = x + step[0], ny = y + step[1];
        line(back_buffer, cell_centre_x(x) + dx, cell_centre_y(y) + dy, cell_centre_x(nx) + dx,
             cell_centre_y(ny) + dy, colour);
        circlefill(back_buffer, cell_centre_x(nx) + dx, cell_centre_y(ny) + dy, dot, colour);
        x = nx;
        y = ny;
    }
}

static void draw_hovered_enemy_details(int i, int mx, int my) {
    const ENEMY &e = enemies[i];
    int white = makecol32(255, 255, 255);
    draw_enemy_line(i, white, makecol32(0, 0, 0));
    // The panel goes down before the path, target rings and text, so that it dims none of them.
    draw_translucent_rect(mx, my, 131, 163, 50, makecol32(0, 0, 0), back_buffer);
    int colour = e.amount == BLIP_REVEALED ? makecol32(150, 0, 225) : makecol32(0, 200, 0);
    // Drawing the path five times, in place and shifted one pixel each way, thickens its lines and
    // dots.
    const int offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto &o : offsets) {
        circlefill(back_buffer, cell_centre_x(e.x) + o[0], cell_centre_y(e.y) + o[1], 4, colour);
        draw_enemy_path(e, o[0], o[1], 3, colour, true);
    }
    circle(back_buffer, cell_centre_x(e.target_x), cell_centre_y(e.target_y), 5, colour);
    circle(back_buffer, cell_centre_x(e.target_x), cell_centre_y(e.target_y), 6, colour);
    int x = mx + 5, y = my + 5;
    // The values go straight into a printf-style call, so each must match its %i in number and
    // type.
    auto text = [&](int offset, const char *format, auto... values) {
        textprintf_ex(back_buffer, loaded_font(font_small), x, y + offset, white, -1, format,
                      values...);
    };
    text(0, "ENEMY");
    text(10, "  Id: %i (%i)", i, e.id);
    text(20, "  Coord: %i,%i", e.x, e.y);
    text(30, "  Rotation: %i", e.facing);
    text(40, "  AP: %i", e.ap);
    text(55, "  Amount: %i (%i)", e.amount, e.gather_amount);
    text(65, "  Active: %i", e.active);
    text(75, "  Wakeup round: %i", e.wakeup_round);
    text(85, "  Aggressive: %i", e.aggressive);
    text(95, "  Target mode: %i", e.target_mode);
    text(115, "TARGET");
    text(125, "  Id: %i", e.target_id);
    text(135, "  Coord: %i,%i", e.target_x, e.target_y);
    text(145, "  Distance: %i", e.target_distance);
}

void draw_debug_enemy_overlay() {
    if (debug_overlay != 1)
        return;
    // enemy_last_index is itself a valid slot, hence the inclusive test; the second bound keeps
    // the index inside the array.
    for (int i = 0; i <= enemy_last_index && i < MAX_ENEMIES; i++) {
        const ENEMY &e = enemies[i];
        // Red remains for an occupied slot with no target or a target distance below 1.
        int colour = makecol32(255, 50, 50);
        if (enemy_slot_free(e))
            colour = makecol32(75, 75, 75);
        else if (e.target_id != -1 && e.target_distance >= 1)
            colour = makecol32(150, 150, 150);
        draw_enemy_line(i, colour, -1);
        if (enemy_slot_free(e))
            continue;
        int marker = e.amount == BLIP_REVEALED ? makecol32(100, 0, 150) : makecol32(0, 133, 0);
        circlefill(back_buffer, cell_centre_x(e.x), cell_centre_y(e.y), 4, marker);
        draw_enemy_path(e, 0, 0, 2, marker, false);
    }
    int mx = input.mouse_x, my = input.mouse_y;
    // Turns the mouse position into a board cell: at mouse x 75 with view_x 10, (75 - 32) / 20 is
    // 2, so the column is 12.
    int cx = (mx - 32) / 20 + view_x, cy = (my - 12) / 20 + view_y;
    for (int i = 0; i <= enemy_last_index && i < MAX_ENEMIES; i++) {
        // The free test matters because an empty slot's (-1, -1) could equal the cell under the
        // mouse.
        if (enemies[i].x != cx || enemies[i].y != cy || enemy_slot_free(enemies[i]))
            continue;
        // Leaves the loop right after the removal, so the slot is not read again for the details
        // panel.
        if (key_held(KEY_F1)) {
            remove_enemy(i, 1);
            break;
        }
        draw_hovered_enemy_details(i, mx, my);
        // Only the first match in slot order is detailed.
        break;
    }
    // A separate last pass puts the AP numbers over the markers, paths and panel.
    for (int i = 0; i <= enemy_last_index && i < MAX_ENEMIES; i++)
        if (!enemy_slot_free(enemies[i]))
            textprintf_ex(back_buffer, loaded_font(font_small), (enemies[i].x - view_x) * 20 + 37,
                          (enemies[i].y - view_y) * 20 + 13, makecol32(255, 255, 255), -1, "%i",
                          enemies[i].ap);
}

// The value 1337 is a marker, not a duration, and must be tested before the sign. A negative rest
// is shown as a positive overrun: -7 reads as overdue by 7 ms.
void draw_frame_timing_text() {
    int black = makecol32(0, 0, 0);
    if (last_wait_rest_ms == 1337)
        textprintf_right_ex(back_buffer, loaded_font(font_small), game_width, 0,
                            makecol32(200, 200, 200), black, " (%i) Not resting! ",
                            OPTIONS.framerate);
    else if (last_wait_rest_ms < 0)
        textprintf_right_ex(back_buffer, loaded_font(font_small), game_width, 0,
                            makecol32(255, 50, 50), black, " (%i) Overdue %ims (%ims)",
                            OPTIONS.framerate, std::abs(last_wait_rest_ms), last_wait_budget_ms);
    else
        textprintf_right_ex(back_buffer, loaded_font(font_small), game_width, 0,
                            makecol32(50, 255, 50), black, " (%i) Resting %ims (%ims) ",
                            OPTIONS.framerate, last_wait_rest_ms, last_wait_budget_ms);
}

void draw_debug_overlays() {
    if (key_held(KEY_D)) {
        // Level 3 wraps to 0, which turns the overlays off.
        debug_overlay = debug_overlay == 3 ? 0 : debug_overlay + 1;
        wait_frame(250, 1);
    }
    if (debug_overlay == 3)
        draw_hub_overlay();
    if (debug_overlay >= 2)
        draw_cell_coordinates();
    if (debug_overlay >= 1)
        draw_debug_enemy_overlay();
    // Independent of the overlay level. draw_sprite skips mask-coloured pixels, so what lies
    // beneath shows through there.
    if (key_held(KEY_L)) {
        draw_sprite(back_buffer, lightmap, 0, 0);
        draw_sprite(back_buffer, los_light_mask, 0, 0);
    }
    // Comes after the light bitmaps so that they cannot cover the timing text.
    if (debug_overlay >= 1)
        draw_frame_timing_text();
}
