#pragma once
// Freeing mask channels that no list or layer holds any more.
struct mask_channel;

// Frees a mask channel with its database.
void dispose_mask_channel(mask_channel* mask);
// Frees a layer mask with its database; the caller has taken it from its layer.
void dispose_layer_mask(mask_channel* mask);
