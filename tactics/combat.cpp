// Fighting resolved with six-sided dice: a soldier's attack on a cell, flames, the cannon's
// sweep, fire from overwatch, and what a kill or a wound leaves behind. The animations these
// call draw nothing yet; the rules' effects on the game state are complete.
#include "tactics/combat.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "core/stats.h"
#include "core/text.h"
#include "tactics/action_table.h"
#include "tactics/awards.h"
#include "tactics/board.h"
#include "tactics/enemies.h"
#include "tactics/enemy_phase.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/pathfinder.h"
#include "tactics/presentation.h"
#include "tactics/view.h"
#include "tactics/waypoints.h"

// Turns an attack into dice, and dice into deaths, wrecked doors and burning cells. attack_cell
// rolls through roll_soldier_attack and hands the best die to the close combat, bolter or cannon
// code, while a loaded flamer goes to burn_area, which floods a small box and rolls for the
// figures it reaches. Overwatch and the cannon's sweep are loops around attack_cell; kill_enemy,
// wound_enemy and kill_soldier settle the outcome. The globals carry side results between steps: a
// roll may set explosion_blast or overwatch_jam_pending, acted on later. The burning code works
// for selected_soldier, not for a slot passed to it.
int explosion_blast = 0;
// Set when the two dice of a bolter on overwatch match; fire_bolter reads it after the shot has
// been settled.
int overwatch_jam_pending = 0;
// While set, a cannon shot costs no ammo of its own, adds 2 to its dice, can kill squad mates and
// cannot break a bulkhead.
int sweep_fire_active = 0;
// burn_figures raises it when an enemy lives through the fire. Whoever starts a burn zeroes it
// first and reads it afterwards, so the commander speaks once however many survived.
int flames_survived = 0;
// Cells the current flood has already visited, indexed x * MAP_SIZE + y like the vision and noise
// grids.
int burned_cells[MAP_CELLS];
// The slots taking part in the current overwatch volley. kill_soldier clears a slot here, so a man
// who dies during the volley does not shoot afterwards.
int overwatch_firing[SQUAD_SIZE];
int special_scream_played = 0;

namespace {

constexpr int KIT_STAT_OFFSET = 5; // kits PG, PS, CF count after the five weapons
// The warm white of a burning cell's light, as a 32-bit pixel (red in bits 16 to 23).
constexpr int FLAME_LIGHT_COLOUR = (255 << 16) | (245 << 8) | 225;

MISSION &mission() {
    return current_mission_record();
}

bool is_slot(int slot) {
    return slot >= 0 && slot < SQUAD_SIZE;
}

// A record in use on the map: every grid read at its cell stays inside the map.
bool is_enemy(int e) {
    return e >= 0 && e < MAX_ENEMIES && enemies[e].x != -1 && is_on_map(enemies[e].x, enemies[e].y);
}

// The draw is capped at 5 before 1 is added, so a draw of 6 still gives a 6 and not a 7.
int die() {
    return std::min(pick_random(6), 5) + 1;
}

// Read by weapon number, so the order must follow the WEAPON_ constants. A number out of range
// gives an empty code instead of a read past the table.
const char *weapon_code(int weapon) {
    static const char *const codes[WEAPON_COUNT] = {"SB", "HF", "AC", "LC", "TH"};
    return weapon >= 0 && weapon < WEAPON_COUNT ? codes[weapon] : "";
}

const char *kit_code(int kit) {
    static const char *const codes[DEFENCE_COUNT] = {"PG", "PS", "CF", "SS"};
    return kit >= 0 && kit < DEFENCE_COUNT ? codes[kit] : "";
}

std::string kit_name(const char *code) {
    return get_text(("MOUSE_MINFO_" + std::string(code)).c_str(), 0);
}

// Facings run 0 to 3, so opposite ones differ by exactly 2: north 0 and south 2, east 1 and west
// 3. Both arguments must already lie in that range.
bool face_to_face(int facing_a, int facing_b) {
    return std::abs(facing_a - facing_b) == 2;
}

// An index outside the table counts nothing, though the stats are still saved.
void raise_kill_counter(int index) {
    if (index >= 0 && index < KIT_STAT_COUNT)
        stat_kills_by_kit[index] += 1;
    save_stats();
}

// The facing of an enemy turned toward a cell next to it.
void turn_enemy_towards(int e, int x, int y) {
    // The larger distance decides and a tie goes to the horizontal: with dx 1 and dy 1 the enemy
    // turns east.
    ENEMY &enemy = enemies[e];
    int dx = x - enemy.x, dy = y - enemy.y;
    if (std::abs(dx) >= std::abs(dy))
        enemy.facing = dx > 0 ? FACING_EAST : FACING_WEST;
    else
        enemy.facing = dy > 0 ? FACING_SOUTH : FACING_NORTH;
}

bool enemy_faces(int e, int x, int y) {
    const ENEMY &enemy = enemies[e];
    return enemy.x + FACING_DX[enemy.facing & 3] == x && enemy.y + FACING_DY[enemy.facing & 3] == y;
}

// The cell beyond (x, y) seen from a figure facing `facing`.
void cell_beyond(int x, int y, int facing, int &bx, int &by) {
    cell_in_front(x, y, facing, bx, by);
}

// Compares the column when he looks north or south and the row otherwise. It does not tell a cell
// in front of him from one behind.
bool standing_in_line(const SOLDIER &soldier, int x, int y) {
    bool vertical = soldier.facing == FACING_NORTH || soldier.facing == FACING_SOUTH;
    return vertical ? soldier.x == x : soldier.y == y;
}

// The cell's first item when it is destructible; spared_by_markers leaves out what an operate
// mission's marker spares.
int destructible_item_at(int x, int y, bool spared_by_markers) {
    // Judges the first item on the cell alone, so something indestructible lying first hides a
    // crate listed after it.
    int item = find_item_at(x, y, 0);
    if (item == -1 || !is_destructible_item(mission().items[item]))
        return -1;
    if (spared_by_markers && marker_spares_cell(x, y))
        return -1;
    return item;
}

// roll_soldier_attack gives the same bonus to every die it throws, so testing one bonus is enough
// to choose the layout. Dice 3, 5 and 1 with a bonus of 2 read "rolled 7 (3+2, 5+2, 1+2)". With no
// dice the list stays empty and a best of -1 is shown as 0.
void log_roll(int soldier, const char *name, int best, const int *dice, const int *bonus,
              int count) {
    char list[64] = "";
    if (count == 1)
        bonus[0] ? std::snprintf(list, sizeof list, "(%i+%i)", dice[0], bonus[0])
                 : std::snprintf(list, sizeof list, "(%i)", dice[0] + bonus[0]);
    else if (count == 2)
        bonus[1]
            ? std::snprintf(list, sizeof list, "(%i+%i, %i+%i)", dice[0], bonus[0], dice[1],
                            bonus[1])
            : std::snprintf(list, sizeof list, "(%i, %i)", dice[0] + bonus[0], dice[1] + bonus[1]);
    else if (count == 3)
        bonus[2] ? std::snprintf(list, sizeof list, "(%i+%i, %i+%i, %i+%i)", dice[0], bonus[0],
                                 dice[1], bonus[1], dice[2], bonus[2])
                 : std::snprintf(list, sizeof list, "(%i, %i, %i)", dice[0] + bonus[0],
                                 dice[1] + bonus[1], dice[2] + bonus[2]);
    int kind = current_soldier(soldier).overwatch > 0 ? LOG_KIND_YELLOW : LOG_KIND_NORMAL;
    add_log_messagef(kind, "Soldier %i (%s) rolled %i %s", soldier + 1, name, best < 0 ? 0 : best,
                     list);
}

// Counts other than 1 to 3 fall to the last layout, which reads four dice, so the array passed
// must then hold four.
void log_enemy_roll(const char *word, int best, const int *dice, int count) {
    char text[96];
    if (count == 1)
        std::snprintf(text, sizeof text, "Enemy %s %i", word, best);
    else if (count == 2)
        std::snprintf(text, sizeof text, "Enemy %s %i (%i, %i)", word, best, dice[0], dice[1]);
    else if (count == 3)
        std::snprintf(text, sizeof text, "Enemy %s %i (%i, %i, %i)", word, best, dice[0], dice[1],
                      dice[2]);
    else
        std::snprintf(text, sizeof text, "Enemy %s %i (%i, %i, %i, %i)", word, best, dice[0],
                      dice[1], dice[2], dice[3]);
    add_log_message(text, LOG_KIND_PURPLE);
}

// Leaves a decal on the cell behind the victim, seen along the attacker's facing. Nothing is added
// when he is not in line with the victim, or when that cell is off the map, not normal floor or
// shut by a door.
void spray_beyond(const SOLDIER &attacker, int x, int y, int type) {
    if (!standing_in_line(attacker, x, y))
        return;
    int bx, by;
    cell_beyond(x, y, attacker.facing, bx, by);
    if (is_on_map(bx, by) && cell_logic(bx, by) == LOGIC_NORMAL && find_door_at(bx, by, 1) == -1)
        add_floor_decal(type, bx, by, attacker.facing);
}

void jam_on_overwatch(int slot) {
    SOLDIER &soldier = current_soldier(slot);
    soldier.sustained_fire = 0;
    soldier.jammed = 1;
    soldier.overwatch = 0;
    soldier.head_angle = soldier.head_target_angle = 0;
    play_sound(SOUND_JAM, 255, 0, 1000);
    queue_voice_over("acjam", 0, slot, 100, 0);
    add_log_messagef(LOG_KIND_RED, "Soldier %i weapon has jammed", slot + 1);
    // Each jam adds 2 and the award needs more than 3, so from 0 a second jam earns it (2, then 4)
    // if nothing has lowered the heat in between.
    soldier.jam_heat += 2;
    if (soldier.jam_heat > 3)
        give_award(slot, AWARD_HOT_JAM);
}

// Close combat at (x, y); 1 when something was destroyed or killed.
int strike_in_close_combat(int slot, int x, int y, int roll) {
    SOLDIER &soldier = current_soldier(slot);
    int hit = 0;
    // Doors and items fall to a 3, or less with sustained fire: at 1 a roll of 2 is enough. A
    // closed bulkhead is passed over and the cell's item is tried next.
    if (roll >= 3 - soldier.sustained_fire) {
        int door = find_door_at(x, y, 1);
        if (door != -1 && mission().doors[door].kind != DOOR_KIND_BULKHEAD) {
            destroy_door(door, 1);
            return 1;
        }
        int item = destructible_item_at(x, y, true);
        if (item != -1) {
            soldier.last_target_x = soldier.last_target_y = -1;
            destroy_item(item, -1);
            return 1;
        }
    }
    int e = find_enemy_at(x, y);
    if (e == -1)
        return 0;
    int enemy_best = roll_enemy_close_combat(e, slot, roll);
    play_sound(SOUND_ENEMY_ATTACK_FIRST + game_rand() % ENEMY_ATTACK_SOUND_COUNT, 255, 0, 1000);
    play_sound(SOUND_ENEMY_SWING_FIRST + game_rand() % ENEMY_SWING_SOUND_COUNT, 255, 0, 1000);
    // One enemy at a time is marked as fighting, so the marks of the others are wiped before this
    // one gets its own.
    for (int &flag : enemy_action_flags)
        flag = 0;
    enemy_action_flags[e] = 2;
    const int sx = soldier.x, sy = soldier.y;
    if (roll > enemy_best) {
        raise_kill_counter(soldier.weapon == WEAPON_CLAWS || soldier.weapon == WEAPON_HAMMER
                               ? soldier.weapon
                               : KIT_STAT_OFFSET + soldier.defence);
        // A leader takes a wound instead of dying outright. If it lives it turns to its attacker;
        // its record is left alone after a fatal wound, because kill_enemy has removed it by then.
        if (enemies[e].kind == ENEMY_KIND_LEADER) {
            hit = wound_enemy(slot, e, 0);
            if (!hit) {
                enemy_action_flags[e] = 2;
                if (!enemy_faces(e, sx, sy))
                    turn_enemy_towards(e, sx, sy);
            }
        } else {
            kill_enemy(slot, e, 3, 1);
            hit = 1;
        }
        soldier.melees += 1;
    } else if (!enemy_faces(e, sx, sy)) {
        // Tested before the enemy's win, so an enemy struck from the side or behind cannot kill on
        // this exchange: even with 6 against 2 it just turns round. Once it faces him, a higher
        // roll kills him and a tie changes nothing.
        turn_enemy_towards(e, sx, sy);
    } else if (enemy_best > roll) {
        kill_soldier(slot, 0, 1, 1, 0);
    }
    // He may have died just above, and only a survivor gets scars. Claws always give one: of the
    // draws 1 to 3, half is 0 or 1, raised to at least 1.
    if (soldier.status == SOLDIER_ON_MAP) {
        int scars = game_rand() % 3 + 1;
        if (soldier.weapon == WEAPON_CLAWS)
            scars = std::max(1, scars / 2);
        add_scars(slot, scars);
    }
    return hit;
}

// A wounded leader counts as hit only when the wound killed it.
int hit_enemy(int slot, int e, int mode, int animate) {
    if (enemies[e].kind == ENEMY_KIND_LEADER)
        return wound_enemy(slot, e, 0);
    kill_enemy(slot, e, mode, animate);
    return 1;
}

int fire_bolter(int slot, int x, int y, int roll) {
    SOLDIER &soldier = current_soldier(slot);
    animate_soldier_fire(slot, x, y);
    // The needed roll falls from 6 to 5 to 4 as sustained fire grows from 0 to 2. It is fixed
    // before the counter is raised further down, so a shot does not help itself.
    const bool hits = roll >= 6 - soldier.sustained_fire;
    int result = 0;
    int door = find_door_at(x, y, 1);
    int e = find_enemy_at(x, y);
    // One thing is tried per shot: a closed door that is not a bulkhead, else the enemy, else a
    // destructible item. A miss on the door does not pass through to what stands in its cell.
    if (door != -1 && mission().doors[door].kind != DOOR_KIND_BULKHEAD) {
        if (hits) {
            destroy_door(door, 1);
            soldier.last_target_x = soldier.last_target_y = -1;
            result = 1;
        } else {
            play_sound(SOUND_DOOR_MISS, get_sound_volume_at(x, y, 0), 0, 1000);
        }
    } else if (e != -1) {
        queue_voice_over("preattack", 500, slot, 25, 0);
        // A leader that is merely wounded returns 0 here, so the target is kept and sustained fire
        // goes on building against it.
        if (hits && hit_enemy(slot, e, 1, 1)) {
            raise_kill_counter(WEAPON_BOLTER);
            soldier.last_target_x = soldier.last_target_y = -1;
            if (soldier.overwatch > 0)
                queue_voice_over("miss", 250, slot, 25, 0);
            result = 1;
        }
    } else if (hits) {
        int item = destructible_item_at(x, y, true);
        if (item != -1) {
            destroy_item(item, -1);
            result = 1;
        }
    }
    soldier.sustained_fire = std::min(soldier.sustained_fire + 1, 2);
    // Forgetting the target ends the run of shots. On overwatch attack_cell has already set the
    // target to -1, so a watcher does not build sustained fire between shots.
    if (soldier.last_target_x == -1 || sweep_fire_active)
        soldier.sustained_fire = 0;
    // The jam comes last, so the shot whose dice matched still has its full effect.
    if (overwatch_jam_pending)
        jam_on_overwatch(slot);
    return result;
}

int fire_cannon(int slot, int x, int y, int roll) {
    SOLDIER &soldier = current_soldier(slot);
    animate_soldier_fire(slot, x, y);
    // A sweep is paid for as a whole at the end of fire_cannon_sweep, so its single shots must not
    // take ammo here as well.
    if (!cheat_free_ammo && !sweep_fire_active) {
        soldier.ammo -= 1;
        if (soldier.ammo == 0) {
            queue_voice_over("vcnoammo", 0, slot, 100, 0);
            queue_voice_over("noammo", 0, slot, 100, 0);
        }
    }
    int result = 0;
    // Needs 5, less sustained fire; a bulkhead needs one more and holds against a sweep. With
    // sustained fire at 1 an ordinary target falls to a 4 and a bulkhead to a 5.
    if (roll >= 5 - soldier.sustained_fire) {
        int door = find_door_at(x, y, 1);
        int kind = door != -1 ? mission().doors[door].kind : -1;
        if (kind == DOOR_KIND_NORMAL || kind == DOOR_KIND_SECURITY ||
            (kind == DOOR_KIND_BULKHEAD && roll >= 6 - soldier.sustained_fire &&
             !sweep_fire_active)) {
            destroy_door(door, 1);
            result = 1;
        }
        int mate = find_soldier_at(x, y, slot);
        int e = find_enemy_at(x, y);
        // A destroyed door uses up the shot, hence the test of result in each branch. In a sweep a
        // squad mate on the cell is hit before any enemy there; an ordinary shot ignores him.
        if (!result && sweep_fire_active && mate != -1) {
            kill_soldier(mate, 0, 0, 1, 0);
            give_award(slot, AWARD_SQUAD_MATE);
            stat_friendly_kills += 1;
            save_stats();
            result = 1;
        } else if (!result && e != -1) {
            queue_voice_over("preattack", 500, slot, 25, 0);
            if (hit_enemy(slot, e, 1, sweep_fire_active ? 0 : 1)) {
                raise_kill_counter(WEAPON_CANNON);
                result = 1;
            }
            // Cleared even when a leader survived, unlike the bolter. The next attack then finds
            // no matching line and starts again without sustained fire.
            soldier.last_target_x = soldier.last_target_y = -1;
        } else if (!result) {
            int item = destructible_item_at(x, y, true);
            if (item != -1) {
                destroy_item(item, -1);
                result = 1;
            }
        }
    }
    soldier.sustained_fire = std::min(soldier.sustained_fire + 1, 2);
    // An empty cannon cannot stay on overwatch or in fire mode, so both end with the last shot.
    if (soldier.ammo == 0) {
        soldier.overwatch = 0;
        soldier.sustained_fire = 0;
        fire_mode = 0;
    }
    return result;
}

int fire_flamer(int slot, int x, int y) {
    SOLDIER &soldier = current_soldier(slot);
    queue_voice_over("ftshoot", 500, slot, 25, 0);
    if (!cheat_free_ammo) {
        soldier.ammo -= 1;
        if (soldier.ammo == 1)
            queue_voice_over("ftlow", 0, slot, 100, 0);
        if (soldier.ammo == 0)
            queue_voice_over("noammo", 0, slot, 100, 0);
    }
    // The 3 by 3 box whose nearest row or column is the target, reaching away from him.
    static const int box[4][4] = {{-1, -2, 1, 0}, {0, -1, 2, 1}, {-1, 0, 1, 2}, {-2, -1, 0, 1}};
    // Offsets are min x, min y, max x, max y. Firing north at (10, 10) burns x 9 to 11 and y 8 to
    // 10; firing east burns x 10 to 12 and y 9 to 11.
    const int *b = box[soldier.facing & 3];
    animate_soldier_fire(slot, x, y);
    play_sound(SOUND_EXPLODE + game_rand() % 2, get_sound_volume_at(x, y, 0), 0, 1000);
    flames_survived = 0;
    burn_area(x, y, x, y, x + b[0], y + b[1], x + b[2], y + b[3], 1);
    // burn_figures kills squad mates with the status check switched off, so the mission is checked
    // here once the whole box has burned.
    check_mission_status();
    if (flames_survived)
        show_commander_message(get_text("COMMANDER_SURVIVE_FLAMES", 0));
    // Enemies killed by fire skip the sight update in kill_enemy; one update here covers the whole
    // burn.
    run_squad_los();
    build_lightmap(-1, -1, -1);
    // Returns 0 whatever burned. Sight has been refreshed already, so attack_cell need not do it
    // again.
    return 0;
}

} // namespace

// Returns the best die with its bonus, or -1 for a bad slot or when nothing can be rolled. Apart
// from choosing dice it drops a carried item before a close combat roll and sets the jam and
// explosion flags. Pass -1 for enemy when no particular opponent matters.
int roll_soldier_attack(int slot, int close_combat, int enemy) {
    if (!is_slot(slot))
        return -1;
    SOLDIER &soldier = current_soldier(slot);
    const int rank_bonus = soldier.rank > 2 ? 1 : 0;
    const int shooting = OPTIONS.bonus_shooting == 1 ? rank_bonus : 0;
    const int melee = (OPTIONS.bonus_melee == 1 ? rank_bonus : 0) + (soldier.sergeant ? 1 : 0);
    // The shooting branches are tried first. A weapon that is empty, jammed or not aimed falls
    // through to the defence kit's single die, so a gunner can still fight hand to hand.
    const bool aimed = fire_mode == 1 || soldier.overwatch > 0;
    int count = 0, bonus_each = 0;
    bool kit_roll = false;
    if (soldier.weapon == WEAPON_BOLTER && soldier.jammed == 0 && close_combat == 0 && aimed) {
        count = 2;
        bonus_each = shooting;
    } else if (soldier.weapon == WEAPON_FLAMER && soldier.ammo > 0 && close_combat == 0 &&
               fire_mode == 1) {
        count = 1;
    } else if (soldier.weapon == WEAPON_CANNON && soldier.ammo > 0 && close_combat == 0 && aimed) {
        count = 3;
        bonus_each = shooting + (sweep_fire_active ? 2 : 0);
    } else if (soldier.weapon == WEAPON_CLAWS) {
        count = 2;
        bonus_each = 2 + melee;
        // Both claws count unless the caller names a close combat enemy that is not facing him.
        // attack_cell names none and so gets two dice.
        if (close_combat == 1 && is_enemy(enemy) &&
            !face_to_face(enemies[enemy].facing, soldier.facing))
            count = 1;
        // Dropped before the enemy rolls, because roll_enemy_close_combat allows a parry only with
        // carried_item at -1.
        drop_item(slot);
    } else if (soldier.weapon == WEAPON_HAMMER) {
        count = 1;
        bonus_each = 2 + melee;
        drop_item(slot);
    } else if (soldier.defence == DEFENCE_PG || soldier.defence == DEFENCE_PS ||
               soldier.defence == DEFENCE_CF) {
        count = 1;
        bonus_each = melee;
        kit_roll = true;
        drop_item(slot);
    }
    int dice[3] = {0, 0, 0}, bonus[3] = {0, 0, 0};
    int best = -1;
    for (int k = 0; k < count; ++k) {
        dice[k] = die();
        if (k == 0 && cheat_dice)
            dice[k] = 6;
        bonus[k] = bonus_each;
        // Against a hybrid a die below 6 gains 1 about half the time, so a 5 may become a 6 but no
        // die passes 6.
        if (is_enemy(enemy) && enemies[enemy].kind == ENEMY_KIND_HYBRID && dice[k] < 6 &&
            game_rand() % 2 == 0)
            dice[k] += 1;
        // The bonus goes on each die and the dice are not added up: claws with a bonus of 3 and
        // dice 2 and 5 give 8.
        best = std::max(best, dice[k] + bonus[k]);
    }
    // Compares the plain dice without bonuses. The flag is rewritten on every two-dice bolter
    // roll, so an unmatched pair clears an earlier jam.
    if (soldier.weapon == WEAPON_BOLTER && count == 2) {
        overwatch_jam_pending =
            soldier.overwatch > 0 && !cheat_no_overwatch_jams && dice[0] == dice[1];
    }
    if (soldier.weapon == WEAPON_CANNON && count == 3) {
        // Three equal dice burst the cannon once reload_available is 0. The roll just raises the
        // flag; the shot still counts, and the blast waits until explode_cannon is called.
        explosion_blast = 0;
        if (dice[0] == dice[1] && dice[1] == dice[2] && soldier.reload_available == 0) {
            explosion_blast = 1;
            add_log_messagef(LOG_KIND_RED, "Soldier %i weapon has exploded", slot + 1);
            stat_cannon_explosions += 1;
            save_stats();
        }
    }
    std::string name = (kit_roll || fire_mode == 2) ? kit_name(kit_code(soldier.defence))
                                                    : kit_name(weapon_code(soldier.weapon));
    log_roll(slot, name.c_str(), best, dice, bonus, count);
    return best;
}

int roll_enemy_close_combat(int e, int slot, int soldier_best) {
    if (!is_enemy(e))
        return 0;
    const ENEMY &enemy = enemies[e];
    // Without a soldier to measure against, the enemy throws one plain die, or gets a 1 under the
    // dice cheat.
    if (slot == -1)
        return cheat_dice ? 1 : die();
    const SOLDIER &soldier = current_soldier(slot);
    int dice[4] = {0, 0, 0, 0};
    int count = 2;
    dice[0] = die();
    dice[1] = die();
    // Two dice as a rule, three when the pair face each other or during the enemy's own turn. The
    // leader's extra die below makes four at most, the size of the array.
    if (face_to_face(enemy.facing, soldier.facing) || ai_turn == 1)
        dice[count++] = die();
    if (enemy.kind == ENEMY_KIND_HYBRID) {
        // A hybrid keeps its first die alone, less 2 but at least 1: a 5 counts as 3 and a 2 as 1.
        dice[0] = std::max(1, dice[0] - 2);
        count = 1;
    }
    if (enemy.kind == ENEMY_KIND_LEADER)
        dice[count++] = die();
    int best = 0;
    for (int k = 0; k < count; ++k)
        best = std::max(best, dice[k]);
    log_enemy_roll("rolled", best, dice, count);
    // One die above his best may be parried.
    const bool kit_parries =
        soldier.carried_item == -1 &&
        ((soldier.defence == DEFENCE_PS && face_to_face(enemy.facing, soldier.facing)) ||
         (soldier.defence == DEFENCE_SS && enemy.facing != soldier.facing));
    // Rerolls the first die above the soldier's best and then stops. With his best at 4 against 5,
    // 6 and 2, the 5 is thrown again while the 6 stands and still beats him. The new die may also
    // come out higher than the old one.
    for (int k = 0; k < count && kit_parries; ++k) {
        if (dice[k] <= soldier_best)
            continue;
        add_log_messagef(LOG_KIND_NORMAL, "Soldier %i (%s) parried a %i", slot + 1,
                         kit_name(kit_code(soldier.defence)).c_str(), dice[k]);
        play_sound(SOUND_PARRY, 255, 0, 1000);
        dice[k] = game_rand() % 6 + 1;
        best = 0;
        for (int j = 0; j < count; ++j)
            best = std::max(best, dice[j]);
        log_enemy_roll("rerolled", best, dice, count);
        break;
    }
    return best;
}

// Resolves one attack and returns 1 when something was destroyed or killed, which also refreshes
// the squad's sight. A miss, a leader left alive, flamer fire, a door assault and bad arguments
// all return 0.
int attack_cell(int slot, int x, int y) {
    if (!is_slot(slot) || !is_on_map(x, y))
        return 0;
    SOLDIER &soldier = current_soldier(slot);
    const int weapon = soldier.weapon;
    // Taken before anything is fired, so the last round is still resolved as a shot though it
    // leaves the ammo at 0.
    const bool loaded = soldier.ammo > 0;
    int roll = -1;
    // A loaded flamer gets no roll here: its fire always lands, and burn_figures rolls separately
    // for each figure caught.
    if (weapon == WEAPON_BOLTER || weapon == WEAPON_HAMMER || (weapon == WEAPON_CANNON && loaded)) {
        roll = roll_soldier_attack(slot, 0, -1);
        autofire_playing = 0;
        if (!sweep_fire_active) {
            render_layers(0, 20, 0);
            present_frame();
            wait_frame(50, 1);
        }
    }
    if (weapon == WEAPON_CLAWS)
        roll = roll_soldier_attack(slot, 0, -1);
    else if ((weapon == WEAPON_FLAMER || weapon == WEAPON_CANNON) && !loaded)
        roll = roll_soldier_attack(slot, 1, -1);
    // Sustained fire is for repeated shots along the same line.
    if (soldier.overwatch > 0 || weapon == WEAPON_CLAWS) {
        soldier.sustained_fire = 0;
        soldier.last_target_x = soldier.last_target_y = -1;
    } else if (x != soldier.last_target_x && y != soldier.last_target_y) {
        // Runs when both the row and the column differ. After (10, 5), a shot at (10, 8) keeps
        // sustained fire and the stored cell, while one at (12, 8) starts over. A cleared target
        // of -1, -1 matches no cell on the map, so it starts over too.
        soldier.last_target_x = x;
        soldier.last_target_y = y;
        soldier.sustained_fire = 0;
    }
    int result = 0;
    // The assaulted door takes the place of the target cell. By now the roll has been made and
    // logged, but it does not affect the result.
    if (door_assault_target != -1) {
        destroy_door(door_assault_target, 0);
        return 0;
    }
    const bool close_combat = weapon == WEAPON_CLAWS || weapon == WEAPON_HAMMER ||
                              ((weapon == WEAPON_FLAMER || weapon == WEAPON_CANNON) && !loaded) ||
                              (weapon == WEAPON_BOLTER && soldier.jammed) || fire_mode == 2;
    if (close_combat)
        result = strike_in_close_combat(slot, x, y, roll);
    else if (weapon == WEAPON_BOLTER)
        result = fire_bolter(slot, x, y, roll);
    else if (weapon == WEAPON_CANNON)
        result = fire_cannon(slot, x, y, roll);
    else if (weapon == WEAPON_FLAMER)
        result = fire_flamer(slot, x, y);
    if ((weapon == WEAPON_FLAMER || weapon == WEAPON_CANNON) && soldier.ammo == 0) {
        // With the ammo gone there is no line of fire left to draw, nor an overwatch range for the
        // cannon.
        soldier.show_lof = -1;
        if (weapon == WEAPON_CANNON)
            soldier.show_ow_range = -1;
    }
    if (result)
        run_squad_los();
    return result;
}

// A closed door stops flamer fire; an explosion breaks it, a bulkhead only on a 5 or more.
static bool door_stops_flames(int x, int y) {
    // True when the door holds. An ordinary door always gives way to an explosion; the roll for a
    // bulkhead is made by the selected soldier.
    int door = find_door_at(x, y, 1);
    if (door == -1)
        return false;
    bool bulkhead = mission().doors[door].kind == DOOR_KIND_BULKHEAD;
    if (!explosion_blast || (bulkhead && roll_soldier_attack(selected_soldier, 0, -1) < 5))
        return true;
    destroy_door(door, 1);
    return false;
}

// The cell catches fire: lights, decals and crates go, a flame is left burning.
static void set_cell_alight(int x, int y) {
    remove_light(x, y, 0);
    add_soot_mark(x, y);
    // The whole ring is searched, since several decals can lie on one cell.
    for (FLOOR_DECAL &decal : floor_decals)
        if (decal.x == x && decal.y == y)
            decal.type = -1;
    int item = find_item_at(x, y, 0);
    if (!marker_spares_cell(x, y) && item != -1) {
        // Ordinary flames take drums and crates, while an explosion takes anything destructible.
        // Only the cell's first item is looked at.
        const ITEM &record = mission().items[item];
        if (record.type == ITEM_FUEL_DRUM || record.type == ITEM_CRATE ||
            (explosion_blast && is_destructible_item(record)))
            destroy_item(item, -1);
    }
    bool hammer =
        is_slot(selected_soldier) && current_soldier(selected_soldier).weapon == WEAPON_HAMMER;
    // A blast under a selected hammer bearer leaves no flame, and a cell already burning does not
    // get a second flame, light or marker completion.
    if (hammer || find_item_at(x, y, 1) == ITEM_FLAME)
        return;
    add_item(ITEM_FLAME, x, y, 1, 0);
    block_placement_at(x, y);
    add_light(x, y, 0, 0, 1, FLAME_LIGHT_COLOUR, 2, 40, 0, 1, 1, 0);
    if (mission().objective_type == OBJECTIVE_FLAME) {
        int marker = find_marker_at(x, y);
        if (marker != -1 && mission().objective_markers[marker].state == MARKER_OPEN)
            complete_objective_marker(marker);
    }
}

// Whoever stands in the burning cell, squad mate or enemy.
static void burn_figures(int x, int y, int reselect) {
    int mate = find_soldier_at(x, y, -1);
    if (mate != -1) {
        // Flames spare a squad mate on a roll below 3, and an explosion spares nobody. The status
        // check is switched off for the kill because others may still burn in the same flood.
        if (!explosion_blast && roll_soldier_attack(selected_soldier, 0, -1) < 3) {
            current_soldier(mate).in_flames = 1;
            give_award(mate, AWARD_SURVIVED_FLAMES);
        } else {
            kill_soldier(mate, 1, 0, reselect, 1);
        }
        if (!explosion_blast)
            give_award(selected_soldier, AWARD_SQUAD_MATE);
        stat_friendly_kills += 1;
        save_stats();
    }
    int e = find_enemy_at(x, y);
    if (e == -1)
        return;
    // An enemy survives only a roll below 2, and not at all in an explosion or a mission with
    // unlimited flames.
    if (!explosion_blast && roll_soldier_attack(selected_soldier, 0, -1) < 2 &&
        !mission().unlimited_flames) {
        flames_survived = 1;
        enemies[e].in_flames = 1;
        return;
    }
    if (is_slot(selected_soldier))
        raise_kill_counter(current_soldier(selected_soldier).weapon);
    // A leader caught in the fire takes one wound, except with unlimited flames, where it dies
    // like the others.
    if (enemies[e].kind == ENEMY_KIND_LEADER && !mission().unlimited_flames)
        wound_enemy(selected_soldier, e, 0);
    else
        kill_enemy(selected_soldier, e, 2, 1);
}

// Must follow the cannon roll that set explosion_blast; with the flag at 0 it does nothing. The
// blast covers the soldier's own cell and the eight around it.
void explode_cannon(int slot) {
    if (!is_slot(slot) || explosion_blast == 0)
        return;
    // Still non-zero, so the burning code treats the fire as an explosion: no survival rolls, and
    // doors can break.
    explosion_blast = 2;
    const SOLDIER &soldier = current_soldier(slot);
    int x = soldier.x, y = soldier.y;
    flames_survived = 0;
    burn_area(x, y, x, y, x - 1, y - 1, x + 1, y + 1, sweep_fire_active ? 0 : 1);
    // burn_area counted him among the squad's own kills: his weapon, not a mate, killed him.
    stat_friendly_kills -= 1;
    save_stats();
    if (flames_survived)
        show_commander_message(get_text("COMMANDER_SURVIVE_FLAMES", 0));
}

void turn_soldier_towards(int slot, int enemy) {
    if (!is_slot(slot) || !is_enemy(enemy))
        return;
    SOLDIER &soldier = current_soldier(slot);
    // Turns him to the opposite of the enemy's facing, whatever their positions: an enemy looking
    // north (0) wants him south (2). From east (1) that is 1 quarter clockwise; a difference of 3
    // is one turn the other way.
    int wanted = (enemies[enemy].facing + 2) & 3;
    int away = (wanted - soldier.facing) & 3;
    if (away == 0)
        return;
    // A half turn may go either way, chosen at random, and is played as two quarter turns.
    int clockwise = away == 1 ? 1 : away == 3 ? 0 : game_rand() % 2;
    for (int turns = away == 2 ? 2 : 1; turns > 0; turns--) {
        animate_soldier_turn(slot, clockwise);
        soldier.facing = (soldier.facing + (clockwise ? 1 : 3)) & 3;
    }
}

// Floods from the origin to all eight neighbours inside the box. Void cells and doors that hold
// stop it there, though other cells may lead round them. The caller's reselect counts for the
// origin alone, as further cells pass 1.
void burn_area(int origin_x, int origin_y, int x, int y, int min_x, int min_y, int max_x, int max_y,
               int reselect) {
    // The first call is known by standing on the origin, so it clears the marks of the last flood.
    // The origin is marked before any recursion, which keeps the flood from coming back and
    // clearing them midway.
    if (x == origin_x && y == origin_y)
        for (int &cell : burned_cells)
            cell = 0;
    if (!is_on_map(x, y) || cell_logic(x, y) == LOGIC_VOID)
        return;
    burned_cells[x * MAP_SIZE + y] = 1;
    const int logic = cell_logic(x, y);
    // Cells without floor or in a tunnel carry the flood but suffer nothing.
    if (logic == LOGIC_NORMAL || logic == LOGIC_AIR_VENT) {
        if (door_stops_flames(x, y))
            return;
        set_cell_alight(x, y);
        burn_figures(x, y, reselect);
    }
    for (int nx = x - 1; nx <= x + 1; ++nx)
        for (int ny = y - 1; ny <= y + 1; ++ny)
            if (nx >= min_x && nx <= max_x && ny >= min_y && ny <= max_y && is_on_map(nx, ny) &&
                !burned_cells[nx * MAP_SIZE + ny])
                burn_area(origin_x, origin_y, nx, ny, min_x, min_y, max_x, max_y, 1);
}

// Lets every watcher who has the enemy in overwatch view fire at it. Returns 1 when any of those
// who fired ends with a jammed weapon, not whether the enemy was hit.
int fire_overwatch(int e) {
    if (!is_enemy(e))
        return 0;
    // Copied because a kill removes the record; the remaining watchers in the volley still fire at
    // the same cell.
    const int x = enemies[e].x, y = enemies[e].y;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        const SOLDIER &soldier = current_soldier(slot);
        // The whole volley is chosen before the first shot, so sight changes caused by one man's
        // hit do not add or drop the others.
        overwatch_firing[slot] = soldier.status == SOLDIER_ON_MAP && soldier.overwatch > 0 &&
                                 soldier.vision[x * MAP_SIZE + y] == VISION_OVERWATCH;
    }
    int any_hit = 0, jammed = 0;
    for (int slot = 0; slot < SQUAD_SIZE; ++slot) {
        if (!overwatch_firing[slot])
            continue;
        SOLDIER &soldier = current_soldier(slot);
        center_view_on(soldier.x, soldier.y, -1);
        select_soldier(slot, 0, 0);
        soldier.fired_on_overwatch = 1;
        int hit = attack_cell(slot, x, y);
        // Only bolter and cannon shots fly on after a miss; this also ends the shooter's kill
        // streak.
        if (!hit && (soldier.weapon == WEAPON_BOLTER || soldier.weapon == WEAPON_CANNON))
            apply_shot_trace_effects(soldier.weapon, slot, soldier.x, soldier.y, x, y);
        any_hit |= hit;
        jammed |= soldier.jammed;
    }
    if (any_hit)
        run_squad_los();
    return jammed;
}

// Fires at what the soldier can see, line by line from the nearest outwards and back and forth
// along each line. Every hit restarts the search at the nearest line, because a broken door or a
// death may have opened new sight.
void fire_cannon_sweep() {
    if (!is_slot(selected_soldier))
        return;
    const int slot = selected_soldier;
    SOLDIER &soldier = current_soldier(slot);
    // An enemy is shot at once per sweep, so one that was missed, or a leader left alive, is not
    // fired on again after a restart.
    for (ENEMY &enemy : enemies)
        enemy.swept = 0;
    // Static, so the marks of an earlier sweep survive and have to be cleared here.
    static int fired_at[MAP_CELLS];
    for (int &cell : fired_at)
        cell = 0;
    // Looking north or south the lines are rows, otherwise columns. From (20, 30) facing north it
    // takes row 29 with x rising, then row 28 with x falling.
    const bool rows = soldier.facing == FACING_NORTH || soldier.facing == FACING_SOUTH;
    const int away = (soldier.facing == FACING_NORTH || soldier.facing == FACING_WEST) ? -1 : 1;
    int shots = 0;
    // Each restart follows a hit; a hit destroys or kills something, so the restarts are bounded.
    for (int restart = 0; restart < MAP_CELLS; ++restart) {
        run_squad_los();
        update_scanner();
        bool hit_something = false;
        int line = (rows ? soldier.y : soldier.x) + away;
        int along_dir = (soldier.facing == FACING_NORTH || soldier.facing == FACING_EAST) ? 1 : -1;
        while (line >= 0 && line < MAP_SIZE && !hit_something) {
            int start = along_dir > 0 ? 0 : MAP_SIZE - 1;
            for (int k = 0; k < MAP_SIZE && !hit_something; ++k) {
                int along = start + k * along_dir;
                int x = rows ? along : line, y = rows ? line : along;
                int sight = soldier.vision[x * MAP_SIZE + y];
                if ((sight != VISION_IN_CONE && sight != VISION_OVERWATCH) ||
                    fired_at[x * MAP_SIZE + y])
                    continue;
                // A closed door hides what is in its cell: the door itself is the target, or
                // nothing if it is a bulkhead.
                int door = find_door_at(x, y, 1);
                bool target = false;
                if (door != -1) {
                    target = mission().doors[door].kind != DOOR_KIND_BULKHEAD;
                } else {
                    int e = find_enemy_at(x, y);
                    // Squad mates in view are targets like any other.
                    if (find_soldier_at(x, y, slot) != -1)
                        target = true;
                    else if (e != -1 && !enemies[e].swept) {
                        enemies[e].swept = 1;
                        target = true;
                    } else if (!marker_hides_target(x, y) &&
                               destructible_item_at(x, y, false) != -1)
                        target = true;
                }
                if (!target)
                    continue;
                if (shots == 0 && !autofire_playing)
                    play_sound(SOUND_AUTOFIRE_LOOP, 255, 1, 1000);
                ++shots;
                fired_at[x * MAP_SIZE + y] = 1;
                if (attack_cell(slot, x, y)) {
                    // A hit frees the cell again, so something else lying there can be fired at
                    // after the restart; a miss keeps it closed for the whole sweep.
                    fired_at[x * MAP_SIZE + y] = 0;
                    hit_something = true;
                } else {
                    apply_shot_trace_effects(WEAPON_CANNON, slot, soldier.x, soldier.y, x, y);
                }
                if (soldier.status != SOLDIER_ON_MAP) {
                    stop_sound(SOUND_AUTOFIRE_LOOP);
                    return;
                }
            }
            line += away;
            along_dir = -along_dir;
        }
        if (!hit_something)
            break;
    }
    // With nothing to shoot at, 2 action points go back to him and no ammo is taken.
    if (shots == 0) {
        soldier.ap += 2;
        return;
    }
    stop_sound(SOUND_AUTOFIRE_LOOP);
    play_sound(SOUND_AUTOFIRE_END, 255, 0, 1000);
    // The price is 5 whatever the number of shots, stopping at 0 when fewer are left.
    soldier.ammo = std::max(0, soldier.ammo - 5);
}

// Mode 1 is a shot, 2 fire or blast, and 3 close combat; it decides the decal, the animation and
// the kill streak. A killer that is no squad slot gets no personal kills.
void kill_enemy(int killer, int e, int mode, int animate) {
    if (!is_enemy(e))
        return;
    ENEMY &enemy = enemies[e];
    // These are kept because the award checks below run after remove_enemy, when the record may no
    // longer be read.
    const int x = enemy.x, y = enemy.y, kind = enemy.kind;
    const int kill_recent = enemy.kill_recent, engaging = enemy.engaging_other;
    const int target = enemy.target_id;
    add_log_message("Enemy was killed", LOG_KIND_PURPLE);
    if (kind == ENEMY_KIND_LEADER) {
        stat_leaders_killed += 1;
        give_award(killer, AWARD_LEADER_KILLED);
    } else if (kind == ENEMY_KIND_HYBRID) {
        stat_hybrids_killed += 1;
    } else {
        stat_aliens_killed += 1;
    }
    save_stats();
    SOLDIER *soldier = is_slot(killer) ? &current_soldier(killer) : nullptr;
    if (soldier) {
        // The streak grows with shots alone, and apply_shot_trace_effects sets it back to 0 when a
        // shot goes astray.
        soldier->kills_round += 1;
        if (mode == 1)
            soldier->kill_streak += 1;
    }
    int volume = get_sound_volume_at(x, y, 0);
    play_sound(kind == ENEMY_KIND_LEADER
                   ? SOUND_LEADER_DIE
                   : SOUND_ENEMY_DIE_FIRST + game_rand() % ENEMY_DIE_SOUND_COUNT,
               volume, 0, kind == ENEMY_KIND_HYBRID ? 1150 : 1000);
    enemy_action_flags[e] = 0;
    if (mode == 2) {
        add_floor_decal(DECAL_DEBRIS, x, y, -1);
    } else if (mode == 1) {
        if (animate && soldier)
            animate_enemy_death(e, soldier->facing & 3, 1);
        // The cannon always sprays the cell behind the victim, other weapons about half the time.
        if (soldier && (game_rand() % 2 == 0 || soldier->weapon == WEAPON_CANNON))
            spray_beyond(*soldier, x, y, DECAL_SPRAY + game_rand() % 2);
        add_floor_decal(DECAL_ALIEN_REMAINS, x, y, -1);
    } else {
        if (mode == 3)
            animate_enemy_death(e, -1, 1);
        add_floor_decal(DECAL_ALIEN_REMAINS, x, y, -1);
    }
    mark_hubs_near_death(x, y);
    // The noise of a kill draws the enemy, except right around the squad.
    noise_map[x * MAP_SIZE + y] += 5;
    for (int nx = x - 1; nx <= x + 1; ++nx)
        for (int ny = y - 1; ny <= y + 1; ++ny)
            if ((nx != x || ny != y) && is_on_map(nx, ny) && cell_logic(nx, ny) != LOGIC_VOID)
                noise_map[nx * MAP_SIZE + ny] += 2;
    for (int s = 0; s < SQUAD_SIZE; ++s) {
        const SOLDIER &mate = current_soldier(s);
        if (mate.status != SOLDIER_ON_MAP)
            continue;
        for (int nx = mate.x; nx <= mate.x + 2; ++nx)
            for (int ny = mate.y; ny <= mate.y + 2; ++ny)
                if (is_on_map(nx, ny))
                    noise_map[nx * MAP_SIZE + ny] = 0;
    }
    if (soldier) {
        soldier->mission_kills += 1;
        soldier->kills += 1;
    }
    remove_enemy(e, 1);
    enemies_killed += 1;
    if (soldier) {
        queue_voice_over("enemykilled", 500, killer, 25, 0);
        // Equality gives the award on the fifth kill and not again on the sixth.
        if (soldier->kills_round == 5)
            give_award(killer, AWARD_FIVE_KILLS);
        if (kill_recent > 0)
            give_award(killer, AWARD_AVENGER);
        // Given when the enemy was engaging someone other than its killer.
        if (engaging == 1 && target != killer)
            give_award(killer, AWARD_RESCUE);
        if (soldier->kill_streak == 3)
            give_award(killer, AWARD_KILL_STREAK);
    }
    // A burn can kill several enemies at once, so sight is not recomputed for each of them here.
    if (mode != 2)
        run_squad_los();
}

// Returns 1 only when the wound kills. Any wound activates the enemy; quiet leaves out the anger,
// the cry and the spray but not the log message.
int wound_enemy(int attacker, int e, int quiet) {
    if (!is_enemy(e))
        return 0;
    ENEMY &enemy = enemies[e];
    enemy.active = 1;
    if (e < MAX_OBJECTIVE_MARKERS) {
        // The marker with the enemy's own index holds its wounds as a negative count: from -2 the
        // first wound gives -1 and it lives, the second gives 0 and it dies.
        OBJECTIVE_MARKER &marker = mission().objective_markers[e];
        marker.state += 1;
        if (marker.state >= 0) {
            complete_objective_marker(0);
            kill_enemy(attacker, e, 1, 1);
            return 1;
        }
    }
    if (!quiet) {
        if (game_rand() % 3 == 0)
            enemy.aggressive = std::min(enemy.aggressive + 1, 3);
        play_sound(SOUND_LEADER_PAIN, get_sound_volume_at(enemy.x, enemy.y, 0), 0, 1000);
        if (is_slot(attacker)) {
            const SOLDIER &soldier = current_soldier(attacker);
            if (standing_in_line(soldier, enemy.x, enemy.y)) {
                int bx, by;
                cell_beyond(enemy.x, enemy.y, soldier.facing, bx, by);
                if (is_on_map(bx, by) && cell_logic(bx, by) != LOGIC_VOID)
                    add_floor_decal(DECAL_SPRAY, bx, by, soldier.facing);
            }
        }
    }
    add_log_message("Enemy was wounded", LOG_KIND_PURPLE);
    return 0;
}

// Takes the soldier off the map and settles all that follows. Without burned or animate no remains
// are left. reselect moves the selection on if it was his, and no_status_check leaves the mission
// check to the caller.
void kill_soldier(int slot, int burned, int animate, int reselect, int no_status_check) {
    if (!is_slot(slot))
        return;
    SOLDIER &soldier = current_soldier(slot);
    // A second call for a man already dead stops here, so neither the stats nor alive_soldiers
    // count him twice.
    if (soldier.status != SOLDIER_ON_MAP)
        return;
    stat_soldiers_killed += 1;
    save_stats();
    add_log_messagef(LOG_KIND_RED, "Soldier %i was killed", slot + 1);
    drop_item(slot);
    int scream;
    // The first eight screams come in two groups of four chosen by sex. Where the chapter allows
    // no females the whole range is drawn, and its ninth sound is kept only on a further draw of 0
    // and only until it has been played; otherwise one of the first eight replaces it.
    if (chapter_allow_females[current_chapter])
        scream = SOUND_SOLDIER_DIE_FIRST + (soldier.sex ? 4 : 0) + game_rand() % 4;
    else {
        scream = SOUND_SOLDIER_DIE_FIRST + game_rand() % SOLDIER_DIE_SOUND_COUNT;
        if (scream == SOUND_SOLDIER_DIE_FIRST + 8) {
            if (std::min(pick_random(9), 8) == 0 && !special_scream_played)
                special_scream_played = 1;
            else
                scream = SOUND_SOLDIER_DIE_FIRST + std::min(pick_random(8), 7);
        }
    }
    play_sound(scream, 255, 0, 1000);
    if (burned)
        add_floor_decal(DECAL_DEBRIS, soldier.x, soldier.y, -1);
    else if (animate)
        add_floor_decal(DECAL_SOLDIER_REMAINS, soldier.x, soldier.y, -1);
    soldier.status = SOLDIER_DEAD;
    // The decals above need his cell, so the position is wiped after them.
    soldier.x = soldier.y = -1;
    alive_soldiers -= 1;
    overwatch_firing[slot] = 0;
    if (alive_soldiers > 0)
        queue_voice_over("soldierkilled", 500, -1, 25, 1);
    run_squad_los();
    build_lightmap(-1, -1, -1);
    if (!no_status_check)
        check_mission_status();
    if (reselect && selected_soldier == slot) {
        // The selection returns to the previous soldier if he is still on the map, otherwise to
        // nobody.
        int previous = previous_selected;
        if (is_slot(previous) && current_soldier(previous).status == SOLDIER_ON_MAP)
            select_soldier(previous, 0, 0);
        else
            select_soldier(-1, 0, 0);
    }
    if (marine_spawn_count > 1 && alive_soldiers == 1 && is_slot(selected_soldier))
        give_award(selected_soldier, AWARD_LAST_STANDING);
}

void apply_shot_trace_effects(int weapon, int slot, int from_x, int from_y, int x, int y) {
    if (!is_slot(slot))
        return;
    SOLDIER &shooter = current_soldier(slot);
    shooter.kill_streak = 0;
    // When an enemy still stands on the cell, about half the shots end there: half of these do
    // nothing and half leave a spray behind it. The rest fly on.
    if (find_enemy_at(x, y) != -1 && game_rand() % 2 != 0) {
        if (game_rand() % 2 == 0)
            return;
        int bx, by;
        cell_beyond(x, y, shooter.facing, bx, by);
        if (is_on_map(bx, by) && cell_logic(bx, by) != LOGIC_VOID)
            add_floor_decal(DECAL_SPRAY, bx, by, shooter.facing);
        return;
    }
    // The shot flies on past the target, away from the shooter.
    double dx = x - from_x, dy = y - from_y;
    // Dividing by the longer distance moves the shot one cell at a time along that axis. From (10,
    // 10) through (14, 12) the step is 1 and 0.5, so it starts at 14.5, 12.5 and reaches (15, 13),
    // then (16, 13). A shooter's own cell gives length 0 and no flight.
    double length = std::max(std::abs(dx), std::abs(dy));
    if (length == 0)
        return;
    double step_x = dx / length, step_y = dy / length;
    double px = x + 0.5, py = y + 0.5;
    for (int step = 0; step < 99; ++step) {
        px += step_x;
        py += step_y;
        int cx = int(px), cy = int(py);
        if (!is_on_map(cx, cy))
            return;
        if (cell_logic(cx, cy) == LOGIC_VOID) {
            if (weapon == WEAPON_BOLTER)
                play_sound(SOUND_DOOR_MISS, get_sound_volume_at(cx, cy, 0) / 3, 0, 1000);
            return;
        }
        int mate = find_soldier_at(cx, cy, -1);
        if (mate != -1) {
            int holes = 0;
            // The limit is drawn anew on every pass and grows with the weapon number: weapon 0
            // makes exactly one hole, weapon 2 between 5 and 13. The mate is marked but not
            // harmed.
            while (holes < (game_rand() % 3 + 1) * weapon * 2 + 1) {
                add_bullet_hole(mate);
                play_sound(SOUND_DOOR_MISS, 255, 0, 1000);
                ++holes;
            }
            return;
        }
        if (!can_enter_cell(cx, cy, 1, 0, -1))
            return;
    }
}

void add_scars(int slot, int n) {
    if (!is_slot(slot))
        return;
    SOLDIER &soldier = current_soldier(slot);
    // Each scar looks for an unused place with up to 100 random tries, so a soldier already
    // covered gets fewer, and the loop still ends.
    for (int k = 0; k < n; ++k)
        for (int tries = 0; tries < 100; ++tries) {
            int scar = game_rand() % SCAR_COUNT;
            if (soldier.scars[scar] == 0) {
                soldier.scars[scar] = 1;
                break;
            }
        }
}

void add_bullet_hole(int slot) {
    if (!is_slot(slot))
        return;
    SOLDIER &soldier = current_soldier(slot);
    // Limited like the scars: once every place is taken the tries run out and nothing is added.
    for (int tries = 0; tries < 100; ++tries) {
        int hole = game_rand() % BULLET_HOLE_COUNT;
        if (soldier.bullet_holes[hole] == 0) {
            // The value 1 to 3 also marks the place as used, so it must not be 0.
            soldier.bullet_holes[hole] = game_rand() % 3 + 1;
            return;
        }
    }
}
