#pragma once
// A layer mask and its layer's coverage: baking the mask into the coverage, and making the mask from the
// coverage, as a command with its undo step and its token.
#include <cstdint>

#include "Pictures/picture.h"

// Whether the layer's mask is baked into the layer's own image: a pixel layer outside a transform, or a
// watercolour layer. Other layers show their pixels through their masked rendition.
bool layer_pixels_are_own(const picture* layer);

// Bakes the layer's mask into the coverage of the layer (or of its masked rendition for layers whose
// pixels are not their own image). The mask stays with the layer. False without a layer, a mask, a
// picture to write or row buffers.
bool apply_layer_mask(picture* layer);

// Fills the target's layer mask with the coverage of the source (255 minus each pixel's top byte). A
// target other than the source loses the mask it had; a target without a mask gets one over the source's
// bounds joined with other. With make_opaque every covered pixel of the source becomes fully opaque.
bool new_layer_mask_from_transparency(picture* source, picture* target, Rect other, bool make_opaque);

// The new_layer_mask_from_trans operation on the layer (null: the current layer of the current
// document): a pixel layer gets an undo_kind_mask_from_transparency step holding a copy of its pixels and
// the mask it had, the token 332 and a new mask made from its coverage. message_no_memory_for_undo when
// the step cannot be opened.
bool new_layer_mask_from_trans_command(picture* layer);

// The current layer of the current document gets a layer mask over its bounds and the canvas, every
// value 255: one undo_kind_layer_mask_added step and the token 329. Nothing for a layer that has one.
bool new_layer_mask_command();
// The current layer's mask goes into an undo_kind_layer_mask_deleted step (undo gives it back); token 330.
bool delete_layer_mask_command();
// The current layer's mask is baked into its coverage and taken away, as one undo_kind_layer_mask_applied
// step holding the layer's pixels and the mask; token 331. A layer whose pixels are not its own must
// first become a pixel layer; nothing when that is refused.
bool apply_layer_mask_command();
// Switches the current layer's mask on or off (no undo step, no token).
void toggle_layer_mask_enabled();
