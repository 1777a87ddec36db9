// The squad panel and the message-log panel beside the map view.
#pragma once

extern int log_mode;           // which view of the message log the panel shows
extern int squad_panel_bottom; // bottom edge of the panel box in this frame

void draw_squad_panel(int clickable, int x);
