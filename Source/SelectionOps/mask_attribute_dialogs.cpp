/*
 * Runs the two modal dialogs that edit a mask's overlay settings, and offers entry points that
 * start them from a channel entry, the current channel or the current layer. While a dialog is up,
 * edits live outside the mask: the opacity in a local of the running function, the colour in the
 * shared attr_g_open. Only OK copies them into the mask, between opening and committing an undo
 * step, so Cancel has nothing to restore. attr_g_open describes a single dialog, filled on opening
 * and cleared on closing, so the two dialogs cannot be up together.
 */
#include "SelectionOps/mask_attribute_dialogs.h"

#include <algorithm>
#include <string>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Color/choose_color.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"
#include "Selections/selection_undo.h"

namespace {

constexpr int16_t kAttrMaskDialog = 523, kAttrLayerMaskDialog = 524;
constexpr int16_t kAttrOkItem = 1, kAttrCancelItem = 2;
// Dialog 523.
constexpr int16_t kAttrNameLabelItem = 3, kAttrNameItem = 4, kAttrOpacityItem = 5, kAttrSwatchItem = 7;
// The two radios must stay neighbours, as the code turns an item into a choice by subtracting the
// first: 10 - 9 = 1.
constexpr int16_t kAttrSelectedRadio = 9, kAttrMaskedRadio = 10;
// Dialog 524.
constexpr int16_t kAttrLayerOpacityItem = 3, kAttrLayerSwatchItem = 5;
constexpr int16_t kAttrSliderTitles = 2, kAttrOpacityTitle = 59;
constexpr int16_t kAttrShellTexts = 400, kAttrColorPrompt = 11;
constexpr int16_t kAttrNameTooLong = 335;
constexpr int kAttrLongestName = 31;
// The slider's top value is one more than 16 bits hold; attr_clamp_opacity brings it into the
// mask's range.
constexpr int32_t kAttrFullOpacity = 0x10000;
constexpr int16_t kAttrTitleFont = 3, kAttrValueFont = 4, kAttrTextSize = 9;

// What the open dialog's user items draw: its slider and its colour.
struct attr_open_dialog {
    // The dialog the other fields belong to; null while none is open, which makes
    // attr_draw_user_item pass over other windows.
    WindowPtr window = nullptr;
    int16_t slider_item = 0, swatch_item = 0;
    // Taken out of its list and freed by attr_close_attributes_dialog.
    custom_slider* slider = nullptr;
    // The low 24 bits are the colour shown; the top byte comes from the mask and goes back to it
    // unchanged.
    uint32_t colour = 0;
};
attr_open_dialog attr_g_open;

// Drawing routine of both user items. It may run before the slider has been made, so a null slider
// draws nothing.
void attr_draw_user_item(WindowPtr dialog, int16_t item) {
    if (dialog != attr_g_open.window) return;
    saved_port keep;
    set_port(dialog);
    if (item == attr_g_open.slider_item && attr_g_open.slider != nullptr) {
        sync_slider(attr_g_open.slider);
    } else if (item == attr_g_open.swatch_item) {
        const Rect box = dialog_item_box(dialog, item);
        // The fill is one pixel smaller on each side to leave room for the frame: a box of 10, 10,
        // 30, 50 is filled over 11, 11, 29, 49.
        const Rect inside{static_cast<int16_t>(box.top + 1), static_cast<int16_t>(box.left + 1),
                          static_cast<int16_t>(box.bottom - 1), static_cast<int16_t>(box.right - 1)};
        set_fore_color24(attr_g_open.colour & 0xFFFFFF);
        paint_rect(&inside);
        // Back to black, or the frame would take the swatch's colour.
        set_fore_color24(0);
        frame_rect(&box);
    }
}

// value16 is a signed field with an unsigned meaning: the cast makes a stored -32768 read as
// 32768, about half, instead of a negative opacity.
int32_t attr_opacity_of(const mask_channel* mask) {
    return static_cast<uint16_t>(mask->value16);
}

// Opens the dialog with its slider over the slider item and its swatch; null when it cannot be opened.
WindowPtr attr_open_attributes_dialog(int16_t id, int16_t slider_item, int16_t swatch_item, const mask_channel* mask,
                                 int32_t* opacity) {
    WindowPtr dialog = open_centered_dialog(id, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return nullptr;
    // Filled before the drawing routine is attached below, since that routine compares its window
    // with this one.
    attr_g_open = attr_open_dialog{dialog, slider_item, swatch_item, nullptr, static_cast<uint32_t>(mask->value32)};
    set_dialog_item(dialog, slider_item, user_item, attr_draw_user_item, nullptr);
    set_dialog_item(dialog, swatch_item, user_item, attr_draw_user_item, nullptr);
    unsigned char title[256] = {};
    // The title is length-prefixed: the measuring call takes it as it is, while the slider wants
    // the plain text copied from after the length byte.
    get_indexed_pstring(title, kAttrSliderTitles, kAttrOpacityTitle);
    const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
    // The title and the value ("100%") are drawn beside the track, inside the item.
    static const unsigned char kWidestValue[] = "\x04"
                                                "100%";
    Rect box = dialog_item_box(dialog, slider_item);
    // Narrows the item to the track: with the item's left at 20 and a title 40 pixels wide, the
    // track starts at 61.
    box.left = static_cast<int16_t>(box.left + 1 + measure_text_in_font(title, kAttrTitleFont, kAttrTextSize));
    box.right = static_cast<int16_t>(box.right - measure_text_in_font(kWidestValue, kAttrValueFont, kAttrTextSize));
    box.top = static_cast<int16_t>(box.top + 1);
    box.bottom = static_cast<int16_t>(box.bottom - 1);
    *opacity = attr_opacity_of(mask);
    saved_port keep;
    set_port(dialog);
    // The slider works on the caller's opacity through the pointer, so that variable must outlive
    // it; both callers close the dialog before they return. The value is set just above, so the
    // slider starts from the mask's own. 65536 / 100 is 655 in whole numbers.
    attr_g_open.slider = new_slider(&box, 0, kAttrFullOpacity, opacity, dialog, nullptr, text.c_str(), format_slider_percent,
                               kAttrFullOpacity / 100, true);
    return dialog;
}

// The slider goes first because it was made on this window. Clearing the state then turns away any
// later call for the closed dialog.
void attr_close_attributes_dialog(WindowPtr dialog) {
    if (attr_g_open.slider != nullptr) list_remove_and_free(as_node(attr_g_open.slider));
    attr_g_open = attr_open_dialog{};
    close_dialog(dialog);
    set_modal_menu_state(false);
}

// A press in the slider follows the mouse; a press on the swatch asks for a colour.
void attr_track_press(WindowPtr dialog, int16_t item, const event_record& event) {
    saved_port keep;
    set_port(dialog);
    if (item == attr_g_open.slider_item && attr_g_open.slider != nullptr && event.kind == mouse_down_event) {
        // The event comes in global coordinates, while the slider was laid out in the dialog's
        // own.
        Point local = event.where;
        global_to_local(&local);
        // Packs the point as v in the high half and h in the low: v 5, h 300 gives 0x0005012C.
        // Without the 16-bit casts a negative h would spread its sign bits over v.
        if (point_in_slider(static_cast<uint32_t>(static_cast<uint16_t>(local.v)) << 16 |
                                static_cast<uint16_t>(local.h),
                            attr_g_open.slider))
            track_slider(attr_g_open.slider, local);
    } else if (item == attr_g_open.swatch_item) {
        unsigned char prompt[256] = {};
        get_indexed_pstring(prompt, kAttrShellTexts, kAttrColorPrompt);
        uint32_t picked = 0;
        if (choose_color(attr_g_open.colour & 0xFFFFFF, &picked, prompt)) {
            // Replaces the colour and keeps the top byte: 0x01FF0000 with 0x00FF00 picked becomes
            // 0x0100FF00. A cancelled choice leaves it as it was.
            attr_g_open.colour = (attr_g_open.colour & 0xFF000000u) | (picked & 0xFFFFFF);
            attr_draw_user_item(dialog, attr_g_open.swatch_item);
        }
    }
}

// The slider's full 65536 is stored as 65535. Values from 32768 up become negative shorts of the
// same bits, which attr_opacity_of reads back unchanged.
int16_t attr_clamp_opacity(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)));
}

// Commits only a step that was really opened.
void attr_commit_step(bool opened) {
    if (opened && selection_undo.commit != nullptr) selection_undo.commit();
}

} // namespace

// Loops until OK is accepted, Cancel is pressed or the dialog ends; each way out passes the close
// call at the bottom. The name is written straight into the caller's buffer, while copying it to
// the mask is left to edit_mask_attributes.
bool run_mask_attributes_dialog(unsigned char* name, mask_channel* mask) {
    canvas* c = current_canvas;
    if (name == nullptr || mask == nullptr || c == nullptr) return false;
    int32_t opacity = 0;
    WindowPtr dialog = attr_open_attributes_dialog(kAttrMaskDialog, kAttrOpacityItem, kAttrSwatchItem, mask, &opacity);
    if (dialog == nullptr) return false;
    choose_dialog_radio(dialog, kAttrSelectedRadio, 2, mask->view_masked ? 1 : 0);
    set_dialog_item_string(dialog, kAttrNameItem, std::string(reinterpret_cast<const char*>(name + 1), name[0]));
    select_dialog_field(dialog, kAttrNameItem);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        // OK stays dimmed while the name is empty.
        const std::string typed = dialog_item_string(dialog, kAttrNameItem);
        set_dialog_item_enabled(dialog, kAttrOkItem, !typed.empty());
        // Comes after the name test, so that typing, which may bring no item, still updates the OK
        // button.
        if (step != dialog_step::item) continue;
        if (item == kAttrCancelItem) break;
        if (item == kAttrNameLabelItem) select_dialog_field(dialog, kAttrNameItem);
        if (item == kAttrOpacityItem || item == kAttrSwatchItem) attr_track_press(dialog, item, event);
        if (item == kAttrSelectedRadio || item == kAttrMaskedRadio)
            choose_dialog_radio(dialog, kAttrSelectedRadio, 2, static_cast<int16_t>(item - kAttrSelectedRadio));
        // An empty name is turned away here as well as by the dimmed button.
        if (item != kAttrOkItem || typed.empty()) continue;
        // Counted in bytes without the length byte. The limit also keeps the copy below inside the
        // 68-byte name.
        if (typed.size() > static_cast<size_t>(kAttrLongestName)) {
            report_error(kAttrNameTooLong);
            continue;
        }
        // Opened before the first write, while the mask still holds its old values. Without the
        // hook the edit goes ahead with no undo step.
        const bool opened = selection_undo.mask_attributes != nullptr &&
                            selection_undo.mask_attributes(c, mask, false, static_cast<int16_t>(kMaskAttributesCommand));
        const uint8_t polarity = dialog_item_checked(dialog, kAttrMaskedRadio) ? 1 : 0;
        // Values and flag have to turn together, and only on a real change: inverting on each OK
        // would flip the mask's content even when just the name was edited.
        if (polarity != mask->view_masked) {
            if (IPictureDatabase* db = slot_database(mask->plane)) db->invert_mask_database(c->height, c->width);
            mask->view_masked = polarity;
            invalidate_item_thumbnails(mask);
        }
        // Length byte first, then the characters, with no terminator.
        name[0] = static_cast<unsigned char>(typed.size());
        std::copy(typed.begin(), typed.end(), name + 1);
        mask->value32 = static_cast<int32_t>(attr_g_open.colour);
        mask->value16 = attr_clamp_opacity(opacity);
        attr_commit_step(opened);
        mark_thumbnails_dirty(c, true);
        accepted = true;
        break;
    }
    attr_close_attributes_dialog(dialog);
    return accepted;
}

// Same loop without a name or polarity, so OK needs no test. The undo hook gets true here, where
// the other dialog passes false. Redrawing is left to the caller.
bool run_layer_mask_attributes_dialog(mask_channel* mask) {
    canvas* c = current_canvas;
    if (mask == nullptr || c == nullptr) return false;
    int32_t opacity = 0;
    WindowPtr dialog = attr_open_attributes_dialog(kAttrLayerMaskDialog, kAttrLayerOpacityItem, kAttrLayerSwatchItem, mask, &opacity);
    if (dialog == nullptr) return false;
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (item == kAttrCancelItem) break;
        if (item == kAttrLayerOpacityItem || item == kAttrLayerSwatchItem) attr_track_press(dialog, item, event);
        if (item != kAttrOkItem) continue;
        const bool opened = selection_undo.mask_attributes != nullptr &&
                            selection_undo.mask_attributes(c, mask, true, static_cast<int16_t>(kMaskAttributesCommand));
        mask->value32 = static_cast<int32_t>(attr_g_open.colour);
        mask->value16 = attr_clamp_opacity(opacity);
        attr_commit_step(opened);
        accepted = true;
        break;
    }
    attr_close_attributes_dialog(dialog);
    return accepted;
}

// Layer masks are turned away since they have their own dialog. The result is not looked at: after
// Cancel the entry still has its old name, and the copy and redraws run all the same.
void edit_mask_attributes(channel_entry* entry) {
    canvas* c = current_canvas;
    if (entry == nullptr || entry->mask == nullptr || entry->kind == channel_layer_mask) return;
    run_mask_attributes_dialog(entry->name, entry->mask);
    copy_pstring(entry->mask->name, entry->name, sizeof entry->mask->name);
    invalidate_document_window(c);
    mark_thumbnails_dirty(c, true);
    redraw_element(kElementMaskList, false);
    update_last_effect_items();
}

void edit_current_mask_attributes() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // The current channel is kept as an untyped pointer. Entries that are not masks are passed
    // over.
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    if (entry != nullptr && is_mask_channel_kind(entry->kind)) edit_mask_attributes(entry);
}

void edit_layer_mask_attributes() {
    canvas* c = current_canvas;
    // The tests run from the document inwards, as each relies on the one before. Unlike the mask
    // dialog's caller, this one redraws only after OK.
    if (c == nullptr || c->current_layer == nullptr || c->current_layer->layer_mask == nullptr) return;
    if (run_layer_mask_attributes_dialog(c->current_layer->layer_mask)) {
        invalidate_document_window(c);
        mark_thumbnails_dirty(c, true);
    }
}
