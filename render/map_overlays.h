// Units, overlays and markers drawn over the map view.
#pragma once

void draw_target_icons_on_screen(); // the icons of targets standing in the dark
