#include "Shapes/brush_tool_kind.h"

#include "Base/current_document.h"

int16_t flyout_choice_kind2 = 0;
int16_t flyout_choice_kind3 = 0;

bool is_brush_tool_current() {
    return is_brush_kind(current_tool_kind);
}

bool is_shape_edit_tool(int16_t kind) {
    return kind == tool_kind_shape_selection || kind == tool_kind_shape_selection_ctrl;
}

int16_t current_tool_index() {
    return static_cast<int16_t>(current_tool_kind - 1);
}

int16_t get_flyout_choice_kind2() {
    return flyout_choice_kind2;
}

int16_t get_flyout_choice_kind3() {
    return flyout_choice_kind3;
}
