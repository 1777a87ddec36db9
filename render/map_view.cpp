// The map-bound layers of the in-game view. The floor and the roof are drawn into cached layers
// that stay valid until the view moves or the floor changes; everything else is drawn afresh
// into the back buffer every frame.
#include "render/map_view.h"

#include <algorithm>

#include "core/options.h"
#include "core/program.h"
#include "core/records.h"
#include "render/blend/blend.h"
#include "render/draw.h"
#include "render/lightmap.h"
#include "render/mission_graphics.h"
#include "render/sprites.h"
#include "render/window.h"
#include "tactics/board.h"
#include "tactics/frame_timing.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/view.h"

// Set to 1, it makes draw_roof_layer rebuild its cached layer. It starts at 1 so that the first
// draw fills the layer, and a floor rebuild sets it again, because both layers hold positions
// relative to the view. Drawing the floor before the roof lets both follow a scroll in the same
// frame.
int roof_layer_dirty = 1;

static unsigned view_rand_state = 1;

// A linear congruential step whose unsigned arithmetic wraps by definition. Bits 16 to 30 are
// returned, so the range is 0 to 32767. From state 1 the new state is 2745024 and the result 41.
int view_rand() {
    view_rand_state = view_rand_state * 214013u + 2531011u;
    return int((view_rand_state >> 16) & 0x7FFF);
}

// The seed replaces the whole state, so the same seed repeats the same sequence of view_rand
// results.
void view_srand(unsigned seed) {
    view_rand_state = seed;
}

// Cells are 20 pixels wide behind a left margin of 30. With view_x at 10, cell 12 starts at 2 * 20
// + 30 = 70. Cells left of the view may give negative positions; the drawing code has to cope with
// those.
int cell_origin_x(int x) {
    return (x - view_x) * 20 + 30;
}

int cell_origin_y(int y) {
    return (y - view_y) * 20 + 8;
}

// Scratch pictures by size, made once and kept: the layers turn many small sprites each frame.
static BITMAP *scratch_of(int w, int h) {
    // Requests for the same size share one bitmap, so its old content has to be cleared before
    // use, and a caller must be done with it before the next request of that size.
    static BITMAP *scratches[8];
    for (BITMAP *&s : scratches) {
        if (s && s->w == w && s->h == h)
            return s;
        // Slots fill from the front, so the first empty one proves that no later slot holds this
        // size. A failed creation leaves the slot null, and the next request tries again.
        if (!s) {
            s = create_bitmap_ex(32, w, h);
            return s;
        }
    }
    // More sizes than slots: the last slot is made anew at this size.
    destroy_bitmap(scratches[7]);
    // A pointer handed out earlier for this slot is now dead, so callers use a scratch at once and
    // do not store it.
    scratches[7] = create_bitmap_ex(32, w, h);
    return scratches[7];
}

// Whether a sprite drawn at (x, y), turned any way about its centre, can touch the target.
static bool may_touch(const BITMAP *target, const BITMAP *sprite, int x, int y) {
    // The larger side is a generous bound for what a turn adds around the sprite. A 20 by 20
    // sprite at x = -39 passes the left test (-39 + 20 + 20 = 1), one at -40 does not. Rejecting
    // far positions also keeps the multiplication by 0x10000 in rotate_about_centre within range
    // for ordinary bitmap sizes.
    int reach = std::max(sprite->w, sprite->h);
    return x + sprite->w + reach > 0 && y + sprite->h + reach > 0 && x - reach < target->w &&
           y - reach < target->h;
}

// The library's own rotate_sprite shifts a negative position left, which is undefined; this is the
// same call with the position scaled by multiplying.
static void rotate_about_centre(BITMAP *target, BITMAP *sprite, int x, int y, fixed angle) {
    // Positions are 16.16 fixed point, and half a size is the size times 0x8000. A sprite 20 wide
    // at x = 50 has its pivot at 60.0, its own centre, so it turns in place. The scale 0x10000 is
    // 1.0.
    target->vtable->pivot_scaled_sprite_flip(target, sprite, x * 0x10000 + sprite->w * 0x8000,
                                             y * 0x10000 + sprite->h * 0x8000, sprite->w * 0x8000,
                                             sprite->h * 0x8000, angle, 0x10000, FALSE);
}

// Null bitmaps are ignored, so callers can pass the result of a sprite lookup without testing it
// first.
void draw_rotated(BITMAP *target, BITMAP *sprite, int x, int y, fixed angle) {
    if (!target || !sprite || !may_touch(target, sprite, x, y))
        return;
    // The library counts 256 steps to a turn in 16.16 fixed point, so the low 24 bits hold the
    // angle within one turn. When they are zero, the plain draw gives the same orientation without
    // resampling.
    if ((angle & 0xFFFFFF) == 0) // whole turns
        draw_sprite(target, sprite, x, y);
    else
        rotate_about_centre(target, sprite, x, y, angle);
}

// The blend itself cannot turn a picture, so the sprite is first turned onto a scratch and that is
// blended. The scratch has the sprite's own size: quarter turns of a square sprite fit, while
// other turns lose what sticks out.
void draw_rotated_translucent(BITMAP *target, BITMAP *sprite, int x, int y, fixed angle,
                              int percent) {
    if (!target || !sprite)
        return;
    BITMAP *scratch = scratch_of(sprite->w, sprite->h);
    if (!scratch)
        return;
    // The scratch still holds the last sprite of this size. The mask colour wipes it and marks the
    // pixels the blend has to leave alone.
    clear_to_color(scratch, BLEND_MASK_COLOUR);
    draw_rotated(scratch, sprite, 0, 0, angle);
    // The percentage becomes an opacity of 0 to 255, rounded down: 50 gives 127.
    trans_blit(scratch, target, x, y, std::clamp(percent, 0, 100) * 255 / 100);
}

static const MISSION &mission() {
    return current_mission_record();
}

// The map test has to come first, as it guards the index. The array runs column by column, and a
// cell off the map counts as unexplored.
bool cell_explored(int x, int y) {
    return is_on_map(x, y) && explored_cells[x * MAP_SIZE + y] == 1;
}

// ---- floor --------------------------------------------------------------------------------

// The scratch drawn onto a cached layer, flipped as the mission is mirrored.
static void draw_mirrored(BITMAP *layer, BITMAP *scratch, int x, int y) {
    // The whole scratch is flipped, so any offset of the picture inside it is mirrored too; x and
    // y are used as given. When both mirror flags are set, mirror_x wins.
    if (current_mission_entry().mirror_x)
        draw_sprite_h_flip(layer, scratch, x, y);
    else if (current_mission_entry().mirror_y)
        draw_sprite_v_flip(layer, scratch, x, y);
    else
        draw_sprite(layer, scratch, x, y);
}

static void draw_floor_tiles(BITMAP *scratch) {
    const MISSION &m = mission();
    for (int t = 0; t < std::min(m.n_floor_tiles, MAX_FLOOR_TILES); t++) {
        const FLOOR_TILE &tile = m.floor_tiles[t];
        // The scratch is 140 pixels wide, seven cells, so a tile that starts up to six cells left
        // of or above the view can still reach into it.
        if (!(tile.x > view_x - 7 && tile.x < view_x + 32 && tile.y > view_y - 7 &&
              tile.y < view_y + 28))
            continue;
        // Without this clearing, the previous tile would show through wherever the next one is
        // masked or smaller.
        clear_to_color(scratch, BLEND_MASK_COLOUR);
        draw_rotated(scratch, get_tile_bitmap(tile.tile_id), 0, 0, quarter_turns(tile.rotation));
        draw_mirrored(floor_layer, scratch, cell_origin_x(tile.x) + 1, cell_origin_y(tile.y) + 1);
    }
}

static void draw_opened_tunnels() {
    const MISSION &m = mission();
    for (const TUNNEL_OPENING &opening : m.opened_tunnels) {
        if (opening.variant == -1)
            break;
        if (opening.revealed != 1 || get_logic_cell(m, opening.x, opening.y) == LOGIC_AIR_VENT)
            continue;
        draw_rotated(floor_layer, sprite_or_none(gameplay_markers, 2 + opening.variant),
                     cell_origin_x(opening.x) + 1, cell_origin_y(opening.y) + 1,
                     quarter_turns(opening.rotation));
    }
}

// Zones go into the cached floor layer, so a changed option or marker state shows only after
// floor_layer_dirty has been set again.
static void draw_objective_zones() {
    const MISSION &m = mission();
    int type = m.objective_type;
    if (type != OBJECTIVE_FLAME && type != OBJECTIVE_RECOVER && type != OBJECTIVE_PROTECT_AREAS &&
        type != OBJECTIVE_SECURE)
        return;
    BITMAP *zone = gameplay_markers[type == OBJECTIVE_FLAME ? 7 : 6];
    for (int k = 0; k < std::min(objective_marker_count, MAX_OBJECTIVE_MARKERS); k++) {
        const OBJECTIVE_MARKER &marker = m.objective_markers[k];
        // Flame missions drop a zone once its marker is no longer open; the other types keep
        // showing theirs whatever the state.
        if (type == OBJECTIVE_FLAME && marker.state != MARKER_OPEN)
            continue;
        int x = cell_origin_x(marker.x) + 1, y = cell_origin_y(marker.y) + 1;
        if (OPTIONS.objective_icons == 2 && zone)
            trans_blit(zone, floor_layer, x, y, 50 * 255 / 100);
        else if (OPTIONS.objective_icons == 1 && zone)
            draw_sprite(floor_layer, zone, x, y);
    }
}

// The escape markers blink in the cached layer itself; their frames pile up until it is rebuilt.
static void draw_escape_markers() {
    const MISSION &m = mission();
    if (m.objective_type != OBJECTIVE_ESCAPE || !gameplay_markers[0] || !gameplay_markers[1])
        return;
    // Each phase lasts 4 ticks and the cycle 16: the first marker alone, the second blended half
    // over it, the second drawn solid, then the blend again. Tick 9 gives phase 2.
    int phase = (tick_counter / 4) % 4;
    for (int k = 0; k < std::min(objective_marker_count, MAX_OBJECTIVE_MARKERS); k++) {
        const OBJECTIVE_MARKER &marker = m.objective_markers[k];
        int x = cell_origin_x(marker.x) + 1, y = cell_origin_y(marker.y) + 1;
        if (phase == 2) {
            draw_sprite(floor_layer, gameplay_markers[1], x, y);
        } else {
            draw_sprite(floor_layer, gameplay_markers[0], x, y);
            if (phase != 0)
                trans_blit(gameplay_markers[1], floor_layer, x, y, 50 * 255 / 100);
        }
    }
}

// The last rebuild began with a black layer.
static bool floor_layer_cleared = false;

// The argument clear matters only on a rebuild; floor_layer_cleared remembers it for the frames
// that reuse the layer. If a bitmap is missing, the early return leaves the dirty flag set, so the
// rebuild is still due later.
void draw_floor_layer_on_screen(int clear) {
    if (!floor_layer || !back_buffer)
        return;
    // The order is the stacking order: tiles at the bottom, then tunnel openings, then zones. The
    // escape markers stay outside this block because they change between rebuilds.
    if (floor_layer_dirty == 1) {
        roof_layer_dirty = 1;
        floor_layer_cleared = clear != 0;
        if (clear)
            clear_to_color(floor_layer, makecol32(0, 0, 0));
        if (BITMAP *scratch = scratch_of(140, 140))
            draw_floor_tiles(scratch);
        draw_opened_tunnels();
        draw_objective_zones();
    }
    draw_escape_markers();
    floor_layer_dirty = 0;
    // A layer rebuilt on black holds no magenta, its pictures being laid masked: a plain copy
    // shows it as the masked one would.
    if (floor_layer_cleared)
        blit(floor_layer, back_buffer, 0, 0, 0, 0, floor_layer->w, floor_layer->h);
    else
        trans_blit(floor_layer, back_buffer, 0, 0, 255);
}

// ---- doors --------------------------------------------------------------------------------

// The doors the view shows: inside it with a cell to spare, and with the door option only where
// the squad has been.
static bool door_shown(const DOOR &door) {
    if (door.kind == -1)
        return false;
    // The strict bounds admit columns view_x - 1 to view_x + 29 and rows view_y - 1 to view_y +
    // 24.
    if (!(door.x > view_x - 2 && door.x < view_x + 30 && door.y > view_y - 2 &&
          door.y < view_y + 25))
        return false;
    return OPTIONS.door_los != 1 || cell_explored(door.x, door.y);
}

// Here vx and vy are cells counted from the view's corner, not map cells. The picture starts 6
// pixels left of and above the cell's origin: view cell (2, 1) gives (64, 22).
void draw_door_base(int vx, int vy, int orientation) {
    draw_rotated(back_buffer, door_sprites[0], vx * 20 + 30 - 6, vy * 20 + 8 - 6,
                 quarter_turns(orientation));
}

void draw_door(int kind, int vx, int vy, int orientation, int state) {
    int x = vx * 20 + 30 - 6, y = vy * 20 + 8 - 6;
    fixed angle = quarter_turns(orientation);
    draw_rotated(back_buffer, get_door_sprite(kind, state), x, y, angle);
    draw_rotated(back_buffer, door_sprites[1], x, y, angle);
}

// The bases have a pass of their own, so that no base covers a neighbouring door and a caller can
// draw other things between the two passes.
void draw_door_bases() {
    for (const DOOR &door : mission().doors)
        if (door_shown(door))
            draw_door_base(door.x - view_x, door.y - view_y, door.orientation);
}

void draw_doors() {
    for (const DOOR &door : mission().doors)
        if (door_shown(door))
            draw_door(door.kind, door.x - view_x, door.y - view_y, door.orientation, door.state);
}

// ---- soot and decals ----------------------------------------------------------------------

void draw_soot_marks() {
    for (int s = 0; s < SOOT_MARK_COUNT; s++) {
        const SOOT_MARK &mark = soot_marks[s];
        if (mark.age == SOOT_FREE)
            continue;
        if (mark.x < view_x - 1 || mark.x > view_x + 26 || mark.y < view_y - 1 ||
            mark.y > view_y + 26)
            continue;
        // A fading mark loses ten points for each step of age: age 0 gives 60, age 5 gives 10, and
        // from age 6 on nothing is drawn. Permanent marks stay at 40.
        int percent = mark.age == SOOT_PERMANENT ? 40 : (6 - mark.age) * 10;
        if (percent <= 0)
            continue;
        // The parity of the slot picks one of two pictures, so a mark keeps its look for as long
        // as it stays in its slot.
        draw_rotated_translucent(back_buffer, get_decal_sprite(DECAL_ROW_SOOT, s % 2),
                                 cell_origin_x(mark.x), cell_origin_y(mark.y),
                                 quarter_turns(mark.rotation), percent);
    }
}

void draw_floor_decals() {
    // The shift in pixels for each quarter turn: down, left, up, right. It applies to spray trail
    // pieces whose variant is not 0.
    static const int push[4][2] = {{0, 5}, {-5, 0}, {0, -5}, {5, 0}};
    for (int d = 0; d < std::min(floor_decal_count, FLOOR_DECAL_COUNT); d++) {
        const FLOOR_DECAL &decal = floor_decals[d];
        if (decal.type == -1)
            continue;
        BITMAP *sprite = get_decal_sprite(decal.type, decal.variant);
        int x = cell_origin_x(decal.x), y = cell_origin_y(decal.y);
        fixed angle = quarter_turns(decal.rotation);
        // On an air vent the decal is blended at a third of full opacity and not turned, so the
        // vent stays visible beneath it.
        if (cell_logic(decal.x, decal.y) == LOGIC_AIR_VENT) {
            if (sprite)
                trans_blit(sprite, back_buffer, x, y, 33 * 255 / 100);
        } else if (decal.type == DECAL_SPRAY_TRAIL && decal.variant != 0) {
            // Masking keeps the index into push within 0 to 3 whatever the stored rotation is.
            int r = decal.rotation & 3;
            draw_rotated(back_buffer, sprite, x + push[r][0], y + push[r][1], angle);
        } else {
            draw_rotated(back_buffer, sprite, x, y, angle);
        }
    }
}

// ---- items and flames ---------------------------------------------------------------------

static bool item_in_window(const ITEM &item) {
    return item.x >= view_x - 1 && item.x <= view_x + 29 && item.y >= view_y - 1 &&
           item.y <= view_y + 26;
}

// Items and flames animate on every fourth tick, never inside animations or interrupted waits.
static bool animation_tick() {
    // With a framerate option of 1 this holds on ticks 0, 4, 8; with 2 on every second tick. The
    // answer depends on the tick and not on earlier calls, so all items drawn in one tick step
    // together.
    return (OPTIONS.framerate * tick_counter) % 4 == 0 && animation_in_progress == 0;
}

// Terminals and cryo items cycle through frames 0 to 2, keep their facing and stop for good at the
// wrecked frame. Other animated items cycle through 0 to 3 and make a quarter turn with each step.
static void step_item_animation(ITEM &item) {
    if (item.type == ITEM_TERMINAL || item.type == ITEM_CRYO) {
        if (item.frame == ITEM_WRECKED_FRAME)
            return;
        if (++item.frame > 2)
            item.frame = 0;
        return;
    }
    if (++item.frame > 3)
        item.frame = 0;
    if (++item.facing > 3)
        item.facing = 0;
}

// Here vx and vy are the map cell at the view's corner, unlike in draw_door. Drawing also advances
// the animation, so a second solid draw of the same item in one tick would step it twice. The
// translucent argument changes the look of flames only.
void draw_item(int i, int vx, int vy, int translucent) {
    if (i < 0 || i >= MAX_ITEMS)
        return;
    ITEM &item = current_mission_record().items[i];
    if (item.animated == 1 && translucent == 0 && wait_interrupted == 0 && animation_tick())
        step_item_animation(item);
    BITMAP *sprite = get_object_sprite(item.type, item.frame);
    int x = (item.x - vx) * 20 + 30, y = (item.y - vy) * 20 + 8;
    fixed angle = quarter_turns(item.facing);
    switch (item.type) {
    case ITEM_FLAME:
        if (translucent == 1)
            draw_rotated_translucent(back_buffer, sprite, x, y, angle, 50);
        else
            draw_rotated(back_buffer, sprite, x, y, angle);
        break;
    case ITEM_DATA_CASE:
    case ITEM_CANISTER:
        // These two kinds are drawn upright, whatever their facing.
        draw_rotated(back_buffer, sprite, x, y, 0);
        break;
    default:
        if (item.type >= ITEM_TERMINAL && item.type <= ITEM_FUEL_DRUM)
            draw_rotated(back_buffer, sprite, x, y, angle);
    }
}

// With all at 0, flames on closed doors are left out and the others are drawn solid and stepped by
// draw_item. With all at 1, every flame in the window is drawn half transparent, and draw_item
// does not step it. The two passes thus advance any flame once between them.
void draw_flames(int all) {
    MISSION &m = current_mission_record();
    for (int i = 0; i < MAX_ITEMS; i++) {
        ITEM &item = m.items[i];
        if (item.type != ITEM_FLAME || !item_in_window(item))
            continue;
        bool on_closed_door = find_door_at(item.x, item.y, 1) != -1;
        if (all == 0 && on_closed_door)
            continue;
        // A flame on a closed door shows only over the units; its frames advance there.
        if (on_closed_door && animation_tick() && ++item.frame > 3)
            item.frame = 0;
        draw_item(i, view_x, view_y, all);
    }
}

void draw_items() {
    // Flames come first, so items on the same cell lie over them.
    draw_flames(0);
    const MISSION &m = mission();
    for (int i = 0; i < MAX_ITEMS; i++) {
        const ITEM &item = m.items[i];
        if (item.type == -1 || item.type == ITEM_FLAME || item.carrier != -1 ||
            !item_in_window(item))
            continue;
        // What a recover mission brings out shows once its cell was seen, or once picked up.
        if (is_recoverable_item(item) && item.picked_up != 1 && !squad_sees(item.x, item.y))
            continue;
        draw_item(i, view_x, view_y, 0);
    }
}

// ---- roof ---------------------------------------------------------------------------------

void draw_roof_layer() {
    if (!roof_layer || !back_buffer)
        return;
    if (roof_layer_dirty == 1) {
        // The mask colour keeps the layer see-through wherever no prop is laid, so the map beneath
        // shows in the final blend.
        clear_to_color(roof_layer, BLEND_MASK_COLOUR);
        int side = roof_prop_sprites[0] ? roof_prop_sprites[0]->h : 36;
        BITMAP *scratch = scratch_of(side, side);
        const MISSION &m = mission();
        for (int p = 0; scratch && p < std::min(m.n_roof_props, MAX_ROOF_PROPS); p++) {
            const ROOF_PROP &prop = m.roof_props[p];
            if (!(prop.x > view_x - 2 && prop.x < view_x + 30 && prop.y > view_y - 2 &&
                  prop.y < view_y + 24))
                continue;
            clear_to_color(scratch, BLEND_MASK_COLOUR);
            // The picture sits 8 pixels into the scratch, and the scratch goes 7 left of and above
            // the spot, so an unturned, unmirrored prop starts 1 right of and 7 above the cell's
            // origin. Mirroring flips the scratch with this offset in it.
            draw_rotated(scratch, get_roof_prop_sprite(prop.prop_id), 8, 0,
                         quarter_turns(prop.rotation));
            draw_mirrored(roof_layer, scratch, cell_origin_x(prop.x) - 7,
                          cell_origin_y(prop.y) - 7);
        }
    }
    roof_layer_dirty = 0;
    trans_blit(roof_layer, back_buffer, 0, 0, 255);
}

// ---- entry points -------------------------------------------------------------------------

// The brightness of the gradient's corners: column from the outer edge, depth from the open side.
static const unsigned char entry_corner[10][10] = {
    {100, 100, 100, 100, 100, 100, 100, 100, 83, 66},
    {100, 100, 100, 100, 100, 100, 90, 80, 70, 60},
    {100, 100, 100, 100, 93, 86, 79, 71, 64, 57},
    {100, 100, 100, 94, 88, 81, 75, 69, 63, 56},
    {100, 100, 94, 89, 83, 78, 72, 67, 61, 56},
    {100, 100, 94, 89, 83, 78, 72, 67, 61, 56},
    {100, 95, 90, 85, 80, 75, 70, 65, 60, 55},
    {100, 95, 90, 85, 80, 75, 70, 65, 60, 55},
    {95, 91, 86, 82, 77, 73, 68, 64, 59, 55},
    {95, 91, 86, 82, 77, 73, 68, 64, 59, 55},
};

// The gradient is 40 pixels wide, centred on the 20-pixel cell, and 30 deep, so it runs 10 past
// the cell on both flanks and at the far end. It darkens downwards for direction 0, leftwards for
// 1, upwards for 2 and rightwards for 3.
void shade_entry_point(int vx, int vy, int direction) {
    // Any other direction has to stop here, as the switch below would treat it as 3.
    if (direction < 0 || direction > 3)
        return;
    bool editor = program_mode == PROGRAM_MODE_EDITOR;
    // The editor draws its cells without the margins. In the game the gradient starts one pixel
    // inside the cell's origin.
    int bx = editor ? vx * 20 : vx * 20 + 31, by = editor ? vy * 20 : vy * 20 + 9;
    for (int r = 0; r < 30; r++)
        for (int c = 0; c < 20; c++) {
            // Outside the corner, brightness falls by 5 a row: row 4 gives 80, and from row 20 on
            // it is 0. In the corner the table keeps the outer columns brighter, which rounds the
            // edge: at row 9 it gives 66 in column 0 and 55 in column 9, where it meets the
            // straight part.
            int p = r < 10 && c < 10 ? entry_corner[c][r] : std::max(0, 100 - 5 * r);
            if (p == 100)
                continue;
            // The two mirrored pixels of the column, turned to the entry's open side.
            int a[2][2];
            // Column c lands at offsets c - 10 and 29 - c: column 0 at -10 and 29, column 19 at 9
            // and 10. The halves meet without overlapping, so one gradient shades no pixel twice.
            switch (direction) {
            case 0:
                a[0][0] = c - 10, a[0][1] = r, a[1][0] = 29 - c, a[1][1] = r;
                break;
            case 1:
                a[0][0] = 19 - r, a[0][1] = c - 10, a[1][0] = 19 - r, a[1][1] = 29 - c;
                break;
            case 2:
                a[0][0] = c - 10, a[0][1] = 19 - r, a[1][0] = 29 - c, a[1][1] = 19 - r;
                break;
            default:
                a[0][0] = r, a[0][1] = c - 10, a[1][0] = r, a[1][1] = 29 - c;
                break;
            }
            for (auto &pixel : a)
                shade_pixel(bx + pixel[0], by + pixel[1], p, back_buffer);
        }
}

static bool entry_point_active(const ENEMY_SPAWN &spawn) {
    // An entry that starts in round 1 already counts as begun in round 0. A last round of 0 means
    // no end; first 3 and last 5 make it active in rounds 3, 4 and 5.
    bool begun = spawn.first_round <= round_number || (spawn.first_round == 1 && round_number == 0);
    return begun && (spawn.last_round == 0 || spawn.last_round >= round_number);
}

void draw_entry_points() {
    bool editor = program_mode == PROGRAM_MODE_EDITOR;
    const MISSION &m = mission();
    for (const ENEMY_SPAWN &spawn : m.enemy_spawns) {
        if (spawn.x == -1 || spawn.y == -1 || spawn.direction == SPAWN_LURKING ||
            spawn.show_gradient != 1)
            continue;
        // In scanner modes 2 and 3 an entry stays hidden until it is discovered. The editor skips
        // this test, the round test and the window test.
        if (!editor && spawn.discovered == 0 && (m.scanner_mode == 2 || m.scanner_mode == 3))
            continue;
        if (!editor && !entry_point_active(spawn))
            continue;
        int vx = spawn.x - view_x, vy = spawn.y - view_y;
        if (!editor && (vx < -1 || vx > 32 || vy < -1 || vy > 25))
            continue;
        shade_entry_point(vx, vy, spawn.direction);
    }
}

// ---- tunnel mask --------------------------------------------------------------------------

void build_tunnel_mask() {
    if (!tunnel_mask_layer || !back_buffer)
        return;
    // The mask is copied from the back buffer as it stands, so the floor has to be drawn there
    // already, and whatever else lies on it by then is copied too.
    clear_to_color(tunnel_mask_layer, BLEND_MASK_COLOUR);
    // The floor on each tunnel side of a mouth: north, east, south, west of its origin.
    static const int side_rect[4][4] = {
        {0, -19, 22, 30}, {11, 0, 30, 22}, {0, 11, 22, 30}, {-19, 0, 30, 22}};
    for (const TUNNEL_OPENING &opening : mission().opened_tunnels) {
        if (opening.variant == -1 || opening.revealed != 1)
            continue;
        int ox = cell_origin_x(opening.x), oy = cell_origin_y(opening.y);
        for (int side = 0; side < 4; side++) {
            if (cell_logic(opening.x + FACING_DX[side], opening.y + FACING_DY[side]) !=
                LOGIC_TUNNEL)
                continue;
            // The four numbers are the offset from the mouth's origin, then width and height. The
            // south side {0, 11, 22, 30} starts at the mouth's middle row and covers rows 11 to
            // 40.
            const int *r = side_rect[side];
            blit(back_buffer, tunnel_mask_layer, ox + r[0], oy + r[1], ox + r[0], oy + r[1], r[2],
                 r[3]);
            // The round mouth is cut out again after each side, because the rectangles reach its
            // middle and the next copy would fill part of the hole.
            circlefill(tunnel_mask_layer, ox + 11, oy + 11, 9, BLEND_MASK_COLOUR);
        }
    }
}
