// The commander panel, scanner frame, map overview, round timer and loading displays.
#pragma once

extern int round_timer_stage; // which heartbeat loop of the round timer plays

void draw_map_overview(int x);
void draw_loading_popup(int percent);
void draw_progress_bar(int x, int y, int percent);
int progress_bar_frame_width();
void draw_end_round_captions();
