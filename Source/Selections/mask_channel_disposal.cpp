#include "Selections/mask_channel_disposal.h"

#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/mask_channel.h"

void dispose_mask_channel(mask_channel* mask) {
    if (mask == nullptr) return;
    if (database_is_valid(mask->plane))
        dispose_database_ref(mask->plane);
    else
        release_database_ref(mask->plane);
    free_ptr(reinterpret_cast<Ptr>(mask));
}

void dispose_layer_mask(mask_channel* mask) {
    // Layer masks keep no thumbnail of their own yet; the channel and its database are all there is.
    dispose_mask_channel(mask);
}
