// The table of sound files by slot.
#include "core/sound_slots.h"

#include <cstdio>

// Ties slot numbers to file names through one constant table and answers questions about a slot
// from it. A caller either walks the rows and asks sound_file_name for each index below a row's
// count, or starts from a slot, takes its row from find_sound_file_row and passes slot minus
// row.slot as the index. The two predicates at the end don't consult the table: they test slot
// ranges directly, so a slot that is moved or added has to be changed there as well. Nothing here
// opens a file or keeps state.
constexpr int M = SOUND_IN_MISSION;
constexpr int C = SOUND_IN_CHAPTER;
// The places are separate bits, 1 and 2, so the combined value 3 still shows each of them on its
// own.
constexpr int MC = SOUND_IN_MISSION | SOUND_IN_CHAPTER;

// Row ranges must not overlap, because a lookup stops at the first row that fits. Files share a
// row only while slot and number rise together, which is why footsteps take one row per set: set
// 2, step 1 of a soldier is slot 30 + 6 + 1 = 37, file "footsteps/2/1". The leader's five lines
// need three rows because the one in slot 135 has a path that doesn't follow the numbered pattern.
const SOUND_FILE_ROW sound_file_rows[] = {
    // Menu sounds.
    {SOUND_HOVER, 1, "mouse/hover", 0, C},
    {SOUND_CLICK, 1, "mouse/click", 0, C},
    {SOUND_ERROR, 1, "mouse/error", 0, C},
    {SOUND_POPUP, 1, "menu/popup", 0, C},
    {SOUND_MENU_AMBIENT_FIRST, MENU_AMBIENT_COUNT, "menu/ambient/%i", 0, C},
    {SOUND_MENU_DOOR, 1, "menu/door", 0, C},
    {SOUND_MENU_DOOR_LOOP, 1, "menu/door_loop", 0, C},
    {SOUND_CHEAT, 1, "menu/cheat", 0, C},
    {SOUND_SCANNER_RESIZE, 1, "menu/scanner_resize", 0, C},
    // Objects and doors.
    {SOUND_DOOR_SECURITY, 1, "ingame/door_security", 0, M},
    {SOUND_DOOR_BULKHEAD_START, 1, "ingame/door_bulkhead_start", 0, M},
    {SOUND_DOOR_BULKHEAD_END, 1, "ingame/door_bulkhead_end", 0, M},
    {SOUND_DOOR_NORMAL, 1, "ingame/door_normal", 0, M},
    {SOUND_DOOR_DESTROY, 1, "ingame/door_destroy", 0, M},
    {SOUND_DOOR_MISS, 1, "ingame/door_miss", 0, M},
    {SOUND_COMPUTER, 1, "ingame/computer", 0, M},
    {SOUND_CRATE, 1, "ingame/crate", 0, M},
    {SOUND_TUNNEL, 1, "ingame/tunnel", 0, M},
    {SOUND_CRYO, 1, "ingame/cryo", 0, M},
    {SOUND_CRYO_DESTROY, 1, "ingame/cryo_destroy", 0, M},
    {SOUND_CANISTER, 1, "ingame/canister", 0, M},
    {SOUND_SCROLL, 1, "ingame/scroll", 0, M},
    // Commander, scanner and heart.
    {SOUND_COMMANDER_IN, 1, "ingame/commander_in", 0, C},
    {SOUND_COMMANDER_OUT, 1, "ingame/commander_out", 0, C},
    {SOUND_SCANNER_ITEM, 1, "ingame/scanner_item", 0, C},
    {SOUND_SCANNER_ERROR, 1, "ingame/scanner_error", 0, C},
    {SOUND_HEART_FIRST, HEART_SOUND_COUNT, "ingame/heart%i", 1, C},
    {SOUND_AWARD, 1, "ingame/award", 0, C},
    // The squad: deaths, footsteps, gore and soot, weapons.
    {SOUND_SOLDIER_DIE_FIRST, SOLDIER_DIE_SOUND_COUNT, "ingame/player/die/%i", 0, MC},
    {SOUND_SOLDIER_STEP_FIRST, FOOTSTEP_STEPS, "ingame/player/footsteps/0/%i", 0, MC},
    {SOUND_SOLDIER_STEP_FIRST + 3, FOOTSTEP_STEPS, "ingame/player/footsteps/1/%i", 0, MC},
    {SOUND_SOLDIER_STEP_FIRST + 6, FOOTSTEP_STEPS, "ingame/player/footsteps/2/%i", 0, MC},
    {SOUND_SOLDIER_STEP_FIRST + 9, FOOTSTEP_STEPS, "ingame/player/footsteps/3/%i", 0, MC},
    {SOUND_GORE_FIRST, 2, "ingame/gore%i", 0, MC},
    {SOUND_SOOT_FIRST, 2, "ingame/soot/soot%i", 0, MC},
    {SOUND_PARRY, 1, "ingame/player/weapons/parry", 0, C},
    {SOUND_AUTOFIRE_LOOP, 1, "ingame/player/weapons/vc_fullauto_0", 0, C},
    {SOUND_AUTOFIRE_END, 1, "ingame/player/weapons/vc_fullauto_1", 0, C},
    {SOUND_AC_SHOOT, 1, "ingame/player/weapons/ac_shoot", 0, C},
    {SOUND_FT_SHOOT, 1, "ingame/player/weapons/ft_shoot", 0, C},
    {SOUND_SG_PUNCH, 1, "ingame/player/weapons/sg_punch", 0, C},
    {SOUND_PB_SWING, 1, "ingame/player/weapons/pb_swing", 0, C},
    {SOUND_JAM, 1, "ingame/player/weapons/jam", 0, C},
    {SOUND_CLEAR_JAM, 1, "ingame/player/weapons/clear_jam", 0, C},
    {SOUND_FLAME, 1, "ingame/player/weapons/flame", 0, C},
    {SOUND_MALFUNCTION, 1, "ingame/player/weapons/malfunction2", 0, C},
    {SOUND_EXPLODE, 1, "ingame/player/weapons/explode", 0, C},
    {SOUND_EXPLODE2, 1, "ingame/player/weapons/explode2", 0, C},
    {SOUND_EXPLODE3, 1, "ingame/player/weapons/explode3", 0, C},
    {SOUND_OVERWATCH, 1, "ingame/player/weapons/overwatch", 0, C},
    {SOUND_FC_ATTACK, 1, "ingame/player/weapons/fc_attack", 0, C},
    {SOUND_BC_ATTACK, 1, "ingame/player/weapons/bc_attack", 0, C},
    {SOUND_INITIATE, 1, "ingame/player/weapons/initiate", 0, C},
    {SOUND_BH_SWING, 1, "ingame/player/weapons/bh_swing", 0, C},
    // Teleports and the rat.
    {SOUND_TELEPORT1, 1, "ingame/teleport1", 0, MC},
    {SOUND_TELEPORT2, 1, "ingame/teleport2", 0, MC},
    {SOUND_RAT, 1, "ingame/rat", 0, MC},
    // The enemy: attacks, deaths, footsteps.
    {SOUND_ENEMY_SWING_FIRST, ENEMY_SWING_SOUND_COUNT, "ingame/enemy/attack/swing%i", 1, MC},
    {SOUND_ENEMY_ATTACK_FIRST, ENEMY_ATTACK_SOUND_COUNT, "ingame/enemy/attack/%i", 0, MC},
    {SOUND_ENEMY_GUN, 1, "ingame/enemy/attack/gun", 0, MC},
    {SOUND_ENEMY_DIE_FIRST, ENEMY_DIE_SOUND_COUNT, "ingame/enemy/die/%i", 0, MC},
    {SOUND_ENEMY_STEP_FIRST, FOOTSTEP_STEPS, "ingame/enemy/footsteps/0/%i", 0, MC},
    {SOUND_ENEMY_STEP_FIRST + 3, FOOTSTEP_STEPS, "ingame/enemy/footsteps/1/%i", 0, MC},
    {SOUND_ENEMY_STEP_FIRST + 6, FOOTSTEP_STEPS, "ingame/enemy/footsteps/2/%i", 0, MC},
    {SOUND_ENEMY_STEP_FIRST + 9, FOOTSTEP_STEPS, "ingame/enemy/footsteps/3/%i", 0, MC},
    // The ambience: the campaign's folder is skipped when the mission asks for the default.
    {SOUND_INGAME_AMBIENT_FIRST, INGAME_AMBIENT_COUNT, "ingame/ambient/%i", 0, MC},
    // The leader.
    {SOUND_LEADER_DIE, 1, "ingame/enemy/leader/die", 0, MC},
    {SOUND_LEADER_PAIN, 1, "ingame/enemy/leader/pain", 0, MC},
    {SOUND_LEADER_SPEAK_FIRST, 3, "ingame/enemy/leader/speak%i", 0, MC},
    {SOUND_LEADER_SPEAK_FIRST + 3, 1, "ingame/enemy/leaderspeak3", 0, MC},
    {SOUND_LEADER_SPEAK_FIRST + 4, 1, "ingame/enemy/leader/speak4", 0, MC},
    {SOUND_LEADER_ATTACK, 1, "ingame/enemy/leader/attack", 0, MC},
    {SOUND_LEADER_WALK_FIRST, 4, "ingame/enemy/leader/walk%i", 0, MC},
    // Last the counting of the command points and the ends of points and rounds.
    {SOUND_CP_COUNT, 1, "ingame/cp_count", 0, C},
    {SOUND_NO_MORE_AP, 1, "ingame/nomoreap", 0, C},
    {SOUND_END_OF_ROUND, 1, "ingame/eor", 0, C},
};

// The division works only here, where the initialiser gives the array its size; the header
// declares it without one, so other code needs this count to walk the rows.
const int sound_file_row_count = sizeof sound_file_rows / sizeof sound_file_rows[0];

// The index counts from 0 within the row and isn't checked, so the caller keeps it below
// row.count. For the heart row, which starts at number 1, index 2 gives 1 + 2 = 3 and so
// "ingame/heart3", the file of slot 145.
std::string sound_file_name(const SOUND_FILE_ROW &row, int index) {
    char name[128];
    // The row's name is itself the format string: a name without "%i" leaves the number unused and
    // comes out unchanged, and a new name may contain no other percent sign. Anything beyond 127
    // characters would be cut off.
    snprintf(name, sizeof name, row.name, row.first_number + index);
    return name;
}

// The result points into the constant table, so it stays valid and is never freed. Slot 133 falls
// in the row of 132 with count 3, since 132 <= 133 < 135, and its index there is 1.
const SOUND_FILE_ROW *find_sound_file_row(int slot) {
    for (const SOUND_FILE_ROW &row : sound_file_rows)
        if (slot >= row.slot && slot < row.slot + row.count)
            return &row;
    return nullptr;
}

bool is_menu_sound_slot(int slot) {
    // Slots 1 to 15 are filled by menu rows without a gap; 25 and 62 lie among in-game slots and
    // have to be named singly. An empty slot such as 22 also gives false, so false alone doesn't
    // prove that a slot has a file.
    return (slot >= 1 && slot <= 15) || slot == SOUND_SCANNER_RESIZE ||
           slot == SOUND_MENU_DOOR_LOOP;
}

bool is_ambient_sound_slot(int slot) {
    // Both ranges exclude their end: 4..12 and 115..125 count as ambience, while 13 and 126 don't.
    // The menu's ambient slots are menu sounds too, so the two predicates can both be true for one
    // slot.
    return (slot >= SOUND_MENU_AMBIENT_FIRST &&
            slot < SOUND_MENU_AMBIENT_FIRST + MENU_AMBIENT_COUNT) ||
           (slot >= SOUND_INGAME_AMBIENT_FIRST &&
            slot < SOUND_INGAME_AMBIENT_FIRST + INGAME_AMBIENT_COUNT);
}
