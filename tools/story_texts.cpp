// The campaign's and the single missions' texts: briefings, closing texts, story and epilogue,
// each laid out in story pages with a picture per page.
#include <string>
#include <vector>

#include "tools/content.h"
#include "tools/graphics.h"

// The story viewer shows 34 lines a page, centred in a panel 500 pixels wide; lines are wrapped
// short enough for the medium font.
constexpr int STORY_PAGE_LINES = 34;
// Counted in characters. A line may reach exactly 56; only a single word longer than that could go
// over, because wrap_paragraph breaks at blanks and nowhere else.
constexpr int STORY_LINE_WIDTH = 56;
// Tied to STORY_PAGE_LINES: 5 pages of 34 lines make the 170, so one can't be raised without the
// other.
constexpr int STORY_PAGE_LIMIT = 5; // the loader reads 170 lines, one picture per page

// One text file: its pages, each a list of paragraphs, and the picture theme of each page.
struct STORY_TEXT {
    // The outer list is the pages, the inner one a page's paragraphs. The pointers own nothing;
    // they rely on string literals, which live as long as the program.
    std::vector<std::vector<const char *>> pages;
    // Must be as long as `pages`, since theme p is drawn for page p; lay_out_story refuses the
    // text otherwise.
    std::vector<int> themes;
};

// Short names that keep the tables below readable. The enum is unscoped on purpose of use: its
// values go straight into the int themes without a cast.
enum {
    DERELICT = STORY_THEME_DERELICT,
    CORRIDOR = STORY_THEME_CORRIDOR,
    ALIEN = STORY_THEME_ALIEN,
    SQUAD = STORY_THEME_SQUAD,
    PLANET = STORY_THEME_PLANET,
    CARGO = STORY_THEME_CARGO,
    BRIDGE = STORY_THEME_BRIDGE,
    HIVE = STORY_THEME_HIVE,
    REACTOR = STORY_THEME_REACTOR,
    HYBRID = STORY_THEME_HYBRID,
    LEADER = STORY_THEME_LEADER,
    FLEET = STORY_THEME_FLEET,
    BULKHEAD = STORY_THEME_BULKHEAD,
    CRYO = STORY_THEME_CRYO,
};

// Two pages with two themes: DERELICT goes with the first page and SQUAD with the second.
// Neighbouring literals are joined into one paragraph and a comma ends it, so a dropped comma
// silently merges two paragraphs, and a piece that continues needs its own blank at the end.
static const STORY_TEXT campaign_story = {
    {{
         "HARROW WATCH, YEAR THREE.",
         "The colony ark Meridian, lost for two hundred years, has fallen out of the dark on a "
         "course for the inhabited worlds of the Harrow system.",
         "Long-range scans read no power and no crew. They read a hull full of movement.",
         "The fleet will not let the ark reach the inner worlds. Before our guns burn it, someone "
         "must go aboard: to learn what took it, to recover its records, and to kill whatever "
         "now steers it.",
         "That someone is you, squad leader.",
     },
     {
         "Two fire teams, Alpha and Bravo, five soldiers each. Repeaters for the line, an "
         "incinerator and a rotary cannon where the armoury allows.",
         "The things aboard are aliens: fast, armoured, all claws, and they do not "
         "stop. The scans show other shapes too, walking like men. Treat them as hostile.",
         "Keep your teams tight. Watch the corners. Do not go into the dark alone.",
         "The boarding torpedo launches in ninety minutes.",
     }},
    {DERELICT, SQUAD},
};

// A single page with a single theme, so the whole text has to fit in 34 lines, counting the blank
// lines between paragraphs.
static const STORY_TEXT campaign_epilogue = {
    {{
        "The hive leader is dead.",
        "Without it the swarm aboard the Meridian turned on itself. Our scans watched the "
        "movement in the hull thin out, then stop.",
        "At 0400 fleet time the guns of the Harrow Watch opened up. The ark burned for an hour "
        "and broke apart over the outer moons. Nothing came out of the wreck.",
        "The flight recorder you carried home is with fleet intelligence. What it says about "
        "where the Meridian has been, and what else may be out there, is not yet for us to "
        "know.",
        "Stand down, squad leader. Count your dead. Then get some sleep.",
    }},
    {FLEET},
};

// Briefing and closing text of each mission of the plan, in the plan's order.
struct MISSION_TEXTS {
    // One theme is enough because write_campaign_files turns each briefing and each closing text
    // into a story of exactly one page. A text that wraps to more than 34 lines makes the whole
    // run fail rather than spill onto a second page.
    int briefing_theme;
    std::vector<const char *> briefing;
    int closing_theme;
    std::vector<const char *> closing;
};

// Matched to mission_plan by index alone: entry i here is written for mission_plan[i]. Moving an
// entry in one table without the other gives missions each other's texts.
static const MISSION_TEXTS mission_texts[] = {

    // Foothold
    {CARGO,
     {"The torpedo is through the hull and into the forward cargo bay. The bay is not empty.",
      "The engineers behind you need this deck quiet before they can bring in the breaching "
      "gear. Our scans count at least six contacts close to the landing zone.",
      "OBJECTIVE: kill six aliens. Then the bay is ours.",
      "Keep to the lit ground, cover each other's backs, and do not chase them into the dark."},
     ALIEN,
     {"The bay is quiet. The engineers are already cutting their way in behind you.",
      "Six dead aliens lie in the cargo racks. Fleet intelligence wants them all bagged. We "
      "have a foothold on the Meridian."}},

    // Dead Current
    {CORRIDOR,
     {"The ark is blind and dark. Every hatch beyond the cargo deck is locked down for want "
      "of power.",
      "Two relay consoles on the power deck can route the emergency cells to the doors. They "
      "have not been touched in two hundred years. Something has been living among them.",
      "OBJECTIVE: reach both marked consoles and operate them.",
      "A soldier must stand in front of a console to work it. Keep the others covering."},
     REACTOR,
     {"Power is flowing. Lights are coming on along the spine for the first time in two "
      "centuries.",
      "They have woken more than the lights. The scanner is busy."}},

    // Bulkhead Run
    {SQUAD,
     {"With the lights back the swarm is moving toward the cargo deck. We cannot hold every "
      "passage, so we close them.",
      "Three bulkheads guard the route from the habitat rings. Close each marked door and "
      "keep it standing until all three are shut.",
      "OBJECTIVE: seal the three marked doors. If one is torn down, the deck is lost.",
      "Move fast. They will try to get through before you get there."},
     BULKHEAD,
     {"The three bulkheads are down and holding. We hear them clawing at the other side.",
      "The way to the bridge section is open, and the rings are cut off behind it."}},

    // The Black Box
    {BRIDGE,
     {"The bridge of the Meridian is a tomb. The crew died at their posts.",
      "Their flight recorder still sits in its cradle. It holds the ark's course for two "
      "hundred years: where it went, what it met, and what came aboard.",
      "OBJECTIVE: take the flight recorder and carry it to the marked drop zone.",
      "A soldier carrying it must keep a hand free. Talons and hammers cannot carry."},
     FLEET,
     {
         "The recorder is on its way to the fleet. The first readings are ugly.",
         "The Meridian was not drifting. It was steered here, and whatever steers it waits in "
         "the hold below the reactor.",
     }},
    // Hold the Spine
    {HYBRID,
     {"The engineers must lay demolition charges along the spine before we strike the hive. "
      "It will take them ten rounds.",
      "The swarm knows. Every alien aboard is coming for the marked sections of the spine.",
      "OBJECTIVE: keep the enemy off the marked areas for ten rounds.",
      "Hold the corridors leading in. Overwatch is your friend here."},
     HIVE,
     {"The charges are set. The spine is wired from end to end.",
      "One job is left. The hive leader is in the lower hold. We go down to meet it."}},

    // Heart of the Hive
    {LEADER,
     {"The lower hold has become a nest. Its walls are grown over, its air is foul, and at "
      "its heart waits the thing that steered the Meridian home.",
      "Kill it, and the swarm falls apart. Fail, and it will be in the Harrow system within "
      "the month.",
      "OBJECTIVE: find the hive leader and kill it.",
      "It is larger, tougher and smarter than the rest. Do not let it close with you."},
     DERELICT,
     {"The hive leader is down. Its swarm screams through the hull.",
      "Every soldier to the torpedo. The fleet opens fire as soon as you are clear."}},

    // Cleansing Fire
    {HIVE,
     {"A salvage tug found the brood chamber of an alien nest in the ore freighter Calloway. "
      "The tug's crew did not come back.",
      "The marked squares hold egg clusters. None of them may hatch.",
      "OBJECTIVE: burn every marked square with the incinerator.",
      "Take at least one incinerator into the field, and watch its fuel."},
     CORRIDOR,
     {"The brood chamber is ash. The Calloway can be towed home."}},

    // Lifeboat
    {ALIEN,
     {"A survey team is trapped on the research station Kell's Reach, and we are its escort. "
      "The station is overrun. We are leaving.",
      "The lifeboat dock is at the far end of the station, and the boat will not wait "
      "forever.",
      "OBJECTIVE: get three soldiers to the marked exit within fifteen rounds. Anyone still "
      "off the exit when time runs out is lost."},
     PLANET,
     {"The lifeboat clears the station with its hatch still open. Kell's Reach is written "
      "off."}},

    // Cold Storage
    {CRYO,
     {"The hospital ship Saint Alder carries cryo pods with four hundred sleepers aboard. "
      "Aliens got in through the cargo lock.",
      "Rescue tugs are ten rounds out. Until they dock, the pods must stay whole.",
      "OBJECTIVE: keep the marked cryo pods intact for ten rounds.",
      "Stray fire breaks pods too. Mind your aim."},
     SQUAD,
     {"The tugs have docked. Four hundred sleepers will wake, and none of them will know how "
      "close it was."}},

    // Scuttle
    {DERELICT,
     {"The gunship Varn's Oath fell to the swarm with her magazines full. She must not be "
      "taken intact.",
      "Her three reactor control consoles are marked on your plan, one in each engine room. "
      "Wreck them, and the reactor takes the ship and the swarm with it.",
      "OBJECTIVE: destroy every marked object.",
      "Repeater rounds, cannon fire and close assault will break them. Fire will not."},
     REACTOR,
     {"The consoles are wrecked and the reactor is running wild. Varn's Oath goes up behind "
      "the boarding torpedo."}},

    // Last Stand
    {SQUAD,
     {"The frigate Grey Candle lost its drive in the middle of the swarm. There is no way out "
      "until the fleet arrives.",
      "Eight rounds. Then the fleet is here.",
      "OBJECTIVE: keep at least one soldier alive on deck for eight rounds.",
      "Pick your ground and hold it."},
     FLEET,
     {"The fleet arrived on time. The Grey Candle's survivors are coming home."}},

    // Beachhead
    {FLEET,
     {"The fleet is boarding the dreadnought Hollow Crown in force. The first wave needs its "
      "landing points held.",
      "The marked squares are the docking clamps of the boarding craft. They will not latch "
      "onto a deck the enemy holds.",
      "OBJECTIVE: put a soldier on every marked square at the same time."},
     BULKHEAD,
     {"The clamps are latched. The first wave is coming through behind you."}},
};

// Stops the build when a mission is added to one table only. It compares counts, so a swapped
// order still passes.
static_assert(sizeof mission_texts / sizeof mission_texts[0] ==
              sizeof mission_plan / sizeof mission_plan[0]);

// Breaks a paragraph into lines of at most `width` characters, at blanks.
static void wrap_paragraph(const std::string &text, int width, std::vector<std::string> &lines) {
    // The line being filled. Finished lines are appended to what `lines` already holds, which lets
    // the caller wrap several paragraphs into one page.
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        // The last word has no blank after it and runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(start, end - start);
        // The 1 is the blank that would join the word on: 50 characters plus a word of 5 make 56
        // and stay, a word of 6 makes 57 and starts a new line. The test for an empty line keeps
        // an overlong word from pushing out an empty line before it.
        if (!line.empty() && int(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Steps over the blank. After the last word this lands one past the end of the text, which
        // ends the loop.
        start = end + 1;
    }
    // The loop stores a line only when the next word doesn't fit, so the last one is still waiting
    // here. An empty paragraph adds nothing.
    if (!line.empty())
        lines.push_back(line);
}

// The lines of a story text: paragraphs wrapped and separated by a blank line, each page filled
// up to a full page so the next one starts on its own page. False when a page overflows.
static bool lay_out_story(const STORY_TEXT &text, std::vector<std::string> &lines) {
    // Checked before anything is laid out: write_story numbers its pictures by theme, so the two
    // counts must agree for every page to get one.
    if (text.pages.size() > size_t(STORY_PAGE_LIMIT) || text.pages.size() != text.themes.size())
        return false;
    for (size_t p = 0; p < text.pages.size(); p++) {
        // Each page is gathered on its own, so its length can be checked and padded whatever
        // `lines` already holds, such as a mission's name.
        std::vector<std::string> page;
        for (const char *paragraph : text.pages[p]) {
            // The blank line goes before each paragraph but the first, so it separates and never
            // trails. Paragraphs of 3 and 2 lines take 6 lines together.
            if (!page.empty())
                page.push_back("");
            wrap_paragraph(paragraph, STORY_LINE_WIDTH, page);
        }
        // Exactly 34 lines still fit. On failure `lines` may already hold earlier pages, so the
        // caller must drop it.
        if (page.size() > size_t(STORY_PAGE_LINES))
            return false;
        if (p + 1 < text.pages.size())
            page.resize(STORY_PAGE_LINES);
        lines.insert(lines.end(), page.begin(), page.end());
    }
    // The closing dot is added after the page check, so it doesn't count towards a page's 34
    // lines.
    lines.push_back(".");
    return true;
}

// Writes `<folder>/<name>.txt`, with `first_line` (the mission's name) before the text when
// given, and the pictures `<picture_base>_<page>.bmp`.
static bool write_story(const std::string &folder, const std::string &name, const char *first_line,
                        const std::string &picture_base, const STORY_TEXT &text, int seed) {
    std::vector<std::string> lines;
    // The name stands outside the layout: it takes no room from the first page, and the pages are
    // padded as if it weren't there.
    if (first_line)
        lines.push_back(first_line);
    // Laying out comes first, so a text that doesn't fit leaves no file behind. The pictures
    // follow only once the text is written.
    if (!lay_out_story(text, lines) || !write_text_file(folder + "/" + name + ".txt", lines))
        return false;
    // Pictures count from 0, so a one-page text with base "3" gets just 3_0.bmp.
    for (size_t p = 0; p < text.themes.size(); p++) {
        std::string path = folder + "/" + picture_base + "_" + std::to_string(p) + ".bmp";
        // Steps of 8 leave room for the five pages a story may have, so no two pictures share a
        // seed: story seed 1 uses 8 to 12, seed 2 uses 16 to 20.
        if (!draw_story_picture(path.c_str(), text.themes[p], seed * 8 + int(p)))
            return false;
    }
    return true;
}

// The file is purely positional, one value a line with no keys, so adding or moving a value here
// shifts the meaning of all that follow it.
static bool write_campaign_file(const std::string &folder) {
    const CAMPAIGN_PLAN &plan = campaign_plan;
    std::vector<std::string> lines = {plan.id, plan.name, std::to_string(plan.random_rotation),
                                      std::to_string(plan.random_mirror)};
    // All channels of the first tint come before those of the second.
    for (int channel : plan.tint_1)
        lines.push_back(std::to_string(channel));
    for (int channel : plan.tint_2)
        lines.push_back(std::to_string(channel));
    return write_text_file(folder + "/campaign.dat", lines);
}

// Stops at the first failure and returns false; files written up to then stay on disk.
bool write_campaign_files(const std::string &folder) {
    // The campaign's own files go into folder 0, apart from the plan's folder numbers used below.
    std::string campaign = folder + "/missions/0";
    if (!write_campaign_file(campaign) ||
        !write_story(campaign, "story", nullptr, "story", campaign_story, 1) ||
        !write_story(campaign, "epilogue", nullptr, "epilogue", campaign_epilogue, 2))
        return false;
    for (int i = 0; i < mission_plan_count; i++) {
        const MISSION_PLAN &plan = mission_plan[i];
        // Folder and mission number come from the plan, not from i, so missions may share a folder
        // and are told apart by the number in their file names.
        std::string where = folder + "/missions/" + std::to_string(plan.folder);
        std::string m = std::to_string(plan.mission);
        // The closing text is <m>b.txt and its pictures <m>bb_<i>.bmp: the game names them
        // after the text's own name.
        const MISSION_TEXTS &texts = mission_texts[i];
        // Wraps the paragraphs as the one page and the theme as its one picture, which satisfies
        // the equal counts lay_out_story asks for.
        STORY_TEXT briefing = {{texts.briefing}, {texts.briefing_theme}};
        STORY_TEXT closing = {{texts.closing}, {texts.closing_theme}};
        // Briefings take even seeds and closings odd ones: 10 and 11 for the first mission, 12 and
        // 13 for the next. Starting at 10 keeps clear of the story's 1 and the epilogue's 2. Only
        // the briefing carries the mission's name as first line.
        if (!write_story(where, m, plan.name, m, briefing, 10 + 2 * i) ||
            !write_story(where, m + "b", nullptr, m + "bb", closing, 11 + 2 * i))
            return false;
    }
    return true;
}
