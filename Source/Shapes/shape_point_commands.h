#pragma once
// Shape commands that the command tables call: whether a shape selection tool is in hand, and the end
// point deletion, which the shape code does not run yet (it changes no shape). (The deletion of the
// selected points: SelectionOps/shape_point_editing.h.)
#include <cstdint>

// True when the tool in hand is a shape tool (kinds 17 and 28) or, with flag 0x100, also kind 5.
bool is_shape_selection_tool(int16_t flags);
// Deletes a selected end anchor of an open curve and answers true, so that nothing more is deleted; false
// when there is none (so far always).
bool delete_curve_end_point();
