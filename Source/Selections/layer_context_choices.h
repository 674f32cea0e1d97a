#pragma once
// What the selection and layer adjuster menus do with the document's selection and layers: hit tests,
// Select All, choosing a layer by name, deselecting, and lifting the selected pixels.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"

struct canvas;
struct picture;

// True when the window point lies in the canvas's selection: in the rectangle while painting is limited
// to a rectangle selection (then in_rectangle is set), else where an active mask reads as selected.
bool hit_test_selection(canvas* c, Point window_point, bool* in_rectangle);
// The whole canvas becomes the selection (drop_layers also drops every layer first).
void do_select_all(bool drop_layers);
// The layer adjuster's press: a press inside the selection floats it first; the layer under the point is
// selected (toggled with Shift) and the selected layers start to drag (SelectionOps/layer_dragging.cpp);
// a press on no layer deselects the layers unless Shift is held.
void drag_selected_layers(const event_record* event, bool copy, bool use_current_layer,
                          bool skip_selection_test);
// Deselects every layer (recorded) and makes the canvas current.
void deselect_all_layers(canvas* c, bool refresh);
// Makes the layer current (or toggles its selection); selecting a shape clears the canvas selection.
void select_layer(canvas* c, picture* layer, bool refresh_tool_bar, bool toggle, bool refresh_shape_fields);
// Appends the names of the canvas's layers, top-most first, then item 123 of string list 400 (the canvas).
void build_layer_context_menu(MenuHandle menu, const event_record* event, canvas* c);
// The layer of the current canvas whose name is the text (length-prefixed), or null.
picture* layer_from_context_menu_choice(ConstStringPtr text);
