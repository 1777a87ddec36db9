// The modal message box of the game.
#pragma once

// mode 0 draws once and returns -1; mode 1 one button, returns 0; mode 2 returns 1 for
// button1 (ENTER) and 0 for button2 (ESC).
int run_popup_on_screen(const char *text, const char *button1, const char *button2, int mode,
                        int dim_backdrop, int text_is_literal);
