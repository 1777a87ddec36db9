// The squad panel and the message-log panel beside the map view.
#pragma once

// Draws the panel and leaves its bottom edge in squad_panel_bottom (tactics/presentation.h).
void draw_squad_panel_on_screen(int clickable, int x);
