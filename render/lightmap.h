// The lightmap: soldiers' halos, lights and flames over the map view.
#pragma once

void build_lightmap_on_screen(int x, int y, int radius); // -1, -1, -1 rebuilds the whole view
void draw_lighting_layer();                              // light, fog and darkness over the view
