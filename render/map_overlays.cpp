// Units, overlays and markers of the map view, drawn from the soldier and enemy tables as they
// stand; the only state changed here is the head sweep and the frames of blinking markers.
#include "render/map_overlays.h"

#include <algorithm>
#include <cstdlib>

#include "core/options.h"
#include "core/program.h"
#include "core/recording.h"
#include "core/records.h"
#include "render/action_icons.h"
#include "render/blend/blend.h"
#include "render/front_end_graphics.h"
#include "render/map_view.h"
#include "render/mission_graphics.h"
#include "render/sprites.h"
#include "render/window.h"
#include "tactics/blips.h"
#include "tactics/board.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/orders.h"
#include "tactics/view.h"

// The chapter sheet's cells of the soldier on the map.
constexpr int SOLDIER_SERGEANT_HEAD = 0, SOLDIER_TROOPER_HEAD = 1, SOLDIER_BODY = 3;
// SOLDIER_WEAPONS and SOLDIER_KITS are the first cells of two runs: the weapon or defence number
// is added to them, so its range must be checked first.
constexpr int SOLDIER_SHADOW = 5, SOLDIER_WEAPONS = 6, SOLDIER_KITS = 11;
// The enemy shadows follow the two soot pictures in their decal row.
constexpr int ALIEN_SHADOW_VARIANT = 2, HYBRID_SHADOW_VARIANT = 3;

// Also false while no chapter is set, so callers can go on to current_soldier after this one test.
static bool is_slot(int slot) {
    return slot >= 0 && slot < SQUAD_SIZE && current_chapter >= 0;
}

// ---- soldiers -----------------------------------------------------------------------------

void draw_unit_shadow(int unit, int x, int y, int angle) {
    if (OPTIONS.charshadows == 0 || !back_buffer)
        return;
    // Unit 0 is a soldier and unit n is enemies[n - 1], which is why draw_enemy passes e + 1.
    BITMAP *shadow = nullptr;
    if (unit == 0)
        shadow = soldier_sprites[SOLDIER_SHADOW];
    else if (unit >= 1 && unit <= MAX_ENEMIES)
        shadow = get_decal_sprite(DECAL_ROW_SOOT, enemies[unit - 1].kind == ENEMY_KIND_HYBRID
                                                      ? HYBRID_SHADOW_VARIANT
                                                      : ALIEN_SHADOW_VARIANT);
    draw_rotated_translucent(back_buffer, shadow, x, y, angle, 30);
}

// The head sweep of a soldier on overwatch: a step a frame towards its target in the player
// phase; off overwatch it halves back to the front.
static void step_head_sweep(int slot) {
    SOLDIER &soldier = current_soldier(slot);
    // Stays 0 during an animation, which freezes the head. On overwatch it is 1 in the player
    // phase; off it, half the angle, so that 20 goes to 10, 5, 3, 2, 1.
    int step = 0;
    if (animation_in_progress != 1)
        step = soldier.overwatch == 0 ? abs(soldier.head_angle / 2) : (ai_turn == 0 ? 1 : 0);
    // The min and max stop the step at the target, so the equality test for a new target can come
    // true.
    if (soldier.head_angle < soldier.head_target_angle)
        soldier.head_angle = std::min(soldier.head_angle + step, soldier.head_target_angle);
    else if (soldier.head_angle > soldier.head_target_angle)
        soldier.head_angle = std::max(soldier.head_angle - step, soldier.head_target_angle);
    if (soldier.overwatch == 0)
        soldier.head_target_angle = 0;
    else if (soldier.fired_on_overwatch == 0 && soldier.head_angle == soldier.head_target_angle &&
             view_rand() % 100 == 0)
        soldier.head_target_angle = pick_head_turn_target(slot, soldier.head_angle, view_rand());
}

void draw_soldier(int slot) {
    if (!is_slot(slot) || !back_buffer)
        return;
    const SOLDIER &soldier = current_soldier(slot);
    int x = cell_origin_x(soldier.x), y = cell_origin_y(soldier.y);
    // Allegro's fixed angle has 16 fraction bits and 256 units to the circle, so a facing is worth
    // 64. Facing 1 with head angle 5 gives 69 units, about 97 degrees, and the whole figure turns
    // by it.
    fixed a = (soldier.facing * 64 + soldier.head_angle) << 16;
    // From here the parts are stacked from the ground up: shadow, body, weapon, kit, head, then
    // the markers. Another order would hide one part under the next.
    draw_unit_shadow(0, x, y, a);
    draw_rotated(back_buffer, soldier_sprites[SOLDIER_BODY], x, y, a);
    if (soldier.weapon >= 0 && soldier.weapon < WEAPON_COUNT)
        draw_rotated(back_buffer, soldier_sprites[SOLDIER_WEAPONS + soldier.weapon], x, y, a);
    // The DEFENCE_PS kit is hidden while he carries an item.
    bool kit_shown = soldier.defence != DEFENCE_NONE &&
                     !(soldier.defence == DEFENCE_PS && soldier.carried_item != -1);
    if (kit_shown && soldier.defence >= 0 && soldier.defence < DEFENCE_COUNT)
        draw_rotated(back_buffer, soldier_sprites[SOLDIER_KITS + soldier.defence], x, y, a);
    bool sergeant_head = is_sergeant_slot(slot) || chapter_only_sergeants[current_chapter];
    draw_rotated(back_buffer,
                 soldier_sprites[sergeant_head ? SOLDIER_SERGEANT_HEAD : SOLDIER_TROOPER_HEAD], x,
                 y, a);
    if (soldier.overwatch != 0 && OPTIONS.framerate > 0) {
        // The marker moves on every second frame period, and the overwatch value shifts its start.
        // At tick 100 with framerate 5 and overwatch 1 it is (20 / 2 + 1) % 8 = 3. The test above
        // keeps the division from meeting a 0.
        int frame = ((tick_counter / OPTIONS.framerate) / 2 + soldier.overwatch) % 8;
        draw_rotated(back_buffer, sprite_or_none(overwatch_marker_sprites, frame), x, y, a);
    }
    if (move_group_flags[slot] == 1 && slot != selected_soldier)
        draw_rotated(back_buffer, group_marker_sprite, x + 4, y + 5, a);
}

void draw_soldiers(int except) {
    if (current_chapter < 0)
        return;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        if (current_soldier(slot).status != SOLDIER_ON_MAP || slot == except)
            continue;
        // Before the drawing, so that this frame shows the new angle. Each call is one step of the
        // sweep, and the soldier left out by except does not step.
        step_head_sweep(slot);
        draw_soldier(slot);
    }
    draw_ghost_soldiers();
}

static const GHOST_ENTRY *ghost_entry(int slot) {
    // Rounds count from 1 and the table from 0, so round 3 reads row 2. Null stands for no ghost:
    // no replay, a round or slot out of range, or an entry with x at -1.
    if (ghost_replay != 1 || round_number < 1 || round_number > GHOST_ROUNDS || slot < 0 ||
        slot >= std::min(marine_spawn_count, SQUAD_SIZE))
        return nullptr;
    const GHOST_ENTRY &entry = ghost_positions[round_number - 1][slot];
    return entry.x == -1 ? nullptr : &entry;
}

void draw_ghost_soldier(int slot) {
    const GHOST_ENTRY *entry = ghost_entry(slot);
    BITMAP *body = soldier_sprites[SOLDIER_BODY];
    if (!entry || !body || !back_buffer)
        return;
    // The figure is put together opaque on its own bitmap and blended once. Blending part by part
    // would let the body show through the weapon and head.
    BITMAP *figure = create_bitmap_ex(32, body->w, body->h);
    if (!figure)
        return;
    clear_to_color(figure, BLEND_MASK_COLOUR);
    fixed a = quarter_turns(entry->facing);
    draw_rotated(figure, body, 0, 0, a);
    if (entry->weapon >= 0 && entry->weapon < WEAPON_COUNT)
        draw_rotated(figure, soldier_sprites[SOLDIER_WEAPONS + entry->weapon], 0, 0, a);
    if (entry->defence >= 0 && entry->defence < DEFENCE_COUNT && entry->defence != DEFENCE_PS)
        draw_rotated(figure, soldier_sprites[SOLDIER_KITS + entry->defence], 0, 0, a);
    draw_rotated(
        figure,
        soldier_sprites[is_sergeant_slot(slot) ? SOLDIER_SERGEANT_HEAD : SOLDIER_TROOPER_HEAD], 0,
        0, a);
    // The ghost shimmers by up to a quarter of its opacity; below 4 there is nothing to shimmer.
    int g = OPTIONS.ghost_transparency, q = g / 4;
    // An opacity of 40 gives q = 10 and values from 30 to 48. At 100 the sum can reach 123, hence
    // the clamp below.
    int percent = q > 0 ? g + 2 * (view_rand() % q) - q : g;
    trans_blit(figure, back_buffer, cell_origin_x(entry->x), cell_origin_y(entry->y),
               std::clamp(percent, 0, 100) * 255 / 100);
    destroy_bitmap(figure);
}

void draw_ghost_soldiers() {
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        draw_ghost_soldier(slot);
}

// ---- enemies and blips --------------------------------------------------------------------

void draw_enemy(int e) {
    if (e < 0 || e >= MAX_ENEMIES || !back_buffer)
        return;
    const ENEMY &enemy = enemies[e];
    if (!squad_sees(enemy.x, enemy.y))
        return;
    int x = cell_origin_x(enemy.x), y = cell_origin_y(enemy.y);
    fixed a = quarter_turns(enemy.facing);
    if (cell_logic(enemy.x, enemy.y) == LOGIC_NORMAL)
        draw_unit_shadow(e + 1, x, y, a);
    draw_rotated(back_buffer, get_enemy_sprite(enemy.kind, enemy.sprite_variant), x, y, a);
}

void draw_enemies(int except) {
    // Enemies not yet revealed are left to draw_blips.
    for (int e = 0; e < MAX_ENEMIES; e++)
        if (enemies[e].x != -1 && e != except && enemies[e].amount == BLIP_REVEALED)
            draw_enemy(e);
}

int blip_spreads_to(int e, int nx, int ny) {
    if (e < 0 || e >= MAX_ENEMIES || cell_logic(nx, ny) == LOGIC_VOID)
        return 0;
    // Tested as the enemy phase tests a step.
    int phase = ai_turn;
    // ai_turn is global and also drives the head sweep, so it is set for this one query and put
    // back before any return.
    ai_turn = 1;
    int enterable = can_enter_cell(nx, ny, 0, 0, -1);
    ai_turn = phase;
    if (enterable != 1 || squad_sees(nx, ny))
        return 0;
    // A blip in a tunnel spreads only to tunnel cells, and one outside only to cells outside.
    return is_tunnel_cell(nx, ny) == is_tunnel_cell(enemies[e].x, enemies[e].y);
}

void draw_blips() {
    // Set ahead of the early returns, so it is 1 even when no blip is drawn.
    blips_drawn_this_frame = 1;
    if (!back_buffer || OPTIONS.blipvisibility == 0 || enemy_last_index < 0)
        return;
    int mode = current_mission_record().scanner_mode;
    if (mode == 2 || mode == 3)
        return;
    for (int e = 0; e <= std::min(enemy_last_index, MAX_ENEMIES - 1); e++) {
        const ENEMY &enemy = enemies[e];
        if (enemy.x == -1 || enemy.wakeup_round > round_number || squad_sees(enemy.x, enemy.y))
            continue;
        bool revealed = enemy.amount == BLIP_REVEALED;
        // Picture 0 marks a revealed enemy out of sight; the others take 1 or 2 by the parity of
        // the product, so 2 * 3 gives picture 1 and 3 * 1 picture 2. abs keeps a negative product
        // from giving a negative index.
        BITMAP *sprite =
            blip_sprites[revealed ? 0 : 1 + abs(enemy.gather_amount * enemy.amount) % 2];
        draw_sprite(back_buffer, sprite, cell_origin_x(enemy.x), cell_origin_y(enemy.y));
        // A revealed enemy's cell is known, so only unrevealed ones spread over the eight
        // neighbours.
        if (revealed)
            continue;
        for (int k = 0; k < 8; k++) {
            int nx = enemy.x + BLIP_SPREAD_DX[k], ny = enemy.y + BLIP_SPREAD_DY[k];
            if (blip_spreads_to(e, nx, ny))
                draw_sprite(back_buffer, sprite, cell_origin_x(nx), cell_origin_y(ny));
        }
    }
}

// ---- squad vision and numbers -------------------------------------------------------------

// A soldier's vision level of a cell as his overlay switches let it show.
static int shown_vision(const SOLDIER &soldier, int cell) {
    // The level falls step by step, so the order of the tests matters: an overwatch cell with
    // show_ow_range and show_lof off but show_los on ends as VISION_SEEN, and with all three off
    // as 0.
    int v = soldier.vision[cell];
    if (v == VISION_OVERWATCH && soldier.show_ow_range != 1)
        v = VISION_IN_CONE;
    if (v == VISION_IN_CONE && soldier.show_lof != 1)
        v = VISION_SEEN;
    if (v == VISION_SEEN && soldier.show_los == 0)
        v = 0;
    return std::max(v, 0);
}

void draw_squad_vision(int, int, int) {
    if (!is_slot(selected_soldier) || !back_buffer)
        return;
    for (int x = view_x - 1; x <= view_x + 29; x++)
        for (int y = view_y - 1; y <= view_y + 24; y++) {
            if (!is_on_map(x, y))
                continue;
            int cell = x * MAP_SIZE + y, own = 0, others = 0;
            for (int k = 0; k < SQUAD_SIZE; k++) {
                const SOLDIER &soldier = current_soldier(k);
                if (soldier.status != SOLDIER_ON_MAP)
                    continue;
                int v = shown_vision(soldier, cell);
                if (k == selected_soldier)
                    own = v;
                else
                    others = std::max(others, v);
            }
            // The selected soldier's own level wins even when it is lower: own 1 against 3 from
            // the others shows level 1, at the stronger 60 percent.
            int level = own > 0 ? own : others;
            if (level <= 0 || level > 3)
                continue;
            trans_blit(status_squares[level - 1], back_buffer, cell_origin_x(x) + 2,
                       cell_origin_y(y) + 2, (own > 0 ? 60 : 20) * 255 / 100);
        }
}

static int number_colour(int slot) {
    const SOLDIER &soldier = current_soldier(slot);
    // The first match decides, so a jammed soldier on overwatch shows yellow. Dark grey means
    // neither he nor the squad has points left, light grey that only command points remain.
    if (soldier.overwatch != 0)
        return makecol32(255, 255, 0);
    if (soldier.jammed)
        return makecol32(255, 0, 0);
    if (soldier.ap + squad_command_points == 0)
        return makecol32(85, 85, 85);
    if (soldier.ap == 0)
        return makecol32(170, 170, 170);
    return makecol32(255, 255, 255);
}

static void draw_marine_number(int slot, int x, int y) {
    FONT *f = loaded_font(font_small);
    char text[16];
    snprintf(text, sizeof text, "%i", slot + 1);
    // Four black copies one pixel off make an outline and must come before the coloured number.
    // The -1 leaves the text background clear.
    static const int outline[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto &d : outline)
        textout_centre_ex(back_buffer, f, text, x + d[0], y + d[1], makecol32(0, 0, 0), -1);
    textout_centre_ex(back_buffer, f, text, x, y, number_colour(slot), -1);
}

void draw_marine_numbers(int slot, int x, int y) {
    if (!back_buffer || current_chapter < 0)
        return;
    for (int k = 0; k < SQUAD_SIZE; k++) {
        const SOLDIER &soldier = current_soldier(k);
        // Slot -1 numbers everyone at his own cell; otherwise the one slot is drawn at x, y. The
        // selected soldier gets no number in either case.
        if ((slot != -1 && k != slot) || soldier.status != SOLDIER_ON_MAP || k == selected_soldier)
            continue;
        if (slot == -1)
            draw_marine_number(k, cell_origin_x(soldier.x) + 11, cell_origin_y(soldier.y) + 4);
        else
            draw_marine_number(k, x, y);
    }
}

// ---- target icons -------------------------------------------------------------------------

void draw_target_icon(int icon, int x, int y) {
    if (!back_buffer || !lightmap)
        return;
    int ox = cell_origin_x(x), oy = cell_origin_y(y);
    // One lightmap pixel near the middle of the cell decides; off the lightmap counts as 0. With
    // the option at 100 a light of 80 gets the icon and 100 does not, and at 0 no icon appears.
    int px = ox + 15, py = oy + 14;
    int light = px >= 0 && py >= 0 && px < lightmap->w && py < lightmap->h
                    ? getr32(getpixel(lightmap, px, py))
                    : 0;
    if (light < OPTIONS.target_icons_in_darkness)
        draw_sprite(back_buffer, sprite_or_none(target_icon_sprites, icon), ox + 5, oy + 4);
}

void draw_target_icons_on_screen() {
    if (!is_slot(selected_soldier))
        return;
    const SOLDIER &shooter = current_soldier(selected_soldier);
    bool flamer = shooter.weapon == WEAPON_FLAMER;
    // The flamer needs ammunition here; the bolter is not asked for it.
    if (!(shooter.weapon == WEAPON_BOLTER || (flamer && shooter.ammo > 0)))
        return;
    auto level = [](int x, int y) { return get_squad_visibility(x, y, 1, selected_soldier, 0); };
    for (int e = 0; e <= std::min(enemy_last_index, MAX_ENEMIES - 1); e++) {
        const ENEMY &enemy = enemies[e];
        if (enemy.x == -1)
            continue;
        int v = level(enemy.x, enemy.y);
        if (v >= 2)
            draw_target_icon(1, enemy.x, enemy.y);
        else if (v == 1)
            draw_target_icon(0, enemy.x, enemy.y);
    }
    const MISSION &m = current_mission_record();
    for (int d = 0; d < std::min(door_count, MAX_DOORS); d++) {
        const DOOR &door = m.doors[d];
        if (door.state != DOOR_CLOSED || door.kind == -1)
            continue;
        // Doors marked for sealing are no targets in that mission.
        if (m.objective_type == OBJECTIVE_SEAL_DOORS && find_marker_at(door.x, door.y) != -1)
            continue;
        if (level(door.x, door.y) >= 2)
            draw_target_icon(1, door.x, door.y);
    }
    bool guarded =
        m.objective_type == OBJECTIVE_PROTECT_ITEMS || m.objective_type == OBJECTIVE_OPERATE_ITEMS;
    for (int i = 0; i < std::min(item_count, MAX_ITEMS); i++) {
        const ITEM &item = m.items[i];
        if (item.x == -1)
            continue;
        if (guarded && find_marker_at(item.x, item.y) != -1)
            continue;
        bool breakable = item.type == ITEM_TERMINAL || item.type == ITEM_CRYO;
        // Outside the guarded missions a terminal or cryo gets no icon once wrecked, nor for a
        // shooter with a flamer.
        if (!guarded && breakable && (item.frame == ITEM_WRECKED_FRAME || flamer))
            continue;
        if (level(item.x, item.y) >= 2)
            draw_target_icon(1, item.x, item.y);
    }
}

// ---- action icons and markers -------------------------------------------------------------

static bool icon_fits(int x, int y) {
    return x >= 0 && x <= game_width - 20 && y >= 0 && y <= game_height - 20;
}

// Icons that mean the same whichever way the soldier faces.
static bool icon_unturned(int icon) {
    static const int unturned[] = {8, 9, 12, 13, 15, 18, 19, 30, 31, 34, 35, 37, 40, 41};
    return std::find(std::begin(unturned), std::end(unturned), icon) != std::end(unturned);
}

static bool marker_unturned(int icon) {
    // Unlike the icons, markers 15 and 37 turn with the soldier.
    static const int unturned[] = {8, 9, 12, 13, 18, 19, 30, 31, 34, 35, 40, 41};
    return std::find(std::begin(unturned), std::end(unturned), icon) != std::end(unturned);
}

static void draw_icon_sprite(BITMAP *sprite, int x, int y, fixed angle, int percent) {
    // 0 means opaque here, not invisible.
    if (percent == 0)
        draw_rotated(back_buffer, sprite, x, y, angle);
    else
        draw_rotated_translucent(back_buffer, sprite, x, y, angle, percent);
}

// The burning area of the self destruction (5 x 5) or a flamer's shot (3 x 3), in flame frames on
// the cells in front of the icon.
static void draw_area_preview(int x, int y, int side) {
    const SOLDIER &selected = current_soldier(selected_soldier);
    int f = selected.facing & 3, half = side / 2;
    // The square is centred one cell ahead, so with side 3 its near edge still covers the icon's
    // own cell.
    int fx = x + FACING_DX[f] * 20, fy = y + FACING_DY[f] * 20;
    for (int r = 0; r < side; r++)
        for (int dc = -half; dc <= half; dc++) {
            // Spreads the four flame frames so that neighbours along a row differ: with side 3,
            // row 0 shows 0, 3, 2. abs comes first to keep the index from going negative.
            int frame = abs(dc - (side == 5 ? 6 : 3) + 3 * r) % 4;
            trans_blit(object_sprites[frame], back_buffer, fx + dc * 20, fy + (r - half) * 20,
                       33 * 255 / 100);
        }
}

void draw_action_icon_on_screen(int icon, int slot, int x, int y, int, int percent) {
    if (!back_buffer || !icon_fits(x, y) || !is_slot(slot))
        return;
    const SOLDIER &soldier = current_soldier(slot);
    // On overwatch the icon becomes 21 or 43, so none of the area previews below can match. They
    // are drawn before the icon and lie under it.
    if (soldier.overwatch != 0)
        icon = icon == 16 ? 21 : 43;
    if (is_slot(selected_soldier)) {
        const SOLDIER &selected = current_soldier(selected_soldier);
        if (icon == 40 && soldier.overwatch == 0)
            draw_area_preview(x, y, 5);
        else if (selected.weapon == WEAPON_FLAMER && (icon == 14 || icon == 36))
            draw_area_preview(x, y, 3);
    }
    fixed angle = icon_unturned(icon) ? 0 : quarter_turns(soldier.facing);
    draw_icon_sprite(sprite_or_none(action_icons, icon), x, y, angle, percent);
}

void draw_action_marker_on_screen(int icon, int x, int y, int percent) {
    if (!back_buffer || !icon_fits(x, y) || !is_slot(selected_soldier))
        return;
    const SOLDIER &selected = current_soldier(selected_soldier);
    if (selected.overwatch != 0)
        return;
    bool action = (icon >= 14 && icon <= 19) || icon == 24;
    fixed angle = marker_unturned(icon) ? 0 : quarter_turns(selected.facing);
    draw_icon_sprite(action_marker_sprites[action ? 1 : 0], x, y, angle, percent);
}
