/*
 * Answers questions about the current tool kind or a given one, and hands out the two flyout
 * offsets.
 */
#include "Shapes/brush_tool_kind.h"

#include <iterator>

#include "Base/current_document.h"

int16_t flyout_choice_kind2 = 0;
int16_t flyout_choice_kind3 = 0;

bool is_brush_tool_current() {
    return is_brush_kind(current_tool_kind);
}

bool is_shape_edit_tool(int16_t kind) {
    return kind == tool_kind_shape_selection || kind == tool_kind_shape_selection_ctrl;
}

bool is_shape_point_tool(int16_t kind) {
    // Relies on the point tools having consecutive kind numbers.
    return kind >= tool_kind_add_point && kind <= tool_kind_convert_point;
}

int16_t shape_edit_tool_index(int16_t kind) {
    // The table has no entry for the Ctrl kind, so it is folded into its plain kind first.
    if (kind == tool_kind_shape_selection_ctrl) kind = tool_kind_shape_selection;
    for (int16_t i = 0; i < int16_t(std::size(kShapeEditToolChoices)); ++i)
        if (kShapeEditToolChoices[i] == kind) return i;
    return -1;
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
