#pragma once
// Floating selections: the selected pixels of the canvas or of a pixel layer lifted into a layer of their
// own (float_selection in selection_command_services.h), filling and erasing the selected part of a
// picture, merging a floating layer back into the pixel layer that holds it and dropping one into the
// canvas (merge_layer_into_parent in layer_origin.h, copy_to_floater_mask in selection_tool_settings.h).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct mask_channel;

// Fills the selected part of the area (clipped to the picture) with value: through_mask blends each pixel
// towards value by the selection, without it the value goes in through the picture's row writes
// (unselected pixels keep their value, a canvas keeps its mask bytes).
void fill_selected_area(picture* pic, const Rect* area, uint32_t value, bool through_mask, bool show_progress);
// Makes the selected part of the layer's area (its own coordinates) transparent.
void erase_selected_layer_area(picture* layer, const Rect* area, bool show_progress);
// Makes the selected part of the area unmasked in the mask channel.
void erase_selected_mask_area(mask_channel* mask, const Rect* area, bool show_progress);
// Every pixel of the current layer in the area (null: the layer's bounds) takes the colour's three low
// bytes, keeping its coverage.
void recolour_layer_area(canvas* c, const Rect* area, uint32_t colour);
// Every pixel of the current layer in the area (null: the layer's bounds) becomes opaque.
void make_layer_area_opaque(canvas* c, const Rect* area);
// Lays the current layer over the canvas (masked: composited by its own settings; not masked: its colour
// taken, each canvas pixel keeping its mask byte), as one undo step; the layer stays in the tree.
void drop_floater_into_canvas(canvas* c, bool masked);
