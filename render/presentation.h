// The drawing's part of the presentation port: fills its entries of PRESENTATION.
#pragma once

void register_render_presentation();
