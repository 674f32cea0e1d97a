/*
 * Checks the selection, asks for a name, confirms a replacement, then hands the layer to the
 * portfolio and refreshes the canvas and controls. Until the name and any replacement are settled
 * the document is untouched, so each early return leaves it as it was. The layer is unlinked just
 * before the store and linked back at its old place when the store fails.
 */
#include "Pictures/layer_portfolio.h"

#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Libraries/image_portfolio.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kOK = 1;
constexpr int16_t kCancel = 2;
constexpr int16_t kNameItem = 3;
constexpr int16_t kNameTooLong = 335;
constexpr int16_t kNotPixelLayers = 540;
constexpr int16_t kPluginLayers = 570;
constexpr int16_t kReplaceAlert = 131;
constexpr int kMostNameChars = 31;

// The name typed into dialog 126; false when cancelled (or no more input can come).
bool ask_name(canvas* c, unsigned char* name) {
    WindowPtr d = open_centered_dialog(kPortfolioNameDialog, nullptr, window_in_front());
    if (d == nullptr) return false;
    Str255 start{};
    // Byte 0 of a name holds its length, so a name of 5 characters copies 6 bytes.
    if (c->current_layer != nullptr)
        std::memcpy(start, c->current_layer->name, static_cast<size_t>(c->current_layer->name[0]) + 1);
    set_dialog_item_text(d, kNameItem, start);
    // The whole text is selected, so typing replaces the suggested name.
    select_item_text(d, kNameItem, 0, 0x7FFF);
    show_modal_dialog(d);
    set_modal_menu_state(true);
    bool ok = false;
    for (;;) {
        get_dialog_item_text(d, kNameItem, name);
        set_dialog_item_enabled(d, kOK, name[0] != 0);
        const int16_t item = wait_dialog_item(d);
        if (item == 0 || item == kCancel) break;
        if (item != kOK || name[0] == 0) continue;
        // 31 characters pass; 32 bring up the message and the dialog stays open for another try.
        if (name[0] > kMostNameChars) {
            report_error(kNameTooLong);
            continue;
        }
        ok = true;
        break;
    }
    // Cancelling and accepting both leave the loop by break, so the modal menu state is undone on
    // either way out.
    close_dialog(d);
    set_modal_menu_state(false);
    return ok;
}

} // namespace

int16_t store_layer_in_portfolio(canvas* c, picture* layer) {
    if (c == nullptr || layer == nullptr) return 0;
    if (!selected_layers_are_pixel_layers(c)) {
        selected_layers_info info{};
        get_selected_layers_info(&info);
        report_error(info.has_plugins ? kPluginLayers : kNotPixelLayers);
        return 0;
    }
    Str255 name{};
    if (!ask_name(c, name)) return 0;
    image_portfolio* library = image_portfolio_data();
    if (portfolio_has_item(library, name)) {
        Str255 shown{};
        std::memcpy(shown, name, static_cast<size_t>(name[0]) + 1);
        set_param_texts(shown, nullptr, nullptr, nullptr);
        if (run_alert(kReplaceAlert) == 2) return 0;
    }
    // The layer leaves the document only once the portfolio holds it: taken out first, a refused store
    // would lose it.
    list_node* self = as_node(static_cast<layer_header*>(layer));
    // The predecessor is noted before unlinking because it is what marks the layer's place if it
    // has to go back; for the first layer it is the list head.
    list_node* before = self->prev;
    list_remove(self);
    int32_t result = 0;
    if (!add_to_portfolio(library, layer, name, 1, 0, 0, &result)) {
        list_insert_after(before, self);
        return 2;
    }
    Rect area;
    get_layer_bounds(layer, &area);
    // The canvas must not keep a current layer that is no longer in its list.
    if (c->current_layer == layer) set_current_layer(c, nullptr);
    invalidate_canvas_rect(c, &area);
    update_layer_controls(true);
    return result == -1 ? 2 : 1;
}
