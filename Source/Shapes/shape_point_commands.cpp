/*
 * Tests the current tool against both shape selection kinds; the lasso counts only when the caller
 * passes bit 0x100.
 */
#include "Shapes/shape_point_commands.h"

#include "Base/current_document.h"

namespace {
constexpr int16_t kAlsoKindFive = 0x100;
}

bool is_shape_selection_tool(int16_t flags) {
    if (current_tool_kind == tool_kind_shape_selection || current_tool_kind == tool_kind_shape_selection_ctrl)
        return true;
    return (flags & kAlsoKindFive) != 0 && current_tool_kind == tool_kind_lasso;
}
