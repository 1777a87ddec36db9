// Feeds arbitrary bytes to the reader of mission recordings: the first byte chooses the play's
// turn of the map and its number of deployment points, the rest is missions/0/0.ghost, read as
// given and with its check value made to match. A recording it takes holds only cells of the map
// and turns back and forth to the same rows; one it refuses changes nothing.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/recording.h"
#include "core/records.h"
#include "fuzz/support/fuzz_support.h"

namespace {

GHOST_ENTRY loaded[GHOST_ROUNDS][SQUAD_SIZE];
CHECK_VALUE_READ input_check; // where the input's own check value was met

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}

bool is_valid(const GHOST_ENTRY &e) {
    if (e.x == -1)
        return e.y == -1 && e.facing == -1 && e.weapon == -1 && e.defence == -1;
    return is_on_map(e.x, e.y) && in_range(e.facing, 0, 3) && in_range(e.weapon, 0, 4) &&
           in_range(e.defence, -1, 3);
}

void read_and_check(const std::string &bytes) {
    fuzz_write("missions/0/0.ghost", bytes);
    clear_ghost_table();
    ghost_positions[50][9] = {1, 2, 3, 4, 0};
    int read = load_ghost();
    input_check = last_check_value_read;
    if (!read) {
        fuzz_check(ghost_positions[50][9].x == 1 && ghost_positions[0][0].x == -1,
                   "a refused recording changes nothing");
        return;
    }
    int slots = current_mission_record().n_marine_spawns;
    for (int r = 0; r < GHOST_ROUNDS; r++)
        for (int slot = 0; slot < SQUAD_SIZE; slot++) {
            fuzz_check(is_valid(ghost_positions[r][slot]), "entries on the map");
            fuzz_check(slot < slots || ghost_positions[r][slot].x == -1, "one a deployment point");
        }
    // Back to the map file, written, read and turned again: the same rows.
    untransform_ghost_table();
    memcpy(loaded, ghost_positions, sizeof loaded);
    ghost_record = 1;
    save_ghost(0, ghost_outcome);
    ghost_record = 0;
    fuzz_check(load_ghost() == 1, "a written recording reads back");
    untransform_ghost_table();
    fuzz_check(memcmp(loaded, ghost_positions, sizeof loaded) == 0, "the same rows");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_start({"data", "missions/0"});
    fuzz_write("data/ghostinfo.txt", "Fuzzer\n.\n");
    current_chapter = current_campaign = current_mission = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    MISSION &mission = mission_at(0, 0);
    mission.rotation = data[0] & 3;
    mission.mirror_x = (data[0] >> 2) & 1;
    mission.mirror_y = (data[0] >> 3) & 1;
    mission.n_marine_spawns = (data[0] >> 4) % (SQUAD_SIZE + 1);
    std::string bytes = fuzz_bytes(data + 1, size - 1);
    last_check_value_read = CHECK_VALUE_READ{};
    read_and_check(bytes);
    last_check_value_read = input_check;
    std::string matching = with_matching_check_value(bytes);
    if (!matching.empty() && matching != bytes)
        read_and_check(matching);
    return 0;
}
