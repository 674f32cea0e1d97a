#include "Shapes/shape_tool_settings.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"

shape_tool_settings g_shape_tool;

namespace {
void set_bits(uint32_t* flags, uint32_t bits, bool on) {
    *flags = on ? (*flags | bits) : (*flags & ~bits);
}

bool makes_quick_curves() {
    return current_tool_kind == tool_kind_shape_maker || current_tool_kind == tool_kind_shape_maker_second;
}

// The choice goes where the tool in hand reads it; the other tools take the layer flags, so that the
// defaults dialog opened with any tool keeps what it shows.
void set_default_part(uint32_t curve_bits, uint32_t layer_flag, uint8_t on) {
    if (makes_quick_curves())
        set_bits(&shape_tool_prefs.curve_flags, curve_bits, on != 0);
    else
        set_bits(&default_shape_attributes.flags, layer_flag, on != 0);
}
} // namespace

void set_selection_style(int16_t style) {
    if (style >= 0 && style <= 2) g_shape_tool.selection_style = style;
}

void set_default_stroked(uint8_t on) {
    set_default_part(0xa, shape_flag_stroked, on);
    set_element_state(kElementPBDefaultShapeStroke, on != 0, false);
}

void set_default_filled(uint8_t on) {
    set_default_part(0x5, shape_flag_filled, on);
    set_element_state(kElementPBDefaultShapeFill, on != 0, false);
}

bool default_fill_on() {
    return (shape_tool_prefs.curve_flags & 0x5) != 0;
}
bool default_stroke_on() {
    return (shape_tool_prefs.curve_flags & 0xa) != 0;
}
bool default_fill_on_alt() {
    return (default_shape_attributes.flags & shape_flag_filled) != 0;
}
bool default_stroke_on_alt() {
    return (default_shape_attributes.flags & shape_flag_stroked) != 0;
}
