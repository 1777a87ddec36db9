// The scanner: the small map of walls and blips beside the squad panel.
#pragma once

void update_scanner(); // rebuilds the scanner picture
