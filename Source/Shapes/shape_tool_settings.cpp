#include "Shapes/shape_tool_settings.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"

shape_tool_settings g_shape_tool;

namespace {
void set_bits(uint16_t* flags, uint16_t bits, bool on) {
    *flags = static_cast<uint16_t>(on ? (*flags | bits) : (*flags & ~bits));
}
} // namespace

void set_selection_style(int16_t style) {
    if (style >= 0 && style <= 2) g_shape_tool.selection_style = style;
}

void set_pb_default_shape_stroke(uint8_t on) {
    if (current_tool_kind == tool_kind_shape_maker || current_tool_kind == tool_kind_shape_maker_second)
        set_bits(&g_shape_tool.new_shape_flags, 0xa, on);
    if (current_tool_kind == tool_kind_shape_mover || current_tool_kind == tool_kind_shape_mover_second)
        set_bits(&g_shape_tool.other_shape_flags, 4, on);
    set_element_state(kElementPBDefaultShapeStroke, on != 0, false);
}

void set_pb_default_shape_fill(uint8_t on) {
    if (current_tool_kind == tool_kind_shape_maker || current_tool_kind == tool_kind_shape_maker_second)
        set_bits(&g_shape_tool.new_shape_flags, 5, on);
    if (current_tool_kind == tool_kind_shape_mover || current_tool_kind == tool_kind_shape_mover_second)
        set_bits(&g_shape_tool.other_shape_flags, 2, on);
    set_element_state(kElementPBDefaultShapeFill, on != 0, false);
}

void reset_shape_tool_defaults() {}
