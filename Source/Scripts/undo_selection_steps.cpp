// Steps that carry the document's selection: its frisket list, selection bounds and the two selection
// bytes are copied into the open step and exchanged back when the step is applied.
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/frisket.h"

namespace {

undo_record* open_step_of(canvas* c) {
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

bool has_friskets(const picture* p) {
    return p->friskets.next != nullptr && !list_is_empty(&p->friskets);
}

} // namespace

void save_selection_for_undo(picture* pic) {
    canvas* c = current_canvas;
    if (c == nullptr || pic == nullptr || c->undo_suspended) return;
    undo_record* r = open_step_of(c);
    if (r == nullptr) {
        ++undo_failures;
        return;
    }
    picture* owner = r->layer_snapshot ? c->current_layer : pic;
    if (r->friskets.next != nullptr) {
        free_frisket_list(&r->friskets);
        r->friskets = list_node{nullptr, nullptr};
    }
    if (owner != nullptr && (owner->kind == picture_kind_pixel || owner->kind == picture_kind_water_color) &&
        !copy_frisket_list(&r->friskets, &owner->friskets)) {
        // Without memory for the copy the step keeps an empty list: the selection it undoes is lost.
        ++undo_failures;
    }
    r->selection_bounds = pic->selection_bounds;
    r->value_c = pic->selection_active;
    r->value_b = c->selection_is_rect;
}

void begin_undo_with_selection(canvas* c, const Rect* rect, int16_t command) {
    if (c == nullptr) return;
    const Rect whole = c->bounds;
    if (rect == nullptr) rect = &whole;
    undo_record* previous = open_step_of(c);
    begin_undo_with_rect(c, rect, false, command);
    if (check_user_abort()) return;
    undo_record* r = open_step_of(c);
    if (r == nullptr || r == previous) return;
    r->selection_saved = 1;
    r->selection_bounds = c->selection_bounds;
    r->value_c = c->selection_active;
    r->value_b = c->selection_is_rect;
    // An empty list is kept too: undoing a step that made the first friskets takes them away again.
    const bool had_friskets = has_friskets(c);
    save_selection_for_undo(c);
    if (had_friskets && c->selection_is_rect) r->area = c->op_rect;
}

void begin_canvas_undo_with_selection(canvas* c, int16_t command) {
    if (c == nullptr) return;
    if (c->selection_mask_present) {
        const Rect whole{0, 0, c->height, c->width};
        undo_record* previous = open_step_of(c);
        begin_undo_with_rect(c, &whole, false, command);
        if (check_user_abort()) return;
        undo_record* r = open_step_of(c);
        if (r == nullptr || r == previous) return;
        r->selection_saved = 1;
        save_selection_for_undo(c);
        return;
    }
    if (!begin_undo_record(c, undo_kind_selection, command, false)) return;
    save_selection_for_undo(c);
    undo_record* r = open_step_of(c);
    if (r != nullptr && c->selection_is_rect) r->area = c->op_rect;
}
