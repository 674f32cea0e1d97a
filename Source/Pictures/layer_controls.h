#pragma once
// Bringing the layer controls of the palettes in line with the current layer after a change to layers.
#include <cstdint>

// The feather value the feather field goes back to when a feather is refused.
extern int32_t layer_feather_restore_value;

// Enables the layer option controls while a layer other than a text layer is current and loads the
// palette's settings (methods, opacity, feather, line width, mask view) from the current layer, or resets
// them without one; with refresh_list the Layers list is refreshed too. Nothing while the list is busy
// with a click.
void update_layer_controls(bool refresh_list);
// What shows a current text layer's values in the text tool's controls (the text tool's, above this
// folder, installed by the shell); none, nothing is shown.
struct layer_header;
void set_text_layer_controls_proc(void (*proc)(layer_header* layer));
// What brings the Auto-Painting palette's controls in line whenever the layer controls are (the
// auto-painting's, above this folder, installed by the shell); none, nothing is done.
void set_auto_paint_controls_proc(void (*proc)());
// While the Layers list is shown in a palette: the list, the layer controls and the marquee option
// brought up to date (the layer controls' part of refreshing every palette).
void refresh_layer_ui_if_open();
