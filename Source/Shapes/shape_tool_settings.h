#pragma once
// Shape tool settings and shape commands that palette controls run by name.
#include <cstdint>

struct shape_tool_settings {
    int16_t selection_style;    // 0, 1 or 2
    uint8_t pb_stroke;          // property bar: stroke the selected shapes
    uint8_t pb_fill;            // property bar: fill the selected shapes
    uint16_t new_shape_flags;   // tools 12 and 13: 0xa stroke, 0x20 fill
    uint16_t other_shape_flags; // tools 14 and 15: 4 stroke, 2 fill
};
extern shape_tool_settings g_shape_tool;

// Stores the style when it is 0, 1 or 2; any other value is ignored.
void set_selection_style(int16_t style);
// The new-shape options of the current shape tool; elements 386 and 387.
void set_pb_default_shape_stroke(uint8_t on);
void set_pb_default_shape_fill(uint8_t on);

// This needs the new-shape colours, which are not built yet: it changes no document and records nothing.
void reset_shape_tool_defaults();
