/*
 * Picks the mask on view by trying the picture's own layer mask, then the current layer's, then
 * the canvas's mask channels in list order. Both public lookups share visible_layer_mask, so they
 * agree on layer masks.
 */
#include "Selections/shown_mask.h"

#include "Pictures/picture.h"
#include "Selections/mask_channel.h"

namespace {

const picture* current_layer_of(const picture* pic) {
    // The is_canvas flag guards the downcast; the null given otherwise is accepted by
    // visible_layer_mask.
    return pic != nullptr && pic->is_canvas ? static_cast<const canvas*>(pic)->current_layer : nullptr;
}

mask_channel* visible_layer_mask(const picture* pic) {
    if (pic == nullptr || pic->layer_mask == nullptr || pic->channel_view == 0) return nullptr;
    return is_mask_visible(pic->layer_mask) ? pic->layer_mask : nullptr;
}

} // namespace

bool is_mask_visible(const mask_channel* mask) {
    return mask != nullptr && mask->active != 0;
}

bool has_shown_layer_mask(picture* pic) {
    if (pic == nullptr) return false;
    if (visible_layer_mask(pic) != nullptr) return true;
    return visible_layer_mask(current_layer_of(pic)) != nullptr;
}

mask_channel* find_shown_mask(picture* pic) {
    if (pic == nullptr) return nullptr;
    if (mask_channel* own = visible_layer_mask(pic)) return own;
    if (mask_channel* current = visible_layer_mask(current_layer_of(pic))) return current;
    // A null next means the ring was never linked; a linked but empty ring points back to its head
    // and ends the loop at once.
    if (pic->masks.next == nullptr) return nullptr;
    for (list_node* n = pic->masks.next; n != &pic->masks; n = n->next) {
        auto* mask = reinterpret_cast<mask_channel*>(n);
        if (is_mask_visible(mask)) return mask;
    }
    return nullptr;
}
