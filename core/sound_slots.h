// The sound slots by name, and the one table of the files the game loads into them: the sound
// loader and the data-set generator both walk it.
#pragma once

#include <string>

constexpr int SOUND_SLOT_COUNT = 150;

// Slot 0 holds the music of the moment (play_music); every other slot holds one sound.
constexpr int SOUND_MUSIC = 0;

// The menu sounds.
constexpr int SOUND_HOVER = 1;
constexpr int SOUND_CLICK = 2;
constexpr int SOUND_POPUP = 3;
constexpr int SOUND_MENU_AMBIENT_FIRST = 4; // 4..12
constexpr int MENU_AMBIENT_COUNT = 9;
constexpr int SOUND_MENU_DOOR = 13;
constexpr int SOUND_ERROR = 14; // a refused order
constexpr int SOUND_CHEAT = 15;
constexpr int SOUND_SCANNER_RESIZE = 25;
constexpr int SOUND_MENU_DOOR_LOOP = 62;

// Signals of the mission screen.
constexpr int SOUND_NO_MORE_AP = 16;
constexpr int SOUND_END_OF_ROUND = 17;
constexpr int SOUND_SCANNER_ITEM = 23;
constexpr int SOUND_SCANNER_ERROR = 26;
constexpr int SOUND_COMMANDER_IN = 28;
constexpr int SOUND_COMMANDER_OUT = 29;
constexpr int SOUND_CP_COUNT = 47;
constexpr int SOUND_AWARD = 129;
constexpr int SOUND_HEART_FIRST = 143; // 143..145, calm to racing, looped
constexpr int HEART_SOUND_COUNT = 3;

// Doors and objects.
constexpr int SOUND_DOOR_SECURITY = 18;
constexpr int SOUND_DOOR_BULKHEAD_START = 19;
constexpr int SOUND_DOOR_NORMAL = 20;
constexpr int SOUND_DOOR_DESTROY = 21;
constexpr int SOUND_DOOR_MISS = 24;
constexpr int SOUND_DOOR_BULKHEAD_END = 128;
constexpr int SOUND_COMPUTER = 43; // looped
constexpr int SOUND_CRATE = 44;
constexpr int SOUND_TELEPORT2 = 45; // a soldier leaving the map, after SOUND_TELEPORT1
constexpr int SOUND_TUNNEL = 46;
constexpr int SOUND_RAT = 75; // looped
constexpr int SOUND_TELEPORT1 = 76;
constexpr int SOUND_CRYO = 79; // looped
constexpr int SOUND_CRYO_DESTROY = 82;
constexpr int SOUND_CANISTER = 126; // looped
constexpr int SOUND_SCROLL = 127;   // looped

// The squad. Footsteps: slot first + 3 x set + step, sets 0..3 by the floor, steps 0..2.
constexpr int SOUND_SOLDIER_STEP_FIRST = 30; // 30..41
constexpr int FOOTSTEP_SETS = 4;
constexpr int FOOTSTEP_STEPS = 3;
constexpr int SOUND_SOLDIER_DIE_FIRST = 48; // 48..56
constexpr int SOLDIER_DIE_SOUND_COUNT = 9;
constexpr int SOUND_PARRY = 57;
constexpr int SOUND_AUTOFIRE_LOOP = 58; // the cannon's running burst; autofire_playing follows it
constexpr int SOUND_AUTOFIRE_END = 59;
constexpr int SOUND_AC_SHOOT = 60;
constexpr int SOUND_FT_SHOOT = 61;
constexpr int SOUND_SG_PUNCH = 63;
constexpr int SOUND_PB_SWING = 64;
constexpr int SOUND_JAM = 65;
constexpr int SOUND_CLEAR_JAM = 66;
constexpr int SOUND_FLAME = 67; // the burning loop
constexpr int SOUND_MALFUNCTION = 68;
constexpr int SOUND_EXPLODE = 69;
constexpr int SOUND_EXPLODE2 = 70;
constexpr int SOUND_EXPLODE3 = 71;
constexpr int SOUND_OVERWATCH = 72;
constexpr int SOUND_FC_ATTACK = 73;
constexpr int SOUND_BC_ATTACK = 74;
constexpr int SOUND_INITIATE = 77; // the self destruction being armed, looped
constexpr int SOUND_BH_SWING = 78;

// The enemy.
constexpr int SOUND_ENEMY_SWING_FIRST = 80; // 80, 81
constexpr int ENEMY_SWING_SOUND_COUNT = 2;
constexpr int SOUND_ENEMY_ATTACK_FIRST = 83; // 83..91
constexpr int ENEMY_ATTACK_SOUND_COUNT = 9;
constexpr int SOUND_ENEMY_DIE_FIRST = 92; // 92..101
constexpr int ENEMY_DIE_SOUND_COUNT = 10;
constexpr int SOUND_ENEMY_STEP_FIRST = 102; // 102..113, as the soldiers' footsteps
constexpr int SOUND_LEADER_DIE = 130;
constexpr int SOUND_LEADER_PAIN = 131;
constexpr int SOUND_LEADER_SPEAK_FIRST = 132; // 132..136
constexpr int LEADER_SPEAK_SOUND_COUNT = 5;
constexpr int SOUND_LEADER_ATTACK = 137;
constexpr int SOUND_LEADER_WALK_FIRST = 138; // 138..141
constexpr int SOUND_ENEMY_GUN = 142;

// The ship's ambience in a mission; its first file is also the fallback in-game music.
constexpr int SOUND_INGAME_AMBIENT_FIRST = 115; // 115..125
constexpr int INGAME_AMBIENT_COUNT = 11;

// Underfoot.
constexpr int SOUND_GORE_FIRST = 146; // 146, 147
constexpr int SOUND_SOOT_FIRST = 148; // 148, 149

// Where a slot's file is looked for before the shared snd folder.
constexpr int SOUND_IN_MISSION = 1; // the campaign's folder first
constexpr int SOUND_IN_CHAPTER = 2; // then the chapter's folder

// `count` slots from `slot` on, loaded from `name` under the sound folder (no extension, '/'
// between folders); a name holding "%i" is numbered from `first_number`, one number a slot.
struct SOUND_FILE_ROW {
    int slot;
    int count;
    const char *name;
    int first_number;
    int places; // SOUND_IN_MISSION | SOUND_IN_CHAPTER
};

// The menu rows first, then the in-game rows in the order they are loaded. Slots 22, 27, 42
// and 114 hold nothing.
extern const SOUND_FILE_ROW sound_file_rows[];
extern const int sound_file_row_count;

// The file of the row's `index`th slot: "ingame/player/die/3".
std::string sound_file_name(const SOUND_FILE_ROW &row, int index);
// The row that holds the slot, nullptr for a slot without a file.
const SOUND_FILE_ROW *find_sound_file_row(int slot);
// The menu sounds, loaded once at start-up; every other filled slot is an in-game sound.
bool is_menu_sound_slot(int slot);
// The ambience slots, played at the ambience volume.
bool is_ambient_sound_slot(int slot);
