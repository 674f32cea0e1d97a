#pragma once
// Freeing layer masks that no layer holds any more.
struct mask_channel;

// Frees a layer mask with its database; the caller has taken it from its layer.
void free_layer_mask_record(mask_channel* mask);
