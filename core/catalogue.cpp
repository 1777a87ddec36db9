// The campaign and mission catalogue, soldier names, chapter settings and story texts.
#include "core/catalogue.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "core/files.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/text.h"

// The story text lives in these globals: load_story_text empties them through unload_story_text,
// then fills them again, so a reader sees one text at a time. Text that was read before is gone
// after the next load, even if that load finds no file.
std::array<std::string, STORY_LINE_COUNT> story_lines;
BITMAP *story_pictures[STORY_PICTURE_COUNT];
int story_line_count = 0;
int story_b_variant = 0;

namespace {

constexpr size_t CATALOGUE_LINE_LIMIT = 127; // campaign, briefing and story files
constexpr size_t SETTINGS_LINE_LIMIT = 255;

// make_path writes into the one shared path_buffer, so fopen must use the path before the next
// make_path call. The temporary number string lasts until the whole expression is done.
FILE *open_campaign_file(int c, const char *name, const char *ext) {
    return fopen(make_path(ext, "missions", make_int_string(c).c_str(), name), "r");
}

// A value line of campaign.dat, or nothing when its group ends here.
bool read_group_start(FILE *file, int &value) {
    // On the end of the file or a "." line, value keeps what it held, so callers use it only after
    // true.
    std::string line;
    if (!read_whole_line(file, line, CATALOGUE_LINE_LIMIT) || line == ".")
        return false;
    value = text_to_int(line.c_str());
    return true;
}

// The caller has already read red, as the line that showed the group exists. Green and blue are
// read in separate statements because the order in which a call's arguments are evaluated is not
// fixed. makecol packs for the current colour depth, so that must be set before.
int read_colour(FILE *file, int red) {
    int green = text_to_int(read_text_line(file, CATALOGUE_LINE_LIMIT).c_str());
    int blue = text_to_int(read_text_line(file, CATALOGUE_LINE_LIMIT).c_str());
    return makecol(red, green, blue);
}

// The chapter's own list, or the shared one when it has none.
FILE *open_names_file(int chapter) {
    // Chapter 3 tries squads/3/data/names.txt first, then data/names.txt.
    FILE *file =
        fopen(make_path("txt", "squads", make_int_string(chapter).c_str(), "data", "names"), "r");
    return file ? file : fopen(make_path("txt", "data", "names"), "r");
}

} // namespace

void load_campaign_file(int c) {
    CAMPAIGN &campaign = campaigns[c];
    // Set before the file is opened, so that a missing file or one that ends early leaves these
    // defaults.
    campaign.random_rotation = 1;
    campaign.random_mirror = 1;
    campaign.tint_1 = 0;
    campaign.tint_2 = 0;
    FILE *file = open_campaign_file(c, "campaign", "dat");
    if (!file)
        return;
    campaign.id = read_text_line(file, CATALOGUE_LINE_LIMIT);
    campaign.name = read_text_line(file, CATALOGUE_LINE_LIMIT);
    // No campaign may pass for the single missions in the lists.
    if (campaign.name == get_text("SINGLE_MISSIONS") && campaign.name.size() >= 2)
        campaign.name[campaign.name.size() - 2] = ' ';
    int value;
    // The groups have no labels and count by position, so each is read only when the one before it
    // was there. The lines "0", "1", "." give rotation 0 and mirror 1 and leave both tints at 0; a
    // first tint needs three lines after the two flags.
    if (read_group_start(file, value)) {
        campaign.random_rotation = value;
        if (read_group_start(file, value)) {
            campaign.random_mirror = value;
            if (read_group_start(file, value)) {
                campaign.tint_1 = read_colour(file, value);
                if (read_group_start(file, value))
                    campaign.tint_2 = read_colour(file, value);
            }
        }
    }
    fclose(file);
}

void load_mission_names(int c) {
    CAMPAIGN &campaign = campaigns[c];
    // This takes one draw from the game's dice on each call, even when no mission is found.
    campaign.tileset_seed = game_rand() % 10;
    std::string c_text = make_int_string(c);
    // Counting goes on from the mission_count the caller left, so it must be set to 0 first. The
    // first number with neither a briefing nor a map ends it: with missions 0, 1 and 3 present,
    // the count is 2.
    while (campaign.mission_count < MAX_MISSIONS) {
        int m = campaign.mission_count;
        std::string m_text = make_int_string(m);
        MISSION_ENTRY &mission = campaign.missions[m];
        if (FILE *briefing =
                fopen(make_path("txt", "missions", c_text.c_str(), m_text.c_str()), "r")) {
            store_text(mission.name, read_text_line(briefing, CATALOGUE_LINE_LIMIT),
                       MISSION_NAME_LIMIT);
            fclose(briefing);
        } else if (file_exists(make_path("map", "missions", c_text.c_str(), m_text.c_str()))) {
            // Shown numbers start at 1, so mission 0 without a briefing gets the number 1.
            store_text(mission.name,
                       std::string(get_text("UNTITLED_MISSION")) + " " + make_int_string(m + 1),
                       MISSION_NAME_LIMIT);
        } else {
            break;
        }
        campaign.mission_count++;
    }
}

void load_campaign_list() {
    campaign_count = 0;
    for (int c = 0; c < MAX_FOUND_CAMPAIGNS; c++) {
        // Cleared before the check, so the first campaign number not found is left without
        // missions.
        campaigns[c].mission_count = 0;
        if (!file_exists(make_path("dat", "missions", make_int_string(c).c_str(), "campaign")))
            break;
        campaign_count = c + 1;
        load_campaign_file(c);
        load_mission_names(c);
    }
    // The single missions have no campaign.dat read for them; only their name and missions are set
    // here.
    CAMPAIGN &singles = campaigns[SINGLE_MISSIONS_CAMPAIGN];
    singles.name = get_text("SINGLE_MISSIONS");
    singles.mission_count = 0;
    load_mission_names(SINGLE_MISSIONS_CAMPAIGN);
}

int count_chapter_names() {
    // A chapter that falls short has its own count stored, but the counts of the chapters after it
    // are not updated.
    for (int chapter = 0; chapter < chapter_count; chapter++) {
        int count = static_cast<int>(read_soldier_names(chapter).size());
        soldier_name_counts[chapter] = count;
        if (count < MIN_SOLDIER_NAMES)
            return 0;
    }
    return 1;
}

std::vector<std::string> read_soldier_names(int chapter) {
    std::vector<std::string> names;
    if (FILE *file = open_names_file(chapter)) {
        std::string line;
        // The list ends at its "." line or, without one, at the end of the file.
        while (read_whole_line(file, line, SOLDIER_NAME_LIMIT) && line != ".")
            names.push_back(line);
        fclose(file);
    }
    return names;
}

const char *check_chapter_names() {
    return count_chapter_names() ? nullptr : TOO_FEW_NAMES_MESSAGE;
}

std::string read_soldier_name(int chapter, int n) {
    if (n < 0)
        return "";
    // The list is read from its file again on each call. With 10 names, n 9 gives the last and n
    // 10 gives "ERROR".
    std::vector<std::string> names = read_soldier_names(chapter);
    return size_t(n) < names.size() ? names[n] : "ERROR";
}

void load_chapter_settings(int chapter) {
    chapter_names[chapter] = NO_NAME;
    chapter_only_sergeants[chapter] = 0;
    chapter_allow_females[chapter] = 0;
    chapter_static_movement[chapter] = 0;
    FILE *file =
        fopen(make_path("txt", "squads", make_int_string(chapter).c_str(), "settings"), "r");
    if (!file)
        return;
    std::string line;
    // The labels may come in any order, and NAME also takes the line after it. An unknown line,
    // even a blank one, ends the reading, so settings below it have no effect.
    while (read_whole_line(file, line, SETTINGS_LINE_LIMIT)) {
        if (line == "NAME")
            store_text(chapter_names[chapter], read_text_line(file, SETTINGS_LINE_LIMIT),
                       CHAPTER_NAME_LIMIT);
        else if (line == "ONLY SERGEANTS")
            chapter_only_sergeants[chapter] = 1;
        else if (line == "ALLOW FEMALES")
            chapter_allow_females[chapter] = 1;
        else if (line == "STATIC MOVEMENT")
            chapter_static_movement[chapter] = 1;
        else
            break; // "." or a line this game does not know
    }
    fclose(file);
}

int load_story_text(int c, int m, int after) {
    // The old pictures must be destroyed before the loop below overwrites their pointers, or their
    // memory would be lost.
    unload_story_text();
    story_b_variant = 0;
    // The text's own name; its pictures add "_<i>" to it, except the after-mission text's,
    // which add "b_<i>" (so mission 3's are 3bb_0 to 3bb_4).
    std::string name, picture_base;
    if (m == STORY_OPENING)
        name = "story";
    else if (m == STORY_EPILOGUE)
        name = "epilogue";
    else
        name = make_int_string(m) + (after ? "b" : "");
    picture_base = name + (m >= 0 && after ? "b" : "");
    std::string c_text = make_int_string(c);
    // Pictures are loaded before the text is looked for, so some may be present even when 0 is
    // returned.
    for (int i = 0; i < STORY_PICTURE_COUNT; i++) {
        std::string picture = picture_base + "_" + make_int_string(i);
        story_pictures[i] =
            load_bitmap(make_path("bmp", "missions", c_text.c_str(), picture.c_str()), nullptr);
    }
    FILE *file = fopen(make_path("txt", "missions", c_text.c_str(), name.c_str()), "r");
    if (!file)
        return 0;
    // Set only once the file is open: a missing after-mission text leaves it 0.
    story_b_variant = after ? 1 : 0;
    std::string line;
    // load_mission_names takes this line as the mission's name; here it is dropped to keep it out
    // of the story.
    if (m >= 0 && !after)
        read_whole_line(file, line); // the mission's name
    int count = 0;
    while (count < STORY_LINE_COUNT && read_whole_line(file, line, CATALOGUE_LINE_LIMIT)) {
        // The line is stored before the test, so the closing "." is kept but not counted: three
        // lines and a "." return 3, with "." in story_lines[3].
        story_lines[count] = line;
        if (line == ".")
            break;
        count++;
    }
    fclose(file);
    return count;
}

void unload_story_text() {
    for (std::string &line : story_lines)
        line.clear();
    for (BITMAP *&picture : story_pictures) {
        if (picture)
            destroy_bitmap(picture);
        // Nulling the pointer lets this run again, as at the start of each load, without
        // destroying a picture twice.
        picture = nullptr;
    }
}

void free_name_strings() {
    // clear() may keep a string's memory; swapping with an empty temporary hands that memory over
    // to be freed at once.
    auto release = [](std::string &text) { std::string().swap(text); };
    for (int chapter = 0; chapter < MAX_CHAPTERS; chapter++) {
        release(chapter_names[chapter]);
        for (std::string &name : recent_names[chapter])
            release(name);
    }
    for (SOLDIER &soldier : soldiers)
        release(soldier.name);
    for (CAMPAIGN &campaign : campaigns) {
        release(campaign.name);
        release(campaign.id);
        for (MISSION_ENTRY &mission : campaign.missions)
            release(mission.name);
    }
}
