// The board of a running mission: what may enter a cell, who and what stands there, how loud a
// sound made there is, and the operations on doors, items, markers, decals, soot, tunnel
// openings, lights and enemy records. All of it works in the current mission's record.
#pragma once

#include "core/records.h"

constexpr int FLOOR_DECAL_COUNT = 100;
constexpr int SOOT_MARK_COUNT = 100;
constexpr int SOOT_FREE = -1;
constexpr int SOOT_PERMANENT = -2;

struct FLOOR_DECAL {
    int type; // -1 erased; DECAL_ALIEN_REMAINS..DECAL_DEBRIS, the row of decal pictures
    int x, y;
    int rotation; // quarter turns
    int variant;  // 0..7 within the row
};

struct SOOT_MARK {
    int x, y;
    int rotation;
    int age; // -1 free, -2 permanent, else rounds since it was made
};

extern FLOOR_DECAL floor_decals[FLOOR_DECAL_COUNT]; // a ring: the oldest is overwritten
extern int floor_decal_next, floor_decal_count;
extern SOOT_MARK soot_marks[SOOT_MARK_COUNT];
extern int door_animating[MAX_DOORS];       // doors taking part in the current open or close
extern int placement_block_grid[MAP_CELLS]; // x * 100 + y: no blip aliens put here

// Sets the cell (on the map) in placement_block_grid; the cells set are kept in a list, so that
// clearing the grid touches only them. Every cell is set through here.
void block_placement_at(int x, int y);
// The grid back to all 0: every cell set since the last clear, or the whole grid at `whole`.
void clear_placement_blocks(bool whole = false);

// Logic of a cell of the mission in play; every cell off the map reads as void.
int cell_logic(int x, int y);
// The cell in front of (x, y) for a facing (0 north, 1 east, 2 south, 3 west). It may lie off
// the map; every query treats such a cell as void and empty.
void cell_in_front(int x, int y, int facing, int &fx, int &fy);

// Between hold_board_cells(kinds) and hold_board_cells(0) no soldier, door, item or enemy
// record of the kinds held comes onto a cell (it may leave one): the queries skip the cells where
// none of them lay.
constexpr int HELD_SOLDIERS = 1;
constexpr int HELD_DOORS = 2;
constexpr int HELD_ITEMS = 4;
constexpr int HELD_ENEMIES = 8;
void hold_board_cells(int kinds);
// Ends the hold of `kinds` alone: the kinds still held keep the marks made for them.
void release_board_cells(int kinds);

// Queries (x, y are cells; cells off the map hold nothing and cannot be entered).
int can_enter_cell(int x, int y, int soldier_rule, int enemy_rule, int mover);
// can_enter_cell(x, y, soldier_rule, enemy_rule, -1) for a cell where no record lies but of the
// HELD_* kinds given.
int can_enter_cell_among(int x, int y, int kinds, int soldier_rule, int enemy_rule);
int is_tunnel_cell(int x, int y);
int find_soldier_at(int x, int y, int except);
int find_enemy_at(int x, int y);
int find_enemy_moving_to(int e, int x, int y);
// The same over the listed slots only, taken in the list's order: with every slot that acts
// listed in rising order, the same answer.
int find_listed_enemy_moving_to(const int *listed, int count, int e, int x, int y);
int find_door_at(int x, int y, int closed_only);
int find_item_at(int x, int y, int want_type); // index, or its type when want_type != 0
// The first slot, from `from` on, whose item lies on the cell (in use or not); MAX_ITEMS none.
int next_item_on_cell(int x, int y, int from);
int find_marker_at(int x, int y);
// The FIELD of each of the GROUP records is -1 (a free slot, or off the map for an x). -1 has
// every bit set, so the fields anded are -1 only when all of them are: one test for the group.
template <auto FIELD, int GROUP, typename RECORD>
[[gnu::always_inline]] inline bool all_slots_free(const RECORD *group) {
    int all = -1;
    for (int i = 0; i < GROUP; ++i)
        all &= group[i].*FIELD;
    return all == -1;
}
// Calls visit on each record of the table, in slot order, whose FIELD is not -1 (a free slot).
// Most slots are free, so GROUP free ones in a row are passed over with one test.
template <auto FIELD, int GROUP, typename RECORD, int COUNT, typename VISIT>
[[gnu::always_inline]] inline void for_slots_in_use(const RECORD (&table)[COUNT], VISIT visit) {
    constexpr int WHOLE_GROUPS = COUNT / GROUP * GROUP;
    for (int first = 0; first < WHOLE_GROUPS; first += GROUP) {
        if (!all_slots_free<FIELD, GROUP>(table + first))
            for (int i = first; i < first + GROUP; ++i)
                if (table[i].*FIELD != -1)
                    visit(table[i]);
    }
    for (int i = WHOLE_GROUPS; i < COUNT; ++i)
        if (table[i].*FIELD != -1)
            visit(table[i]);
}
// Calls visit(item) on every slot of the item table in use (type not -1), in slot order.
template <typename VISIT>
inline void for_items_in_use(const ITEM (&items)[MAX_ITEMS], VISIT visit) {
    for_slots_in_use<&ITEM::type, 16>(items, visit);
}
// The first item on the cell is a flame.
bool first_item_is_flame(int x, int y);
// A crate, or a terminal or cryo chamber not yet wrecked: what a blow or a shot can destroy.
bool is_destructible_item(const ITEM &item);
// The data case, the canister and the relic: what a recover mission brings out.
bool is_recoverable_item(const ITEM &item);
// An operate mission's marker on the cell: what stands there is spared by blows, shots and fire.
bool marker_spares_cell(int x, int y);
// An operate or protect-items mission's marker on the cell: what stands there is no target to
// pick (an aimed attack, the fire mode's cell in front, the cannon's sweep). Stray fire and the
// blast in a protect mission still reach it.
bool marker_hides_target(int x, int y);
int find_tunnel_opening_at(int x, int y, int revealed_only);
int find_entry_point_at(int x, int y, int active_only);
int find_entry_point_of_enemy(int e);
int get_decal_type_at(int x, int y);
int get_sound_volume_at(int x, int y, int mode); // 0..255

// Operations.
void add_item(int type, int x, int y, int timer, int param);
void pick_up_item(int soldier, int item);
void drop_item(int soldier);
void destroy_item(int item_or_x, int y); // y -1: the first argument is an item index
void complete_objective_marker(int m);
void open_doors(int door, int animate_flagged); // door -1 opens the doors already flagged
void close_door(int door);
void destroy_door(int door, int by_soldier);
void add_floor_decal(int type, int x, int y, int rotation); // rotation -1: random
int add_soot_mark(int x, int y);                            // the mark's index, or -1
void add_tunnel_opening(int x, int y);
int reveal_tunnel_openings(int opening); // -1 all; for one, 1 when it was revealed
void add_light(int x, int y, int dx, int dy, int timer, int colour, int extra_a, int radius,
               int extra_b, int flicker, int permanent, int flicker_mode);
int remove_light(int x_or_index, int y, int force); // y -1: x is the light's index
void remove_enemy(int e, int mark_cell);
void update_item_loop_sounds();
void stop_flame_loop_sound();
void play_ingame_ambience(int interval);
