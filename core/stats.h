// The player's statistics: 23 counters kept in data/stats.dat, guarded by a check value.
#pragma once

constexpr int STAT_COUNT = 23;
constexpr int KIT_STAT_COUNT = 8; // bolter, flamer, cannon, claws, hammer, then PG, PS, CF

extern int stat_campaigns_completed;
extern int stat_campaigns_abandoned;
extern int stat_soldiers_killed;
extern int stat_program_starts;
extern int stat_best_rank;      // highest rank any soldier reached
extern int stat_most_awards;    // most awards one soldier held
extern int stat_friendly_kills; // soldiers killed by the squad's own fire or flames
extern int stat_leaders_killed;
extern int stat_aliens_killed;
extern int stat_hybrids_killed;
extern int stat_kills_by_kit[KIT_STAT_COUNT]; // weapon codes 0..4, then kits PG, PS, CF at 5..7
extern int stat_cannon_explosions;
extern int stat_missions_failed;
extern int stat_missions_accomplished;
extern int stat_self_destructions_flamer;
extern int stat_self_destructions_hammer;

// The 23 counters in file order.
extern int *const stat_counters[STAT_COUNT];

// Writes data/stats.dat, except in a run where a special mode was switched on.
void save_stats();
// Reads data/stats.dat when it exists; a file whose check value does not match zeroes them all.
void load_stats();
void reset_stats();
