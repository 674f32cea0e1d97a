#pragma once
// Whether a shape selection tool is in hand, which the command tables ask. (The deletion of the selected
// points and of a path's end point: SelectionOps/shape_point_editing.h.)
#include <cstdint>

// True when the tool in hand is a shape tool (kinds 17 and 28) or, with flag 0x100, also kind 5.
bool is_shape_selection_tool(int16_t flags);
