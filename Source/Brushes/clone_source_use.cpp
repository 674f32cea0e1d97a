/*
 * Decides by a chain of early exits over the shared clone state, where the movie test comes first
 * and overrides the later ones.
 */
#include "Brushes/clone_source_use.h"

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Libraries/material_choices.h"
#include "Pictures/picture.h"

bool clone_source_usable(picture* target) {
    if (!target) target = current_canvas;
    if (!target) return false;
    // A movie shows its earlier frames under the current one.
    if (target->is_canvas && static_cast<canvas*>(target)->frame_stack) return true;
    if (current_variant.clone_type > 1) return false;
    // The offsets belong to the first point pair, so a source displaced by a single pixel is
    // already refused.
    if (!clone_source || clone_source == target || clone_offset_h != 0 || clone_offset_v != 0) return false;
    const bool brush_lab = target->is_canvas && static_cast<canvas*>(target)->is_brush_lab;
    if (!brush_lab && (clone_source->width != target->width || clone_source->height != target->height))
        return false;
    return clone_source != current_pattern_picture();
}
