#pragma once
// The text tool's current settings, one set per program. Sliders keep 16.16 values, choices 16-bit
// values; new text layers take their point size and font from here. The rest of the program reads and
// sets them through Effects/text_tool_accessors.h.
#include <cstdint>

struct text_tool_settings {
    int32_t point_size;
    int32_t tracking;
    int32_t leading;
    int32_t opacity;
    int32_t blur;
    int32_t blur_direction;
    int32_t curve_centering;
    int16_t align;
    int16_t curve_style;
    int16_t shadow_state;
    int16_t composite_method;
    uint8_t directional_blur;
    int16_t settings_target; // 0 the text, 1 its shadow
    int16_t font_entry;
};

// The settings as the program starts with them.
constexpr text_tool_settings initial_text_tool_settings{24 << 16, 0x1000, 1 << 16, 1 << 16, 0, 0, 0,
                                                        0,        0,      0,       0,       0, 0, 0};

extern text_tool_settings g_text_tool;
