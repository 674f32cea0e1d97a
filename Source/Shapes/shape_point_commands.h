#pragma once
// Shape commands that the command tables call: whether a shape tool is in hand, and the point commands
// and the attributes dialog, which the shape code does not run yet (they change no shape).
#include <cstdint>

// True when the tool in hand is a shape tool (kinds 17 and 28) or, with flag 0x100, also kind 5.
bool is_shape_tool_current(int16_t flags);
void delete_shape_points(uint8_t flag);
void select_first_shape_point();
void select_last_shape_point();
void select_next_shape_point();
void select_previous_shape_point();
// The shape attributes dialog: the defaults of new shapes (set) or the selected shapes (clear).
void shape_attributes_dialog(uint8_t defaults);
