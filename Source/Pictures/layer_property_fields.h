#pragma once
// The layer property fields that show a layer's opacity and feather, and feathering a layer's outline
// again with a new value.
#include <cstdint>

#include "Pictures/picture.h"

// The values the two fields hold: the opacity 16.16 (1.0 full), the feather 16.16 pixels.
extern int32_t layer_opacity_value;
extern int32_t layer_feather_value;

// A layer's stored opacity (0xFFFF full) as the 16.16 value the opacity field shows.
int32_t opacity_field_value(uint16_t opacity);
// Stores the opacity and shows it in the opacity field (element 196), without a redraw.
void set_opacity_field(int32_t opacity);
// Stores the feather value and shows it in the feather field (element 189), redrawn.
void set_feather_field(int32_t value);
// Gives the layer's outline the feather value and renders its selection mask again from its friskets.
// With with_undo an undo_kind_layer_feather step keeps the old value first. Message 348 when the layer
// keeps its selection in a mask of its own or has no friskets.
void feather_layer(picture* layer, int32_t value, bool with_undo);
