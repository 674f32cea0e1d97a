/*
 * Shows the blend settings in a modal dialog, lets the user change them and plays the blend when
 * they are accepted. The dialog works on a local copy of the shared blend_settings, which
 * show_settings writes into the items and read_settings reads back when OK is chosen. Radio groups
 * are runs of consecutive items, numbered from 0 for the dialog calls and from 1 in the settings.
 */
#include "SelectionOps/blend_dialog.h"

#include <cstdio>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "SelectionOps/shape_blend.h"

namespace {

constexpr int16_t kBlendDialog = 317;
constexpr int16_t kOkItem = 1, kCancelItem = 2;
constexpr int16_t kStepsItem = 4, kPerspectiveItem = 6;
// Each group must stay an unbroken run of item numbers: the ramp radios are items 8 to 11 and the
// colour radios 13 to 15. Drawing, reading and clicks all count from the first item.
constexpr int16_t kFirstRampRadio = 8, kRampRadios = 4;
constexpr int16_t kFirstColorRadio = 13, kColorRadios = 3;
constexpr int16_t kArcLengthItem = 16, kAlignStartsItem = 17;
constexpr int16_t kNoMemory = 11;

// Null when the dialog has no such item, which read_settings takes as a refusal.
Handle item_handle(WindowPtr dialog, int16_t item) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    return get_dialog_item(dialog, item, &kind, &h, &box) ? h : nullptr;
}

void show_settings(WindowPtr dialog, const blend_settings_record& s) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", s.count);
    set_dialog_item_string(dialog, kStepsItem, text);
    std::snprintf(text, sizeof text, "%g", s.perspective);
    set_dialog_item_string(dialog, kPerspectiveItem, text);
    // The setting counts from 1 and the radio index from 0: ramp_kind 3 becomes index 2, which is
    // item 10.
    choose_dialog_radio(dialog, kFirstRampRadio, kRampRadios, static_cast<int16_t>(s.ramp_kind - 1));
    choose_dialog_radio(dialog, kFirstColorRadio, kColorRadios, static_cast<int16_t>(s.color_space - 1));
    set_dialog_item_checked(dialog, kArcLengthItem, s.arc_length != 0);
    set_dialog_item_checked(dialog, kAlignStartsItem, s.align_starts != 0);
}

// Turns the checked radio back into a setting that counts from 1: with colour item 14 checked, i
// is 1 and the result 2. When none is checked the first choice is taken.
int16_t chosen_radio(WindowPtr dialog, int16_t first, int16_t count) {
    for (int16_t i = 0; i < count; ++i)
        if (dialog_item_checked(dialog, static_cast<int16_t>(first + i))) return static_cast<int16_t>(i + 1);
    return 1;
}

// The two number fields, each reported and left for correction when outside its range.
bool read_settings(WindowPtr dialog, blend_settings_record* s) {
    Handle steps = item_handle(dialog, kStepsItem);
    Handle perspective = item_handle(dialog, kPerspectiveItem);
    if (steps == nullptr || perspective == nullptr) return false;
    // The fields are checked in turn and the first bad one ends the reading, so the record may be
    // partly filled on false. The caller plays it only after a true result.
    if (!get_item_short(steps, &s->count, 1, kBlendCountMost)) {
        // The wide range selects the whole field, so that typing replaces the refused value.
        select_item_text(dialog, kStepsItem, 0, 32000);
        return false;
    }
    if (!get_item_real_in_range(perspective, &s->perspective, kBlendPerspectiveLeast, kBlendPerspectiveMost, true)) {
        select_item_text(dialog, kPerspectiveItem, 0, 32000);
        return false;
    }
    s->ramp_kind = chosen_radio(dialog, kFirstRampRadio, kRampRadios);
    s->color_space = chosen_radio(dialog, kFirstColorRadio, kColorRadios);
    s->arc_length = dialog_item_checked(dialog, kArcLengthItem) ? 1 : 0;
    s->align_starts = dialog_item_checked(dialog, kAlignStartsItem) ? 1 : 0;
    return true;
}

} // namespace

bool run_blend_dialog() {
    if (current_canvas == nullptr) return false;
    WindowPtr dialog = open_centered_dialog(kBlendDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) {
        report_error(kNoMemory);
        return false;
    }
    // Edits go to this copy, so cancelling leaves the shared settings as they were.
    blend_settings_record settings = blend_settings;
    show_settings(dialog, settings);
    select_item_text(dialog, kStepsItem, 0, 32000);
    show_modal_dialog(dialog);
    // Set only once the dialog exists; both early returns come before it, and every way out of the
    // loop reaches the call that resets it.
    set_modal_menu_state(true);
    bool accepted = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr);
        // Leaves with accepted still false, so this ends like Cancel.
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        // The radios and check boxes change just the dialog's items here; the settings copy is
        // filled when OK is chosen. If read_settings refuses, done stays false and the dialog
        // remains open for correction.
        if (item >= kFirstRampRadio && item < kFirstRampRadio + kRampRadios)
            choose_dialog_radio(dialog, kFirstRampRadio, kRampRadios, static_cast<int16_t>(item - kFirstRampRadio));
        else if (item >= kFirstColorRadio && item < kFirstColorRadio + kColorRadios)
            choose_dialog_radio(dialog, kFirstColorRadio, kColorRadios, static_cast<int16_t>(item - kFirstColorRadio));
        else if (item == kArcLengthItem || item == kAlignStartsItem)
            set_dialog_item_checked(dialog, item, !dialog_item_checked(dialog, item));
        else if (item == kCancelItem)
            done = true;
        else if (item == kOkItem && read_settings(dialog, &settings))
            accepted = done = true;
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    // The blend is played after the dialog is closed and the menu state reset. The result says
    // that the settings were accepted, not how the blend went.
    if (accepted) play_blend(settings);
    return accepted;
}
