// The scanner: the head-up display's small radar picture of walls, entry points, objectives,
// blips, seen aliens and the squad, around the view at 4 pixels a cell or the whole map at one.
#pragma once

// Rebuilds scanner_bitmap (101 x 101, magenta where nothing is): the whole map with the scanner
// option 2, else the 25 by 25 cells from the view's top left corner less one. What it knows in
// advance follows the mission's scanner mode. The port's update_scanner calls it.
void update_scanner_on_screen();
