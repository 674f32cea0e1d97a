/*
 * Runs the modal dialog in which the user picks a brush library, and makes the picked one current.
 * Folder names from the program and user roots are merged into one list of names, which the list's
 * draw callback reads by row number while the dialog is open. An event hook handles clicks and
 * arrow keys in the list before the dialog sees them and turns them into item numbers for the main
 * loop. The names and the list handle are shared file state, so they have to change together, and
 * only one such dialog can be open at a time.
 */
#include "Brushes/brush_library_chooser.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "Brushes/brush_commands.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/legacy_brush_import.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr int16_t kChooserDialog = 541;
constexpr int16_t kListItem = 3;
constexpr int16_t kImportItem = 4;
// Not the list's own item number: the event hook reports it for a double click on a row, and the
// main loop then treats it like item 1.
constexpr int16_t kDoubleClickItem = 20;
constexpr int16_t kRowHeight = 16;
constexpr int16_t kScrollBarWidth = 15;
// Same length to which library_folder_name cuts a folder name.
constexpr size_t kNameLimit = 23;
constexpr int16_t kWaitCursor = 4;

// The names the list shows while the dialog is open; the list definition draws from them.
std::vector<std::string> g_names;
ListHandle g_list = nullptr;

// Gives the sorted subfolder names of one root. A root whose path is refused or whose folder
// cannot be opened gives an empty list, not an error.
std::vector<std::string> folder_names(int16_t which) {
    std::vector<std::string> names;
    TQXString1023 folder;
    if (!brushes_folder_path(folder, which)) return names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.StrGet(), error)) {
        if (!entry.is_directory(error)) continue;
        std::string name = entry.path().filename().string();
        if (name.size() > kNameLimit) name.resize(kNameLimit);
        // Names starting with a dot are left out of the list.
        if (!name.empty() && name[0] != '.') names.push_back(name);
    }
    // Bytes compared as signed numbers; a shorter name before a longer one with the same beginning.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Bytes from 0x80 up count as negative, so 0xC4 (-60) sorts before 'A' (65). When all
        // shared bytes match, length decides: "Ink" comes before "Inks".
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i)
            if (static_cast<signed char>(a[i]) != static_cast<signed char>(b[i]))
                return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]);
        return a.size() < b.size();
    });
    return names;
}

// Draws a row from scratch for both draw and highlight messages: erase, text, then inversion if
// selected. A row beyond the names stays blank.
void draw_name_cell(int16_t message, bool selected, const Rect* cell_rect, Point cell, int16_t, int16_t,
                    void*) {
    if (!cell_rect || (message != list_draw && message != list_highlight)) return;
    erase_rect(cell_rect);
    if (cell.v >= 0 && size_t(cell.v) < g_names.size()) {
        Str255 text{};
        const std::string& name = g_names[size_t(cell.v)];
        set_pstring(text, name);
        move_to(int16_t(cell_rect->left + 4), int16_t(cell_rect->bottom - 4));
        draw_string(text);
    }
    if (selected) invert_rect(cell_rect);
}

// Gives -1 when there is no list or no selected row; callers test for this before indexing the
// names.
int16_t selected_row() {
    Point cell{0, 0};
    return g_list && get_list_selection(&cell, g_list) ? cell.v : -1;
}

// Moves the selection to one row, clearing the old one first. The row is clamped, so with 5 names
// a request for 5 gives 4 and -1 gives 0.
void select_row(int16_t row) {
    if (!g_list || g_names.empty()) return;
    row = std::clamp<int16_t>(row, 0, int16_t(g_names.size() - 1));
    const int16_t old = selected_row();
    if (old >= 0) set_list_selection(false, Point{old, 0}, g_list);
    set_list_selection(true, Point{row, 0}, g_list);
}

// The list's clicks and arrow keys, seen before the dialog gets the event.
bool look_at_list(WindowPtr dialog, event_record* event, int16_t* item) {
    if (!g_list) return false;
    if (event->kind == mouse_down_event) {
        Point local = event->where;
        // Keeps the caller's port, since the conversion to local coordinates needs the dialog's
        // port to be current.
        saved_port keep;
        set_port(dialog);
        global_to_local(&local);
        const Rect view = get_list_view(g_list);
        Rect with_bar = view;
        // The list's view was made narrower by the scroll bar, so the width is added back;
        // otherwise clicks on the bar would not reach click_list.
        with_bar.right = int16_t(with_bar.right + kScrollBarWidth);
        if (local.v < with_bar.top || local.v >= with_bar.bottom || local.h < with_bar.left ||
            local.h >= with_bar.right)
            return false;
        const bool twice = click_list(local, event->modifiers, g_list);
        set_dialog_item_enabled(dialog, 1, selected_row() >= 0);
        if (twice && selected_row() >= 0) {
            *item = kDoubleClickItem;
            return true;
        }
        *item = kListItem;
        return true;
    }
    if (event->kind == key_down_event || event->kind == auto_key_event) {
        const uint8_t c = uint8_t(event->message & 0xFF);
        if (c == 0x1E || c == 0x1F) { // up and down arrows
            // With nothing selected the row is -1, so down asks for 0 and up for -2; both end on
            // the first row.
            select_row(int16_t(selected_row() + (c == 0x1E ? -1 : 1)));
            set_dialog_item_enabled(dialog, 1, selected_row() >= 0);
            *item = kListItem;
            return true;
        }
    }
    // False leaves the event to the dialog's normal handling.
    return false;
}

// Rebuilds names and list together; called at opening and again after an import, so an earlier
// list is disposed of first.
void fill_list(WindowPtr dialog) {
    g_names = brush_library_names();
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(dialog, kListItem, &kind, &handle, &box);
    Rect view = box;
    view.right = int16_t(view.right - kScrollBarWidth);
    // One column, with one row for each name.
    const Rect bounds{0, 0, int16_t(g_names.size()), 1};
    if (g_list) dispose_list(g_list);
    g_list = new_list(&view, &bounds, Point{kRowHeight, int16_t(view.right - view.left)}, kChooserDialog,
                      reinterpret_cast<layer_window*>(dialog), true, false, false, true);
    if (!g_list) return;
    set_list_selection_flags(g_list, list_only_one);
    // The current library's row is selected and scrolled to.
    const std::string current(reinterpret_cast<const char*>(brush_library_state.library_name + 1),
                              brush_library_state.library_name[0]);
    const auto at = std::find(g_names.begin(), g_names.end(), current);
    if (at != g_names.end()) {
        select_row(int16_t(at - g_names.begin()));
        scroll_list(0, int16_t(at - g_names.begin()), g_list);
    }
    set_dialog_item_enabled(dialog, 1, selected_row() >= 0);
}

} // namespace

// Merges both roots without duplicates: program folders A and C with user folders B and C give A,
// C, B.
std::vector<std::string> brush_library_names() {
    std::vector<std::string> names = folder_names(kProgramRoot);
    for (const std::string& user : folder_names(kUserRoot))
        if (std::find(names.begin(), names.end(), user) == names.end()) names.push_back(user);
    // The user's further libraries follow the program's, sorted among themselves.
    return names;
}

// Returns true with the picked name in name, which must hold 64 bytes, and the number of listed
// libraries in count unless that is null. On cancel or failure neither is written.
bool choose_brush_library(uint8_t* name, int16_t* count) {
    set_cursor_by_id(kWaitCursor, false);
    Handle definition = make_list_definition(kChooserDialog, draw_name_cell);
    WindowPtr dialog = open_centered_dialog(kChooserDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog || !definition) {
        if (dialog) close_dialog(dialog);
        return false;
    }
    fill_list(dialog);
    show_modal_dialog(dialog);
    bool chosen = false;
    for (bool done = false; !done;) {
        const int16_t item = wait_dialog_item(
            dialog, [dialog](event_record* event, int16_t* hit) { return look_at_list(dialog, event, hit); });
        // Item 1 without a selected row matches no branch, so the dialog simply stays open.
        if ((item == 1 || item == kDoubleClickItem) && selected_row() >= 0) {
            const std::string& picked = g_names[size_t(selected_row())];
            set_pstring(name, picked, 64);
            if (count) *count = int16_t(g_names.size());
            chosen = true;
            done = true;
        } else if (item == kImportItem) {
            uint8_t imported[64] = {};
            if (import_brush_file(imported, nullptr)) {
                // An import can add a library, so the cached tree, the selectors and the list are
                // refreshed while the dialog stays open.
                forget_variant_tree();
                sync_brush_selectors();
                fill_list(dialog);
            }
        } else if (item == 2 || item == 0) {
            done = true;
        }
    }
    if (g_list) dispose_list(g_list);
    g_list = nullptr;
    close_dialog(dialog);
    // Cleared only after the list is gone, because the draw callback reads these names.
    g_names.clear();
    return chosen;
}

void choose_brush_library_command() {
    uint8_t name[64] = {};
    int16_t count = 0;
    if (!choose_brush_library(name, &count)) return;
    // The tree is dropped before the new library is opened, and the selectors are synchronised
    // afterwards whether or not opening succeeded. Cancelling returns earlier and leaves the
    // current library as it was.
    forget_variant_tree();
    (void)open_brush_library(name, true);
    sync_brush_selectors();
}
