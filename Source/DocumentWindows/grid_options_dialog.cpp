/*
 * Fills a modal dialog from the shared grid settings and loops until it is cancelled or both
 * spacings are valid. The values are read into locals first and written to the settings together,
 * so a cancelled dialog or a bad field leaves the grid as it was.
 */
#include "DocumentWindows/grid_options_dialog.h"

#include "Base/menu_state.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/grid_overlay.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kGridDialog = 146;
constexpr int16_t kOK = 1, kCancel = 2, kSpacingHItem = 4, kSpacingVItem = 6, kKindItem = 8;
// The kinds the pop-up offers, in its order: lines both ways, vertical, horizontal, dots at the crossings.
constexpr int16_t kKinds = 4;
// The spacings the grid takes; a zero spacing would give no lines.
constexpr double kLeastSpacing = 1.0, kMostSpacing = 100000.0;

} // namespace

bool grid_options_dialog() {
    WindowPtr d = open_centered_dialog(kGridDialog, nullptr, window_in_front());
    if (!d) return false;
    format_real_text(dialog_item_handle(d, kSpacingHItem), g_grid.spacing_h, unit_pixels);
    format_real_text(dialog_item_handle(d, kSpacingVItem), g_grid.spacing_v, unit_pixels);
    // A kind outside 1 to 4 would match no pop-up entry, so the first is shown instead.
    set_dialog_popup_value(d, kKindItem, g_grid.kind >= 1 && g_grid.kind <= kKinds ? g_grid.kind : 1);
    select_item_text(d, kSpacingHItem, 0, 0x7FFF);
    show_modal_dialog(d);
    set_modal_menu_state(true);
    bool ok = false;
    for (;;) {
        const int16_t item = wait_dialog_item(d);
        if (item == 0 || item == kCancel) break;
        if (item != kOK) continue;
        double h = 0, v = 0;
        // A refused spacing is selected whole for retyping and the loop goes on; the horizontal
        // one is checked first, so only one field is refused at a time.
        if (!get_item_real_in_range(dialog_item_handle(d, kSpacingHItem), &h, kLeastSpacing, kMostSpacing, true)) {
            select_item_text(d, kSpacingHItem, 0, 0x7FFF);
            continue;
        }
        if (!get_item_real_in_range(dialog_item_handle(d, kSpacingVItem), &v, kLeastSpacing, kMostSpacing, true)) {
            select_item_text(d, kSpacingVItem, 0, 0x7FFF);
            continue;
        }
        const int16_t kind = get_dialog_popup_value(d, kKindItem);
        g_grid.spacing_h = static_cast<float>(h);
        g_grid.spacing_v = static_cast<float>(v);
        // A pop-up value out of range keeps the old kind, while the spacings are still taken.
        if (kind >= 1 && kind <= kKinds) g_grid.kind = kind;
        ok = true;
        break;
    }
    close_dialog(d);
    set_modal_menu_state(false);
    // A hidden grid needs no redraw; the new settings apply when it is next shown.
    if (ok && grid_shown) invalidate_all_document_windows();
    return ok;
}
