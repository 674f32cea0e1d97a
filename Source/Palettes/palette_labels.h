#pragma once
// The font and colour in which palettes and controls draw their labels.
#include <cstdint>

extern int16_t label_font;   // a font number of the window layer
extern uint32_t label_color; // 0x00RRGGBB
