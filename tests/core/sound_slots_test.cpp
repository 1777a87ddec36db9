/*
 * Checks the table that ties sound slots to files on disk, without loading a sound. The first test
 * walks the rows and expands each into its run of slots and names, counting how often a slot is
 * hit, and then compares the counts with the slots meant to be empty. The second goes the other
 * way, from a slot through its row to a name and the folders allowed for it. The last one counts
 * the slots in the menu and ambience groups and probes their edges.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/sound_slots.h"

namespace {

// Every slot from 1 on holds exactly one file but the four left empty, and no file is loaded
// into two slots.
TEST(SoundSlots, EverySlotHasOneFileAndNoFileTwoSlots) {
    const std::set<int> empty = {22, 27, 42, 114};
    int seen[SOUND_SLOT_COUNT] = {};
    std::set<std::string> names;
    for (int r = 0; r < sound_file_row_count; r++) {
        const SOUND_FILE_ROW &row = sound_file_rows[r];
        for (int i = 0; i < row.count; i++) {
            int slot = row.slot + i;
            // The two range checks are ASSERTs because the slot indexes seen below; going on after
            // a bad one would write outside the array.
            ASSERT_GE(slot, 1) << row.name;
            ASSERT_LT(slot, SOUND_SLOT_COUNT) << row.name;
            seen[slot]++;
            // insert reports false for a name already in the set, so a file named by two rows, or
            // twice within one, fails here.
            EXPECT_TRUE(names.insert(sound_file_name(row, i)).second) << sound_file_name(row, i);
            // Addresses are compared, so the lookup must return this very row of the table for the
            // first, middle and last slot of its run.
            EXPECT_EQ(find_sound_file_row(slot), &row) << slot;
        }
    }
    EXPECT_EQ(seen[SOUND_MUSIC], 0);
    EXPECT_EQ(find_sound_file_row(SOUND_MUSIC), nullptr);
    for (int slot = 1; slot < SOUND_SLOT_COUNT; slot++)
        EXPECT_EQ(seen[slot], empty.count(slot) ? 0 : 1) << "slot " << slot;
}

// The names the game plays by, the numbered runs and the odd names among them, with the folders
// each is looked for in.
TEST(SoundSlots, SlotsLoadTheirFilesFromTheirPlaces) {
    // The places are bits: M | C lets both a mission and a chapter replace the file, C alone
    // leaves the mission out.
    const int M = SOUND_IN_MISSION, C = SOUND_IN_CHAPTER;
    struct CASE {
        int slot;
        const char *file;
        int places;
    };
    const CASE cases[] = {
        {SOUND_CLICK, "mouse/click", C},
        {SOUND_ERROR, "mouse/error", C},
        {SOUND_MENU_AMBIENT_FIRST + 8, "menu/ambient/8", C},
        {SOUND_MENU_DOOR_LOOP, "menu/door_loop", C},
        {SOUND_DOOR_BULKHEAD_END, "ingame/door_bulkhead_end", M},
        {SOUND_SOLDIER_STEP_FIRST + 3 * 2 + 1, "ingame/player/footsteps/2/1", M | C},
        {SOUND_SOLDIER_DIE_FIRST + 8, "ingame/player/die/8", M | C},
        {SOUND_AUTOFIRE_LOOP, "ingame/player/weapons/vc_fullauto_0", C},
        {SOUND_AUTOFIRE_END, "ingame/player/weapons/vc_fullauto_1", C},
        {SOUND_INITIATE, "ingame/player/weapons/initiate", C},
        {SOUND_TELEPORT2, "ingame/teleport2", M | C},
        {SOUND_ENEMY_SWING_FIRST + 1, "ingame/enemy/attack/swing2", M | C},
        {SOUND_ENEMY_STEP_FIRST + 11, "ingame/enemy/footsteps/3/2", M | C},
        {SOUND_INGAME_AMBIENT_FIRST, "ingame/ambient/0", M | C},
        {SOUND_INGAME_AMBIENT_FIRST + 10, "ingame/ambient/10", M | C},
        {SOUND_LEADER_SPEAK_FIRST + 3, "ingame/enemy/leaderspeak3", M | C},
        {SOUND_LEADER_SPEAK_FIRST + 4, "ingame/enemy/leader/speak4", M | C},
        {SOUND_HEART_FIRST, "ingame/heart1", C},
        {SOUND_HEART_FIRST + 2, "ingame/heart3", C},
        {SOUND_SOOT_FIRST + 1, "ingame/soot/soot1", M | C},
    };
    for (const CASE &c : cases) {
        const SOUND_FILE_ROW *row = find_sound_file_row(c.slot);
        ASSERT_NE(row, nullptr) << c.file;
        // The name depends on the offset within the row. Steps run three to a floor, so enemy step
        // 11 = 3 * 3 + 2 is footsteps/3/2.
        EXPECT_EQ(sound_file_name(*row, c.slot - row->slot), c.file) << c.slot;
        EXPECT_EQ(row->places, c.places) << c.file;
    }
}

TEST(SoundSlots, MenuAndAmbienceGroups) {
    int menu = 0, ambient = 0;
    // The whole table is summed, so a slot wrongly in a group shows in the total even if the lists
    // below do not name it.
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
        menu += is_menu_sound_slot(slot);
        ambient += is_ambient_sound_slot(slot);
    }
    EXPECT_EQ(menu, 17);
    EXPECT_EQ(ambient, 20);
    for (int slot : {SOUND_HOVER, SOUND_ERROR, SOUND_CHEAT, SOUND_SCANNER_RESIZE,
                     SOUND_MENU_DOOR_LOOP, SOUND_MENU_AMBIENT_FIRST + 8})
        EXPECT_TRUE(is_menu_sound_slot(slot)) << slot;
    for (int slot : {SOUND_MUSIC, SOUND_NO_MORE_AP, SOUND_AWARD, SOUND_TELEPORT2})
        EXPECT_FALSE(is_menu_sound_slot(slot)) << slot;
    // These and the next list sit on the edges: slots 4 to 12 are nine and 115 to 125 eleven,
    // which makes the 20.
    for (int slot : {12, 115, 125})
        EXPECT_TRUE(is_ambient_sound_slot(slot)) << slot;
    for (int slot : {3, 13, 114, 126})
        EXPECT_FALSE(is_ambient_sound_slot(slot)) << slot;
}

} // namespace
