// The catalogue of campaigns and missions under missions/, the chapters' soldier names and
// settings, and the story pages (opening story, briefing, after-mission text, epilogue) with
// their pictures.
#pragma once

#include <array>
#include <string>
#include <vector>

struct BITMAP;

constexpr int STORY_LINE_COUNT = 170;
constexpr int STORY_PICTURE_COUNT = 5;
constexpr int MIN_SOLDIER_NAMES = 10; // exactly this many makes a fixed roster
constexpr int STORY_OPENING = -1;     // load_story_text's mission number of the opening story
constexpr int STORY_EPILOGUE = -2;

constexpr const char *TOO_FEW_NAMES_MESSAGE = "Less than 10 soldier names a names.txt file.";

// The loaded story text: its lines (the closing "." included when it fits), then empty entries.
extern std::array<std::string, STORY_LINE_COUNT> story_lines;
extern BITMAP *story_pictures[STORY_PICTURE_COUNT]; // absent pictures stay null
extern int story_line_count;                        // set by the callers from the loader's result
extern int story_b_variant; // 1 when the after-mission text was the last one loaded

// Start-up: campaigns missions/0 upwards to the first without a campaign.dat, each with its
// missions, then the single missions of missions/29.
void load_campaign_list();
// Reads missions/<c>/campaign.dat: identifier, name, random-transform flags and tints.
void load_campaign_file(int c);
// Counts campaign c's missions (a briefing or a map for each number from 0) and names them.
void load_mission_names(int c);

// Fills soldier_name_counts for chapters from 0, stopping at the first with fewer than 10
// names: 1 when every chapter has enough, else 0.
int count_chapter_names();
// TOO_FEW_NAMES_MESSAGE when a chapter has fewer than 10 names, else null: what main shows
// before it ends the program.
const char *check_chapter_names();
// Name number n (from 0) of the chapter's list: "" when n is negative, "ERROR" when the list
// ends before it.
std::string read_soldier_name(int chapter, int n);
// The chapter's whole list, in order.
std::vector<std::string> read_soldier_names(int chapter);

// Reads squads/<n>/settings.txt: the chapter's display name ("No name" without one) and its
// three flags, which are cleared first.
void load_chapter_settings(int chapter);

// m STORY_OPENING: the opening story of campaign c; STORY_EPILOGUE: its epilogue; m from 0 the
// briefing of mission m (after 0) or its after-mission text (after 1). Loads up to five
// pictures and returns the number of lines, 0 when the text is missing.
int load_story_text(int c, int m, int after);
// Frees the lines and destroys the pictures.
void unload_story_text();

// Shutdown: the names of chapters, soldiers, recent names, campaigns and missions.
void free_name_strings();
