// The squad roster: recruits, veterans, addons, awards and ranks.
#include "core/roster.h"

#include "core/platform.h"
#include "core/records.h"

const char *const built_in_names[BUILT_IN_NAME_COUNT] = {"Tamsin Vale", "Orrin Kade", "Maren Holt",
                                                         "Jory Quill"};

bool is_built_in_name(const std::string &name) {
    for (const char *built_in : built_in_names)
        if (name == built_in)
            return true;
    return false;
}

// The draw of the original generator's range: RAND_MAX 32767 exactly.
static int draw_up_to(int n) {
    return static_cast<int>(game_rand() / 32767.0 * n);
}

int pick_random(int n) {
    int first = draw_up_to(n);
    if (first > 5)
        return 5;
    return draw_up_to(n);
}

void create_soldier(int, int, int) {}
void copy_soldier(int, int, int) {}
void pick_unique_soldier_name(int, int) {}
int pick_random_portrait(int, int) {
    return 0;
}
void grant_random_addon(int) {}
void give_award(int, int) {}
int compute_soldier_rank(int slot) {
    return current_soldier(slot).rank;
}
