// The squad panel. Nothing is drawn and no click is taken yet.
#include "ui/squad_panel.h"

int log_mode = 0;
int squad_panel_bottom = 0;

void draw_squad_panel(int, int) {}
