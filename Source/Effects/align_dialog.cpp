/*
 * Shows the modal dialog, turns its two groups of radio buttons into a pair of align_choice values
 * and passes them to align_selected_layers. It only reads g_align; the alignment itself stores the
 * new choices, so a cancelled dialog leaves them alone.
 */
#include "Effects/align_dialog.h"

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Effects/align.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"

namespace {

constexpr int16_t kAlignDialog = 319;
constexpr int16_t kOkItem = 1, kCancelItem = 2;
// An item's distance from the first of its group is its align_choice value, so item 6 is align_end
// across and item 9 align_start down.
constexpr int16_t kFirstAcross = 4, kFirstDown = 9, kChoices = 4; // left/top, centre, right/bottom, none

int16_t chosen(WindowPtr dialog, int16_t first) {
    for (int16_t i = 0; i < kChoices; ++i)
        if (dialog_item_checked(dialog, int16_t(first + i))) return i;
    // With no button checked, that direction is left unmoved.
    return align_none;
}

bool in_group(int16_t item, int16_t first) {
    return item >= first && item < first + kChoices;
}

} // namespace

bool run_align_dialog() {
    canvas* c = current_canvas;
    if (c == nullptr || count_selected_layers(c) == 0) return false;
    WindowPtr dialog = open_centered_dialog(kAlignDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    choose_dialog_radio(dialog, kFirstAcross, kChoices, g_align.h_just);
    choose_dialog_radio(dialog, kFirstDown, kChoices, g_align.v_just);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr);
        // Leaves accepted false, the same outcome as Cancel.
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (in_group(item, kFirstAcross))
            choose_dialog_radio(dialog, kFirstAcross, kChoices, int16_t(item - kFirstAcross));
        else if (in_group(item, kFirstDown))
            choose_dialog_radio(dialog, kFirstDown, kChoices, int16_t(item - kFirstDown));
        else if (item == kOkItem || item == kCancelItem)
            accepted = item == kOkItem, done = true;
    }
    // Read while the dialog still exists; the layers move only after it is closed and the modal
    // menu state is off.
    const int16_t h = chosen(dialog, kFirstAcross), v = chosen(dialog, kFirstDown);
    close_dialog(dialog);
    set_modal_menu_state(false);
    return accepted && align_selected_layers(h, v);
}
