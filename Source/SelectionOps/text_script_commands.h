#pragma once
// The script commands of text layers: making one ("text_create"), editing its characters ("text_char",
// "text_delete", "text_cut", "text_paste", "text_clear"), its parameters ("text_parameter_change") and its
// frame's curve ("text_curve_change"), turning it into other layers ("text_to_layers", "text_to_shapes"),
// and the shape character commands ("type_text_character", "delete_text_character"). A played edit runs
// the live edit, which opens its own undo step and records its token again; the parameter and curve
// changes apply their values with no undo step of their own.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct canvas;
struct text_layer;

// Makes a new, empty text layer at the 16.16 point of the document as one undo step, records
// "text_create", puts it on top and makes it the current layer, its controls set to the text rather than
// its shadow; null, with nothing recorded or added, when the layer cannot be made.
text_layer* make_text_layer_at(canvas* doc, int32_t x, int32_t y);
// What an edit of a text layer is followed by: the layer controls, thumbnails, memory and menus catch up.
void finish_text_layer_edit(canvas* doc);

std::span<const script_command_handler> text_script_handlers();
