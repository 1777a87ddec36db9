// Boards shared by the benchmarks.
#pragma once

#include "core/platform.h"
#include "core/records.h"

// The first mission of the first campaign, emptied, with the presentation on or off.
inline MISSION &start_blank_mission(int presentation) {
    presentation_enabled = presentation;
    current_chapter = 0;
    current_campaign = 0;
    current_mission = 0;
    reset_mission(0, 0);
    return current_mission_record();
}

// Every cell open deck.
inline void lay_open_hall(MISSION &mission) {
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            set_logic_cell(mission, x, y, LOGIC_NORMAL);
}

// Rooms of 9 by 9 cells behind walls one cell thick, joined by a door in the middle of every wall,
// every other door closed; the doors are counted in door_count.
inline void lay_rooms_with_doors(MISSION &mission) {
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            set_logic_cell(mission, x, y, (x % 10 == 9 || y % 10 == 9) ? LOGIC_VOID : LOGIC_NORMAL);
    for (int room_x = 0; room_x < 10; ++room_x)
        for (int room_y = 0; room_y < 10; ++room_y) {
            int x = room_x * 10, y = room_y * 10;
            int state = (room_x + room_y) % 2 == 0 ? DOOR_OPEN : DOOR_CLOSED;
            if (room_x < 9 && door_count < MAX_DOORS) {
                set_logic_cell(mission, x + 9, y + 4, LOGIC_NORMAL);
                mission.doors[door_count++] = DOOR{DOOR_KIND_NORMAL, x + 9, y + 4, 0, state};
            }
            if (room_y < 9 && door_count < MAX_DOORS) {
                set_logic_cell(mission, x + 4, y + 9, LOGIC_NORMAL);
                mission.doors[door_count++] = DOOR{DOOR_KIND_NORMAL, x + 4, y + 9, 1, 1 - state};
            }
        }
}
