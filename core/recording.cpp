// Mission recordings: the table of recorded rounds, its file with a check value between two
// fillers, and the turn from the map file's coordinates to the play's and back.
#include "core/recording.h"

#include <cstdio>

#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"

// Records where the squad stood in each round, writes that to the mission's recording file and
// reads it back for replay. save_ghost fills one row and writes the whole table in the map file's
// coordinates; load_ghost parses into a table of its own, copies it over the live one once
// everything holds, then turns it to the play's transform. Recording on after a load therefore
// needs untransform_ghost_table before the next save_ghost. Writer and reader share value_sum,
// which each sets to 0 first, and must keep the same field order.
GHOST_ENTRY ghost_positions[GHOST_ROUNDS][SQUAD_SIZE];
int ghost_record = 0;
int ghost_replay = 0;
int ghost_caption_rounds = 0;
std::string ghost_player_name;
int ghost_outcome = 0;
int ghost_last_round = 0;
int ghost_cheated = 0;

namespace {

constexpr GHOST_ENTRY NO_GHOST = {-1, -1, -1, -1, -1};
constexpr int LAST_CELL = MAP_SIZE - 1;

using GHOST_TABLE = GHOST_ENTRY[GHOST_ROUNDS][SQUAD_SIZE];

// The recorded entries of a row: one for each deployment point of the mission.
int ghost_slots() {
    // Clamped so that the slot loops stay inside a row: 12 gives 10 and -1 gives 0. The file does
    // not store this count, so writer and reader must see the same number of spawns.
    int n = current_mission_record().n_marine_spawns;
    return n < 0 ? 0 : (n > SQUAD_SIZE ? SQUAD_SIZE : n);
}

int swap_pair(int value, int a, int b) {
    return value == a ? b : (value == b ? a : value);
}

// The mirroring of the mission's transform, which is its own inverse: in x, or else in y.
void mirror_cell(int &x, int &y, int &facing) {
    const MISSION_ENTRY &mission = current_mission_entry();
    if (mission.mirror_x == 1) {
        x = LAST_CELL - x;
        facing = swap_pair(facing, FACING_EAST, FACING_WEST);
    } else if (mission.mirror_y == 1) {
        y = LAST_CELL - y;
        facing = swap_pair(facing, FACING_NORTH, FACING_SOUTH);
    }
}

int quarter_turns() {
    // The second remainder brings a negative rotation into 0..3: -1 % 4 is -1, plus 4 is 3, and 3
    // stays 3.
    return ((current_mission_entry().rotation % 4) + 4) % 4;
}

// Map file to play: the quarter turns clockwise, then the mirroring.
void transform_cell(int &x, int &y, int &facing) {
    // With one turn and no mirroring, the cell (10, 20) facing north becomes (79, 10) facing east,
    // as 99 - 20 is 79.
    for (int turn = 0; turn < quarter_turns(); turn++) {
        int old_x = x;
        x = LAST_CELL - y;
        y = old_x;
        facing = (facing + 1) % 4;
    }
    mirror_cell(x, y, facing);
}

// Play to map file: the mirroring undone, then each quarter turn.
void untransform_cell(int &x, int &y, int &facing) {
    // transform_cell mirrors last, so the mirroring has to come off first; the other order could
    // land on a different cell when there is both a turn and a mirroring.
    mirror_cell(x, y, facing);
    for (int turn = 0; turn < quarter_turns(); turn++) {
        int old_x = x;
        x = y;
        y = LAST_CELL - old_x;
        facing = (facing + 3) % 4;
    }
}

GHOST_ENTRY record_slot(int slot) {
    const SOLDIER &soldier = current_soldier(slot);
    if (soldier.status != SOLDIER_ON_MAP)
        return NO_GHOST;
    GHOST_ENTRY entry{soldier.x, soldier.y, soldier.facing, soldier.weapon, soldier.defence};
    untransform_cell(entry.x, entry.y, entry.facing);
    return entry;
}

void append_summed(std::string &out, int value) {
    append_value(out, value);
    add_to_value_sum(value);
}

std::string write_ghost_text(const std::string &name, int outcome, int last_round, int cheated) {
    std::string out = name + "\n";
    // The name line stays outside the sum, and so do the two fillers and the check value below.
    value_sum = 0;
    // All 100 rows go out, played or not, so the reader needs no row count: 5 spawn points give
    // 100 * 5 * 5 = 2500 numbers before the three closing ones.
    for (const auto &row : ghost_positions)
        for (int slot = 0; slot < ghost_slots(); slot++)
            for (int v :
                 {row[slot].x, row[slot].y, row[slot].facing, row[slot].weapon, row[slot].defence})
                append_summed(out, v);
    append_summed(out, outcome);
    append_summed(out, last_round);
    append_summed(out, cheated);
    append_value(out, make_filler_value());
    append_value(out, scale_check_value(value_sum));
    append_value(out, make_filler_value());
    return out;
}

bool any_cheat_on() {
    return cheat_free_ammo || cheat_full_points || cheat_dice || cheat_no_overwatch_jams ||
           cheat_full_armoury;
}

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}

// Every field -1, or a cell of the map with a facing and a kit.
bool is_valid_entry(const GHOST_ENTRY &e) {
    if (e.x == -1 && e.y == -1 && e.facing == -1 && e.weapon == -1 && e.defence == -1)
        return true;
    return in_range(e.x, 0, LAST_CELL) && in_range(e.y, 0, LAST_CELL) && in_range(e.facing, 0, 3) &&
           in_range(e.weapon, 0, WEAPON_COUNT - 1) && in_range(e.defence, DEFENCE_NONE, 3);
}

int read_summed(VALUE_TEXT &in) {
    int value = next_value(in);
    add_to_value_sum(value);
    return value;
}

// The recording's rows into `table`, with its outcome, last round and cheat flag; false when
// anything is out of range, missing, or the check value does not hold.
bool read_ghost_text(VALUE_TEXT &in, GHOST_TABLE &table, int (&tail)[3]) {
    value_sum = 0;
    bool ok = true;
    for (auto &row : table)
        for (int slot = 0; slot < SQUAD_SIZE; slot++) {
            row[slot] = NO_GHOST;
            // Slots past the mission's spawns take no numbers from the input, because
            // write_ghost_text wrote none for them.
            if (slot >= ghost_slots())
                continue;
            GHOST_ENTRY &e = row[slot];
            for (int *field : {&e.x, &e.y, &e.facing, &e.weapon, &e.defence})
                *field = read_summed(in);
            ok = ok && is_valid_entry(e);
        }
    for (int &value : tail)
        value = read_summed(in);
    // The last round has no upper limit here: save_ghost stores round 120 as such although the
    // table ends at 100.
    ok = ok && in_range(tail[0], -1, 1) && tail[1] >= 0 && in_range(tail[2], 0, 1);
    next_value(in); // the first filler
    bool check_holds = next_check_value(in);
    return ok && check_holds;
}

// The first line of `in`, cut to `limit`; the rest of the line is skipped.
std::string next_text_line(VALUE_TEXT &in, size_t limit) {
    size_t end = in.bytes.find('\n', in.at);
    if (end == std::string::npos)
        end = in.bytes.size();
    std::string line = in.bytes.substr(in.at, end - in.at);
    // Steps over the newline, or stops at the end when the text has none. This precedes the cuts
    // below, so a shortened name leaves none of its line to be read as numbers.
    in.at = end < in.bytes.size() ? end + 1 : end;
    size_t nul = line.find('\0');
    if (nul != std::string::npos)
        line.resize(nul);
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > limit)
        line.resize(limit);
    return line;
}

} // namespace

std::string make_ghost_path(int c, int m) {
    return make_path("ghost", "missions", make_int_string(c).c_str(), make_int_string(m).c_str());
}

void clear_ghost_table() {
    for (auto &row : ghost_positions)
        for (GHOST_ENTRY &entry : row)
            entry = NO_GHOST;
}

std::string read_ghost_player_name() {
    const char *path = make_path("txt", "data", "ghostinfo");
    FILE *file = fopen(path, "rb");
    if (!file) {
        save_whole_file(path, std::string(GHOST_UNKNOWN_PLAYER) + "\n.\n");
        return GHOST_UNKNOWN_PLAYER;
    }
    std::string name = read_text_line(file, GHOST_NAME_LIMIT);
    fclose(file);
    return name;
}

void save_ghost(int round, int outcome) {
    if (ghost_record != 1 || current_chapter < 0)
        return;
    std::string name = read_ghost_player_name();
    // Round 1 goes into row 0. A round outside 1..100 leaves the table as it is, yet the file is
    // still written with that round as its last.
    if (round >= 1 && round <= GHOST_ROUNDS)
        for (int slot = 0; slot < ghost_slots(); slot++)
            ghost_positions[round - 1][slot] = record_slot(slot);
    std::string text = write_ghost_text(name, outcome, round, any_cheat_on() ? 1 : 0);
    save_whole_file(make_ghost_path(current_campaign, current_mission).c_str(), text);
}

int load_ghost() {
    FILE *file = fopen(make_ghost_path(current_campaign, current_mission).c_str(), "rb");
    if (!file)
        return 0;
    VALUE_TEXT in;
    bool read = load_value_text(in, file);
    fclose(file);
    // Parsed aside so that a damaged file leaves the live recording alone; static keeps its 5000
    // ints off the stack.
    static GHOST_TABLE table;
    int tail[3];
    if (!read)
        return 0;
    std::string name = next_text_line(in, GHOST_NAME_LINE_LIMIT);
    if (!read_ghost_text(in, table, tail))
        return 0;
    ghost_player_name = name;
    for (int r = 0; r < GHOST_ROUNDS; r++)
        for (int slot = 0; slot < SQUAD_SIZE; slot++)
            ghost_positions[r][slot] = table[r][slot];
    ghost_outcome = tail[0];
    ghost_last_round = tail[1];
    ghost_cheated = tail[2];
    transform_ghost_table();
    return 1;
}

int untransform_coord(int axis, int x, int y, int facing) {
    // The parameters are copies, so a caller asking for each axis in turn can pass the same
    // untouched x, y and facing every time.
    untransform_cell(x, y, facing);
    return axis == 0 ? x : axis == 1 ? y : facing;
}

void transform_ghost_table() {
    // Empty entries are skipped because a quarter turn would make their -1 into 99 + 1 = 100,
    // which no longer reads as absent.
    for (auto &row : ghost_positions)
        for (int slot = 0; slot < ghost_slots(); slot++)
            if (row[slot].x != -1)
                transform_cell(row[slot].x, row[slot].y, row[slot].facing);
}

void untransform_ghost_table() {
    for (auto &row : ghost_positions)
        for (int slot = 0; slot < ghost_slots(); slot++)
            if (row[slot].x != -1)
                untransform_cell(row[slot].x, row[slot].y, row[slot].facing);
}
