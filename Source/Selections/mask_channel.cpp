#include "Selections/mask_channel.h"

#include "Platform/DAR32_14/dar_memory.h"

void get_mask_bounds(const mask_channel* mask, Rect* out) {
    if (mask == nullptr || out == nullptr) return;
    *out = Rect{static_cast<int16_t>(mask->bounds.top + mask->origin_v),
                static_cast<int16_t>(mask->bounds.left + mask->origin_h),
                static_cast<int16_t>(mask->bounds.bottom + mask->origin_v),
                static_cast<int16_t>(mask->bounds.right + mask->origin_h)};
}

void delete_layer_mask(picture* layer) {
    if (layer == nullptr || layer->layer_mask == nullptr) return;
    release_database_ref(layer->layer_mask->plane);
    free_ptr(reinterpret_cast<Ptr>(layer->layer_mask));
    layer->layer_mask = nullptr;
}
