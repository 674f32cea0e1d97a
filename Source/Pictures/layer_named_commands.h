#pragma once
// Layer commands and layer tool settings that palette controls run by name.
#include <cstdint>

// The shape line width that new widths are given from (16.16).
extern int32_t shape_line_width_value;
// The layer adjuster's option of picking the layer under the press.
extern uint8_t auto_select_layer_option;

// Stores the width and shows it on element 319 "Shape Stroke Width".
void set_line_width_field(int32_t width);
// Stores the option, shows it on element 3 "Auto Select Layer" and records short-value slot 126.
void set_auto_select_layer(int32_t unused, uint8_t on);

// These change the layers of the current document under an undo step that is not built yet: they leave
// the document, the undo list and the script as they are.
void drop_floaters();
void apply_line_width_to_selection();

// With a current layer that is not a shape layer, cuts it down to its content as one undo step (message
// 249 when the step cannot be opened) and records the trim.
void trim_current_layer();
