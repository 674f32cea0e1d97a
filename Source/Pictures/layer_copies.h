#pragma once
// Deep copies of layers: a pixel-kind layer with every plane it holds and its attributes, a group with
// copies of its children in their order.
#include <cstdint>

#include "Pictures/picture.h"

// A copy of layer, visible and unselected and in no list, or null. into, when given, is a zeroed record
// (alloc_ptr_clear, of the copy's own record type) that receives a pixel or watercolour copy (not with
// target_rect): refused at once it stays the caller's, once the copy has begun a failure frees it.
// target_rect, when given and a document is current, is the rectangle the copy's picture is made for. Shape
// and text layers are copied where they lie, so with target_rect they give null. Plug-in layers are copied by
// their own copier.
picture* copy_layer(picture* into, picture* layer, const Rect* target_rect);
// Plug-in layers are copied by the plug-in host, which installs its copy here (null: not copied).
using plugin_layer_copier = picture* (*)(picture* layer);
void set_plugin_layer_copier(plugin_layer_copier copy);
// Text layers are copied by the text subsystem, which installs its copy here (null: not copied).
using text_layer_copier = picture* (*)(picture* layer);
void set_text_layer_copier(text_layer_copier copy);
picture* duplicate_layer(picture* layer, const Rect* target_rect);
// A hidden working copy of a pixel-kind layer's planes for the free transform: a layer picture over the
// source's bounds, without children, invisible to compositing (no coverage, opacity 0); null on failure.
picture* copy_layer_planes(picture* layer);

// Layers copied into another document are recorded under this command, one undo step each.
constexpr int16_t kCopyLayersCommand = 39;
// Copies the selected layers of source (inside open groups too) into target, each on top at its place in
// the source and made current; stops at the first copy that fails, keeping those made.
void copy_selected_layers_to_canvas(canvas* source, canvas* target);
