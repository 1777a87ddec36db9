// The mission's objective: whether the mission goes on, is accomplished or failed; the
// commander's messages; the hover text of the frame.
#pragma once

#include <string>

extern int failure_reason;        // 1 when the last check failed the mission on the round limit
extern int commander_panel_state; // -1 closed, 0 a message waits to slide in, 1 open
extern std::string commander_clock_text, commander_message_text;
extern int commander_text_width, commander_slide_offset, commander_interference;
extern int clock_start_hour, clock_start_minute;
extern int kills_announced;
extern std::string hover_text;
extern int hover_text_active; // a hover text was set in this frame

// Decides mission_outcome (-1 running, 0 failed, 1 accomplished).
void check_mission_status();
// The state the commander panel's slide ends in: open (1) or closed with its texts cleared (0).
void move_commander_panel(int open);
// Queues a message for the commander panel; the empty text asks for the objective.
void show_commander_message(const char *text);
// Only the first call of a frame counts; is_key: text is a language key.
void set_hover_text(const char *text, int is_key);
