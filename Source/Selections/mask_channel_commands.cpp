/*
 * Carries out the mask commands on the current canvas, keeping the mask records, the channel
 * entries that point at them, the undo step and the recorded script in step. An edit first offers
 * the old state to a hook in selection_undo, then changes the mask, and closes the step with
 * commit_mask_step. The hooks may be null, in which case the edit goes ahead without undo.
 * add_canvas_mask leaves its step open on success, so new_mask_operation and copy_mask must commit
 * after their own changes. The dialog only picks a destination and hands it to copy_mask.
 */
#include "Selections/mask_channel_commands.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"
#include "Selections/selection_undo.h"

namespace {

// These command numbers go to the undo hooks together with the state to be kept.
constexpr int16_t kNewMaskCommand = 269;
constexpr int16_t kDeleteMaskCommand = 270;
constexpr int16_t kCopyMaskCommand = 273;
constexpr int16_t kCopyMaskToLayerCommand = 274;
constexpr int16_t kCopyMaskDialog = 171, kCopyMaskMenu = 183;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kDestinationItem = 4;

void commit_mask_step() {
    if (selection_undo.commit != nullptr) selection_undo.commit();
}

// Sets every value of the mask, the whole canvas over, to 255.
void fill_whole(mask_channel* mask, const canvas* c) {
    IPictureDatabase* db = slot_database(mask->plane);
    if (db == nullptr) return;
    // One prepared row serves all the writes; the mask value of 255 sits in the top byte of each
    // entry.
    std::vector<uint32_t> row(static_cast<size_t>(c->width), 0xFF000000u);
    for (int16_t y = 0; y < c->height; ++y)
        db->pb_put_mask(y, 0, c->width, row.data(), 3, false);
}

} // namespace

// Builds in the order mask, entry, undo step, and takes down in the reverse order what was made
// when a later stage fails. A null mask_added hook counts as success, and the mask then simply has
// no undo.
channel_entry* add_canvas_mask(canvas* c, int16_t command) {
    mask_channel* mask = new_mask_channel(c, c, nullptr);
    if (mask == nullptr) return nullptr;
    channel_entry* entry = new_channel_entry(c, c, channel_canvas_mask, mask->name, mask);
    if (entry == nullptr) {
        free_mask_channel(c, mask);
        return nullptr;
    }
    if (selection_undo.mask_added != nullptr && !selection_undo.mask_added(c, mask, command)) {
        report_error(message_no_memory_for_undo);
        // The entry points at the mask, so it goes first; no entry is left with a pointer to a
        // freed record.
        remove_channel_entry(c, entry);
        free_mask_channel(c, mask);
        commit_mask_step();
        return nullptr;
    }
    return entry;
}

void new_mask_operation() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // From here the undo step is open; the commit further down closes it after the channel has
    // been selected and shown.
    channel_entry* entry = add_canvas_mask(c, kNewMaskCommand);
    if (entry == nullptr) return;
    record_new_mask(entry);
    invalidate_document_window(c);
    set_current_channel(c, entry);
    set_channel_visible(c, entry, true);
    commit_mask_step();
    update_last_effect_items();
}

// Unlinks the mask and removes its entry, but leaves the record alive when an undo step holds it.
// Composite channels and layer masks are turned away by the kind test.
void delete_mask_operation(channel_entry* entry) {
    canvas* c = current_canvas;
    if (c == nullptr || entry == nullptr || entry->mask == nullptr) return;
    if (entry->kind != channel_canvas_mask && entry->kind != channel_layer_own_mask) return;
    mask_channel* mask = entry->mask;
    // The neighbour has to be read while the mask is still linked, since it tells undo where to
    // put the mask back. For the first mask it is the list's sentinel and not a real mask, so only
    // its links may be used.
    auto* before = reinterpret_cast<mask_channel*>(as_node(mask)->prev);
    if (selection_undo.mask_deleted != nullptr &&
        !selection_undo.mask_deleted(c, mask, before, kDeleteMaskCommand)) {
        report_error(message_no_memory_for_undo);
        commit_mask_step();
        return;
    }
    // The recording needs the entry, which is removed a few lines further on.
    record_delete_mask(entry);
    list_remove(as_node(mask));
    const bool undoable = selection_undo.mask_deleted != nullptr;
    remove_channel_entry(c, entry);
    // Without an undo step holding it, the mask has no other owner.
    if (!undoable) free_mask_channel(nullptr, mask);
    invalidate_document_window(c);
    update_mask_display_flags();
    redraw_element(kElementMaskList, false);
    commit_mask_step();
    update_last_effect_items();
}

// Copies values first and settings after, row by row through one buffer. A layer mask covers only
// part of the canvas, so it is placed on a destination filled with 255; other masks are copied
// over the full canvas size from row 0 and column 0.
void copy_mask(bool to_new, channel_entry* destination) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    auto* source = static_cast<channel_entry*>(c->current_channel);
    if (source == nullptr || source->kind == channel_composite || source->mask == nullptr) return;
    // An existing destination must be a different channel with a mask. All these tests come before
    // any undo step is opened, so they can return without a commit.
    if (!to_new && (destination == nullptr || destination == source || destination->mask == nullptr)) return;
    if (!is_mask_channel_kind(source->kind)) return;
    std::vector<uint32_t> row(static_cast<size_t>(c->width));
    if (to_new) {
        destination = add_canvas_mask(c, kCopyMaskCommand);
        if (destination == nullptr) return;
    } else {
        if (!is_mask_channel_kind(destination->kind)) return;
        // The destination's old values are offered to undo before the first write; when the hook
        // refuses, the destination stays unchanged.
        if (selection_undo.mask_values != nullptr &&
            !selection_undo.mask_values(c, destination, kCopyMaskCommand)) {
            commit_mask_step();
            return;
        }
    }
    IPictureDatabase* from = slot_database(source->mask->plane);
    IPictureDatabase* to = slot_database(destination->mask->plane);
    if (from == nullptr || to == nullptr) {
        commit_mask_step();
        return;
    }
    if (source->kind == channel_layer_mask) {
        Rect mb;
        get_mask_bounds(source->mask, &mb);
        const Rect r = source->layer != nullptr ? source->layer->bounds : mb;
        // The copied area is clipped to the canvas: a layer from column -5 to 120 on a canvas 100
        // wide gives 0 to 100. A layer wholly outside leaves an empty range and the loop does
        // nothing.
        const int16_t left = std::max<int16_t>(r.left, 0), right = std::min<int16_t>(r.right, c->width);
        const int16_t top = std::max<int16_t>(r.top, 0), bottom = std::min<int16_t>(r.bottom, c->height);
        // What the layer does not cover becomes 255, which is fully masked under the polarity
        // new_layer_mask gives its masks.
        fill_whole(destination->mask, c);
        for (int16_t y = top; y < bottom && left < right; ++y) {
            // The subtraction turns canvas coordinates into the mask's own: with the mask's top at
            // 20, canvas row 25 is read from mask row 5. The destination is written at the canvas
            // coordinates.
            from->pb_get_mask(static_cast<short>(y - mb.top), static_cast<short>(left - mb.left),
                              static_cast<short>(right - left), row.data(), 3, false);
            to->pb_put_mask(y, left, static_cast<short>(right - left), row.data(), 3, false);
        }
    } else {
        for (int16_t y = 0; y < c->height; ++y) {
            from->pb_get_mask(y, 0, c->width, row.data(), 3, false);
            to->pb_put_mask(y, 0, c->width, row.data(), 3, false);
        }
    }
    // The values were copied as they are, so the polarity has to come along or they would be read
    // in the opposite sense.
    destination->mask->view_masked = source->mask->view_masked;
    // In a layer mask active is the on and off switch and visibility is kept in shown; in the
    // other kinds active is itself the visibility.
    destination->mask->active =
        source->kind == channel_layer_mask ? source->mask->shown : source->mask->active;
    destination->mask->value16 = source->mask->value16;
    destination->mask->value32 = source->mask->value32;
    record_copy_mask(source, to_new, destination);
    commit_mask_step();
    update_mask_display_flags();
    invalidate_document_window(c);
    redraw_element(kElementMaskList, false);
}

void copy_mask_to_layer() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    picture* layer = c->current_layer;
    if (entry == nullptr || !is_mask_channel_kind(entry->kind) || entry->mask == nullptr ||
        layer == nullptr || (layer->kind != 0 && layer->kind != 4))
        return;
    IPictureDatabase* pixels = slot_database(layer->image_plane);
    IPictureDatabase* values = slot_database(entry->mask->plane);
    if (pixels == nullptr || values == nullptr) return;
    // The layer's bounds taken back by its origin, which gives the rows and columns used on its
    // pixel plane. Mask positions below are worked out from the canvas bounds instead.
    const Rect r{static_cast<int16_t>(layer->bounds.top - layer->origin_v),
                 static_cast<int16_t>(layer->bounds.left - layer->origin_h),
                 static_cast<int16_t>(layer->bounds.bottom - layer->origin_v),
                 static_cast<int16_t>(layer->bounds.right - layer->origin_h)};
    const int width = r.right - r.left;
    if (width <= 0 || r.bottom <= r.top) return;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    std::vector<uint8_t> mask_row(static_cast<size_t>(width));
    // The old pixels are offered to undo before the loop overwrites them.
    if (selection_undo.layer_pixels != nullptr) selection_undo.layer_pixels(c, &r, kCopyMaskToLayerCommand);
    // A canvas mask is read where the operation area lies; a layer's masks from their own corner.
    const int16_t offset_top = entry->kind == channel_canvas_mask ? c->op_rect.top : 0;
    const int16_t offset_left = entry->kind == channel_canvas_mask ? c->op_rect.left : 0;
    for (int16_t h = r.top; h < r.bottom; ++h) {
        pixels->pb_get(h, r.left, static_cast<short>(width), row.data());
        const int mask_row_index = (h - r.top) + layer->bounds.top + offset_top;
        const int mask_column = layer->bounds.left + offset_left;
        // The buffer is reused, so it is refilled for each row. A row whose start in the mask is
        // negative is not read and stays 255, which makes the layer transparent there.
        std::fill(mask_row.begin(), mask_row.end(), uint8_t{255});
        if (mask_row_index >= 0 && mask_column >= 0)
            values->pb_get_mask_packed(static_cast<short>(mask_row_index), static_cast<short>(mask_column),
                                       static_cast<short>(width), mask_row.data(), false);
        // Only the top byte changes: pixel 0x40112233 with mask value 0x80 becomes 0x80112233.
        for (int i = 0; i < width; ++i)
            row[size_t(i)] = (row[size_t(i)] & 0x00FFFFFFu) | (uint32_t(mask_row[size_t(i)]) << 24);
        pixels->pb_put(h, r.left, static_cast<short>(width), row.data());
    }
    commit_mask_step();
    record_copy_mask_to_layer();
    invalidate_document_window(c);
}

void apply_mask_attributes(channel_entry* entry, const unsigned char* name, int32_t colour, int16_t opacity,
                           bool visible, uint8_t view_masked) {
    canvas* c = current_canvas;
    if (c == nullptr || entry == nullptr) return;
    // choose_channel acts as a toggle, so it is called only when the visibility differs from the
    // one wanted.
    if (is_channel_visible(entry) != visible) choose_channel(entry, true);
    mask_channel* mask = entry->mask;
    if (entry->kind == channel_canvas_mask && mask != nullptr) {
        // The hook runs before the assignments so that it meets the old attributes. The commit
        // below depends on its answer, because without an open step there is nothing to close.
        const bool undoable = selection_undo.mask_attributes != nullptr &&
                              selection_undo.mask_attributes(c, mask, false, kMaskAttributesCommand);
        mask->value32 = colour;
        mask->value16 = opacity;
        copy_pstring(mask->name, name, sizeof mask->name);
        // Values and polarity change together so that the selected area stays the same: 200 as a
        // masked amount means the same as 55 as a selected amount.
        if (mask->view_masked != view_masked) {
            if (IPictureDatabase* db = slot_database(mask->plane))
                db->invert_mask_database(c->height, c->width);
            mask->view_masked = view_masked;
        }
        if (undoable) commit_mask_step();
    } else if (entry->kind == channel_layer_mask && mask != nullptr) {
        const bool undoable = selection_undo.mask_attributes != nullptr &&
                              selection_undo.mask_attributes(c, mask, true, kMaskAttributesCommand);
        mask->value32 = colour;
        mask->value16 = opacity;
        if (undoable) commit_mask_step();
    }
    // The entry has a name of its own, separate from the mask's, and takes the new one for layer
    // masks too.
    copy_pstring(entry->name, name, sizeof entry->name);
    record_mask_attributes(entry);
    invalidate_document_window(c);
    if (entry->kind != channel_layer_mask) redraw_element(kElementMaskList, false);
}

void run_copy_mask_dialog() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // The menu is built from the channel list and its item numbers are later turned back into list
    // positions, so the list has to be up to date first.
    sync_channel_list();
    MenuHandle menu = load_menu(kCopyMaskMenu);
    if (menu == nullptr) return;
    fill_channel_menu(menu);
    WindowPtr dialog = open_centered_dialog(kCopyMaskDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) {
        free_menu(menu);
        return;
    }
    set_dialog_popup(dialog, kDestinationItem, menu, 1);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    // Stays 0 on Cancel, and then neither branch at the end runs.
    int16_t chosen = 0;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        if (item == 0 || item == kCancelItem) break;
        if (item == kOkItem) {
            chosen = get_dialog_popup_value(dialog, kDestinationItem);
            break;
        }
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    // The menu is freed only after the dialog whose pop-up shows it has been closed.
    free_menu(menu);
    // Item 1 is the new mask, item 2 the separator, then the channels in list order from item 3: the
    // item chosen names the destination.
    if (chosen == 1)
        copy_mask(true, nullptr);
    else if (chosen >= 3)
        copy_mask(false, get_channel_entry_at(c, static_cast<int16_t>(chosen - 3)));
}
