// Dropping the selected layers into the canvas: each layer's pixels composited into the canvas image, the
// layer taken out of the tree into the undo step (which can put it back and restores the pixels).
#include <vector>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/layer_drop.h"
#include "Selections/layer_origin.h"
#include "Selections/selection_command_services.h"

namespace {

constexpr int16_t kDropUndoCommand = 89;
constexpr int16_t kDropAllUndoCommand = 100;
constexpr int16_t kUndoNotOpened = 249;

// The selected layers of the canvas's own list, bottom first.
std::vector<picture*> selected_top_level(canvas* c) {
    std::vector<picture*> out;
    if (c->children.next == nullptr) return out;
    for (list_node* n = c->children.next; n != &c->children; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (l->selected) out.push_back(l);
    }
    return out;
}

// Drops the layers (top-level, bottom first) in one step of the command; hidden layers are only taken
// out when skip_hidden is set.
void drop_into_canvas(canvas* c, const std::vector<picture*>& layers, bool with_undo, int16_t command,
                      bool skip_hidden) {
    if (layers.empty()) return;
    Rect area{};
    bool any = false;
    for (picture* l : layers) {
        Rect b;
        get_layer_bounds(l, &b);
        area = any ? rect_union_of_edges(area, b) : b;
        any = true;
    }
    const Rect whole{0, 0, c->height, c->width};
    Rect on_canvas{};
    const bool touches = rect_intersect(area, whole, &on_canvas);
    undo_record* step = nullptr;
    if (with_undo) {
        if (!begin_undo_record(c, undo_kind_layers_dropped, command, false)) {
            report_error(kUndoNotOpened);
            return;
        }
        step = newest_undo_record();
        if (step != nullptr) {
            step->other_layer = c->current_layer;
            if (touches) save_undo_rect(c, &on_canvas, false);
        }
    }
    for (picture* l : layers) {
        // A layer wholly off the canvas composites nothing but still leaves the tree.
        if (touches && !(skip_hidden && (l->flags & layer_flag_hidden)))
            (void)render_layer_into(l, c, true, false);
        list_node* node = as_node(static_cast<layer_header*>(l));
        picture* before = as_picture(as_layer(node->prev));
        list_remove(node);
        l->selected = 0;
        auto* note =
            step != nullptr ? reinterpret_cast<layer_move*>(alloc_ptr_clear(sizeof(layer_move))) : nullptr;
        if (note != nullptr) {
            note->layer = l;
            note->anchor = before;
            list_insert_after(step->layer_moves.prev, reinterpret_cast<list_node*>(note));
            list_insert_after(step->floaters.prev, node);
        } else if (step != nullptr) {
            // Without room for its note the step could not put the layer back: the canvas keeps its
            // pixels and the layer stays out of the tree in the step, freed with it.
            list_insert_after(step->floaters.prev, node);
        } else {
            dispose_layer(l);
        }
    }
    set_current_layer(c, nullptr);
    if (touches) redraw_canvas_area(c, &on_canvas);
    mark_thumbnails_dirty(c, false);
    if (with_undo) commit_undo_record();
    update_layer_controls(true);
}

} // namespace

void drop_layers(canvas* c, uint8_t with_undo) {
    if (c == nullptr) return;
    // A floating selection of a pixel layer goes back into that layer, and nothing else is dropped.
    if (picture* current = c->current_layer) {
        picture* parent = find_layer_parent(c, current);
        if (parent != nullptr && parent != c && is_pixel_layer_kind(parent->kind)) {
            (void)merge_layer_into_parent(c, nullptr, false);
            return;
        }
    }
    drop_into_canvas(c, selected_top_level(c), with_undo != 0, kDropUndoCommand, false);
}

void drop_every_layer(canvas* c) {
    if (c == nullptr || c->children.next == nullptr) return;
    std::vector<picture*> layers;
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        layers.push_back(as_picture(as_layer(n)));
    drop_into_canvas(c, layers, true, kDropAllUndoCommand, true);
}

namespace {
constexpr int16_t kRemoveUndoCommand = 33;
} // namespace

void remove_layer_from_tree(canvas* c, picture* layer, bool with_undo) {
    if (c == nullptr || layer == nullptr) return;
    if (layer->kind == picture_kind_group && layer->group_open) return;
    picture* parent = find_layer_parent(c, layer);
    list_node* node = as_node(static_cast<layer_header*>(layer));
    picture* before = as_picture(as_layer(node->prev));
    const bool was_current = c->current_layer == layer;
    undo_record* step = nullptr;
    if (with_undo) {
        if (begin_undo_record(c, undo_kind_layer_deleted, kRemoveUndoCommand, false)) step = newest_undo_record();
        // Without a step to hold it the layer would be lost: it stays.
        if (step == nullptr) {
            report_error(kUndoNotOpened);
            return;
        }
    }
    list_remove(node);
    if (step != nullptr) {
        step->layer = layer;
        step->other_layer = before;
    }
    if (parent != nullptr && parent != c && parent->kind == picture_kind_group) compute_group_bounds(parent);
    if (was_current) set_current_layer(c, nullptr);
    c->current_preserve_transparency = 0;
    c->current_pick_up_color = 0;
    if (step != nullptr) commit_undo_record();
}
