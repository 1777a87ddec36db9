// Mission setup and the round start, on small maps built in the test.
#include <allegro.h>
#include <gtest/gtest.h>

#include "core/input.h"
#include "core/message_log.h"
#include "core/options.h"
#include "core/platform.h"
#include "tactics/action_table.h"
#include "tactics/board.h"
#include "tactics/combat.h"
#include "tactics/line_of_sight.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/orders.h"
#include "tactics/setup.h"
#include "tests/support/test_support.h"
#include "tests/tactics/fixtures.h"

namespace {

// A room with `points` deployment points along its top row.
void start_deployment_room(int points) {
    start_fixture(3);
    // The room runs from 10 to 29 both ways and the points start at its corner, so point 0 is (10,
    // 10) and ten points end at (19, 10). The tests below rely on these cells.
    fixture_room(10, 10, 29, 29);
    for (int i = 0; i < points; i++)
        fixture_deployment(10 + i, 10, FACING_SOUTH);
}

// What a mission leaves behind (a fire mode, an undo, a hold, marks on the board, held keys)
// is gone when the next one is set up.
TEST(Setup, NothingOfTheLastMissionCarriesOver) {
    TempGameFolder folder;
    start_deployment_room(2);
    // Each value set from here on differs from the one expected after setup, so a reset that is
    // left out shows up. They are set after the board is built, so that it is setup that has to
    // clear them.
    fire_mode = 2;
    undo_record.active = 1;
    hold_progress = 40;
    hovered_action = ACTION_SELF_DESTRUCT;
    sweep_fire_active = 1;
    burned_cells[12 * MAP_SIZE + 12] = 1;
    placement_block_grid[12 * MAP_SIZE + 12] = 1;
    failure_reason = 1;
    input.keys[KEY_O] = 1;
    input.mouse_buttons = MOUSE_LEFT;
    setup_mission();
    EXPECT_EQ(fire_mode, 0);
    EXPECT_EQ(undo_record.active, 0);
    EXPECT_EQ(hold_progress, 0);
    EXPECT_EQ(hovered_action, -1);
    EXPECT_EQ(sweep_fire_active, 0);
    EXPECT_EQ(burned_cells[12 * MAP_SIZE + 12], 0);
    EXPECT_EQ(placement_block_grid[12 * MAP_SIZE + 12], 0);
    EXPECT_EQ(failure_reason, -1);
    EXPECT_FALSE(key_held(KEY_O) || any_button_held());
    EXPECT_EQ(hud_ready, 1);
    EXPECT_EQ(alive_soldiers, 2);
}

TEST(Setup, DeploysTheSquadWithTheArmouryLoadout) {
    TempGameFolder folder;
    start_deployment_room(10);
    MISSION &mission = fixture_mission();
    // An x of -1 marks the point as unused: setup puts nobody there, which makes nine soldiers out
    // of ten points.
    mission.marine_spawns[7].x = -1; // a point left empty
    // Start items are numbered from one here while carried items are indices from zero, so 3
    // becomes item 2. It goes to slot 5 although that soldier stands on point 0, and slot 0 gets
    // nothing.
    mission.marine_spawns[5].start_item = 3;
    // With the teams swapped the slots take their points five further on, wrapping at ten: slot 5
    // stands on point 0 and slot 2 would stand on point 7.
    teams_swapped = 1;
    armoury_loadout[5] = {WEAPON_CANNON, DEFENCE_PS};
    armoury_loadout[6] = {WEAPON_FLAMER, DEFENCE_PG};
    armoury_loadout[8] = {WEAPON_CLAWS, DEFENCE_NONE};
    // Set to on the map beforehand, so that the check for off the map below proves setup takes him
    // off rather than leaving his status alone.
    current_soldier(2).status = SOLDIER_ON_MAP; // deployed on the empty point 7
    setup_mission();

    const SOLDIER &sergeant = current_soldier(5);
    EXPECT_EQ(sergeant.status, SOLDIER_ON_MAP);
    EXPECT_EQ(sergeant.x, 10) << "slot 5 takes point 0";
    EXPECT_EQ(sergeant.weapon, WEAPON_CANNON);
    EXPECT_EQ(sergeant.defence, DEFENCE_PS);
    EXPECT_EQ(sergeant.ammo, 10);
    EXPECT_EQ(sergeant.reload_available, 1);
    EXPECT_EQ(sergeant.carried_item, 2) << "the start item follows the slot";
    EXPECT_EQ(current_soldier(0).carried_item, -1);
    const SOLDIER &flamer = current_soldier(6);
    EXPECT_EQ(flamer.ammo, 6);
    // The mission does not grant the flamer a reload here; the next test sets flamer_reload and
    // expects 1.
    EXPECT_EQ(flamer.reload_available, 0);
    EXPECT_EQ(flamer.show_lof, 0);
    EXPECT_EQ(flamer.show_ow_range, -1);
    const SOLDIER &claws = current_soldier(8);
    EXPECT_EQ(claws.ammo, 0);
    EXPECT_EQ(claws.show_lof, -1);
    EXPECT_EQ(current_soldier(0).ammo, AMMO_UNLIMITED);
    EXPECT_EQ(current_soldier(2).status, SOLDIER_OFF_MAP);
    EXPECT_EQ(alive_soldiers, 9);
    // Setup leaves the action points at zero; it is start_round that hands them out.
    for (int s = 0; s < SQUAD_SIZE; s++)
        EXPECT_EQ(current_soldier(s).ap, 0) << s;
    EXPECT_EQ(round_number, 0);
    EXPECT_EQ(mission_outcome, -1);
    EXPECT_EQ(hud_ready, 1);
    // Cells are indexed x * 100 + y. Cell (5, 5) lies outside the room, which begins at 10, and
    // stays unexplored, while (10, 10) is under the sergeant's feet.
    EXPECT_EQ(explored_cells[5 * 100 + 5], -1);
    EXPECT_EQ(explored_cells[10 * 100 + 10], 1) << "the squad has looked around";
}

TEST(Setup, TheFlamerGetsAReloadOnlyWhenTheMissionGrantsIt) {
    TempGameFolder folder;
    start_deployment_room(1);
    fixture_mission().flamer_reload = 1;
    armoury_loadout[0] = {WEAPON_FLAMER, DEFENCE_PG};
    setup_mission();
    EXPECT_EQ(current_soldier(0).reload_available, 1);
}

TEST(Setup, PreparesMarkersItemsAndLights) {
    TempGameFolder folder;
    start_deployment_room(1);
    MISSION &mission = fixture_mission();
    mission.objective_type = OBJECTIVE_SEAL_DOORS;
    // One door is closed and the other open, with a marker on each: in a sealing mission the
    // marker on a door that is already closed starts out done.
    fixture_door(DOOR_KIND_NORMAL, 20, 20);
    fixture_door(DOOR_KIND_NORMAL, 21, 20, DOOR_OPEN);
    int sealed = fixture_marker(20, 20);
    int open = fixture_marker(21, 20);
    int cryo = fixture_item(ITEM_CRYO, 25, 25);
    int pod = fixture_item(ITEM_NEST_POD, 26, 25);
    // A running timer is set so that the -1 expected below can only come from setup.
    mission.items[pod].timer = 4;
    setup_mission();
    EXPECT_EQ(mission.objective_markers[sealed].state, MARKER_DONE);
    EXPECT_EQ(mission.objective_markers[open].state, MARKER_OPEN);
    EXPECT_EQ(mission.items[cryo].blocks, 1);
    EXPECT_EQ(mission.items[cryo].animated, 1);
    // The exact frame is left open; the test just bounds it.
    EXPECT_LT(mission.items[cryo].frame, 3);
    EXPECT_EQ(mission.items[pod].param, 0);
    EXPECT_EQ(mission.items[pod].timer, -1);
    // The first light slot must belong to the cryo item: its x is 25, while the pod stands at 26.
    const LIGHT &light = mission.lights[0];
    EXPECT_EQ(light.state, LIGHT_ON);
    EXPECT_EQ(light.x, 25);
    EXPECT_EQ(light.permanent, 1);
    EXPECT_EQ(light.radius, 20);
    // The colour is packed with 150 in bits 16 to 23, 255 in bits 8 to 15 and 0 in the lowest
    // byte, which makes 9895680.
    EXPECT_EQ(light.colour, (150 << 16) | (255 << 8));
}

TEST(Setup, RecoverObjectsAreScatteredOffMarkersAndExits) {
    TempGameFolder folder;
    // The scatter depends on the dice, so it is tried with twenty seeds. The board is built anew
    // for each, because setup moves the object.
    for (unsigned seed = 1; seed <= 20; seed++) {
        start_deployment_room(1);
        // Seeded after the board is built, so that the draws setup makes start from this seed.
        game_srand(seed);
        MISSION &mission = fixture_mission();
        mission.objective_type = OBJECTIVE_RECOVER;
        mission.objective_value = 5;
        int object = fixture_item(ITEM_DATA_CASE, 20, 20);
        fixture_marker(20, 21);
        fixture_entry_point(21, 20, FACING_WEST);
        setup_mission();
        const ITEM &item = mission.items[object];
        // Together with the check on y this allows the five by five square from (18, 18) to (22,
        // 22).
        EXPECT_LE(abs(item.x - 20), 2) << seed;
        EXPECT_LE(abs(item.y - 20), 2) << seed;
        EXPECT_FALSE(item.x == 20 && item.y == 21) << seed;
        EXPECT_FALSE(item.x == 20 && item.y == 20) << "it lies on itself there" << seed;
        EXPECT_EQ(item.animated, 1);
    }
    // Nowhere to go: after the tries it lies on the first deployment point.
    start_deployment_room(1);
    fixture_mission().objective_type = OBJECTIVE_RECOVER;
    // A room of a single cell, well apart from the deployment room that ends at 29, so no other
    // floor lies within two cells of the object.
    fixture_room(40, 40, 40, 40);
    int stranded = fixture_item(ITEM_RELIC, 40, 40);
    setup_mission();
    EXPECT_EQ(fixture_mission().items[stranded].x, 10);
    EXPECT_EQ(fixture_mission().items[stranded].y, 10);
}

// The first draw of the dice after seeding with `seed`.
int first_roll(unsigned seed, int sides) {
    // This restarts the shared dice, so a caller who wants to predict a draw has to seed them
    // again before running the code that makes it.
    game_srand(seed);
    return game_rand() % sides;
}

TEST(RoundStart, TheFirstRoundGivesPointsAndRollsCommandPoints) {
    TempGameFolder folder;
    start_deployment_room(3);
    setup_mission();
    OPTIONS.roundtimer = 0;
    // Seeded after setup, right before the round start. The comparison with first_roll below holds
    // only while the command point roll is the first draw start_round makes.
    game_srand(99);
    start_round();
    EXPECT_EQ(round_number, 1);
    for (int s = 0; s < 3; s++)
        EXPECT_EQ(current_soldier(s).ap, 4) << s;
    EXPECT_EQ(current_soldier(3).ap, 0) << "not deployed";
    // The draw modulo 6 gives 0 to 5, so the roll is 1 to 6.
    EXPECT_EQ(squad_command_points, first_roll(99, 6) + 1);
    EXPECT_EQ(squad_command_points_max, squad_command_points);
    EXPECT_EQ(turn_time_ms, 0) << "the timer is off";
    EXPECT_EQ(log_text[0], "\"COMMANDER_O_FLAME\"") << "setup's objective";
    EXPECT_EQ(log_text[1], std::nullopt) << "the first round logs no header";
}

TEST(RoundStart, ASergeantsRankRaisesTheRoll) {
    TempGameFolder folder;
    unsigned seed = 1;
    // Looks for a seed whose first die shows 2, so the roll without any bonus is known for both
    // passes of the loop.
    while (first_roll(seed, 6) + 1 != 2)
        seed++;
    for (int slot5_status : {SOLDIER_ON_MAP, SOLDIER_DEAD}) {
        // Six points are needed for slot 5 to be deployed, as his rank is what raises the roll.
        start_deployment_room(6);
        setup_mission();
        OPTIONS.bonus_cp = 1;
        current_soldier(5).rank = 4;
        // Changed after setup, which would otherwise set the status itself when it deploys the
        // squad.
        current_soldier(5).status = slot5_status;
        game_srand(seed);
        start_round();
        // Both passes roll the same 2. With the sergeant of rank 4 on the map it becomes 4; with
        // him dead the bare roll stands.
        EXPECT_EQ(squad_command_points, slot5_status == SOLDIER_ON_MAP ? 4 : 2);
    }
}

TEST(RoundStart, TheRoundTimerCountsWhoIsOnTheMap) {
    TempGameFolder folder;
    start_deployment_room(10);
    setup_mission();
    OPTIONS.roundtimer = 1;
    start_round();
    EXPECT_EQ(turn_time_ms, 105000);
    // Leaves slot 7 as the one soldier on the map, so the next round start has to work the time
    // out afresh instead of keeping the first round's.
    for (int s = 0; s < SQUAD_SIZE; s++)
        if (s != 7)
            current_soldier(s).status = SOLDIER_DEAD;
    start_round();
    EXPECT_EQ(turn_time_ms, 22500);
}

TEST(RoundStart, FlamesLightsAndSootCountDown) {
    TempGameFolder folder;
    start_deployment_room(1);
    setup_mission();
    // This flame lies on the cell where soldier 0 stands and has one round left, so its end must
    // also clear his in_flames flag.
    add_item(ITEM_FLAME, 10, 10, 1, 0);
    add_item(ITEM_FLAME, 12, 12, 3, 0);
    current_soldier(0).in_flames = 1;
    // The light has two rounds to run: the first round start brings its timer to 1 and the second
    // puts it out. The flame at (12, 12) has three and goes at the third.
    add_light(12, 12, 0, 0, 2, 0, 0, 10, 0, 1, 0, 0);
    int fresh = add_soot_mark(14, 14);
    int old = add_soot_mark(15, 14);
    int permanent = add_soot_mark(16, 14);
    // Soot ages upward, unlike flames and lights: a mark of age 4 is freed by the next round
    // start, while a permanent mark does not age.
    soot_marks[old].age = 4;
    soot_marks[permanent].age = SOOT_PERMANENT;
    start_round();
    EXPECT_EQ(find_item_at(10, 10, 0), -1) << "the flame with one round left is out";
    EXPECT_EQ(current_soldier(0).in_flames, 0);
    EXPECT_NE(find_item_at(12, 12, 0), -1);
    EXPECT_EQ(fixture_mission().lights[0].timer, 1);
    EXPECT_EQ(soot_marks[fresh].age, 1);
    EXPECT_EQ(soot_marks[old].age, SOOT_FREE);
    EXPECT_EQ(soot_marks[permanent].age, SOOT_PERMANENT);
    start_round();
    EXPECT_EQ(fixture_mission().lights[0].state, -1);
    start_round();
    EXPECT_EQ(find_item_at(12, 12, 0), -1);

    start_deployment_room(1);
    // Set on the new board before its setup; the flame below has one round left and would
    // otherwise go out at the next start, as the first one did above.
    fixture_mission().unlimited_flames = 1;
    setup_mission();
    add_item(ITEM_FLAME, 12, 12, 1, 0);
    start_round();
    EXPECT_NE(find_item_at(12, 12, 0), -1) << "unlimited flames never burn out";
}

TEST(RoundStart, ABurntOutFlameHidesNoItemInALaterSlot) {
    TempGameFolder folder;
    start_deployment_room(1);
    fixture_mission().objective_type = OBJECTIVE_RECOVER;
    setup_mission();
    add_item(ITEM_FLAME, 12, 12, 1, 0);
    add_item(1, 14, 14, -1, 0);
    int object = find_item_at(14, 14, 0);
    int count = item_count;
    // The test means something only if the object holds the last slot, above the flame's.
    ASSERT_EQ(object, count - 1);
    start_round();
    EXPECT_EQ(find_item_at(12, 12, 0), -1);
    // The count bounds the slots in use rather than numbering the items. The flame's slot below is
    // now empty, but lowering the count would push the object's slot out of range.
    EXPECT_EQ(item_count, count) << "the object in the last slot stays within the count";
    pick_up_item(0, object);
    // The soldier holds the item's index, not its type, so items must keep their slots while they
    // are carried.
    EXPECT_EQ(current_soldier(0).carried_item, object);

    add_item(ITEM_FLAME, 16, 16, 1, 0); // into the freed slot below the object
    EXPECT_EQ(item_count, count + 1);
    // The flame raised the count by one although it filled a freed slot, so the topmost slot is
    // empty and the count can drop when the flame goes.
    start_round();
    EXPECT_EQ(item_count, count) << "the count comes down once the slot above it is free";
}

// Runs round starts 1..rounds and lists those whose start queued a commander message.
std::vector<int> rounds_with_commander_lines(int rounds) {
    std::vector<int> queued;
    // The loop's number matches the game's round only when this is called right after
    // setup_mission, which leaves round_number at 0.
    for (int round = 1; round <= rounds; round++) {
        // Cleared before each start, so a message queued by setup or by an earlier round is not
        // counted again; a queued message sets the state to 0.
        commander_panel_state = -1;
        start_round();
        if (commander_panel_state == 0)
            queued.push_back(round);
    }
    return queued;
}

TEST(RoundStart, RoundLimitRemindersComeInTheLastRoundsAndEveryFive) {
    TempGameFolder folder;
    struct {
        int type;
        const char *last_line;
    } cases[] = {{OBJECTIVE_ESCAPE, "\"COMMANDER_ROUNDLIMIT_3\""},
                 {OBJECTIVE_PROTECT_AREAS, "\"COMMANDER_ROUNDLIMIT_6\""},
                 {OBJECTIVE_SURVIVE, "\"COMMANDER_O_SURVIVE_3\""}};
    for (const auto &c : cases) {
        start_deployment_room(1);
        fixture_entry_point(29, 20, FACING_WEST); // keeps the commander from other news
        fixture_mission().objective_type = c.type;
        fixture_mission().round_limit = 10;
        setup_mission();
        // Counting the current round, 6 has five rounds left and 8, 9 and 10 have three, two and
        // one. Round 1 has ten left but queues nothing.
        EXPECT_EQ(rounds_with_commander_lines(10), (std::vector<int>{6, 8, 9, 10})) << c.type;
        // The log holds its newest line first, so this is the line of the tenth round.
        EXPECT_EQ(log_text[0], c.last_line);
    }
    // A kill-all mission without a limit has nothing new to say after its first round.
    start_deployment_room(1);
    fixture_entry_point(29, 20, FACING_WEST);
    fixture_mission().objective_type = OBJECTIVE_KILL_ALIENS;
    setup_mission();
    EXPECT_TRUE(rounds_with_commander_lines(4).empty());
}

TEST(RoundStart, NoMoreEnemiesIsSaidOnceAfterTheLastEntryPointCloses) {
    TempGameFolder folder;
    start_deployment_room(1);
    fixture_entry_point(29, 20, FACING_WEST, 1, 2);
    fixture_entry_point(29, 21, FACING_WEST, 1, 3);
    fixture_entry_point(29, 22, SPAWN_LURKING); // a lurking blip does not count
    setup_mission();
    // The points close after rounds 2 and 3, so round 4 is the first with none open. Rounds 5 and
    // 6 stay quiet because the announcement is remembered.
    EXPECT_EQ(rounds_with_commander_lines(6), (std::vector<int>{4}));
    EXPECT_EQ(no_more_enemies_announced, 1);

    start_deployment_room(1);
    // With 0 as its last round the entry point does not close, so six rounds pass without the
    // message.
    fixture_entry_point(29, 20, FACING_WEST, 1, 0);
    setup_mission();
    EXPECT_TRUE(rounds_with_commander_lines(6).empty());
}

TEST(RoundStart, AResumedRoundKeepsItsSavedPoints) {
    TempGameFolder folder;
    start_deployment_room(2);
    setup_mission();
    // Set after setup, so that setup treats the mission as new and only the round start sees a
    // resumed game.
    resumed_game = 1;
    // The round start still adds one, so the saved number is one below the round being resumed: 4
    // becomes 5.
    round_number = 4; // as the saved game leaves it
    squad_command_points = 3;
    current_soldier(0).ap = 1;
    // With one round left an ordinary round start would put this flame out, so its survival shows
    // that the countdown is skipped.
    add_item(ITEM_FLAME, 12, 12, 1, 0);
    start_round();
    EXPECT_EQ(round_number, 5);
    EXPECT_EQ(squad_command_points, 3);
    EXPECT_EQ(current_soldier(0).ap, 1);
    EXPECT_NE(find_item_at(12, 12, 0), -1) << "nothing burns down on resuming";
    // The flag serves one round start; the next one is an ordinary one again.
    EXPECT_EQ(resumed_game, 0);
    EXPECT_EQ(log_text[0], "\"COMMANDER_O_FLAME\"") << "the objective again";
    EXPECT_EQ(log_text[1], "===== Resuming round 5 (CP LEFT: 3) =====");
    // Newest first, so the blank line was logged before the header and the objective after it.
    EXPECT_EQ(log_text[2], " ");
}

TEST(RoundStart, LaterRoundsLogTheirHeader) {
    TempGameFolder folder;
    start_deployment_room(1);
    setup_mission();
    start_round();
    // The first round logs no header, so a second start is needed to get one.
    start_round();
    char expected[64];
    // The dice are not seeded here, so the expected header takes the command points from the
    // game's own roll.
    snprintf(expected, sizeof expected, "===== Round 2 (CP GIVEN: %i) =====", squad_command_points);
    EXPECT_EQ(log_text[0], std::string(expected));
}

} // namespace

namespace {

TEST(Setup, AResumedMissionQueuesNoObjectiveAndLightsNoCryo) {
    TempGameFolder folder;
    start_deployment_room(1);
    fixture_item(ITEM_CRYO, 25, 25);
    // Set before setup this time, because it is setup's own handling of a resumed game that is
    // tested.
    resumed_game = 1;
    setup_mission();
    EXPECT_EQ(commander_panel_state, -1);
    EXPECT_EQ(kills_announced, -1);
    EXPECT_EQ(fixture_mission().lights[0].state, -1) << "the saved game brings its lights";
    // The flag has to outlive setup, since start_round reads it too to keep the saved points.
    EXPECT_EQ(resumed_game, 1) << "cleared by the round start";
    start_round();
    EXPECT_EQ(resumed_game, 0);
}

TEST(Setup, ANewMissionQueuesItsObjective) {
    TempGameFolder folder;
    start_deployment_room(1);
    fixture_mission().objective_type = OBJECTIVE_SEAL_DOORS;
    setup_mission();
    EXPECT_EQ(commander_panel_state, 0);
    // The queued text is the bare key; the quotation marks appear in the log's line.
    EXPECT_EQ(commander_message_text, "COMMANDER_O_SEAL");
    EXPECT_EQ(kills_announced, 0);
    EXPECT_EQ(commander_interference, 5) << "the squad stands on its deployment point";
}

} // namespace
