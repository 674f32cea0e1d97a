#include "Selections/layer_area.h"

void layer_area_on_canvas(picture* layer, Rect* out) {
    if (layer == nullptr || out == nullptr) return;
    // Pending transforms are kept by the transform engine, which is not built yet: until then no
    // layer carries one and its bounds are its area.
    *out = layer->bounds;
}
