// The action icons drawn around the selected soldier and the marks on the ones he cannot pay
// from his own action points.
#pragma once

void draw_action_icon_on_screen(int icon, int soldier, int x, int y, int scale, int fade);
void draw_action_marker_on_screen(int code, int x, int y, int fade);
