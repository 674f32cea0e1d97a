#pragma once
// A layer mask and its layer's coverage: baking the mask into the coverage, and making the mask from the
// coverage, as a command with its undo step and its token.
#include <cstdint>

#include "Pictures/picture.h"

// Bakes the layer's mask into the coverage of the layer (or of its masked rendition for layers whose
// pixels are not their own image). The mask stays with the layer. False without a layer, a mask, a
// picture to write or row buffers.
bool apply_layer_mask(picture* layer);

// Fills the target's layer mask with the coverage of the source (255 minus each pixel's top byte). A
// target other than the source loses the mask it had; a target without a mask gets one over the source's
// bounds joined with other. With make_opaque every covered pixel of the source becomes fully opaque.
bool new_layer_mask_from_transparency(picture* source, picture* target, Rect other, bool make_opaque);

// The new_layer_mask_from_trans operation on the layer (null: the current layer of the current
// document): a pixel layer gets an undo_kind_mask_from_transparency step, the token 332 and the mask made
// from its coverage. message_no_memory_for_undo when the step cannot be opened.
bool make_layer_mask_from_transparency(int32_t ignored, picture* layer);
