// The squad roster outside a mission's rules: recruits with their names, portraits and voices,
// veterans moving up into a fallen soldier's slot, badge addons, awards and ranks; and the game's
// shared random draw.
#pragma once

#include <string>

constexpr int AWARD_NAMED = 3;       // given at creation to a soldier with a built-in name
constexpr int AWARD_SQUAD_MATE = 11; // killing a squad mate; it replaces every other award
constexpr int BUILT_IN_NAME_COUNT = 4;
constexpr int PORTRAIT_COUNT = 10; // 0..4 male, 5..9 female where the chapter allows females

// The four names that earn award 3.
extern const char *const built_in_names[BUILT_IN_NAME_COUNT];
bool is_built_in_name(const std::string &name);

// A draw of 0..n: above 5 at the first try gives 5, otherwise a second draw decides. n itself
// comes out only when game_rand() gives its maximum, so callers indexing n entries must clamp.
int pick_random(int n);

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
// Gives an award to a soldier of current_chapter and announces it on the commander panel.
void give_award(int slot, int award);
// The rank a soldier of current_chapter has earned; the caller stores it.
int compute_soldier_rank(int slot);
