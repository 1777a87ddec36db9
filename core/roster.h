// The squad roster outside a mission's rules: recruits with their names, portraits and voices,
// veterans moving up into a fallen soldier's slot, badge addons and ranks.
#pragma once

#include <string>

// SOLDIER.awards, by what earns each.
constexpr int AWARD_FIVE_KILLS = 0;      // the fifth kill in one round
constexpr int AWARD_AVENGER = 1;         // killing the enemy that has just killed a soldier
constexpr int AWARD_HOT_JAM = 2;         // a jam on overwatch with the jam heat above 3
constexpr int AWARD_NAMED = 3;           // given at creation to a soldier with a built-in name
constexpr int AWARD_THREE_BLIPS = 4;     // the third blip revealed in one round
constexpr int AWARD_LEADER_KILLED = 5;   // killing the alien leader
constexpr int AWARD_THREE_ATTACKS = 6;   // the third close attack survived in one round
constexpr int AWARD_LAST_STANDING = 7;   // the one soldier left alive of a larger squad
constexpr int AWARD_RESCUE = 8;          // killing an enemy that is fighting another soldier
constexpr int AWARD_SURVIVED_FLAMES = 9; // living through a squad mate's flames
constexpr int AWARD_KILL_STREAK = 10;    // three kills in a row by his shots
constexpr int AWARD_SQUAD_MATE = 11;     // killing a squad mate; it replaces every other award
constexpr int BUILT_IN_NAME_COUNT = 4;
constexpr int PORTRAIT_COUNT = 10; // 0..4 male, 5..9 female where the chapter allows females

// The four names that earn award 3.
extern const char *const built_in_names[BUILT_IN_NAME_COUNT];
bool is_built_in_name(const std::string &name);

// A recruit in the slot of the chapter; free_name 1 drops the old name first.
void create_soldier(int chapter, int slot, int free_name);
// Moves the career of slot `from` into slot `to`; status, sergeant flag, sex and voice stay.
void copy_soldier(int chapter, int from, int to);
// A random name of the chapter's list that no chapter has among its last 20 names.
void pick_unique_soldier_name(int chapter, int slot);
// A random portrait the chapter has not used among its last four; returns it.
int pick_random_portrait(int chapter, int slot);
// One addon the soldier of current_chapter does not yet have.
void grant_random_addon(int slot);
// The rank a soldier of current_chapter has earned; the caller stores it.
int compute_soldier_rank(int slot);
