// The statistics file: the 23 counters in a fixed order, each added to the check value's sum.
#include "core/stats.h"

#include <cstdio>

#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"

// Keeps the running totals as plain globals, reachable singly by name and together through
// stat_counters, the pointer list that saving, loading and resetting all loop over. Saving and
// loading mirror each other: clear value_sum, pass every counter in list order, then deal with the
// check value. A change to one of them has to be made in the other.
int stat_campaigns_completed = 0;
int stat_campaigns_abandoned = 0;
int stat_soldiers_killed = 0;
int stat_program_starts = 0;
int stat_best_rank = 0;
int stat_most_awards = 0;
int stat_friendly_kills = 0;
int stat_leaders_killed = 0;
int stat_aliens_killed = 0;
int stat_hybrids_killed = 0;
int stat_kills_by_kit[KIT_STAT_COUNT] = {};
int stat_cannon_explosions = 0;
int stat_missions_failed = 0;
int stat_missions_accomplished = 0;
int stat_self_destructions_flamer = 0;
int stat_self_destructions_hammer = 0;

// Position is the file format: swapping two entries would load existing files into the wrong
// counters. The eight kit counters fill positions 10 to 17, counted from 0. A missing entry would
// leave a null pointer at the end, which the loops would follow.
int *const stat_counters[STAT_COUNT] = {
    &stat_campaigns_completed,
    &stat_campaigns_abandoned,
    &stat_soldiers_killed,
    &stat_program_starts,
    &stat_best_rank,
    &stat_most_awards,
    &stat_friendly_kills,
    &stat_leaders_killed,
    &stat_aliens_killed,
    &stat_hybrids_killed,
    &stat_kills_by_kit[0],
    &stat_kills_by_kit[1],
    &stat_kills_by_kit[2],
    &stat_kills_by_kit[3],
    &stat_kills_by_kit[4],
    &stat_kills_by_kit[5],
    &stat_kills_by_kit[6],
    &stat_kills_by_kit[7],
    &stat_cannon_explosions,
    &stat_missions_failed,
    &stat_missions_accomplished,
    &stat_self_destructions_flamer,
    &stat_self_destructions_hammer,
};

static const char *stats_path() {
    return make_path("dat", "data", "stats");
}

void reset_stats() {
    for (int *stat : stat_counters)
        *stat = 0;
}

void save_stats() {
    // A run with a special mode switched on proves nothing worth keeping.
    if (cheat_free_ammo || cheat_full_points || cheat_dice || cheat_no_overwatch_jams ||
        cheat_full_armoury)
        return;
    SAVE_FILE save;
    if (!begin_save(save, stats_path()))
        return;
    // The sum is shared state, so it starts from zero here and in load_stats; a remainder from
    // earlier use would spoil the check.
    value_sum = 0;
    for (int *stat : stat_counters)
        write_value(save.file, *stat, 1);
    write_check_value(save.file);
    finish_save(save);
}

void load_stats() {
    FILE *file = fopen(stats_path(), "r");
    // Without a file the counters keep the values they have, which are zeros at program start.
    if (!file)
        return;
    value_sum = 0;
    for (int *stat : stat_counters)
        *stat = read_value(file, 1);
    // The values are already in the counters by the time the check can be made, so a mismatch has
    // to clear them all.
    if (!read_check_value(file))
        reset_stats();
    fclose(file);
}
