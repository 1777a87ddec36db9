// The mission in progress: its values in file order, read and written by one walk over the record
// so that the layout is written once, with every value read held to its range.
#include "core/saved_game.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/platform.h"

namespace {

// One pass over the file's values: writing puts them into `out`, reading takes them from `in`.
struct SAVED_WALK {
    bool writing = false;
    int comments = 0; // writing: the comment line before each section
    // Writing: the text so far ends at `at`; from there to `limit` is room for the next lines,
    // grown as needed, so that a line is put in place with no call into the string.
    std::string *out = nullptr;
    char *at = nullptr, *limit = nullptr;
    VALUE_TEXT in;
    bool ok = true;                // reading: every value in range and the file not yet ended
    const int *explored = nullptr; // writing: the explored grid written, when not the record's
};

// Room for the longest number line, "-2147483648\n", with a byte to spare.
constexpr size_t NUMBER_ROOM = 13;

size_t written_length(const SAVED_WALK &w) {
    return size_t(w.at - w.out->data());
}

void grow(SAVED_WALK &w, size_t n) {
    std::string &out = *w.out;
    size_t length = written_length(w);
    out.resize(std::max({2 * out.size(), length + n, size_t(4 * 1024)}));
    w.at = &out[length];
    w.limit = out.data() + out.size();
}

// At least `n` bytes of room after the text written so far.
void make_room(SAVED_WALK &w, size_t n) {
    if (size_t(w.limit - w.at) < n)
        grow(w, n);
}

// The line of `v` at `at`, as append_value writes it; `at` has NUMBER_ROOM bytes of room.
char *number_line(char *at, int v) {
    if (v >= 0 && v <= 9) {
        at[0] = char('0' + v);
        at[1] = '\n';
        return at + 2;
    }
    at = std::to_chars(at, at + NUMBER_ROOM - 1, v).ptr;
    *at = '\n';
    return at + 1;
}

void put_number(SAVED_WALK &w, int v) {
    make_room(w, NUMBER_ROOM);
    w.at = number_line(w.at, v);
}

void put_text(SAVED_WALK &w, const char *text) {
    size_t n = strlen(text);
    make_room(w, n + 1);
    memcpy(w.at, text, n);
    w.at[n] = '\n';
    w.at += n + 1;
}

void comment(SAVED_WALK &w, const char *text) {
    if (w.writing && w.comments)
        put_text(w, text);
}

// The comment `text` followed by `n`, as "// Marine 3".
void numbered_comment(SAVED_WALK &w, const char *text, int n) {
    if (!w.writing || !w.comments)
        return;
    char line[32];
    snprintf(line, sizeof line, "%s%i", text, n);
    put_text(w, line);
}

// One value, added to the sum. A value read outside [low, high], or past the end of the file,
// spoils the file and is held at `low`, so that no count or index read later runs past a table.
void value(SAVED_WALK &w, int &v, int low = INT_MIN, int high = INT_MAX) {
    if (w.writing) {
        put_number(w, v);
        add_to_value_sum(v);
        return;
    }
    v = next_value(w.in);
    if (w.in.ended)
        w.ok = false;
    add_to_value_sum(v);
    if (v < low || v > high) {
        w.ok = false;
        v = low;
    }
}

template <size_t N> void values(SAVED_WALK &w, int (&v)[N], int low, int high) {
    for (int &one : v)
        value(w, one, low, high);
}

bool is_known_campaign(int c) {
    return (c >= 0 && c < campaign_count) || c == SINGLE_MISSIONS_CAMPAIGN;
}

int clamped(int n, int size) {
    return n < 0 ? 0 : (n > size ? size : n);
}

// Section 1 after the chapter: the mission played and its transform. Reading, the counts the
// rest of the file needs come from the mission once it is known to exist.
void walk_campaign(SAVED_WALK &w, SAVED_MISSION &s) {
    value(w, s.campaign, 0, MAX_CAMPAIGNS - 1);
    int mission_limit = is_known_campaign(s.campaign) ? campaigns[s.campaign].mission_count : 0;
    value(w, s.mission, 0, mission_limit - 1);
    value(w, s.single_campaign, -1, MAX_CAMPAIGNS - 1);
    value(w, s.single_mission, -1, MAX_MISSIONS - 1);
    if (!w.writing) {
        bool single_ok = s.single_campaign == -1
                             ? s.single_mission == -1
                             : is_known_campaign(s.single_campaign) && s.single_mission >= 0;
        if (!is_known_campaign(s.campaign) || !single_ok)
            w.ok = false;
        if (w.ok)
            set_saved_mission_counts(s, s.campaign, s.mission);
    }
    value(w, s.rotation, 0, 3);
    value(w, s.mirror_x, 0, 1);
    value(w, s.mirror_y, 0, 1);
    value(w, s.tileset_variant, -1, 999);
}

void walk_scalars(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Ghost mode");
    value(w, s.ghost_record, 0, 1);
    value(w, s.ghost_replay, 0, 1);
    comment(w, "// CP left");
    value(w, s.command_points, 0, 99);
    comment(w, "// Kills");
    value(w, s.enemies_killed, 0);
    comment(w, "// Round");
    value(w, s.round, 1);
    value(w, s.time_left);
    comment(w, "// Hubs");
    value(w, s.hub_count, 0, MAX_HUBS);
    for (int h = 0; h < s.hub_count; h++)
        value(w, s.hub_recent_deaths[h]);
}

// Whether a soldier of this status has his scars, holes, addons and awards in the file.
bool has_soldier_rows(int status) {
    return status != SOLDIER_DEAD && status != SOLDIER_OFF_MAP;
}

// The soldier up to his scars: his status and what it keeps of the values before them.
void walk_soldier_values(SAVED_WALK &w, SAVED_SOLDIER &m) {
    value(w, m.status, SOLDIER_DEAD, SOLDIER_ESCAPED);
    if (m.status == SOLDIER_DEAD) {
        value(w, m.mission_kills, 0);
        value(w, m.kills, 0);
        value(w, m.melees, 0);
        value(w, m.activity);
        return;
    }
    if (!has_soldier_rows(m.status))
        return;
    int low_cell = m.status == SOLDIER_ON_MAP ? 0 : -1; // an escaped soldier has left the map
    value(w, m.ap, 0, 99);
    value(w, m.x, low_cell, MAP_SIZE - 1);
    value(w, m.y, low_cell, MAP_SIZE - 1);
    value(w, m.facing, 0, 3);
    value(w, m.mission_kills, 0);
    value(w, m.kills, 0);
    value(w, m.melees, 0);
    value(w, m.weapon, 0, WEAPON_COUNT - 1);
    value(w, m.defence, DEFENCE_NONE, DEFENCE_COUNT - 1);
    value(w, m.ammo, AMMO_UNLIMITED);
    value(w, m.reload_available, 0, 99);
    value(w, m.activity);
    value(w, m.carried_item, -1, MAX_ITEMS - 1);
    value(w, m.jammed, 0, 1);
    value(w, m.overwatch, 0, 8);
    value(w, m.overwatch_refundable, 0, 1);
    value(w, m.overwatch_ap_paid, 0, 99);
    value(w, m.overwatch_cp_paid, 0, 99);
    value(w, m.show_los, -1, 1);
    value(w, m.show_lof, -1, 1);
    value(w, m.show_ow_range, -1, 1);
}

// His scars and the rest after them, which only a soldier with rows has.
void walk_soldier_rows(SAVED_WALK &w, SAVED_SOLDIER &m) {
    values(w, m.scars, 0, 1);
    values(w, m.bullet_holes, 0, 3);
    values(w, m.addons, 0, 3);
    value(w, m.addon_count, 0, ADDON_COUNT);
    value(w, m.award_count, 0, AWARD_COUNT);
    values(w, m.awards, 0, 1);
}

// The comment of the soldier of `slot` and his values up to his scars; the first slot opens the
// section.
void walk_soldier_slot(SAVED_WALK &w, SAVED_MISSION &s, int slot) {
    if (slot == 0)
        comment(w, "// Marines");
    numbered_comment(w, "// Marine ", slot);
    walk_soldier_values(w, s.soldiers[slot]);
}

void walk_soldiers(SAVED_WALK &w, SAVED_MISSION &s) {
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        walk_soldier_slot(w, s, slot);
        if (has_soldier_rows(s.soldiers[slot].status))
            walk_soldier_rows(w, s.soldiers[slot]);
    }
}

void walk_board(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Doors");
    for (int d = 0; d < s.door_count; d++)
        value(w, s.door_states[d], DOOR_CLOSED, 4);
    comment(w, "// Gore");
    value(w, s.decal_count, 0, SAVED_DECAL_COUNT);
    value(w, s.decal_next, 0, SAVED_DECAL_COUNT - 1);
    value(w, s.decal_first, 0, s.decal_count);
    for (int i = s.decal_first; i < s.decal_count; i++) {
        SAVED_DECAL &d = s.decals[i];
        value(w, d.type, -1, 4);
        value(w, d.x, -1, MAP_SIZE - 1);
        value(w, d.y, -1, MAP_SIZE - 1);
        value(w, d.rotation, -1, 3);
        value(w, d.variant, -1, 7);
    }
    comment(w, "// Flames");
    value(w, s.flame_count, 0, MAX_ITEMS);
    for (int i = 0; i < s.flame_count; i++) {
        value(w, s.flames[i].x, 0, MAP_SIZE - 1);
        value(w, s.flames[i].y, 0, MAP_SIZE - 1);
    }
    comment(w, "// Soot");
    value(w, s.soot_count, 0, SAVED_SOOT_COUNT);
    for (int i = 0; i < s.soot_count; i++) {
        SAVED_SOOT &m = s.soot[i];
        value(w, m.x, 0, MAP_SIZE - 1);
        value(w, m.y, 0, MAP_SIZE - 1);
        value(w, m.rotation, 0, 3);
        value(w, m.age, -2, 99);
    }
    comment(w, "// Tunnels");
    int tunnels = MAX_TUNNEL_OPENINGS;
    value(w, tunnels, MAX_TUNNEL_OPENINGS, MAX_TUNNEL_OPENINGS);
    for (SAVED_TUNNEL &t : s.tunnels) {
        value(w, t.variant, -1, 99);
        value(w, t.revealed, -1, 1);
        value(w, t.x, -1, MAP_SIZE - 1);
        value(w, t.y, -1, MAP_SIZE - 1);
        value(w, t.rotation, -1, 3);
    }
    comment(w, "// Objectives");
    for (int i = 0; i < s.marker_count; i++)
        value(w, s.marker_states[i], -1000, MARKER_DONE);
}

bool is_enemy_target(int id) {
    return id == -1 || (id >= 0 && id < SQUAD_SIZE) || id == 1000 || id == 2000;
}

void walk_enemy(SAVED_WALK &w, SAVED_ENEMY &e) {
    value(w, e.x, 0, MAP_SIZE - 1);
    value(w, e.y, 0, MAP_SIZE - 1);
    value(w, e.amount, -1, 7);
    value(w, e.gather_amount);
    value(w, e.target_mode);
    value(w, e.aggressive);
    value(w, e.revealed_this_phase);
    value(w, e.spawned_this_phase);
    value(w, e.facing, 0, 3);
    value(w, e.sprite_variant);
    value(w, e.kind, 0, 3);
    value(w, e.bold);
    value(w, e.active);
    value(w, e.target_id, -1, 2000);
    if (!w.writing && !is_enemy_target(e.target_id)) {
        w.ok = false;
        e.target_id = -1;
    }
    value(w, e.target_x, -1, MAP_SIZE - 1);
    value(w, e.target_y, -1, MAP_SIZE - 1);
    value(w, e.target_distance);
    value(w, e.in_flames);
    value(w, e.home_x, -1, MAP_SIZE - 1);
    value(w, e.home_y, -1, MAP_SIZE - 1);
    value(w, e.wakeup_round);
}

void walk_enemy_list(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Enemies");
    value(w, s.enemy_count, 0, SAVED_ENEMY_COUNT);
    for (int i = 0; i < s.enemy_count; i++) {
        numbered_comment(w, "// Enemy ", i);
        walk_enemy(w, s.enemies[i]);
    }
}

void walk_spawns(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Lurking at entrypoints");
    for (int i = 0; i < s.spawn_count; i++) {
        value(w, s.spawns[i].pending_blips, 0, 99);
        value(w, s.spawns[i].discovered, 0, 1);
    }
}

void walk_items(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Items");
    for (int i = 0; i < s.item_count; i++) {
        SAVED_ITEM &item = s.items[i];
        value(w, item.type, -1, ITEM_FUEL_DRUM);
        if (item.type == ITEM_DATA_CASE || item.type == ITEM_CANISTER || item.type == ITEM_RELIC) {
            value(w, item.x, 0, MAP_SIZE - 1);
            value(w, item.y, 0, MAP_SIZE - 1);
            value(w, item.carrier, -1, SQUAD_SIZE - 1);
            value(w, item.picked_up, 0, 1);
        } else if (item.type == ITEM_TERMINAL || item.type == ITEM_CRYO) {
            value(w, item.frame, 0, 3);
            value(w, item.animated, 0, 1);
        }
    }
}

// A row of the explored grid is one marker when it is all unexplored or all explored, else its
// cells one by one. The text of row y goes to `at`, which has MAP_SIZE * NUMBER_ROOM bytes of
// room; `sum` is what the row adds to the sum.
char *explored_row_text(char *at, const int *explored, int y, uint32_t &sum) {
    int zeros = 0, ones = 0;
    uint32_t cells = 0;
    for (int x = 0; x < MAP_SIZE; x++) {
        int cell = explored[x * MAP_SIZE + y];
        zeros += cell == 0;
        ones += cell == 1;
        cells += uint32_t(cell);
    }
    if (zeros == MAP_SIZE || ones == MAP_SIZE) {
        int marker = zeros == MAP_SIZE ? EXPLORED_ROW_UNEXPLORED : EXPLORED_ROW_EXPLORED;
        sum = uint32_t(marker);
        return number_line(at, marker);
    }
    for (int x = 0; x < MAP_SIZE; x++) {
        int cell = explored[x * MAP_SIZE + y];
        if (cell == -1) {
            memcpy(at, "-1\n", 3);
            at += 3;
        } else {
            at = number_line(at, cell);
        }
    }
    sum = cells;
    return at;
}

void write_explored(SAVED_WALK &w, const SAVED_MISSION &s) {
    const int *explored = w.explored ? w.explored : s.explored;
    for (int y = 0; y < MAP_SIZE; y++) {
        make_room(w, MAP_SIZE * NUMBER_ROOM);
        uint32_t sum = 0;
        w.at = explored_row_text(w.at, explored, y, sum);
        add_to_value_sum(int(sum));
    }
}

void read_explored_row(SAVED_WALK &w, SAVED_MISSION &s, int y) {
    int first = 0;
    value(w, first);
    if (first == EXPLORED_ROW_UNEXPLORED || first == EXPLORED_ROW_EXPLORED) {
        for (int x = 0; x < MAP_SIZE; x++)
            s.explored[x * MAP_SIZE + y] = first == EXPLORED_ROW_EXPLORED ? 1 : 0;
        return;
    }
    if (first < -1 || first > 1)
        w.ok = false;
    s.explored[y] = first < -1 || first > 1 ? 0 : first;
    for (int x = 1; x < MAP_SIZE; x++)
        value(w, s.explored[x * MAP_SIZE + y], -1, 1);
}

void walk_explored(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Map discover");
    if (w.writing)
        write_explored(w, s);
    else
        for (int y = 0; y < MAP_SIZE; y++)
            read_explored_row(w, s, y);
}

void walk_lights(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Lights");
    value(w, s.light_count, 0, MAX_LIGHTS);
    for (int i = 0; i < s.light_count; i++) {
        SAVED_LIGHT &l = s.lights[i];
        value(w, l.state, -1, LIGHT_ON);
        if (l.state != LIGHT_ON)
            continue;
        value(w, l.extra_a);
        value(w, l.colour);
        value(w, l.x, 0, MAP_SIZE - 1);
        value(w, l.y, 0, MAP_SIZE - 1);
        value(w, l.flame_flicker);
        value(w, l.timer);
        value(w, l.extra_b);
        value(w, l.dx);
        value(w, l.dy);
        value(w, l.radius, 0, 100);
        value(w, l.permanent);
        value(w, l.flicker_mode);
    }
}

// Everything after the chapter, up to the check value.
void walk_saved_mission(SAVED_WALK &w, SAVED_MISSION &s) {
    walk_campaign(w, s);
    if (!w.ok)
        return; // without the mission the counts below are unknown
    walk_scalars(w, s);
    walk_soldiers(w, s);
    walk_board(w, s);
    walk_enemy_list(w, s);
    walk_spawns(w, s);
    walk_items(w, s);
    walk_explored(w, s);
    walk_lights(w, s);
}

// ---- The text kept from the last write ----------------------------------------------------------
// After an action little of the record has changed: one soldier, a few explored cells. Each piece
// of the text is kept with the bytes of the record it was written from and is written afresh only
// when they differ, so the file comes out whole and byte for byte as the walk writes it.

SAVED_WALK writer_into(std::string &out, int comments) {
    SAVED_WALK w;
    w.writing = true;
    w.comments = comments;
    w.out = &out;
    w.at = &out[0];
    w.limit = w.at + out.size(); // what the string holds already is room to write over
    return w;
}

// A run of values in file order: its text, its part of the sum, and the bytes of the record
// (and the comment form) it was written from.
struct KEPT_PIECE {
    std::string key, text;
    size_t length = 0;
    int32_t sum = 0;
    int comments = -1;
};

// The piece as `walk` writes it from the `n` bytes at `from`, which hold everything it reads;
// true when it was written afresh.
template <typename WALK>
bool keep_piece(KEPT_PIECE &piece, const void *from, size_t n, int comments, WALK walk) {
    if (piece.comments == comments && piece.key.size() == n &&
        memcmp(piece.key.data(), from, n) == 0)
        return false;
    piece.key.assign(static_cast<const char *>(from), n);
    piece.comments = comments;
    SAVED_WALK w = writer_into(piece.text, comments);
    int32_t sum_before = value_sum;
    value_sum = 0;
    walk(w);
    piece.sum = value_sum;
    piece.length = written_length(w);
    value_sum = sum_before;
    return true;
}

// The bytes from `first` up to `end`.
size_t span(const void *first, const void *end) {
    return size_t(static_cast<const char *>(end) - static_cast<const char *>(first));
}

// The explored grid's rows as last written, with the grid they were written from.
struct KEPT_EXPLORED {
    bool kept = false;
    int cells[MAP_CELLS];
    char text[MAP_SIZE][MAP_SIZE * NUMBER_ROOM];
    size_t length[MAP_SIZE];
    uint32_t sum[MAP_SIZE];
};

KEPT_EXPLORED kept_explored;

// Which columns (x) of the grid differ from the kept one. Every grid is compared whole after
// each action, so the comparison has no branch inside a column and runs as wide as the
// processor allows.
AS_WIDE_AS_THE_PROCESSOR void find_changed_columns(const int *grid, const int *kept,
                                                   bool (&changed)[MAP_SIZE]) {
    for (int x = 0; x < MAP_SIZE; x++) {
        const int *column = grid + x * MAP_SIZE, *kept_column = kept + x * MAP_SIZE;
        int differ = 0;
        for (int y = 0; y < MAP_SIZE; y++)
            differ |= column[y] ^ kept_column[y];
        changed[x] = differ != 0;
    }
}

// Writes afresh the rows with a cell that changed, and marks them in `changed`; a column (x) that
// is unchanged is passed over whole.
void keep_explored_rows(const int *explored, bool (&changed)[MAP_SIZE]) {
    KEPT_EXPLORED &k = kept_explored;
    bool changed_columns[MAP_SIZE];
    std::fill(std::begin(changed), std::end(changed), !k.kept); // the first write has every row
    find_changed_columns(explored, k.cells, changed_columns);
    for (int x = 0; x < MAP_SIZE; x++) {
        const int *column = explored + x * MAP_SIZE;
        int *kept_column = k.cells + x * MAP_SIZE;
        if (k.kept && !changed_columns[x])
            continue;
        for (int y = 0; y < MAP_SIZE; y++)
            changed[y] |= column[y] != kept_column[y];
        memcpy(kept_column, column, sizeof(int) * MAP_SIZE);
    }
    k.kept = true;
    for (int y = 0; y < MAP_SIZE; y++)
        if (changed[y])
            k.length[y] = size_t(explored_row_text(k.text[y], explored, y, k.sum[y]) - k.text[y]);
}

KEPT_PIECE kept_head, kept_soldiers[SQUAD_SIZE], kept_soldier_rows[SQUAD_SIZE], kept_board,
    kept_enemies, kept_spawns, kept_items, kept_lights;

// Every count within its table, as capture_saved_mission and the reader leave them: then each
// piece reads only the bytes it is keyed on.
bool counts_within_tables(const SAVED_MISSION &s) {
    auto within = [](int n, int size) { return n >= 0 && n <= size; };
    return within(s.hub_count, MAX_HUBS) && within(s.door_count, MAX_DOORS) &&
           within(s.decal_count, SAVED_DECAL_COUNT) && s.decal_first >= 0 &&
           within(s.flame_count, MAX_ITEMS) && within(s.soot_count, SAVED_SOOT_COUNT) &&
           within(s.marker_count, MAX_OBJECTIVE_MARKERS) &&
           within(s.enemy_count, SAVED_ENEMY_COUNT) && within(s.spawn_count, MAX_ENEMY_SPAWNS) &&
           within(s.item_count, MAX_ITEMS) && within(s.light_count, MAX_LIGHTS);
}

void walk_head(SAVED_WALK &w, SAVED_MISSION &s) {
    comment(w, "// Campaign data");
    value(w, s.chapter);
    walk_campaign(w, s);
    walk_scalars(w, s);
}

// The check value, its two fillers and the closing ".".
void write_tail(SAVED_WALK &w) {
    comment(w, "// Checksum");
    put_number(w, scale_check_value(value_sum));
    put_number(w, make_filler_value());
    put_number(w, make_filler_value());
    put_text(w, ".");
}

// A piece of the text where it is kept, its length, and whether it was written afresh.
struct TEXT_PART {
    const char *text;
    size_t length;
    bool fresh;
};

// Each part has a slot of its own, whatever the comment form and whoever has rows: the head, the
// soldiers' values and rows, the board, the enemies, the spawns, the items, the explored grid's
// comment and rows, the lights.
constexpr int TEXT_PARTS = 7 + 2 * SQUAD_SIZE + MAP_SIZE;

// Every piece of the text up to the check value, brought up to date with the record, in order;
// their parts of the sum are added to it. The explored grid is read from `explored`.
void keep_text_parts(SAVED_MISSION &s, const int *explored, int comments,
                     TEXT_PART (&parts)[TEXT_PARTS]) {
    int count = 0;
    auto add = [&](const KEPT_PIECE &piece, bool fresh) {
        parts[count++] = {piece.text.data(), piece.length, fresh};
        add_to_value_sum(piece.sum);
    };
    add(kept_head,
        keep_piece(kept_head, &s.chapter, span(&s.chapter, s.hub_recent_deaths + s.hub_count),
                   comments, [&](SAVED_WALK &w) { walk_head(w, s); }));
    // A soldier's rows change far less often than his values (his points, his place), so they
    // are a piece of their own, kept also while he has none in the file.
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SAVED_SOLDIER &soldier = s.soldiers[slot];
        add(kept_soldiers[slot],
            keep_piece(kept_soldiers[slot], &soldier, span(&soldier, soldier.scars), comments,
                       [&](SAVED_WALK &w) { walk_soldier_slot(w, s, slot); }));
        KEPT_PIECE &rows = kept_soldier_rows[slot];
        const bool fresh =
            keep_piece(rows, soldier.scars, span(soldier.scars, &soldier + 1), comments,
                       [&](SAVED_WALK &w) { walk_soldier_rows(w, soldier); });
        if (has_soldier_rows(soldier.status))
            add(rows, fresh);
        else
            parts[count++] = {rows.text.data(), 0, fresh};
    }
    add(kept_board,
        keep_piece(kept_board, &s.door_count, span(&s.door_count, s.marker_states + s.marker_count),
                   comments, [&](SAVED_WALK &w) { walk_board(w, s); }));
    add(kept_enemies,
        keep_piece(kept_enemies, &s.enemy_count, span(&s.enemy_count, s.enemies + s.enemy_count),
                   comments, [&](SAVED_WALK &w) { walk_enemy_list(w, s); }));
    add(kept_spawns,
        keep_piece(kept_spawns, &s.spawn_count, span(&s.spawn_count, s.spawns + s.spawn_count),
                   comments, [&](SAVED_WALK &w) { walk_spawns(w, s); }));
    add(kept_items,
        keep_piece(kept_items, &s.item_count, span(&s.item_count, s.items + s.item_count), comments,
                   [&](SAVED_WALK &w) { walk_items(w, s); }));
    static const char MAP_COMMENT[] = "// Map discover\n";
    parts[count++] = {MAP_COMMENT, comments ? sizeof MAP_COMMENT - 1 : 0, false};
    bool rows_written[MAP_SIZE];
    keep_explored_rows(explored, rows_written);
    for (int y = 0; y < MAP_SIZE; y++) {
        parts[count++] = {kept_explored.text[y], kept_explored.length[y], rows_written[y]};
        add_to_value_sum(int(kept_explored.sum[y]));
    }
    add(kept_lights,
        keep_piece(kept_lights, &s.light_count, span(&s.light_count, s.lights + s.light_count),
                   comments, [&](SAVED_WALK &w) { walk_lights(w, s); }));
}

// The whole text as last written, and where each part lay in it: a part that was not written
// afresh and lies where it lay, as long as it was, is in place already and is not copied again.
// A soldier's rows can come back unchanged just where his values end: only their length tells
// that they were not in the text.
struct KEPT_TEXT {
    std::string text, tail;
    bool placed = false; // the offsets and lengths below are those of `text`
    size_t offset[TEXT_PARTS], length[TEXT_PARTS];
};

KEPT_TEXT kept_text;

// The text of the record in kept_text.text: the parts that changed or moved copied in, then the
// check value, its fillers and the end.
void place_text_parts(const TEXT_PART (&parts)[TEXT_PARTS], int comments) {
    KEPT_TEXT &k = kept_text;
    SAVED_WALK tail = writer_into(k.tail, comments);
    write_tail(tail);
    const size_t tail_length = written_length(tail);
    size_t length = tail_length;
    for (const TEXT_PART &part : parts)
        length += part.length;
    k.text.resize(length); // keeps what lies before the new end
    char *text = &k.text[0];
    size_t at = 0;
    for (int i = 0; i < TEXT_PARTS; i++) {
        const TEXT_PART &part = parts[i];
        if (!k.placed || part.fresh || k.offset[i] != at || k.length[i] != part.length)
            memcpy(text + at, part.text, part.length);
        k.offset[i] = at;
        k.length[i] = part.length;
        at += part.length;
    }
    memcpy(text + at, k.tail.data(), tail_length);
    k.placed = true;
}

// In campaign play a saved mission counts only while the chapter still plays that campaign and
// has not finished it.
bool campaign_still_allows(const SAVED_MISSION &s) {
    if (s.single_campaign != -1)
        return true;
    return chapter_campaign[s.chapter] == s.campaign &&
           campaign_progress[s.campaign] != campaigns[s.campaign].mission_count;
}

const char *const INGAME_DAT[] = {"dat", "data", "ingame"};
const char *const INGAME_NEW[] = {"new", "data", "ingame"};

std::string path_of(const char *const (&parts)[3]) {
    return make_path(parts[0], parts[1], parts[2]);
}

bool read_whole_file(const std::string &path, std::string &text) {
    VALUE_TEXT whole;
    bool read = load_value_file(path.c_str(), whole);
    text = std::move(whole.bytes);
    return read;
}

template <typename COUNTED> void set_saved_counts(SAVED_MISSION &saved, const COUNTED &mission) {
    saved.door_count = clamped(mission.n_doors, MAX_DOORS);
    saved.marker_count = clamped(mission.n_objective_markers, MAX_OBJECTIVE_MARKERS);
    saved.spawn_count = clamped(mission.n_enemy_spawns, MAX_ENEMY_SPAWNS);
    saved.item_count = clamped(mission.n_items, MAX_ITEMS);
}

} // namespace

void set_saved_mission_counts(SAVED_MISSION &saved, int c, int m) {
    // The open mission counts from its record, any other from what its catalogue entry kept of
    // its map.
    if (is_mission_open(c, m))
        set_saved_counts(saved, mission_at(c, m));
    else
        set_saved_counts(saved, mission_entry(c, m));
}

void capture_explored_grid(SAVED_MISSION &saved, const int *explored) {
    bool changed[MAP_SIZE];
    find_changed_columns(explored, saved.explored, changed);
    for (int x = 0; x < MAP_SIZE; x++)
        if (changed[x])
            memcpy(saved.explored + x * MAP_SIZE, explored + x * MAP_SIZE, sizeof(int) * MAP_SIZE);
}

const std::string &write_kept_saved_mission(const SAVED_MISSION &saved, int comments,
                                            const int *explored) {
    // The walk reads the record only when writing.
    SAVED_MISSION &s = const_cast<SAVED_MISSION &>(saved);
    if (!explored)
        explored = s.explored;
    value_sum = 0;
    KEPT_TEXT &k = kept_text;
    if (!counts_within_tables(s)) {
        SAVED_WALK w = writer_into(k.text, comments);
        w.explored = explored;
        comment(w, "// Campaign data");
        value(w, s.chapter);
        walk_saved_mission(w, s);
        write_tail(w);
        k.text.resize(written_length(w));
        k.placed = false;
        return k.text;
    }
    TEXT_PART parts[TEXT_PARTS];
    keep_text_parts(s, explored, comments, parts);
    place_text_parts(parts, comments);
    return k.text;
}

void write_saved_mission(const SAVED_MISSION &saved, int comments, std::string &text) {
    text = write_kept_saved_mission(saved, comments);
}

std::string write_saved_mission(const SAVED_MISSION &saved, int comments) {
    return write_kept_saved_mission(saved, comments);
}

int read_saved_mission(const std::string &text, SAVED_MISSION &saved) {
    saved = SAVED_MISSION{};
    SAVED_WALK w;
    w.writing = false;
    w.in.bytes = text;
    value_sum = 0;
    int first = next_value(w.in);
    add_to_value_sum(first);
    if (first == -1 || w.in.ended)
        return SAVED_MISSION_NONE;
    if (first == NO_MISSION_MARKER)
        return SAVED_MISSION_MARKER;
    saved.chapter = first;
    if (first < 0 || first >= chapter_count || first >= MAX_CHAPTERS)
        return SAVED_MISSION_NONE;
    walk_saved_mission(w, saved);
    bool check_holds = next_check_value(w.in);
    if (!w.ok || !check_holds)
        return SAVED_MISSION_NONE;
    return campaign_still_allows(saved) ? SAVED_MISSION_READ : SAVED_MISSION_STALE;
}

std::string make_debug_copy_path(int round) {
    return make_path(make_int_string(round).c_str(), "data", "ingame");
}

int write_game_in_progress_file(const std::string &text) {
    std::string new_path = path_of(INGAME_NEW), dat_path = path_of(INGAME_DAT);
    if (!save_whole_file(new_path.c_str(), text))
        return 0;
    // data/ingame.new is whole on the disk now: between the removal and the rename the reader
    // takes it in place of the missing data/ingame.dat.
    remove(dat_path.c_str());
    return move_file_into_place(new_path.c_str(), dat_path.c_str()) ? 1 : 0;
}

bool read_game_in_progress_file(std::string &text) {
    return read_whole_file(path_of(INGAME_DAT), text) || read_whole_file(path_of(INGAME_NEW), text);
}

// The message log belongs to the mission it tells of and goes with it.
void delete_game_in_progress() {
    remove(path_of(INGAME_DAT).c_str());
    remove(path_of(INGAME_NEW).c_str());
    remove(make_path("dat", "data", "log"));
}
