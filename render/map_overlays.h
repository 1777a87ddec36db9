// Units, overlays and markers drawn over the map view.
#pragma once

void draw_target_icons(); // the icons of targets standing in the dark
