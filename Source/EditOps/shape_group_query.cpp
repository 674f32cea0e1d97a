/*
 * Sums the layer centres as doubles in pixels and turns only their mean into 16.16, so every layer
 * weighs the same whatever its size.
 */
#include "EditOps/shape_group_query.h"

#include "Base/fixed_point.h"
#include "Scripts/script_text_args.h"
#include "Shapes/shape_layer.h"

bool is_shape_or_shape_group(picture* layer) {
    return layer != nullptr && (layer->kind == picture_kind_shape || is_shape_group(layer));
}

bool mean_layer_centre(const std::vector<picture*>& layers, FixedPoint* centre) {
    if (layers.empty()) return false;
    double sum_h = 0, sum_v = 0;
    for (picture* layer : layers) {
        if (layer->kind == picture_kind_shape) {
            const LongRect& b = as_shape(layer)->outline_bounds;
            // The outline box is already 16.16, so its middle is divided by 65536 to join the
            // pixel sums.
            sum_h += double((b.left + b.right) / 2) / 65536.0;
            sum_v += double((b.top + b.bottom) / 2) / 65536.0;
        } else {
            // Bounds of 3 and 8 give a centre of 5.5.
            sum_h += (layer->bounds.left + layer->bounds.right) * 0.5;
            sum_v += (layer->bounds.top + layer->bounds.bottom) * 0.5;
        }
    }
    const double count = double(layers.size());
    *centre = FixedPoint{real_to_fixed(sum_h / count), real_to_fixed(sum_v / count)};
    return true;
}
