// What the tests of the mission in progress share: a campaign the saved deck belongs to, the
// game's restart from the saved file, and the saved text compared without its check value.
#pragma once

#include <string>

// One campaign of one mission, played by chapter 0 and not finished, with the game folder's
// data and missions/0 folders.
void start_saved_campaign();

// What a restart does: the squad's records, the mission record and the running mission's
// state emptied, the start-up read of the saved mission (which must succeed), then the mission
// set up as resumed (with the whole mission start, ghost questions included, when
// `mission_start` is set) and its round started. With `keep_careers` the soldiers keep what
// the progress file would give them at a restart (name, rank, looks, voice) and lose the rest.
void resume_from_fresh_start(bool mission_start = false, bool keep_careers = false);

// The file's text for the running mission as it stands.
std::string saved_text_of_running_mission();

// The text without its comment lines and without the check value, its fillers and the ".".
std::string without_check_value(const std::string &text);

// "" when the texts are the same, else the first line where they differ, with both lines.
std::string first_difference(const std::string &a, const std::string &b);

// The text with its check value made to match the values before it.
std::string with_matching_check(const std::string &text);

// The text with the line `n` lines after the first line `marker` replaced by `value` (its check
// value made to match when `match` is set).
std::string with_value_after(const std::string &text, const std::string &marker, int n,
                             const std::string &value, bool match = true);
