// The squad panel. Nothing is drawn and no click is taken yet.
#include "ui/squad_panel.h"

void draw_squad_panel_on_screen(int, int) {}
