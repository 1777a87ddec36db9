// The text of the mission in progress against a plain writer: every value through append_value
// in file order, as the file was first written. Records of every shape, with and without the
// comment lines, must give the same text byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/records.h"
#include "core/saved_game.h"
#include "tests/support/test_support.h"

namespace {

// The plain writer: one append_value per value, the sum kept as it goes.
struct PLAIN_WRITER {
    std::string out;
    int comments = 0;
    void value(int v) {
        append_value(out, v);
        value_sum = int32_t(uint32_t(value_sum) + uint32_t(v));
    }
    template <size_t N> void values(const int (&v)[N]) {
        for (int one : v)
            value(one);
    }
    void comment(const std::string &text) {
        if (comments)
            append_value(out, VALUE_TEXT_LINE, text.c_str());
    }
};

void plain_soldier(PLAIN_WRITER &p, const SAVED_SOLDIER &m) {
    p.value(m.status);
    if (m.status == SOLDIER_DEAD) {
        for (int v : {m.mission_kills, m.kills, m.melees, m.activity})
            p.value(v);
        return;
    }
    if (m.status == SOLDIER_OFF_MAP)
        return;
    for (int v : {m.ap,
                  m.x,
                  m.y,
                  m.facing,
                  m.mission_kills,
                  m.kills,
                  m.melees,
                  m.weapon,
                  m.defence,
                  m.ammo,
                  m.reload_available,
                  m.activity,
                  m.carried_item,
                  m.jammed,
                  m.overwatch,
                  m.overwatch_refundable,
                  m.overwatch_ap_paid,
                  m.overwatch_cp_paid,
                  m.show_los,
                  m.show_lof,
                  m.show_ow_range})
        p.value(v);
    p.values(m.scars);
    p.values(m.bullet_holes);
    p.values(m.addons);
    p.value(m.addon_count);
    p.value(m.award_count);
    p.values(m.awards);
}

void plain_board(PLAIN_WRITER &p, const SAVED_MISSION &s) {
    p.comment("// Doors");
    for (int d = 0; d < s.door_count; d++)
        p.value(s.door_states[d]);
    p.comment("// Gore");
    p.value(s.decal_count);
    p.value(s.decal_next);
    p.value(s.decal_first);
    for (int i = s.decal_first; i < s.decal_count; i++)
        for (int v : {s.decals[i].type, s.decals[i].x, s.decals[i].y, s.decals[i].rotation,
                      s.decals[i].variant})
            p.value(v);
    p.comment("// Flames");
    p.value(s.flame_count);
    for (int i = 0; i < s.flame_count; i++) {
        p.value(s.flames[i].x);
        p.value(s.flames[i].y);
    }
    p.comment("// Soot");
    p.value(s.soot_count);
    for (int i = 0; i < s.soot_count; i++)
        for (int v : {s.soot[i].x, s.soot[i].y, s.soot[i].rotation, s.soot[i].age})
            p.value(v);
    p.comment("// Tunnels");
    p.value(MAX_TUNNEL_OPENINGS);
    for (const SAVED_TUNNEL &t : s.tunnels)
        for (int v : {t.variant, t.revealed, t.x, t.y, t.rotation})
            p.value(v);
    p.comment("// Objectives");
    for (int i = 0; i < s.marker_count; i++)
        p.value(s.marker_states[i]);
}

void plain_enemies_and_items(PLAIN_WRITER &p, const SAVED_MISSION &s) {
    p.comment("// Enemies");
    p.value(s.enemy_count);
    for (int i = 0; i < s.enemy_count; i++) {
        const SAVED_ENEMY &e = s.enemies[i];
        p.comment("// Enemy " + std::to_string(i));
        for (int v : {e.x,
                      e.y,
                      e.amount,
                      e.gather_amount,
                      e.target_mode,
                      e.aggressive,
                      e.revealed_this_phase,
                      e.spawned_this_phase,
                      e.facing,
                      e.sprite_variant,
                      e.kind,
                      e.bold,
                      e.active,
                      e.target_id,
                      e.target_x,
                      e.target_y,
                      e.target_distance,
                      e.in_flames,
                      e.home_x,
                      e.home_y,
                      e.wakeup_round})
            p.value(v);
    }
    p.comment("// Lurking at entrypoints");
    for (int i = 0; i < s.spawn_count; i++) {
        p.value(s.spawns[i].pending_blips);
        p.value(s.spawns[i].discovered);
    }
    p.comment("// Items");
    for (int i = 0; i < s.item_count; i++) {
        const SAVED_ITEM &item = s.items[i];
        p.value(item.type);
        if (item.type == ITEM_DATA_CASE || item.type == ITEM_CANISTER || item.type == ITEM_RELIC)
            for (int v : {item.x, item.y, item.carrier, item.picked_up})
                p.value(v);
        else if (item.type == ITEM_TERMINAL || item.type == ITEM_CRYO)
            for (int v : {item.frame, item.animated})
                p.value(v);
    }
}

void plain_explored_and_lights(PLAIN_WRITER &p, const SAVED_MISSION &s) {
    p.comment("// Map discover");
    for (int y = 0; y < MAP_SIZE; y++) {
        bool all_0 = true, all_1 = true;
        for (int x = 0; x < MAP_SIZE; x++) {
            all_0 = all_0 && s.explored[x * MAP_SIZE + y] == 0;
            all_1 = all_1 && s.explored[x * MAP_SIZE + y] == 1;
        }
        if (all_0 || all_1)
            p.value(all_0 ? EXPLORED_ROW_UNEXPLORED : EXPLORED_ROW_EXPLORED);
        else
            for (int x = 0; x < MAP_SIZE; x++)
                p.value(s.explored[x * MAP_SIZE + y]);
    }
    p.comment("// Lights");
    p.value(s.light_count);
    for (int i = 0; i < s.light_count; i++) {
        const SAVED_LIGHT &l = s.lights[i];
        p.value(l.state);
        if (l.state == LIGHT_ON)
            for (int v : {l.extra_a, l.colour, l.x, l.y, l.flame_flicker, l.timer, l.extra_b, l.dx,
                          l.dy, l.radius, l.permanent, l.flicker_mode})
                p.value(v);
    }
}

// The text up to its check value; the two fillers and the "." follow.
std::string plain_text(const SAVED_MISSION &s, int comments) {
    PLAIN_WRITER p;
    p.comments = comments;
    value_sum = 0;
    p.comment("// Campaign data");
    for (int v : {s.chapter, s.campaign, s.mission, s.single_campaign, s.single_mission, s.rotation,
                  s.mirror_x, s.mirror_y, s.tileset_variant})
        p.value(v);
    p.comment("// Ghost mode");
    p.value(s.ghost_record);
    p.value(s.ghost_replay);
    p.comment("// CP left");
    p.value(s.command_points);
    p.comment("// Kills");
    p.value(s.enemies_killed);
    p.comment("// Round");
    p.value(s.round);
    p.value(s.time_left);
    p.comment("// Hubs");
    p.value(s.hub_count);
    for (int h = 0; h < s.hub_count; h++)
        p.value(s.hub_recent_deaths[h]);
    p.comment("// Marines");
    for (int slot = 0; slot < SQUAD_SIZE; slot++) {
        p.comment("// Marine " + std::to_string(slot));
        plain_soldier(p, s.soldiers[slot]);
    }
    plain_board(p, s);
    plain_enemies_and_items(p, s);
    plain_explored_and_lights(p, s);
    p.comment("// Checksum");
    append_value(p.out, scale_check_value(value_sum));
    return p.out;
}

// A generator of its own, so that the records do not depend on the game's dice.
struct DRAW : FIXTURE_DRAW {
    // Mostly small values as the game writes them, sometimes the ends of the int range.
    int any() {
        const int odd[] = {INT_MIN, INT_MAX, -1000, 1337, 99999, EXPLORED_ROW_EXPLORED};
        return below(8) == 0 ? odd[below(6)] : below(40) - 10;
    }
};

// A record of random shape: counts anywhere in their tables, soldiers of every status (and one
// the game never sets), items of every kind, lights on and off, explored rows of each form.
void fill_record(SAVED_MISSION &s, DRAW &d) {
    int *every_value = reinterpret_cast<int *>(&s);
    for (size_t i = 0; i < sizeof s / sizeof(int); i++)
        every_value[i] = d.any();
    auto count = [&d](int size) { return d.below(3) == 0 ? size : d.below(size + 1); };
    s.hub_count = d.below(4) == 0 ? 0 : count(MAX_HUBS);
    for (SAVED_SOLDIER &m : s.soldiers)
        m.status = d.below(5) - 1 + (d.below(20) == 0 ? 5 : 0);
    s.door_count = count(MAX_DOORS);
    s.decal_count = count(SAVED_DECAL_COUNT);
    s.decal_first = d.below(s.decal_count + 1);
    s.flame_count = count(MAX_ITEMS);
    s.soot_count = count(SAVED_SOOT_COUNT);
    s.marker_count = count(MAX_OBJECTIVE_MARKERS);
    s.enemy_count = count(SAVED_ENEMY_COUNT);
    s.spawn_count = count(MAX_ENEMY_SPAWNS);
    s.item_count = count(MAX_ITEMS);
    for (SAVED_ITEM &item : s.items)
        item.type = d.below(ITEM_FUEL_DRUM + 3) - 1;
    s.light_count = count(MAX_LIGHTS);
    for (SAVED_LIGHT &light : s.lights)
        light.state = d.below(3) - 1;
    for (int y = 0; y < MAP_SIZE; y++) {
        int form = d.below(5); // all 0, all 1, -1 to 1, 0 and 1 but for one cell, any values
        for (int x = 0; x < MAP_SIZE; x++) {
            int &cell = s.explored[x * MAP_SIZE + y];
            cell = form == 4 ? d.any() : form == 2 ? d.below(3) - 1 : form == 1;
        }
        if (form == 3)
            s.explored[d.below(MAP_SIZE) * MAP_SIZE + y] = d.below(2) ? -1 : 2;
    }
}

// What is wrong with `text` as the file of `s`: "" when it is the plain writer's text up to the
// check value, with the same sum, followed by two fillers (they come from their own generator) and
// the end mark.
std::string text_fault(const SAVED_MISSION &s, int comments, const std::string &text) {
    int32_t sum = value_sum;
    std::string expected = plain_text(s, comments);
    if (sum != value_sum)
        return "the sum differs";
    if (text.compare(0, expected.size(), expected) != 0) {
        size_t same = 0;
        while (same < expected.size() && same < text.size() && text[same] == expected[same])
            same++;
        return "differs at byte " + std::to_string(same) + ": " + text.substr(same, 40);
    }
    int fillers[2];
    std::string rest = text.substr(expected.size());
    if (sscanf(rest.c_str(), "%d\n%d\n", &fillers[0], &fillers[1]) != 2 ||
        rest != std::to_string(fillers[0]) + "\n" + std::to_string(fillers[1]) + "\n.\n")
        return "tail " + rest;
    return "";
}

} // namespace

TEST(SavedMissionText, IsTheTextOfThePlainWriter) {
    static SAVED_MISSION s, before;
    std::string text; // written over and over, as the game does
    DRAW d{20261219u};
    for (int round = 0; round < 40; round++) {
        if (round < 2)
            s = SAVED_MISSION{}; // nothing in any table, every row unexplored
        else
            fill_record(s, d);
        int comments = round % 2;
        before = s;
        write_saved_mission(s, comments, text);
        // Writing leaves the record alone, even an enemy's target the reader would refuse.
        ASSERT_EQ(memcmp(&s, &before, sizeof s), 0) << round;
        ASSERT_EQ(text_fault(s, comments, text), "") << round;
        EXPECT_EQ(text_fault(s, comments, write_saved_mission(s, comments)), "") << round;
    }
}

namespace {

// The counts back within their tables after a value of the record changed anywhere.
void keep_counts_within_tables(SAVED_MISSION &s, DRAW &d) {
    auto hold = [&d](int &n, int size) {
        if (n < 0 || n > size)
            n = d.below(size + 1);
    };
    hold(s.hub_count, MAX_HUBS);
    hold(s.door_count, MAX_DOORS);
    hold(s.decal_count, SAVED_DECAL_COUNT);
    if (s.decal_first < 0 || s.decal_first > s.decal_count)
        s.decal_first = d.below(s.decal_count + 1);
    hold(s.flame_count, MAX_ITEMS);
    hold(s.soot_count, SAVED_SOOT_COUNT);
    hold(s.marker_count, MAX_OBJECTIVE_MARKERS);
    hold(s.enemy_count, SAVED_ENEMY_COUNT);
    hold(s.spawn_count, MAX_ENEMY_SPAWNS);
    hold(s.item_count, MAX_ITEMS);
    hold(s.light_count, MAX_LIGHTS);
}

} // namespace

// The save after every action changes a few values of one record; each text written must still be
// the plain writer's, whatever changed: a soldier, a count, an explored cell that makes a row mixed
// or whole, a value outside what the file reads, the comment form.
TEST(SavedMissionText, FollowsEveryChangeOfTheRecord) {
    static SAVED_MISSION s;
    std::string text;
    DRAW d{7041987u};
    fill_record(s, d);
    int *every_value = reinterpret_cast<int *>(&s);
    const size_t values = sizeof s / sizeof(int);
    const size_t first_explored = size_t(s.explored - every_value);
    int comments = 0;
    for (int step = 0; step < 600; step++) {
        for (int change = d.below(3); change >= 0; change--) {
            int pick = d.below(4);
            if (pick == 0) { // a cell of the explored grid, mostly as the game sets them
                int &cell = s.explored[d.below(MAP_CELLS)];
                cell = d.below(8) == 0 ? d.any() : d.below(3) - 1;
            } else if (pick == 1) { // a row of it made whole
                int y = d.below(MAP_SIZE), whole = d.below(2);
                for (int x = 0; x < MAP_SIZE; x++)
                    s.explored[x * MAP_SIZE + y] = whole;
            } else if (pick == 2) { // a value of a soldier
                int *soldier = reinterpret_cast<int *>(&s.soldiers[d.below(SQUAD_SIZE)]);
                soldier[d.below(sizeof(SAVED_SOLDIER) / sizeof(int))] =
                    d.below(4) == 0 ? d.below(5) - 1 : d.any();
            } else { // any value before the explored grid or after it
                size_t at = size_t(d.below(int(values - MAP_CELLS)));
                every_value[at < first_explored ? at : at + MAP_CELLS] = d.any();
            }
        }
        keep_counts_within_tables(s, d);
        if (d.below(10) == 0)
            comments = 1 - comments;
        write_saved_mission(s, comments, text);
        ASSERT_EQ(text_fault(s, comments, text), "") << "step " << step;
    }
}

// A count below zero (no entry of its table written) gives the plain writer's text too, and the
// texts written before and after it, of records within their tables, stay whole.
TEST(SavedMissionText, ACountBelowZeroIsWrittenAsItStands) {
    static SAVED_MISSION s;
    std::string text;
    DRAW d{1912u};
    int *counts[] = {&s.hub_count,  &s.door_count,   &s.decal_count, &s.flame_count,
                     &s.soot_count, &s.marker_count, &s.enemy_count, &s.spawn_count,
                     &s.item_count, &s.light_count};
    for (int round = 0; round < 30; round++) {
        fill_record(s, d);
        int comments = round % 2;
        write_saved_mission(s, comments, text);
        ASSERT_EQ(text_fault(s, comments, text), "") << round;
        int &count = *counts[round % 10];
        const int kept = count;
        count = -1 - d.below(3);
        write_saved_mission(s, comments, text);
        ASSERT_EQ(text_fault(s, comments, text), "") << round << " count " << round % 10;
        count = kept;
        write_saved_mission(s, comments, text);
        ASSERT_EQ(text_fault(s, comments, text), "") << round;
    }
}

// The save after every action writes the live explored grid in place of the record's copy: the
// text is the one of the record holding that grid, also where a count below zero makes it write
// the whole walk, and writes of the record's own grid in between stay whole too.
TEST(SavedMissionText, TheKeptTextReadsTheExploredGridGiven) {
    static SAVED_MISSION s, with_grid;
    static int live[MAP_CELLS];
    DRAW d{5150u};
    for (int round = 0; round < 30; round++) {
        fill_record(s, d);
        for (int &cell : live)
            cell = d.below(4) == 0 ? d.below(3) - 1 : 1;
        if (round % 3 == 0) // mostly the same grid, as after an action
            std::copy(std::begin(s.explored), std::end(s.explored), std::begin(live));
        if (round % 3 != 2)
            live[d.below(MAP_CELLS)] = d.below(3) - 1;
        if (round % 10 == 9)
            s.enemy_count = -1;
        int comments = round % 2;
        with_grid = s;
        std::copy(std::begin(live), std::end(live), std::begin(with_grid.explored));
        const std::string &text = write_kept_saved_mission(s, comments, live);
        ASSERT_EQ(text_fault(with_grid, comments, text), "") << round;
        ASSERT_EQ(text_fault(s, comments, write_kept_saved_mission(s, comments)), "") << round;
    }
}

namespace {

// One change between two saves after an action, to the record or to the live explored grid.
struct SAVE_STEP {
    const char *what;
    void (*change)(SAVED_MISSION &s, int *live);
};

const SAVE_STEP save_steps[] = {
    {"soldier 3 dies: his rows leave the file and every part after him moves up",
     [](SAVED_MISSION &s, int *) { s.soldiers[3].status = SOLDIER_DEAD; }},
    {"a scar of the dead soldier 3 heals, which the file does not show",
     [](SAVED_MISSION &s, int *) { s.soldiers[3].scars[0] ^= 1; }},
    {"soldier 3 on the map again with the rows he had while dead",
     [](SAVED_MISSION &s, int *) { s.soldiers[3].status = SOLDIER_ON_MAP; }},
    {"soldier 3 off the map",
     [](SAVED_MISSION &s, int *) { s.soldiers[3].status = SOLDIER_OFF_MAP; }},
    {"soldier 3 escaped with the same rows as 21 hubs fewer are written: his rows come in where "
     "his values ended",
     [](SAVED_MISSION &s, int *) {
         s.soldiers[3].status = SOLDIER_ESCAPED; // 21 more lines of one digit
         s.hub_count -= 21;
     }},
    {"the 21 hubs back", [](SAVED_MISSION &s, int *) { s.hub_count += 21; }},
    {"soldier 5 leaves the map with all that soldier 2 has",
     [](SAVED_MISSION &s, int *) {
         s.soldiers[5] = s.soldiers[2];
         s.soldiers[5].status = SOLDIER_OFF_MAP;
     }},
    {"soldier 2 leaves the map as soldier 5 comes on: the parts between them move, those after "
     "lie where they lay",
     [](SAVED_MISSION &s, int *) {
         s.soldiers[2].status = SOLDIER_OFF_MAP;
         s.soldiers[5].status = SOLDIER_ON_MAP;
     }},
    {"soldier 0's points change, their text as long as before",
     [](SAVED_MISSION &s, int *) { s.soldiers[0].ap = s.soldiers[0].ap == 4 ? 5 : 4; }},
    {"a hub fewer: the head is shorter and everything after it moves up",
     [](SAVED_MISSION &s, int *) { s.hub_count--; }},
    {"the hub back: everything lies where it lay two saves ago",
     [](SAVED_MISSION &s, int *) { s.hub_count++; }},
    {"an enemy steps to a cell of as many digits",
     [](SAVED_MISSION &s, int *) { s.enemies[0].x = s.enemies[0].x == 5 ? 6 : 5; }},
    {"a cell the squad sees is explored",
     [](SAVED_MISSION &, int *live) { live[37 * MAP_SIZE + 41] = 1; }},
    {"a row explored whole becomes one marker, or one marker a mixed row again",
     [](SAVED_MISSION &, int *live) {
         if (live[41] == 1 && live[99 * MAP_SIZE + 41] == 1)
             live[41] = 0;
         else
             for (int x = 0; x < MAP_SIZE; x++)
                 live[x * MAP_SIZE + 41] = 1;
     }},
    {"a status the file does not know: every value and row written",
     [](SAVED_MISSION &s, int *) { s.soldiers[7].status = SOLDIER_ESCAPED + 3; }},
    {"nothing changes", [](SAVED_MISSION &, int *) {}},
    {"an enemy count below zero: the whole walk is written",
     [](SAVED_MISSION &s, int *) { s.enemy_count = -s.enemy_count - 1; }},
    {"the enemies back: every part is laid again",
     [](SAVED_MISSION &s, int *) { s.enemy_count = -s.enemy_count - 1; }},
    {"the rows of soldier 9 change as he dies",
     [](SAVED_MISSION &s, int *) {
         s.soldiers[9].status = SOLDIER_DEAD;
         s.soldiers[9].awards[0] ^= 1;
     }},
    {"soldier 9 back with new rows",
     [](SAVED_MISSION &s, int *) {
         s.soldiers[9].status = SOLDIER_ON_MAP;
         s.soldiers[9].bullet_holes[0] = s.soldiers[9].bullet_holes[0] == 1 ? 2 : 1;
     }},
};

} // namespace

// The save after every action writes the live explored grid into the text it keeps, laying
// again only the parts that changed or moved. Through every change of the game's own (soldiers
// losing and regaining their rows, parts growing, shrinking and moving back, the whole walk in
// between, either comment form) each text is the plain writer's.
TEST(SavedMissionText, TheKeptTextFollowsTheSavesOfAMission) {
    static SAVED_MISSION s, with_grid;
    static int live[MAP_CELLS];
    DRAW d{22021u};
    fill_record(s, d);
    for (SAVED_SOLDIER &m : s.soldiers)
        m.status = SOLDIER_ON_MAP;
    s.soldiers[0].ap = 4;
    // Soldier 3's values and the hubs' are one digit each: the head can shrink by as much as his
    // values grow.
    int *soldier_3 = reinterpret_cast<int *>(&s.soldiers[3]);
    std::fill(soldier_3 + 1, soldier_3 + offsetof(SAVED_SOLDIER, scars) / sizeof(int), 1);
    s.hub_count = 40;
    for (int h = 0; h < s.hub_count; h++)
        s.hub_recent_deaths[h] = d.below(10);
    s.enemy_count = std::max(s.enemy_count, 1);
    s.enemies[0].x = 5;
    std::copy(std::begin(s.explored), std::end(s.explored), std::begin(live));
    for (int pass = 0; pass < 3; pass++) {
        const int comments = pass % 2;
        for (const SAVE_STEP &step : save_steps) {
            step.change(s, live);
            with_grid = s;
            std::copy(std::begin(live), std::end(live), std::begin(with_grid.explored));
            ASSERT_EQ(text_fault(with_grid, comments, write_kept_saved_mission(s, comments, live)),
                      "")
                << "pass " << pass << ": " << step.what;
        }
    }
}
