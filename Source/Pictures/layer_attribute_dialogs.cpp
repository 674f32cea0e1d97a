/*
 * Runs the modal forms that edit a layer's name, position and note, and applies an accepted answer
 * as one undoable, recorded change. The forms share a single event loop and differ in dialog id,
 * label numbering, menu handling and optional extra hooks. The loop checks the fields and fills an
 * entry; applying it turns the typed position into an offset from the layer's bounds, saves the
 * old state, changes the layer and then records the command. The entry holds usable values only
 * when the form returns true.
 */
#include "Pictures/layer_attribute_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

namespace {

constexpr int16_t kOK = 1;
constexpr int16_t kCancel = 2;
constexpr int16_t kNameItem = 3;
constexpr int16_t kTopItem = 4;
constexpr int16_t kLeftItem = 5;
constexpr int16_t kNoteItem = 6;
constexpr int16_t kNameTooLong = 335;
constexpr int kMostNameChars = 31;
constexpr int kNameBytes = 33;
constexpr int kNoteBytes = 256;
constexpr uint32_t kLayerFlagNoteShown = 0x400;

// What sets one form apart from another in the shared loop.
struct dialog_form {
    int16_t id;
    int16_t first_label; // the labels of the four fields follow one another from here
    bool modal_menus;
};

constexpr dialog_form kLayerForm{kLayerAttributesDialog, 11, true};
constexpr dialog_form kWaterColorForm{kWaterColorLayerDialog, 7, false};
constexpr dialog_form kLiquidInkForm{kLiquidInkLayerDialog, 9, true};

void set_number(WindowPtr d, int16_t item, int value) {
    Str255 text{};
    // snprintf returns the number of characters, which becomes the Pascal length byte: -12 gives
    // 3. Its closing zero lies past the counted text.
    text[0] = static_cast<unsigned char>(std::snprintf(reinterpret_cast<char*>(text + 1), 254, "%d", value));
    set_dialog_item_text(d, item, text);
}

// Fails when the item is missing or its text is not accepted as a number from -32768 to 32767.
bool read_short(WindowPtr d, int16_t item, int16_t* out) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (!get_dialog_item(d, item, &kind, &handle, &box)) return false;
    return get_item_short(handle, out, -32768, 32767);
}

// Returns true only for an accepted form. A null layer, a null entry or a dialog that does not
// open counts as a cancel, and nothing is written to out.
bool run_form(const dialog_form& form, picture* layer, layer_attributes_entry* out,
              layer_dialog_extras* extras = nullptr) {
    if (layer == nullptr || out == nullptr) return false;
    // The position fields are filled from the bounds, and the later move is measured from them, so
    // they are refreshed before the form opens.
    update_layer_bounds(layer, 0);
    WindowPtr d = open_centered_dialog(form.id, nullptr, window_in_front());
    if (d == nullptr) return false;
    set_dialog_item_text(d, kNameItem, layer->name);
    set_number(d, kTopItem, layer->bounds.top);
    set_number(d, kLeftItem, layer->bounds.left);
    Str255 note{};
    // The length byte is copied with the text, at most 256 bytes, which just fits; a layer without
    // a note shows an empty field.
    if (layer->note != nullptr) std::memcpy(note, layer->note, static_cast<size_t>(layer->note[0]) + 1);
    set_dialog_item_text(d, kNoteItem, note);
    select_item_text(d, kNameItem, 0, 0x7FFF);
    if (extras != nullptr) extras->opened(d);
    show_modal_dialog(d);
    if (form.modal_menus) set_modal_menu_state(true);
    bool ok = false;
    for (;;) {
        // The name is read anew before each step, so OK follows the typing, and this same copy is
        // checked and stored when OK is pressed.
        Str255 name{};
        get_dialog_item_text(d, kNameItem, name);
        set_dialog_item_enabled(d, kOK, name[0] != 0);
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(d, &item, &event);
        // Nothing more can come (no input left): as Cancel.
        if (step == dialog_step::end || item == kCancel) break;
        if (step == dialog_step::other) continue;
        // A click on a label selects the text of its field. With first_label 11, item 13 gives 3 +
        // 13 - 11 = 5, the left position.
        if (item >= form.first_label && item < form.first_label + 4) {
            select_item_text(d, static_cast<int16_t>(kNameItem + item - form.first_label), 0, 0x7FFF);
            continue;
        }
        if (item != kOK) {
            if (extras != nullptr) extras->pressed(d, item, event);
            continue;
        }
        if (name[0] == 0) continue;
        // 31 characters pass; 32 bring up the error and leave the form open with the text as
        // typed.
        if (name[0] > kMostNameChars) {
            report_error(kNameTooLong);
            continue;
        }
        // Every dialog checks the position's range: a number past 16 bits would wrap into a far place.
        int16_t top = 0, left = 0;
        // Both numbers are read before anything is stored, so a refused one leaves out untouched
        // and the form open.
        if (!read_short(d, kTopItem, &top) || !read_short(d, kLeftItem, &left)) continue;
        out->top = top;
        out->left = left;
        std::memcpy(out->name, name, static_cast<size_t>(name[0]) + 1);
        get_dialog_item_text(d, kNoteItem, out->note);
        // The other two forms clear this bit on the layer itself as soon as they are accepted,
        // before the entry is applied.
        if (form.id != kLayerAttributesDialog) layer->flags &= ~kLayerFlagNoteShown;
        if (extras != nullptr) extras->accepted(d);
        ok = true;
        break;
    }
    // The hook runs after both acceptance and cancelling, while the dialog still exists. All ways
    // out of the loop pass here, so the menu state set above is put back.
    if (extras != nullptr) extras->closing(d);
    close_dialog(d);
    if (form.modal_menus) set_modal_menu_state(false);
    return ok;
}

// Makes a zero-filled block of the given size holding a copy of a Pascal string, clipped to the
// block. Null text leaves it all zero; a failed allocation returns null. The new block is the
// caller's.
unsigned char* copy_block(const unsigned char* text, int bytes) {
    auto* block = reinterpret_cast<unsigned char*>(alloc_ptr_clear(bytes));
    if (block != nullptr && text != nullptr)
        std::memcpy(block, text,
                    std::min<size_t>(static_cast<size_t>(text[0]) + 1, static_cast<size_t>(bytes)));
    return block;
}

} // namespace

bool run_layer_attributes_dialog(picture* layer, layer_attributes_entry* out) {
    return run_form(kLayerForm, layer, out);
}

bool run_water_color_layer_dialog(picture* layer, layer_attributes_entry* out) {
    return run_form(kWaterColorForm, layer, out);
}

bool run_liquid_ink_layer_form(picture* layer, layer_attributes_entry* out, layer_dialog_extras* extras) {
    return run_form(kLiquidInkForm, layer, out, extras);
}

void apply_layer_attributes(picture* layer, const layer_attributes_entry& entry, int16_t method) {
    canvas* c = current_canvas;
    if (layer == nullptr || c == nullptr) return;
    // The move is relative: a typed top of 120 against bounds of 100 gives dy 20. It must be
    // worked out before the layer changes.
    const int16_t dy = static_cast<int16_t>(entry.top - layer->bounds.top);
    const int16_t dx = static_cast<int16_t>(entry.left - layer->bounds.left);
    // An empty note on a layer that has none is no change, so no note block is created and none is
    // saved.
    const bool note_touched = entry.note[0] != 0 || layer->note != nullptr;
    // The record is filled before the layer is touched, since it has to hold the old name, note
    // and options. If no record can be begun, the change goes ahead without one.
    if (begin_undo_record(c, undo_kind_layer_name_options, kNameAndPositionUndoCommand, false)) {
        if (undo_record* r = newest_undo_record()) {
            r->other_layer = layer;
            r->option_a = layer->preserve_transparency;
            r->option_b = layer->pick_up_color;
            r->rows = dy;
            r->columns = dx;
            // Copies the step can do without when memory is short: the change is still made.
            r->saved_name = copy_block(layer->name, kNameBytes);
            // The note as it was, so that undoing gives it back.
            if (note_touched) {
                // A layer without a note saves an empty one, so the record still carries a note
                // when this change adds the first.
                static const unsigned char empty[1] = {0};
                r->saved_note = copy_block(layer->note != nullptr ? layer->note : empty, kNoteBytes);
            }
        }
    }
    apply_layer_name_and_position(layer, entry.name, dy, dx, method);
    if (note_touched) {
        ensure_layer_note(layer);
        // If no note block could be had, the note is dropped but the new name and position stay.
        if (layer->note != nullptr)
            std::memcpy(layer->note, entry.note, static_cast<size_t>(entry.note[0]) + 1);
    }
    // The token carries the offsets, not the typed position, and is recorded after the change; the
    // note is not passed to it.
    record_name_and_options_token(entry.name, dy, dx, method);
}

bool layer_attributes_dialog(picture* layer) {
    layer_attributes_entry entry;
    if (!run_layer_attributes_dialog(layer, &entry)) return false;
    // Pixel kinds pass their present composite method back, so accepting the form keeps it; other
    // kinds pass 0.
    const bool pixel_kind = is_pixel_layer_kind(layer->kind);
    apply_layer_attributes(layer, entry, pixel_kind ? layer->composite_method : 0);
    return true;
}

bool water_color_layer_attributes_dialog(picture* layer) {
    layer_attributes_entry entry;
    // A null layer makes the form return false, so the uses of layer below are reached only with a
    // real one.
    if (!run_water_color_layer_dialog(layer, &entry)) return false;
    apply_layer_attributes(layer, entry, layer->composite_method);
    if (canvas* c = current_canvas) {
        Rect area;
        // The bounds are read after the move, so the redrawn area is the layer's new place.
        get_layer_bounds(layer, &area);
        invalidate_canvas_rect(c, &area);
    }
    return true;
}
