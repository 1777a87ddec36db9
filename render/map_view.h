// The map view: the cached floor layer and the view's position on the map.
#pragma once

extern int view_x, view_y;         // the map cell shown at the view's top left
extern int blips_drawn_this_frame; // blips already drawn into the current frame
extern int blip_reveal_suspended;  // 1 while drawing the enemies must not reveal blips

void draw_floor_layer(int rebuild);
// The other layers of the map view, in their order in the frame.
void draw_door_bases();
void draw_soot_marks();
void draw_floor_decals();
void draw_doors();
void draw_items();
void draw_flames(int over_units); // 1: translucent flames over the soldiers and aliens
void draw_roof_layer();
void draw_entry_points();
