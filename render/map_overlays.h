// What moves or marks on the map view: the soldiers with their shadows and markers, the aliens
// the squad sees, radar blips, the squad-vision overlay, the soldiers' numbers, the target icons
// of the selected soldier and the action icons and markers around him.
#pragma once

// Render layer 8: every soldier on the map but the slot left out (-1 none), then the ghosts.
// The head sweep of soldiers on overwatch steps here, frame by frame in the player phase.
void draw_soldiers(int except);
void draw_soldier(int slot);
// The replayed squad of a recording in this round, shimmering about the ghosts' opacity; no
// shadows and no markers.
void draw_ghost_soldiers();
void draw_ghost_soldier(int slot);
// unit 0 a soldier, e + 1 enemy e; (x, y) a screen point, angle the library's fixed angle.
void draw_unit_shadow(int unit, int x, int y, int angle);
// Render layer 9: the revealed aliens in the squad's sight. The blips in sight were revealed by
// the layer's rule effect (apply_layer_effects) before it is drawn.
void draw_enemies(int except);
void draw_enemy(int e);
// Render layer 7: the vision squares of the selected soldier over those of the squad; the first
// argument is not read (the selected soldier is selected_soldier).
void draw_squad_vision(int soldier, int vx, int vy);
// Render layer 14: blips out of sight, spread over the cells around them, and revealed aliens
// out of sight.
void draw_blips();
// 1 when blip e shows also on the neighbouring cell (nx, ny): a cell an enemy could enter, out
// of the squad's sight, a tunnel exactly when the blip's cell is one. The scanner spreads the same.
int blip_spreads_to(int e, int nx, int ny);
// The order of the neighbours a blip spreads to: north, east, south, west, then the diagonals
// clockwise from north-east.
constexpr int BLIP_SPREAD_DX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int BLIP_SPREAD_DY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
// Render layer 15 with (-1, -1, -1): every soldier's number at his cell but the selected one's;
// with a slot, that soldier's number at the screen point (x, y).
void draw_marine_numbers(int slot, int x, int y);
// The icons over what the selected soldier can shoot, where it stands in the dark; the port's
// draw_target_icons calls it.
void draw_target_icons_on_screen();
void draw_target_icon(int icon, int x, int y); // icon 0 seen, 1 in the line of fire; (x, y) a cell
// An action icon or its marker at a screen point; percent 0 solid, else its opacity. The scale
// argument is not read.
void draw_action_icon_on_screen(int icon, int slot, int x, int y, int flag, int percent);
void draw_action_marker_on_screen(int icon, int x, int y, int percent);
