#pragma once
// Shape commands that the command tables call: whether a shape selection tool is in hand, and the point
// deletions, which the shape code does not run yet (they change no shape).
#include <cstdint>

// True when the tool in hand is a shape tool (kinds 17 and 28) or, with flag 0x100, also kind 5.
bool is_shape_selection_tool(int16_t flags);
void delete_shape_points(uint8_t flag);
// Deletes the selected control points of the selected shapes (sever: the curve is cut open where they
// were); false when nothing was deleted. The shape point engine is not built yet: nothing is deleted.
bool delete_selected_control_points(int16_t sever);
// Deletes a selected end anchor of an open curve and answers true, so that nothing more is deleted; false
// when there is none (so far always).
bool delete_curve_end_point();
