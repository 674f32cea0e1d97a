#pragma once
// The script tokens of the Layers palette's operations, each written in one place once the operation
// has been carried out, so that a recorded session replays it; and the small routines through which the
// layer code keeps the Layers list in step.
#include <cstdint>

struct canvas;
struct picture;
class palette_obj;

// "collapse": the current group collapsed into one layer.
void record_collapse_command();
// "trim": the current layer trimmed to its contents.
void record_trim_command();
// "floating_forward_one" (forward) or "floating_backward_one": the current layer moved one place.
void record_layer_forward_backward(bool forward);
// "floating_bring_to_front" (front) or "floating_send_to_back".
void record_layer_front_back(bool front);
// "drop_command": the current layer dropped.
void record_drop_command();
// Groups the selected layers and records "floating_group_items" only when a group was made.
void group_layers_and_record();
// Ungroups the selected groups and records "floating_ungroup_items", also when nothing was ungrouped.
void ungroup_layers_and_record();
// With a document open: drops every layer of the current canvas, then records "drop_all" (nothing when
// a locked layer refused the drop).
void drop_all_and_record();

// After the canvas's layer list changed: its rows are counted again and the layer controls refreshed.
void refresh_layer_list(canvas* c);
// Marks the layer's area of the current document for redrawing.
void invalidate_current_layer_area(picture* layer);
// Scrolls the Layers list so that the current layer's row shows; true when it scrolled.
bool scroll_layer_list_to_current();
// Stores the drop-with-mask setting, records it (value slot 66) and brings the check mark of its menu
// items up to date. The control is not read.
void set_drop_with_mask(palette_obj* control, uint8_t flag);
