/*
 * Moves, selects and deselects layers by walking the layer lists with a callback that handles one
 * layer at a time. A reset precedes each walk, and a canvas or a move_state travels through the
 * walk as the callback's argument. The move gathers its results in that state while it relinks the
 * layers, so the caller gets the union of areas and the insertion place from a single pass.
 */
#include "Pictures/layer_selection.h"

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/layer_area.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Shapes/selection_path_tokens.h"

namespace {


// State of one move: moved counts the layers taken so far, and following is set by the first of
// them alone.
struct move_state {
    picture* group;
    Rect* rect;
    int16_t moved;
    list_node* following;
    undo_record* record;
};

int16_t move_one(picture*, picture* layer, int16_t, int16_t, void* arg) {
    if (!layer->selected) return 1;
    auto* s = static_cast<move_state*>(arg);
    auto* node = as_node(static_cast<layer_header*>(layer));
    Rect area;
    layer_area_on_canvas(layer, &area);
    if (s->record != nullptr) {
        // The note is allocated before the layer is unlinked, so a failure leaves this layer in
        // place, though layers moved earlier stay in the group.
        auto* note = reinterpret_cast<layer_move*>(alloc_ptr_clear(sizeof(layer_move)));
        if (note == nullptr) return 0;
        note->layer = layer;
        // The anchor is the neighbour at this moment, after the earlier moves. With C above B
        // above A and both C and B selected, C notes B and B notes A, which fits again when the
        // moves are taken back newest first.
        note->anchor = as_picture(as_layer(node->prev));
        if (s->record->layer_moves.next == nullptr) list_init(&s->record->layer_moves);
        list_insert_after(s->record->layer_moves.prev, reinterpret_cast<list_node*>(note));
    }
    if (s->moved++ == 0) {
        *s->rect = area;
        s->following = node->next;
    } else {
        *s->rect = rect_union_of_edges(*s->rect, area);
    }
    list_remove(node);
    // Inserting directly after the head puts each layer beneath those moved before it: C, then B,
    // ends as B, C from the bottom up.
    list_insert_after(layer_children(s->group), node);
    layer->selected = 0;
    return 1;
}

int16_t select_row(picture*, picture* layer, int16_t, int16_t, void* arg) {
    // A layer that is already selected needs no repaint.
    if (layer->selected) return 1;
    layer->selected = 1;
    Rect area;
    layer_area_on_canvas(layer, &area);
    invalidate_canvas_rect(static_cast<canvas*>(arg), &area);
    return 1;
}

int16_t clear_row(picture*, picture* layer, int16_t, int16_t, void*) {
    layer->selected = 0;
    return 1;
}

int16_t clear_any(picture*, picture* layer, int16_t, int16_t) {
    layer->selected = 0;
    return 1;
}

} // namespace

list_node* move_selected_layers_into_group(picture* group, Rect* rect) {
    canvas* c = current_canvas;
    undo_record* r = nullptr;
    // The newest step stands first in the undo list; a null next means that the list was never set
    // up.
    if (c != nullptr && c->undo_list.next != nullptr && !list_is_empty(&c->undo_list))
        r = reinterpret_cast<undo_record*>(c->undo_list.next);
    return move_selected_layers_into_group(group, rect, r);
}

list_node* move_selected_layers_into_group(picture* group, Rect* rect, undo_record* r) {
    canvas* c = current_canvas;
    if (c == nullptr || group == nullptr || rect == nullptr || layer_children(group) == nullptr)
        return nullptr;
    move_state state{group, rect, 0, nullptr, r};
    reset_layer_walk();
    walk_layer_list(c, move_one, 1, &state);
    reset_layer_walk();
    return state.following;
}

void deselect_all_layer_rows(canvas* c) {
    if (c == nullptr) return;
    // c is made current for both walks, since it need not be the current document, and the
    // previous canvas is put back afterwards.
    canvas* previous = current_canvas;
    current_canvas = c;
    reset_layer_walk();
    walk_layer_list(c, clear_row, 1, nullptr);
    reset_all_layers_walk();
    walk_all_layers(c, clear_any, 1);
    current_canvas = previous;
}

void select_all_layers() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    reset_layer_walk();
    walk_layer_list(c, select_row, 1, c);
    Rect area;
    int16_t count = 0;
    picture* first = nullptr;
    set_current_layer(c, get_selected_layers_bounds(&area, &count, &first) ? first : nullptr);
    update_last_effect_items();
    record_item_selection_path(false);
    update_layers_palette();
}
