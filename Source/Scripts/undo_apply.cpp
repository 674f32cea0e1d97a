// Undo and redo of the current document, the restoring of pixel planes that the pixel kinds share, the
// exchange of a step's selection with the document's, and the redraw after an apply.
#include "Scripts/undo_apply.h"

#include <utility>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/pending_change.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/row_writes.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_state.h"
#include "WetMedia/layer_invalidation.h"

Rect changed_area = {0, 0, 0, 0};
uint8_t rerender_plugin_layer = 0;

namespace {

constexpr uint16_t kUndoOpcode = 35;
constexpr uint16_t kRedoOpcode = 154;
constexpr int16_t kScaleSelectionCommand = 78;
// A committed transformed layer's copy has its own mask, fitted to the committed pixels.
constexpr int16_t kCommitTransformCommand = 185;
// Special layers committed to pixel layers ("commit_to_floater").
constexpr int16_t kCommitLayersCommand = 284;

constexpr Rect kEmptyArea{32767, 32767, -32767, -32767};

bool slot_is_live(const picture_database& slot) {
    return slot.block != nullptr && slot.block->db != nullptr && slot.block->db->IsValid();
}

// An empty area stays where it is, so that the empty start value keeps its meaning.
void shift_area(Rect& r, int16_t dh, int16_t dv) {
    if (!rect_is_empty(r)) r = rect_offset(r, dh, dv);
}

bool has_list(const list_node& head) {
    return head.next != nullptr && !list_is_empty(&head);
}

// Exchanges the tiles that the copy saved with the live plane's, growing changed_area over them.
void swap_tiles(const picture_database& live, const picture_database& copy, bool mask) {
    IPictureDatabase* a = slot_database(live);
    IPictureDatabase* b = slot_database(copy);
    if (a != nullptr && b != nullptr) a->SwapTileArrays(b, mask, changed_area);
}

// Exchanges two whole slots and tells each database which picture now holds it.
void swap_slots(picture_database& in_picture, picture* holder, picture_database& in_record, canvas* d) {
    std::swap(in_picture, in_record);
    in_picture.owner = holder;
    in_record.owner = d;
    rebind_plane_tiles(in_picture);
    rebind_plane_tiles(in_record);
}

struct plane_ref {
    uint8_t saved;
    picture_database* live;
    picture_database* copy;
};

void plane_refs(undo_record* r, picture* t, plane_ref out[4]) {
    out[0] = {r->wet_saved, &t->wet_plane, &r->wet_copy};
    out[1] = {r->extra_saved, &t->extra_plane, &r->extra_copy};
    out[2] = {r->plane4_saved, &t->aux_plane, &r->plane4_copy};
    out[3] = {r->plane5_saved, &t->spare_plane, &r->plane5_copy};
}

// Wet paint given back with its plane is wet again: the area exchanged (target coordinates) joins the
// picture's wet area, which a dry or a later stroke may have emptied meanwhile.
void rewet_exchanged_area(undo_record* r, picture* t, const Rect& area) {
    if (!r->plane4_saved || t->wet_paint == nullptr || rect_is_empty(area)) return;
    const Rect wet = t->wet_paint->GetWetRect();
    t->wet_paint->SetWetRect(t->wet_paint->AllDry() ? area : rect_union_of_edges(wet, area));
}

void restore_document_planes(undo_record* r, canvas* d) {
    picture* t = r->target;
    std::swap(last_stroke_point[0], r->last_point_h);
    std::swap(last_stroke_point[1], r->last_point_v);
    changed_area = kEmptyArea;
    if (r->selection_saved && r->mask != nullptr) {
        swap_tiles(r->mask->plane, r->image_copy, true);
    } else {
        swap_tiles(t->image_plane, r->image_copy, false);
        plane_ref planes[4];
        plane_refs(r, t, planes);
        for (const plane_ref& p : planes)
            if (p.saved && slot_is_live(*p.live)) swap_tiles(*p.live, *p.copy, false);
        rewet_exchanged_area(r, t, changed_area);
        if (r->selection_saved) {
            // The flags to keep for the way back are the ones before the friskets change places, which
            // clears them when the list put back is empty.
            const int16_t active_now = d->selection_active;
            const bool rect_now = d->selection_is_rect != 0;
            if (r->friskets.next != nullptr) exchange_selection(r, true, false);
            if (!has_list(d->friskets)) {
                // The selection now lives in the mask alone.
                d->selection_from_friskets = 0;
                d->selection_mask_present = 1;
            }
            const int16_t was = r->value_c;
            r->value_c = active_now;
            if (was != 0) {
                set_selection_drawing_mode(2);
            } else {
                set_selection_drawing_mode(0);
                d->selection_active = 0;
            }
            d->selection_is_rect = r->value_b != 0 ? 1 : 0;
            r->value_b = rect_now ? 1 : 0;
            // The marquee follows the mask bytes put back.
            retrace_selection_outline(d);
        }
    }
    if (t != d) shift_area(changed_area, t->origin_h, t->origin_v);
}

void restore_layer_planes(undo_record* r, canvas* d) {
    picture* t = r->target;
    plane_ref planes[4];
    plane_refs(r, t, planes);
    if (r->rows != t->height || r->columns != t->width) {
        // The command resized the layer's database: whole slots change places, not tiles.
        if (r->mask != nullptr) {
            swap_slots(r->mask->plane, t, r->image_copy, d);
        } else {
            swap_slots(t->image_plane, t, r->image_copy, d);
            for (const plane_ref& p : planes)
                if (p.saved) swap_slots(*p.live, t, *p.copy, d);
        }
        std::swap(r->rows, t->height);
        std::swap(r->columns, t->width);
        std::swap(r->content_x, t->content_h);
        std::swap(r->content_y, t->content_v);
    } else {
        changed_area = kEmptyArea;
        if (r->mask != nullptr) {
            swap_tiles(r->mask->plane, r->image_copy, true);
        } else {
            swap_tiles(t->image_plane, r->image_copy, false);
            for (const plane_ref& p : planes)
                if (p.saved && slot_is_live(*p.live)) swap_tiles(*p.live, *p.copy, false);
            rewet_exchanged_area(r, t, changed_area);
        }
        shift_area(changed_area, t->origin_h, t->origin_v);
    }
    std::swap(r->origin_x, t->origin_h);
    std::swap(r->origin_y, t->origin_v);
    std::swap(r->target_bounds, t->bounds);
    // A step that kept the layer's paths gives them back with its pixels.
    if (r->selection_saved && r->friskets.next != nullptr) exchange_selection(r, true, false);
    picture* top = find_top_layer_of(d, t);
    if (top != nullptr && top->kind == picture_kind_group) compute_group_bounds(top);
}

void redraw_after_apply(undo_record* r, canvas* d) {
    // A step on the picture that the current plug-in layer renders from is shown by rendering the layer
    // again over the area, not by redrawing the window.
    picture* current = d->current_layer;
    if (r->target != d && r->target != nullptr && current != r->target &&
        plugin_layer_rendering(current) == r->target)
        rerender_plugin_layer = 1;
    if (rerender_plugin_layer && as_plugin_layer(current) != nullptr) {
        shift_area(changed_area, static_cast<int16_t>(-current->origin_h),
                   static_cast<int16_t>(-current->origin_v));
        plugin_floater_render(current, changed_area);
    } else if (d->window != nullptr && !rect_is_empty(changed_area)) {
        set_port(static_cast<WindowPtr>(d->window));
        invalidate_canvas_rect_for_layer(d, r->target == d ? nullptr : r->target, &changed_area, true, true);
    }
    if (r->target != d && r->target != nullptr) update_layer_bounds(r->target, 0);
    // The step's own picture or mask got its pixels back, whichever layer is selected now.
    if (d == current_canvas) {
        if (r->mask != nullptr)
            invalidate_item_thumbnails(r->mask);
        else
            invalidate_item_thumbnails(r->target != nullptr ? r->target : d);
    }
    mark_thumbnails_dirty(d, true);
    // The Info palette's preview shows the picture's thumbnail, which has just gone stale.
    redraw_element(kElementInfoPreview, false);
}

} // namespace

void restore_undo_planes(undo_record* r) {
    canvas* d = r->canvas;
    if (d == nullptr || r->target == nullptr) return;
    if (!rect_is_empty(r->area)) std::swap(r->area, d->op_rect);
    if (!rect_is_empty(r->selection_bounds)) std::swap(r->selection_bounds, d->selection_bounds);
    if (r->layer_snapshot)
        restore_layer_planes(r, d);
    else
        restore_document_planes(r, d);
}

void exchange_selection(undo_record* r, bool from_mask, bool save_flags) {
    canvas* d = r->canvas;
    picture* t = r->target;
    if (d == nullptr || t == nullptr) return;
    const bool was_rectangle = r->value_b != 0;
    const bool was_active = r->value_c != 0;
    if (save_flags) {
        r->value_b = d->selection_is_rect;
        r->value_c = d->selection_active;
    }
    if (r->friskets.next == nullptr) list_init(&r->friskets);
    if (t->friskets.next == nullptr) list_init(&t->friskets);
    // Exchange the two lists by moving their nodes through a temporary head.
    list_node held;
    list_init(&held);
    while (!list_is_empty(&r->friskets)) {
        list_node* n = r->friskets.next;
        list_remove(n);
        list_insert_after(held.prev, n);
    }
    while (!list_is_empty(&t->friskets)) {
        list_node* n = t->friskets.next;
        list_remove(n);
        list_insert_after(r->friskets.prev, n);
    }
    while (!list_is_empty(&held)) {
        list_node* n = held.next;
        list_remove(n);
        list_insert_after(t->friskets.prev, n);
    }
    if (list_is_empty(&t->friskets)) {
        // A mask drawn from the outlines goes with them; one the step's planes gave back stays.
        if (!from_mask && !r->layer_snapshot && !t->selection_mask_present) clear_selection_mask(t, &t->bounds, 0);
        d->selection_active = 0;
        d->selection_is_rect = 0;
        set_selection_drawing_mode(0);
        return;
    }
    if (from_mask || r->layer_snapshot) {
        // The mask already holds the selection; only the outline follows it.
        t->selection_from_friskets = 1;
    } else {
        clear_selection_mask(t, &t->bounds, 0);
        render_friskets_to_mask(t, &t->friskets, &t->selection_bounds);
    }
    t->selection_mask_present = 0;
    if (was_active) {
        turn_selection_drawing_on();
    } else {
        d->selection_active = 0;
        set_selection_drawing_mode(0);
    }
    d->selection_is_rect = was_rectangle ? 1 : 0;
}

void apply_command_tail(undo_record* r, bool backward) {
    canvas* d = r->canvas;
    if (d == nullptr) return;
    const bool flip = r->command == 46 || r->command == 45 || r->command == 339;
    if (backward && flip && r->steps.next != nullptr) list_reverse(&r->steps);
    picture* previous = r->other_layer;
    r->other_layer = d->current_layer;
    // A flip leaves each layer its own mask (the mirrored copy has a mirrored mask of its own), as do a
    // scale and the commits of a transform or of special layers (whose pixel layers have their masks baked
    // in): exchanging them would hand the layer undo puts back its copy's mask.
    const bool own_masks = flip || r->command == kScaleSelectionCommand ||
                           r->command == kCommitTransformCommand || r->command == kCommitLayersCommand;
    if (previous != nullptr && r->other_layer != nullptr && !own_masks)
        std::swap(previous->layer_mask, r->other_layer->layer_mask);
    if (backward && (d->current_layer == nullptr || d->current_layer->kind != picture_kind_text))
        clear_layer_selection_marks();
    refresh_layer_state(previous);
    if (previous != nullptr && previous->kind == picture_kind_group) compute_group_bounds(previous);
    if (r->friskets.next != nullptr) exchange_selection(r, r->selection_saved != 0, true);
}

bool perform_undo(bool discard) {
    canvas* d = current_canvas;
    if (d == nullptr) return true;
    // A pending change is taken back, not kept, before the step it would have followed is undone.
    cancel_pending_change();
    commit_undo_record();
    undo_record* r = newest_undo_record();
    if (r == nullptr) return true;
    rerender_plugin_layer = 0;
    changed_area = Rect{0, 0, d->height, d->width};
    if (!apply_undo_record(r)) {
        report_error(message_out_of_memory);
        return false;
    }
    unlink_undo_record(r);
    if (discard) {
        free_undo_record(r);
        return true;
    }
    redraw_after_apply(r, d);
    update_last_effect_items();
    notify_undo_event();
    record_command(kUndoOpcode);
    if (d->redo_list.next == nullptr) list_init(&d->redo_list);
    list_insert_after(&d->redo_list, as_node(r));
    update_edit_menu();
    return true;
}

bool perform_redo() {
    canvas* d = current_canvas;
    if (d == nullptr || d->redo_list.next == nullptr || list_is_empty(&d->redo_list)) return true;
    auto* r = reinterpret_cast<undo_record*>(d->redo_list.next);
    rerender_plugin_layer = 0;
    // The step is among the undo steps while it applies: a kind that opens a step of its own drops the
    // redo list.
    unlink_undo_record(r);
    if (d->undo_list.next == nullptr) list_init(&d->undo_list);
    list_insert_after(&d->undo_list, as_node(r));
    changed_area = Rect{0, 0, d->height, d->width};
    if (!apply_undo_record(r)) {
        unlink_undo_record(r);
        list_insert_after(&d->redo_list, as_node(r));
        report_error(message_out_of_memory);
        return false;
    }
    redraw_after_apply(r, d);
    update_last_effect_items();
    notify_undo_event();
    update_edit_menu();
    record_command(kRedoOpcode);
    return true;
}
