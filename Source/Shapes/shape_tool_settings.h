#pragma once
// Shape tool settings and shape commands that palette controls run by name.
#include <cstdint>

struct shape_tool_settings {
    int16_t selection_style; // 0, 1 or 2
    uint8_t pb_stroke;       // property bar: stroke the selected shapes
    uint8_t pb_fill;         // property bar: fill the selected shapes
};
extern shape_tool_settings g_shape_tool;

// Stores the style when it is 0, 1 or 2; any other value is ignored.
void set_selection_style(int16_t style);
// Whether new shapes are stroked (filled): with tool kinds 12 and 13 the look of new quick curves (both
// stroke bits 0xa, both fill bits 0x5 of the curve flags); with the other tools the default layer flags
// (stroked 0x4, filled 0x2). Elements 386 and 387 show it.
void set_default_stroked(uint8_t on);
void set_default_filled(uint8_t on);
// The same switches as they stand: the look of new quick curves (tool kinds 12 and 13: fill bits 0x5,
// stroke bits 0xa of the curve flags), and the default layer flags the other shape tools (kinds 14 and
// 15) take (filled 0x2, stroked 0x4).
bool default_fill_on();
bool default_stroke_on();
bool default_fill_on_alt();
bool default_stroke_on_alt();
