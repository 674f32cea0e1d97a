#include "EditOps/formula_document.h"

#include <algorithm>

#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"

namespace formula_document_parts {

// The area kept within the picture's own planes, so that a run never reads or writes past them.
formula_area area_of(picture* pic, Rect r) {
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min<int16_t>(r.bottom, pic->height);
    r.right = std::min<int16_t>(r.right, pic->width);
    return make_formula_area(slot_database(pic->image_plane), r.top, r.left, std::max(r.top, r.bottom),
                             std::max(r.left, r.right));
}

bool begin_formula_steps(canvas* c, bool open_undo, formula_area* target, formula_area* second) {
    *target = formula_area{};
    *second = formula_area{};
    const operation_area_flags flags = compute_operation_area(c, false);
    picture* layer = c->current_layer;
    const bool on_layer = layer != nullptr && flags.layer_is_target;
    if (on_layer && layer->kind != picture_kind_pixel) return false;
    *target = on_layer ? area_of(layer, c->op_rect_layer) : area_of(c, c->op_rect);
    if (on_layer) *second = area_of(c, c->op_rect);
    if (!target->picture || target->width <= 0 || target->height <= 0) return false;
    if (!open_undo) return true;
    const Rect r{target->top, target->left, target->bottom, target->right};
    const undo_record* before = newest_undo_record();
    if (on_layer)
        begin_layer_undo_rect(c, &r, kFormulaUndoCommand);
    else
        begin_undo_rect(c, &r, kFormulaUndoCommand);
    return newest_undo_record() != nullptr && newest_undo_record() != before;
}

void end_formula_steps(canvas* c, bool commit) {
    if (!commit) {
        perform_undo(true);
        return;
    }
    commit_undo_record();
    mark_thumbnails_dirty(c, true);
    invalidate_canvas_rect(c, nullptr);
}

} // namespace formula_document_parts

formula_document_steps formula_document_steps_of_pictures() {
    return {.begin = formula_document_parts::begin_formula_steps,
            .end = formula_document_parts::end_formula_steps};
}
