// Frame composition from the 20 numbered layers of the map view, and the end of every frame:
// screenshot, debug overlays, scaling into the window, cursor, hover text, hold bar and pause.
#pragma once

constexpr int RENDER_LAYER_COUNT = 20;

// One layer of the in-game view: what it shows and the call that draws it into back_buffer.
// The scanner and the commander panel are drawn by the screens above this module, which put
// their calls in here when they start.
struct RENDER_LAYER {
    const char *name;
    void (*draw)(); // nullptr: the layer draws nothing yet
};
extern RENDER_LAYER render_layer_table[RENDER_LAYER_COUNT];

constexpr int LAYER_SCANNER = 16;
constexpr int LAYER_COMMANDER_PANEL = 17;

// What present_frame draws with the screens' own code; each may stay nullptr.
struct FRAME_SCREEN_CALLS {
    void (*draw_ai_turn_banner)();                           // into back_buffer
    void (*draw_ghost_caption)();                            // into window_buffer
    void (*draw_hover_text)(const char *text, int x, int y); // into window_buffer
};
extern FRAME_SCREEN_CALLS frame_screen_calls;

extern int screenshot_key_latch; // the print-screen key was handled and is still held
extern int system_cursor_hidden; // the library's pointer is hidden, the software one drawn
extern int debug_overlay;        // 0..3, stepped with D in debug mode

// Draws layers first..last (last may be 20, which ends at 19); animating 1 holds
// animation_in_progress set for the call. The enemy phase's view drag moves the view first.
// The port's render_layers (tactics/presentation.h) calls it while there is presentation.
void render_layers_on_screen(int first, int last, int animating);

// Ends every frame of every screen; the port's present_frame calls it.
void present_frame_on_screen();

// The scaling of present_frame: back_buffer into window_buffer, by the first rule that fits:
// 320 wide smoothed, twice the game width doubled, full screen centred, otherwise stretched.
void scale_back_buffer();
