/*
 * Walks the current document's selected layers with a callback that raises a file-level flag,
 * which is cleared before the walk and read after it.
 */
#include "Effects/shape_conversion.h"

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"

namespace {
bool shape_seen = false;
void note_shape(picture* layer) {
    if (layer->kind == picture_kind_shape) shape_seen = true;
}
} // namespace

int16_t convert_to_selection_possible() {
    if (current_canvas == nullptr) return 0;
    shape_seen = false;
    for_each_selected_layer_in(current_canvas, note_shape, false);
    return shape_seen ? 1 : 0;
}
