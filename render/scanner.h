// The scanner: the small map of walls and blips beside the squad panel.
#pragma once

void update_scanner_on_screen(); // rebuilds the scanner picture
