#include "SelectionOps/text_layer_picking.h"

#include "Effects/fixed_affine.h"
#include "Pictures/picture.h"
#include "Shapes/float_geometry.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"

void probe_text_coverage(const text_layer* layer, uint8_t& text_coverage, uint8_t& shadow_coverage,
                         uint8_t& shadow_behind, Point p) {
    text_coverage = shadow_coverage = shadow_behind = 0;
    if (layer == nullptr || layer->block == nullptr || layer->block->document == nullptr) return;
    // The view's mapping moved so that the window pixel lands at (0, 0). Layers being dragged are moved
    // on the canvas as they go, so the mapping needs no drag offset of its own.
    FixedAffine m = layer->block->document->view.picture_to_window;
    const LongPoint shift{-(int32_t(p.h) << 16), -(int32_t(p.v) << 16)};
    fixed_affine_shift(&m, &shift);
    float_affine to_pixel;
    float_affine_from_fixed(to_pixel, m);
    text_coverage_at(layer->block, to_pixel, text_coverage, shadow_coverage, shadow_behind);
}
