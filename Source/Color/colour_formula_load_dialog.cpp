// The load dialog of stored formulas (189): the sorted names in a one-column list in user item 4; Load (1)
// and item 3 are active while a name is selected. A double click, Load, Return or Enter loads the selected
// name; Cancel (2), Escape and item 3 close the dialog without loading.
#include <algorithm>
#include <string>
#include <vector>

#include "Color/colour_formula_store.h"
#include "Controls/alerts.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_list_definitions.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace formula_load_dialog {

constexpr int16_t kLoadDialog = 189;
constexpr int16_t kLoadItem = 1, kCancelItem = 2, kCloseItem = 3, kListItem = 4;
constexpr int16_t kCellHeight = 16, kScrollBarWidth = 15;

struct load_state {
    WindowPtr dialog = nullptr;
    std::vector<std::string> names;
    ListHandle list = nullptr;
    // The row doubles as the index into names. The result is -1 without a list, without a
    // selection, or when the row lies past the names, as row 0 does when there are none.
    int selected() const {
        Point cell{0, 0};
        return list && get_list_selection(&cell, list) && cell.v < int16_t(names.size()) ? cell.v : -1;
    }
};
// Lets the drawing callbacks reach the open dialog's state. It points at a local of
// choose_formula_to_load, so it must not outlive that call.
load_state* g_load = nullptr;

void draw_name_cell(int16_t message, bool selected, const Rect* cell_rect, Point cell, int16_t, int16_t,
                    void*) {
    // Drawing and highlighting both repaint the whole cell, so a row that loses its selection
    // needs no inversion back.
    if (!cell_rect || (message != list_draw && message != list_highlight)) return;
    set_fore_color24(0xFFFFFF);
    paint_rect(cell_rect);
    set_fore_color24(0x000000);
    if (g_load && cell.v >= 0 && size_t(cell.v) < g_load->names.size()) {
        Str255 name{};
        set_pstring(name, g_load->names[size_t(cell.v)]);
        // In a 16-high cell this puts the baseline 12 below the top.
        move_to(int16_t(cell_rect->left + 4), int16_t(cell_rect->bottom - 4));
        draw_string(name);
    }
    if (selected) invert_rect(cell_rect);
}

void draw_list_item(WindowPtr dialog, int16_t item) {
    const Rect box = dialog_item_box(dialog, item);
    frame_rect(&box);
    // The item gets this procedure before the list is created, so a draw may find no list yet and
    // shows the frame alone.
    if (g_load && g_load->dialog == dialog && g_load->list) update_list(nullptr, g_load->list);
}

void follow_selection(load_state& state) {
    const bool chosen = state.selected() >= 0;
    set_dialog_item_enabled(state.dialog, kLoadItem, chosen);
    set_dialog_item_enabled(state.dialog, kCloseItem, chosen);
}

} // namespace formula_load_dialog

using namespace formula_load_dialog;

void choose_formula_to_load() {
    // The definition is made under the number that new_list is given later, which ties the list's
    // cells to draw_name_cell.
    Handle definition = make_list_definition(kLoadDialog, draw_name_cell);
    WindowPtr dialog = definition ? open_centered_dialog(kLoadDialog, nullptr, window_in_front()) : nullptr;
    if (!dialog) {
        report_error(message_out_of_memory);
        return;
    }
    load_state state;
    state.dialog = dialog;
    // The previous pointer is kept and put back at the end, so a nested call leaves the outer
    // dialog's state reachable.
    load_state* const outer = g_load;
    g_load = &state;
    // The names come before the list, whose row count is taken from them. They must keep their
    // order while the dialog is open, since rows index them.
    state.names = stored_formula_names();
    const Rect box = dialog_item_box(dialog, kListItem);
    set_dialog_item(dialog, kListItem, user_item, draw_list_item, &box);
    // The list's width is the item's less its scroll bar; one name a row, one selected at a time.
    const Rect view{int16_t(box.top + 1), int16_t(box.left + 1), int16_t(box.bottom - 1),
                    int16_t(box.right - 1 - kScrollBarWidth)};
    const Rect bounds{0, 0, int16_t(state.names.size()), 1};
    state.list = new_list(&view, &bounds, Point{kCellHeight, int16_t(view.right - view.left)}, kLoadDialog,
                          reinterpret_cast<layer_window*>(dialog), true, false, false, true);
    if (state.list) set_list_selection_flags(state.list, list_only_one);
    // Sets both items to match the empty selection before the dialog is first shown.
    follow_selection(state);
    show_modal_dialog(dialog);
    std::string chosen;
    for (;;) {
        event_record event{};
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kListItem) {
            bool twice = false;
            if (state.list) {
                saved_port keep;
                // event.where is in global coordinates, and global_to_local converts to the
                // current port, which must therefore be the dialog's.
                set_port(dialog);
                Point local = event.where;
                global_to_local(&local);
                // A double click that leaves no name selected does not count as a load.
                twice = click_list(local, event.modifiers, state.list) && state.selected() >= 0;
            }
            follow_selection(state);
            if (!twice) continue;
            // A double click goes on into the Load branch below, while a single click only updates
            // the items.
            item = kLoadItem;
        }
        if (item == kLoadItem) {
            const int row = state.selected();
            // Without a selection the request is ignored and the dialog stays open; -1 must not be
            // used as an index.
            if (row < 0) continue;
            chosen = state.names[size_t(row)];
            break;
        }
        if (item == kCancelItem || item == kCloseItem) break;
    }
    if (state.list) dispose_list(state.list);
    // state.list still holds the disposed handle, so g_load is changed before closing the dialog
    // could cause another draw.
    g_load = outer;
    close_dialog(dialog);
    // An empty string means the loop ended without a choice. Loading waits until the dialog is
    // gone, because load_formula may call the formula_changed procedure.
    if (!chosen.empty()) {
        Str255 name{};
        set_pstring(name, chosen);
        (void)load_formula(name);
    }
}
