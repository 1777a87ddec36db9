// The progress files, the refill of fallen soldiers before every save and the chapters' tileset
// variants.
#include "core/progress.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/saved_game.h"

namespace {

constexpr size_t PROGRESS_TEXT_LIMIT = 255; // names and campaign identifiers
constexpr int MAX_RANK = 5;
constexpr int MAX_BULLET_HOLE_VARIANT = 3;
constexpr int ADDON_WITH_VARIANT = 7;
constexpr int MAX_VOICE_SET = 4;
constexpr int TILESET_TILE_COUNT = 1000;
constexpr const char *NO_CAMPAIGN_ID = "-1";

SOLDIER &soldier_of(int chapter, int slot) {
    return soldiers[soldier_index(chapter, slot)];
}
bool is_dead(int chapter, int slot) {
    return soldier_of(chapter, slot).status == SOLDIER_DEAD;
}

// ---- Refill -------------------------------------------------------------------------------------

// The living soldier of highest rank among the slots, the lowest slot on a tie; -1 none.
int best_ranked_alive(int chapter, std::initializer_list<int> slots) {
    int best = -1;
    for (int slot : slots)
        if (!is_dead(chapter, slot) &&
            (best == -1 || soldier_of(chapter, slot).rank > soldier_of(chapter, best).rank))
            best = slot;
    return best;
}

// The veteran in `from` takes the dead soldier's slot and leaves his own empty.
void move_up(int chapter, int from, int to) {
    copy_soldier(chapter, from, to);
    soldier_of(chapter, to).status = SOLDIER_OFF_MAP;
    soldier_of(chapter, from).status = SOLDIER_DEAD;
}

void close_up_ranks(int chapter) {
    if (is_dead(chapter, 0)) {
        int from = !is_dead(chapter, 5) ? 5 : best_ranked_alive(chapter, {1, 2, 3, 4, 6, 7, 8, 9});
        if (from != -1)
            move_up(chapter, from, 0);
    }
    if (is_dead(chapter, 5)) {
        int from = best_ranked_alive(chapter, {6, 7, 8, 9});
        if (from != -1)
            move_up(chapter, from, 5);
    }
    for (int slot = 1; slot < SQUAD_SIZE; slot++) {
        if (is_sergeant_slot(slot) || !is_dead(chapter, slot))
            continue;
        int from = -1;
        for (int later = slot + 1; later < SQUAD_SIZE && from == -1; later++)
            if (!is_sergeant_slot(later) && !is_dead(chapter, later))
                from = later;
        if (from == -1)
            break;
        move_up(chapter, from, slot);
    }
}

// A soldier keeps award 3 only while he bears one of the names that earn it.
void check_named_award(int chapter) {
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SOLDIER &soldier = soldier_of(chapter, slot);
        if (soldier.awards[AWARD_NAMED] && !is_built_in_name(soldier.name)) {
            soldier.awards[AWARD_NAMED] = 0;
            // A hand-edited file may hold the award without counting it.
            if (soldier.award_count > 0)
                soldier.award_count--;
        }
    }
}

// ---- The chapter file ---------------------------------------------------------------------------

// One career value of the chapter file with the range a sound record keeps it in; a value read
// outside it gets the fallback, so a hand-edited file cannot point past a table.
struct CAREER_FIELD {
    int *value;
    int low, high, fallback;
};

void add_field(std::vector<CAREER_FIELD> &fields, int &value, int low = INT_MIN, int high = INT_MAX,
               int fallback = 0) {
    fields.push_back(CAREER_FIELD{&value, low, high, fallback});
}

void add_fields(std::vector<CAREER_FIELD> &fields, int *values, int count, int low, int high) {
    for (int i = 0; i < count; i++)
        add_field(fields, values[i], low, high, 0);
}

// The values before the name, in file order.
std::vector<CAREER_FIELD> fields_before_name(SOLDIER &s) {
    std::vector<CAREER_FIELD> fields;
    add_field(fields, s.in_mission, 0, 1);
    add_field(fields, s.kills);
    add_field(fields, s.melees);
    add_field(fields, s.missions);
    add_field(fields, s.rank, 0, MAX_RANK);
    return fields;
}

// The values after the name, up to the sex.
std::vector<CAREER_FIELD> fields_after_name(SOLDIER &s) {
    std::vector<CAREER_FIELD> fields;
    add_field(fields, s.sergeant, 0, 1);
    add_field(fields, s.activity);
    add_field(fields, s.portrait, -1, PORTRAIT_COUNT - 1, -1);
    add_field(fields, s.casualty_free_missions);
    add_fields(fields, s.scars, SCAR_COUNT, 0, 1);
    add_fields(fields, s.bullet_holes, BULLET_HOLE_COUNT, 0, MAX_BULLET_HOLE_VARIANT);
    add_fields(fields, s.addons, ADDON_WITH_VARIANT, 0, 1);
    add_field(fields, s.addons[ADDON_WITH_VARIANT], 0, 3);
    add_field(fields, s.addon_count, 0, MAX_ADDONS_GRANTED);
    add_field(fields, s.voice_set, 0, MAX_VOICE_SET);
    add_field(fields, s.voice_pitch, 900, 1100, 1000);
    add_field(fields, s.sex);
    return fields;
}

// The awards, which files of the older format lack.
std::vector<CAREER_FIELD> award_fields(SOLDIER &s) {
    std::vector<CAREER_FIELD> fields;
    add_field(fields, s.award_count, 0, MAX_AWARDS_HELD);
    add_fields(fields, s.awards, AWARD_COUNT, 0, 1);
    return fields;
}

void write_text_line(FILE *file, const std::string &text) {
    fputs(text.c_str(), file);
    fputc('\n', file);
}

void write_fields(FILE *file, const std::vector<CAREER_FIELD> &fields) {
    for (const CAREER_FIELD &field : fields)
        write_value(file, *field.value, 1);
}

void read_fields(FILE *file, const std::vector<CAREER_FIELD> &fields) {
    for (const CAREER_FIELD &field : fields)
        *field.value = read_value(file, 1);
}

void clamp_fields(const std::vector<CAREER_FIELD> &fields) {
    for (const CAREER_FIELD &field : fields)
        if (*field.value < field.low || *field.value > field.high)
            *field.value = field.fallback;
}

const char *chapter_progress_path(int chapter) {
    return make_path("dat", "squads", make_int_string(chapter).c_str(), "progress");
}
const char *campaign_progress_path(int c) {
    return make_path("dat", "missions", make_int_string(c).c_str(), "progress");
}

void save_chapter_file(int chapter) {
    SAVE_FILE save;
    if (!begin_save(save, chapter_progress_path(chapter)))
        return;
    FILE *file = save.file;
    value_sum = 0;
    write_value(file, PROGRESS_VERSION, 1);
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SOLDIER &soldier = soldier_of(chapter, slot);
        write_fields(file, fields_before_name(soldier));
        write_text_line(file, soldier.name);
        write_fields(file, fields_after_name(soldier));
        write_fields(file, award_fields(soldier));
    }
    for (const std::string &name : recent_names[chapter])
        write_text_line(file, name);
    for (int portrait : recent_portraits[chapter])
        write_value(file, portrait, 1);
    int c = chapter_campaign[chapter];
    write_text_line(file, c >= 0 && c < MAX_CAMPAIGNS ? campaigns[c].id : NO_CAMPAIGN_ID);
    write_check_value(file);
    finish_save(save);
}

// The chapter of the saved mission in progress (its first value), -1 when there is none.
int saved_mission_chapter() {
    FILE *file = fopen(make_path("dat", "data", "ingame"), "r");
    if (!file)
        file = fopen(make_path("new", "data", "ingame"), "r");
    if (!file)
        return -1;
    int chapter = read_value(file, 0);
    fclose(file);
    return chapter;
}

// The campaign named in a chapter file: none when no campaign has the identifier any more, or
// when the chapter has played it to its end.
void resolve_chapter_campaign(int chapter, const std::string &id) {
    chapter_campaign[chapter] = -1;
    if (id == NO_CAMPAIGN_ID)
        return;
    for (int c = 0; c < campaign_count; c++) {
        if (campaigns[c].id != id)
            continue;
        int missions = campaigns[c].mission_count;
        if (campaign_progress[c] > missions)
            campaign_progress[c] = missions;
        if (campaign_progress[c] == missions) {
            // The mission in progress goes with it, but only when it is this chapter's.
            if (saved_mission_chapter() == chapter)
                delete_game_in_progress();
        } else {
            chapter_campaign[chapter] = c;
        }
        return;
    }
}

// Reads the chapter file; false when it is missing or damaged.
bool load_chapter_file(int chapter) {
    FILE *file = fopen(chapter_progress_path(chapter), "r");
    if (!file)
        return false;
    value_sum = 0;
    // Files before the version line began with the first soldier's values at once; those are
    // read again, so that first value counts twice in the sum, as it did when it was written.
    bool older = read_value(file, 1) < PROGRESS_VERSION;
    if (older)
        rewind(file);
    std::vector<CAREER_FIELD> checked;
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        SOLDIER &soldier = soldier_of(chapter, slot);
        std::vector<CAREER_FIELD> before = fields_before_name(soldier);
        read_fields(file, before);
        store_text(soldier.name, read_text_line(file, PROGRESS_TEXT_LIMIT), SOLDIER_NAME_LIMIT);
        std::vector<CAREER_FIELD> after = fields_after_name(soldier);
        read_fields(file, after);
        std::vector<CAREER_FIELD> awards = award_fields(soldier);
        if (older)
            for (const CAREER_FIELD &field : awards)
                *field.value = 0;
        else
            read_fields(file, awards);
        for (const auto *group : {&before, &after, &awards})
            checked.insert(checked.end(), group->begin(), group->end());
    }
    for (std::string &name : recent_names[chapter])
        store_text(name, read_text_line(file, PROGRESS_TEXT_LIMIT), RECENT_NAME_LIMIT);
    for (int &portrait : recent_portraits[chapter]) {
        portrait = read_value(file, 1);
        add_field(checked, portrait, -1, PORTRAIT_COUNT - 1, -1);
    }
    std::string id = read_text_line(file, PROGRESS_TEXT_LIMIT);
    bool valid = read_check_value(file);
    fclose(file);
    if (!valid)
        return false;
    clamp_fields(checked);
    resolve_chapter_campaign(chapter, id);
    return true;
}

// ---- Campaign and current-chapter files ---------------------------------------------------------

void save_campaign_progress_file(int c) {
    SAVE_FILE save;
    if (!begin_save(save, campaign_progress_path(c)))
        return;
    value_sum = 0;
    write_value(save.file, PROGRESS_VERSION, 1);
    write_value(save.file, campaign_progress[c], 1);
    write_check_value(save.file);
    finish_save(save);
}

void load_campaign_progress_file(int c) {
    FILE *file = fopen(campaign_progress_path(c), "r");
    if (!file)
        return;
    value_sum = 0;
    read_value(file, 1);
    int progress = read_value(file, 1);
    bool valid = read_check_value(file);
    fclose(file);
    // Beyond the last mission is the campaign's end; anything else would index past the table.
    int missions = campaigns[c].mission_count;
    campaign_progress[c] = !valid || progress < 0 ? 0 : (progress > missions ? missions : progress);
}

void save_current_chapter_file() {
    SAVE_FILE save;
    if (!begin_save(save, make_path("dat", "data", "progress")))
        return;
    write_value(save.file, PROGRESS_VERSION, 0);
    bool chosen = current_chapter >= 0 && current_chapter < MAX_CHAPTERS;
    write_text_line(save.file, chosen ? chapter_names[current_chapter] : "");
    write_text_line(save.file, ".");
    finish_save(save);
}

int find_campaign_by_name(const std::string &name) {
    for (int c = 0; c < campaign_count; c++)
        if (campaigns[c].name == name)
            return c;
    return -1;
}

// The older format: pairs of campaign name and progress up to ".", then the chapter's number.
void load_older_current_chapter_file(FILE *file, std::string line) {
    while (line != "." && !feof(file)) {
        int progress = text_to_int(read_text_line(file, PROGRESS_TEXT_LIMIT).c_str());
        int c = find_campaign_by_name(line);
        if (c != -1) {
            int last = campaigns[c].mission_count - 1;
            campaign_progress[c] =
                progress < 0 ? 0 : (progress > last ? (last < 0 ? 0 : last) : progress);
        }
        line = read_text_line(file, PROGRESS_TEXT_LIMIT);
    }
    // A chapter that is no longer there leaves none chosen, so the chooser opens.
    int chapter = read_value(file, 0);
    current_chapter = chapter >= 0 && chapter < chapter_count ? chapter : -1;
}

void load_current_chapter_file() {
    FILE *file = fopen(make_path("dat", "data", "progress"), "r");
    if (!file) {
        current_chapter = -1;
        return;
    }
    std::string line = read_text_line(file, PROGRESS_TEXT_LIMIT);
    if (line == make_int_string(PROGRESS_VERSION)) {
        std::string name = read_text_line(file, CHAPTER_NAME_LIMIT);
        for (int chapter = 0; chapter < chapter_count && !name.empty(); chapter++)
            if (chapter_names[chapter] == name) {
                current_chapter = chapter;
                break;
            }
    } else {
        load_older_current_chapter_file(file, line);
    }
    fclose(file);
}

} // namespace

void refill_chapter(int chapter) {
    if (soldier_name_counts[chapter] > MIN_SOLDIER_NAMES)
        close_up_ranks(chapter);
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        if (is_dead(chapter, slot))
            create_soldier(chapter, slot, 1);
}

void save_progress() {
    save_current_chapter_file();
    for (int c = 0; c < campaign_count; c++)
        save_campaign_progress_file(c);
    for (int chapter = 0; chapter < chapter_count; chapter++) {
        refill_chapter(chapter);
        check_named_award(chapter);
        save_chapter_file(chapter);
    }
}

void load_progress() {
    for (int c = 0; c < MAX_CAMPAIGNS; c++)
        load_campaign_progress_file(c);
    for (int chapter = 0; chapter < chapter_count; chapter++)
        load_chapter_settings(chapter);
    for (int chapter = 0; chapter < chapter_count; chapter++)
        if (!load_chapter_file(chapter))
            reset_chapter_roster(chapter);
    for (int chapter = 0; chapter < chapter_count; chapter++) {
        int variants = 0;
        while (variants < MAX_TILESET_VARIANTS && has_chapter_tileset(chapter, variants))
            variants++;
        chapter_tileset_variants[chapter] = variants;
    }
    load_current_chapter_file();
}

void reset_chapter_roster(int chapter) {
    reset_chapter_tables(chapter);
    for (int slot = 0; slot < SQUAD_SIZE; slot++)
        create_soldier(chapter, slot, 0);
    chapter_campaign[chapter] = -1;
}

int has_chapter_tileset(int chapter, int variant) {
    std::string ch = make_int_string(chapter), v = make_int_string(variant);
    // Most chapters have no variant folders; looking for a thousand tiles in one is pointless.
    std::error_code error;
    if (!std::filesystem::is_directory(make_path("", "squads", ch.c_str(), "tileset", v.c_str()),
                                       error))
        return 0;
    for (const char *sheet : {"doors", "gameplay", "roofprops"})
        if (file_exists(make_path("bmp", "squads", ch.c_str(), "tileset", v.c_str(), sheet)))
            return 1;
    for (int tile = 0; tile < TILESET_TILE_COUNT; tile++) {
        char name[16];
        snprintf(name, sizeof name, "tile_%03i", tile);
        if (file_exists(make_path("bmp", "squads", ch.c_str(), "tileset", v.c_str(), name)))
            return 1;
    }
    return 0;
}

void discard_unfinished_mission() {
    for (int chapter = 0; chapter < chapter_count; chapter++)
        for (int slot = 0; slot < SQUAD_SIZE; slot++)
            if (soldier_of(chapter, slot).in_mission == 1) {
                // No longer deployed: a veteran who closes up into this slot must not be
                // counted lost again at the next start.
                soldier_of(chapter, slot).status = SOLDIER_DEAD;
                soldier_of(chapter, slot).in_mission = 0;
            }
    save_progress();
    delete_game_in_progress();
}
