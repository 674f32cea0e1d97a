#include "Selections/mask_channel_disposal.h"

#include "Selections/mask_channel.h"

void free_layer_mask_record(mask_channel* mask) {
    // Layer masks keep no thumbnail of their own yet; the channel and its database are all there is.
    free_mask_channel(nullptr, mask);
}
