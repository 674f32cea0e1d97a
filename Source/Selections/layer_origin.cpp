/*
 * Gives a layer's corner on the canvas, one coordinate per getter. Both settle on a layer through
 * origin_owner, try layer_mask_corner, and use the layer's stored origin when that declines.
 */
#include "Selections/layer_origin.h"

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Strokes/stroke_target.h"

namespace {

// The layer mask's bounds on the canvas while a layer mask is edited; false otherwise.
bool layer_mask_corner(picture* layer, Rect* out) {
    const canvas* c = current_canvas;
    const auto* entry = c ? static_cast<const channel_entry*>(c->current_channel) : nullptr;
    // Only the kind of the current channel is tested, so whichever layer is passed answers with
    // its own mask's corner.
    if (!entry || entry->kind != channel_layer_mask || !layer || !layer->layer_mask) return false;
    get_mask_bounds(layer->layer_mask, out);
    return true;
}

picture* origin_owner(picture* layer) {
    return layer ? layer : stroke_driver.target;
}

} // namespace

int16_t get_layer_origin_x(picture* layer) {
    picture* p = origin_owner(layer);
    if (!p) return 0;
    Rect r;
    if (layer_mask_corner(p, &r)) return r.left;
    return p->origin_h;
}

int16_t get_layer_origin_y(picture* layer) {
    picture* p = origin_owner(layer);
    if (!p) return 0;
    Rect r;
    if (layer_mask_corner(p, &r)) return r.top;
    return p->origin_v;
}
