// The screens' part of the presentation port, and the whole port filled at start-up.
#pragma once

void register_ui_presentation();
// The drawing's entries and the screens' entries together: what the program does at start.
void register_presentation();
