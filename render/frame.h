// Frame composition from the numbered layers of the map view, and the end of every frame.
#pragma once

void render_layers_on_screen(int first, int last, int animating); // draws layers first..last
void present_frame_on_screen(); // scales the back buffer to the window
