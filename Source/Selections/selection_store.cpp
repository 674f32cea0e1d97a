/*
 * Moves coverage between the selection, stored masks and layers, with undo and script recording
 * around it. Saving finds or makes a target mask, then copies the picture's top bytes into it.
 * Loading into the selection runs in a fixed order: prepare_selection captures undo and clears
 * what is being replaced, the mask is combined into the canvas, and selection_loaded rebuilds the
 * outline and turns drawing limits on. Loading from a layer builds a temporary mask first and then
 * takes the same path. The menu commands only choose the source or target.
 */
#include "Selections/selection_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_list.h"
#include "Selections/select_mask.h"
#include "Selections/selection_masks.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Selections/selection_undo.h"

namespace {

constexpr int16_t kNewMaskCommand = 269;

Rect whole(const canvas* c) {
    return Rect{0, 0, c->height, c->width};
}

void invalidate_whole(canvas* c) {
    invalidate_document_window(c);
}

void commit_step() {
    if (selection_undo.commit != nullptr) selection_undo.commit();
}

// The selection is about to be made from a stored plane over the whole canvas: one undo step that keeps
// it, the marquee hidden, and for a replace the old selection dropped, else only its friskets.
void prepare_selection(canvas* c, int16_t op) {
    // Undo has to come first, since the calls below discard the mask and the paths it must be able
    // to restore.
    if (selection_undo.selection != nullptr) selection_undo.selection(c, kLoadSelectionCommand);
    set_marquee_visible(false);
    c->selection_is_rect = 0;
    // This takes no canvas, so c must be the current one; both callers check that before they get
    // here.
    if (op == selection_op_replace) drop_selection_mask();
    free_canvas_friskets(c);
}

// The selection mask now holds what was loaded: its bounds come from it, and drawing follows it.
void selection_loaded(canvas* c) {
    c->selection_mask_present = 0;
    c->selection_from_friskets = 0;
    // Runs after the mask has been combined, as the outline is derived from the mask's pixels.
    rebuild_selection_outline(nullptr);
    c->selection_active = 1;
    set_marquee_visible(true);
    set_selection_drawing_mode(2);
    invalidate_whole(c);
}

// The newest canvas mask's entry, or null.
channel_entry* newest_canvas_mask(canvas* c) {
    // Newest means last in list order: the loop runs until the index has no entry and keeps
    // overwriting the match. With no canvas mask the result stays null.
    channel_entry* found = nullptr;
    for (int16_t i = 0; channel_entry* e = get_channel_entry_at(c, i); ++i)
        if (e->kind == channel_canvas_mask) found = e;
    return found;
}

} // namespace

// Works in two stages: settle the target together with its undo data, then copy. Each failure
// returns before the copy, so an existing mask keeps its values and a new one is taken away again.
void save_selection_to_mask(canvas* c, channel_entry* entry, int16_t op, const unsigned char* name) {
    if (c == nullptr || c != current_canvas) return;
    mask_channel* mask = nullptr;
    const bool new_target = entry == nullptr;
    if (!new_target) {
        if (!is_mask_channel_kind(entry->kind) || entry->mask == nullptr) return;
        mask = entry->mask;
        // The old values must be captured before the copy overwrites them. If that fails, nothing
        // is written, but the step is still committed.
        if (selection_undo.mask_values != nullptr &&
            !selection_undo.mask_values(c, entry, kSaveSelectionCommand)) {
            commit_step();
            return;
        }
    } else {
        unsigned char cut[64] = {};
        if (name != nullptr) copy_pstring(cut, name, sizeof cut);
        mask = new_mask_channel(c, c, name != nullptr ? cut : nullptr);
        if (mask == nullptr) return;
        entry = new_channel_entry(c, c, channel_canvas_mask, mask->name, mask);
        if (entry == nullptr) {
            // No entry refers to the mask yet and no undo step has been asked for, so freeing the
            // mask is the whole cleanup.
            free_mask_channel(c, mask);
            return;
        }
        if (selection_undo.mask_added != nullptr && !selection_undo.mask_added(c, mask, kNewMaskCommand)) {
            report_error(message_no_memory_for_undo);
            // The entry goes before the mask, because it points at it.
            remove_channel_entry(c, entry);
            free_mask_channel(c, mask);
            commit_step();
            return;
        }
    }
    // The copy calls below take no operation argument, so the operation must be chosen ahead of
    // them.
    choose_selection_op(op);
    if (entry->kind == channel_layer_own_mask && entry->layer != nullptr) {
        picture* layer = entry->layer;
        // A layer's own mask is addressed in the layer's coordinates, so the origin is taken off
        // the bounds: top 30 with origin_v 20 gives row 10.
        const Rect area{static_cast<int16_t>(layer->bounds.top - layer->origin_v),
                        static_cast<int16_t>(layer->bounds.left - layer->origin_h),
                        static_cast<int16_t>(layer->bounds.bottom - layer->origin_v),
                        static_cast<int16_t>(layer->bounds.right - layer->origin_h)};
        copy_picture_to_mask_tiles(layer, mask, area);
    } else {
        copy_picture_to_mask_tiles(c, mask, whole(c));
    }
    if (is_channel_visible(entry)) invalidate_whole(c);
    redraw_element(kElementMaskList, false);
    record_save_selection(new_target, entry, op, name != nullptr);
    commit_step();
}

// Canvas and layer masks change the selection and go through the prepare and loaded steps. A
// layer's own mask is combined into the current layer's pixels instead, leaving the selection, its
// outline and the drawing mode alone.
void load_mask_as_selection(canvas* c, channel_entry* entry, int16_t op) {
    if (c == nullptr || c != current_canvas || entry == nullptr || entry->mask == nullptr) return;
    choose_selection_op(op);
    if (entry->kind == channel_canvas_mask || entry->kind == channel_layer_mask) {
        prepare_selection(c, op);
        if (entry->kind == channel_layer_mask)
            copy_layer_mask_to_selection(c, entry->mask);
        else
            combine_mask_into_picture(c, entry->mask, whole(c));
        selection_loaded(c);
        // The first channel entry becomes current once the selection is in place.
        set_current_channel(c, get_channel_entry_at(c, 0));
        record_load_selection(entry, op);
        commit_step();
    } else if (entry->kind == channel_layer_own_mask) {
        picture* layer = c->current_layer;
        if (layer == nullptr || (layer->kind != 0 && layer->kind != 4)) return;
        const Rect area{0, 0, layer->height, layer->width};
        combine_mask_into_picture(layer, entry->mask, area);
        invalidate_whole(c);
        record_load_selection(entry, op);
    }
}

void load_layer_as_selection(canvas* c, picture* layer, int16_t op) {
    // Only the pixel kinds keep planes: a shape's or a text's record ends before them.
    if (c == nullptr || c != current_canvas || layer == nullptr ||
        !(is_pixel_layer_kind(layer->kind) || layer->kind == picture_kind_plugin))
        return;
    const Rect& b = layer->bounds;
    // Strict comparisons reject a layer that only touches the canvas edge. The overlap is
    // therefore at least one pixel each way, and the row buffer below never gets a zero or
    // negative length.
    if (!(b.left < c->width && b.right > 0 && b.top < c->height && b.bottom > 0)) return;
    IPictureDatabase* source = slot_database(layer->image_plane);
    if (source == nullptr) return;
    // A mask of the canvas's size, not selected everywhere, takes the layer's top bytes where it lies.
    mask_channel temporary{};
    // The plane's width is a quarter of the canvas's, rounded up: 10 columns give 13 / 4 = 3. The
    // all-ones fill makes everything outside the layer count as not selected.
    if (!make_plane_slot(temporary.plane, c, c->height, static_cast<int16_t>((c->width + 3) / 4), 0xFFFFFFFFu,
                         tdt_pixels, 0.0, 0.0)) {
        report_error(message_out_of_memory);
        return;
    }
    temporary.view_masked = 1;
    IPictureDatabase* values = slot_database(temporary.plane);
    const int16_t left = std::max<int16_t>(b.left, 0), right = std::min<int16_t>(b.right, c->width);
    const int16_t top = std::max<int16_t>(b.top, 0), bottom = std::min<int16_t>(b.bottom, c->height);
    std::vector<uint32_t> row(static_cast<size_t>(right - left));
    for (int16_t y = top; y < bottom; ++y) {
        // Reading uses layer coordinates and writing uses canvas ones: with origin_v 20, canvas
        // row 25 is read from layer row 5.
        source->pb_get(static_cast<short>(y - layer->origin_v), static_cast<short>(left - layer->origin_h),
                       static_cast<short>(right - left), row.data());
        values->pb_put_mask(y, left, static_cast<short>(right - left), row.data(), 3, false);
    }
    // The selection is first touched here, after the temporary mask is complete, so running out of
    // memory above leaves it unchanged.
    choose_selection_op(op);
    prepare_selection(c, op);
    combine_mask_into_picture(c, &temporary, whole(c));
    selection_loaded(c);
    record_load_selection_from_layer(op);
    commit_step();
    // The plane must outlive the combine, and the local struct is not relied on to release it.
    dispose_database_ref(temporary.plane);
}

void load_layer_mask_as_selection() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr || c->current_layer->layer_mask == nullptr) return;
    // The list is brought up to date before it is searched; the first layer mask entry found is
    // the one loaded.
    sync_channel_list();
    for (int16_t i = 0; channel_entry* e = get_channel_entry_at(c, i); ++i)
        if (e->kind == channel_layer_mask) return load_mask_as_selection(c, e, selection_op_replace);
}

void save_selection_menu_command() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    sync_channel_list();
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    // A current channel that is not a mask is passed as null, which makes save_selection_to_mask
    // create a new canvas mask.
    save_selection_to_mask(c, entry != nullptr && is_mask_channel_kind(entry->kind) ? entry : nullptr,
                           selection_op_replace, nullptr);
}

void load_selection_menu_command() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    sync_channel_list();
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    // Any mask kind that is current wins; the newest canvas mask is only the fallback.
    if (entry == nullptr || !is_mask_channel_kind(entry->kind)) entry = newest_canvas_mask(c);
    if (entry != nullptr) {
        load_mask_as_selection(c, entry, selection_op_replace);
        return;
    }
    // With no mask to load, a current pixel layer gives its coverage (the item is enabled for it).
    picture* layer = c->current_layer;
    if (layer != nullptr && is_pixel_layer_kind(layer->kind))
        load_layer_as_selection(c, layer, selection_op_replace);
}

// Each hook called here is tested for null first, so saving and loading also run with none
// installed, just without undo steps.
selection_undo_steps selection_undo;
