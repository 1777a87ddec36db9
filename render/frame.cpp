// Frame composition. Nothing is drawn until the layers come with the window code.
#include "render/frame.h"

void render_layers(int, int, int) {}
void present_frame() {}
