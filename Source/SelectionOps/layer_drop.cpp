// Dropping the selected layers into the canvas: each layer's pixels composited into the canvas image, the
// layer taken out of the tree into the undo step (which can put it back and restores the pixels).
#include <algorithm>
#include <vector>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/picture_lifecycle.h"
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
#include "Selections/selection_state.h"

namespace {

constexpr int16_t kDropUndoCommand = 89;
constexpr int16_t kDropAllUndoCommand = 100;
constexpr int16_t kUndoNotOpened = 249;
constexpr int16_t kDropProgressText = 345;
constexpr int16_t kDropAllProgressText = 346;

// With Drop With Mask the dropped pixels' coverage joins the canvas selection: each canvas mask byte over
// the layer falls to the layer pixel's top byte where that is lower (more covered).
void add_pixel_coverage(canvas* c, picture* layer, const Rect& on_canvas) {
    // Only pixel kinds are pictures with planes: the other kinds' records are smaller.
    if (!is_pixel_layer_kind(layer->kind)) return;
    IPictureDatabase* canvas_plane = slot_database(c->image_plane);
    IPictureDatabase* own = slot_database(layer->image_plane);
    if (!canvas_plane || !own) return;
    Rect r{};
    const Rect plane{layer->origin_v, layer->origin_h, int16_t(layer->origin_v + layer->height),
                     int16_t(layer->origin_h + layer->width)};
    if (!rect_intersect(on_canvas, plane, &r)) return;
    const int16_t width = int16_t(r.right - r.left);
    std::vector<uint32_t> row(static_cast<size_t>(width)), pixels(static_cast<size_t>(width));
    for (int16_t v = r.top; v < r.bottom; ++v) {
        canvas_plane->pb_get(v, r.left, width, row.data());
        own->pb_get(int16_t(v - layer->origin_v), int16_t(r.left - layer->origin_h), width, pixels.data());
        for (int16_t x = 0; x < width; ++x) {
            const uint32_t top = std::min(row[size_t(x)] >> 24, pixels[size_t(x)] >> 24);
            row[size_t(x)] = top << 24 | (row[size_t(x)] & 0x00FFFFFFu);
        }
        canvas_plane->pb_put(v, r.left, width, row.data());
    }
}

// A shape or a text keeps no pixels: its coverage is that of its rendering over the part of its bounds on
// the canvas, layer mask baked in as the drop composites it.
void add_rendered_coverage(canvas* c, picture* layer, const Rect& on_canvas) {
    Rect b{}, r{};
    get_layer_bounds(layer, &b);
    if (!rect_intersect(on_canvas, b, &r)) return;
    if (picture* rendering = render_layer_over(layer, r)) {
        add_pixel_coverage(c, rendering, r);
        dispose_picture(rendering);
    }
}

// Every part of the layer that the drop composites adds its coverage: a group's children and a pixel
// layer's floating children each in turn, as they are composited.
void add_coverage_to_selection(canvas* c, picture* layer, const Rect& on_canvas) {
    if (layer->kind == picture_kind_shape || layer->kind == picture_kind_text) {
        add_rendered_coverage(c, layer, on_canvas);
        return;
    }
    add_pixel_coverage(c, layer, on_canvas);
    list_node* kids = layer_children(layer);
    if (kids == nullptr || kids->next == nullptr) return;
    for (list_node* n = kids->next; n != kids; n = n->next)
        add_coverage_to_selection(c, as_picture(as_layer(n)), on_canvas);
}

// The selected layers of the tree under owner, bottom first, groups entered: a layer inside a group drops
// out of it into the canvas. A selected layer is taken whole, what lies inside it with it.
void gather_selected(picture* owner, std::vector<picture*>& out) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (l->selected)
            out.push_back(l);
        else if (l->kind == picture_kind_group)
            gather_selected(l, out);
    }
}

// Drops the layers (bottom first) in one step of the command; hidden layers are only taken
// out when skip_hidden is set.
void drop_into_canvas(canvas* c, const std::vector<picture*>& layers, bool with_undo, int16_t command,
                      bool skip_hidden, int16_t progress_text) {
    if (layers.empty()) return;
    const bool with_mask = drop_with_mask != 0 && c == current_canvas;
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
    // The step also gives back the selection the drop replaces.
    Rect saved = on_canvas;
    if (with_mask && !rect_is_empty(c->selection_bounds)) {
        Rect selected{};
        if (rect_intersect(c->selection_bounds, whole, &selected))
            saved = touches ? rect_union_of_edges(saved, selected) : selected;
    }
    undo_record* step = nullptr;
    if (with_undo) {
        if (!begin_undo_record(c, undo_kind_layers_dropped, command, false)) {
            report_error(kUndoNotOpened);
            return;
        }
        step = newest_undo_record();
        if (step != nullptr) {
            step->other_layer = c->current_layer;
            if (!rect_is_empty(saved)) save_undo_rect(c, &saved, false);
            if (with_mask) step->selection_bounds = c->selection_bounds;
        }
    }
    if (with_mask) drop_selection_mask();
    scoped_progress progress(progress_text);
    const int64_t count = int64_t(layers.size());
    int64_t done = 0;
    for (picture* l : layers) {
        // A layer wholly off the canvas composites nothing but still leaves the tree.
        if (touches && !(skip_hidden && (l->flags & layer_flag_hidden))) {
            (void)render_layer_into(l, c, true, false);
            if (with_mask) add_coverage_to_selection(c, l, on_canvas);
        }
        ++done;
        (void)set_progress(uint16_t(std::min<int64_t>(0xFFFF, (done << 16) / count)), false);
        list_node* node = as_node(static_cast<layer_header*>(l));
        picture* before = as_picture(as_layer(node->prev));
        picture* parent = find_layer_parent(c, l);
        list_remove(node);
        l->selected = 0;
        if (parent != nullptr && parent != c && parent->kind == picture_kind_group)
            compute_group_bounds(parent);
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
    // The canvas, current now, took the layers' pixels.
    mark_thumbnails_dirty(c, true);
    if (with_undo) commit_undo_record();
    update_layer_controls(true);
    if (with_mask) {
        c->selection_mask_present = 1;
        c->selection_active = 1;
        if (touches) c->selection_bounds = on_canvas;
        rebuild_selection_outline(touches ? &on_canvas : nullptr);
        set_selection_drawing_mode(2);
    }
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
    std::vector<picture*> selected;
    gather_selected(c, selected);
    drop_into_canvas(c, selected, with_undo != 0, kDropUndoCommand, false, kDropProgressText);
}

void drop_every_layer(canvas* c) {
    if (c == nullptr || c->children.next == nullptr) return;
    std::vector<picture*> layers;
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        layers.push_back(as_picture(as_layer(n)));
    drop_into_canvas(c, layers, true, kDropAllUndoCommand, true, kDropAllProgressText);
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
