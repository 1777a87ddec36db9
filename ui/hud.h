// The commander panel, scanner frame, map overview, round timer and loading displays.
#pragma once

void draw_map_overview_on_screen(int x);
void draw_loading_popup_on_screen(int percent);
void draw_progress_bar_on_screen(int x, int y, int percent);
int progress_bar_frame_width_on_screen();
void draw_end_round_captions_on_screen();
// Holds the mission's frame until the player clicks or presses ESC or ENTER.
void hold_frame_for_player_on_screen();
