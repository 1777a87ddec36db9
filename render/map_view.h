// The map view: the cached floor layer at the view's position (tactics/view.h).
#pragma once

void draw_floor_layer_on_screen(int rebuild);
// The other layers of the map view, in their order in the frame.
void draw_door_bases();
void draw_soot_marks();
void draw_floor_decals();
void draw_doors();
void draw_items();
void draw_flames(int over_units); // 1: translucent flames over the soldiers and aliens
void draw_roof_layer();
void draw_entry_points();
