/*
 * Lists the scripts of the current storage, a library or a resource file, and runs the modal
 * dialog in which one is chosen, inspected, exported, imported or deleted. The listing functions
 * return number and name pairs, where the number is a library index or a resource id depending on
 * script_storage_kind. The dialog keeps its sorted copy and the on-screen list in a chooser_state,
 * which the drawing callbacks reach through g_chooser. After a change to the storage the list is
 * rebuilt, which drops the selection, and the buttons are then set again from it.
 */
#include "Scripts/script_chooser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Controls/current_script_library.h"
#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_list_definitions.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Scripts/script_library.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Scripts/library_script_removal.h"

namespace {

constexpr int16_t kTitleStrings = 400;
constexpr int16_t kRecordingName = 533;
// A resource of this type has the id of its script's first chunk and holds the preview, so
// delete_script removes it with the script.
constexpr ResType kSessionSettingsType = four_cc("SESP");
// Items that act on the selected script: dimmed without one.
constexpr int16_t kActionItems[] = {kChooserChoose, kChooserDelete, kChooserInfo, kChooserExport};
constexpr int16_t kRowHeight = 16;
constexpr int16_t kScrollBarWidth = 15;

// Compares exact bytes, so case matters. The lengths are compared first, which keeps memcmp within
// both names.
bool same_name(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Runs f with the script resource file current and resources not loaded, restoring both after.
template <typename F> void in_script_file(F f) {
    // With loading off, the lookups give handles without reading script data into memory, which is
    // enough to list or delete. A return inside f leaves just f, so the lines after the call still
    // run. Without a script file f is not called.
    int16_t file = -1;
    ResType first_type = 0, continuation_type = 0;
    chain_kind_storage(chain_kind_script, &file, &first_type, &continuation_type);
    if (file < 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    set_resource_load(false);
    f(file, first_type, continuation_type);
    set_resource_load(true);
    set_current_resource_file(saved);
}

// The number is the entry's index and not its place in the list. Entries with date 0 are skipped,
// so if entry 1 has date 0, entries 0 and 2 are listed in places 0 and 2 - 1 = 1 but keep numbers
// 0 and 2.
void list_library(std::vector<script_choice>& out) {
    script_library* library = get_current_script_library();
    script_library_header h{};
    if (library == nullptr || !get_script_library_header(library, &h)) return;
    for (int16_t i = 0; i < static_cast<int16_t>(h.entry_count); ++i) {
        script_library_entry e{};
        if (!get_library_entry(library, i, &e) || e.date == 0) continue;
        script_choice c{};
        c.number = i;
        c.flags = e.flags;
        copy_pstring(c.name, e.name, 32);
        // A script still being recorded is listed under a text from the message list; if that text
        // is missing, the entry's own name stays. Code that looks a script up by name must
        // therefore go through stored_name.
        if (e.flags & entry_being_written) {
            Str255 shown{};
            get_indexed_pstring(shown, kMessageList, kRecordingName);
            if (shown[0] != 0) copy_pstring(c.name, shown, 64);
        }
        out.push_back(c);
    }
}

// Resource indexes count from 1, and the number kept is the resource id. Releasing the handle
// frees memory and leaves the resource in the file, so the count stays valid during the loop.
void list_resources(std::vector<script_choice>& out) {
    in_script_file([&](int16_t, ResType first_type, ResType) {
        const int16_t count = count_current_file_resources(first_type);
        for (int16_t i = 1; i <= count; ++i) {
            Handle h = get_current_file_indexed_resource(first_type, i);
            if (h == nullptr) continue;
            script_choice c{};
            ResType type = 0;
            Str255 name{};
            if (get_resource_info(h, &c.number, &type, name)) {
                copy_pstring(c.name, name, 64);
                out.push_back(c);
            }
            release_resource(h);
        }
    });
}

// The name a listed script is stored under: a library script being recorded is listed under another.
void stored_name(const script_choice& c, unsigned char* out) {
    script_library_entry entry{};
    script_library* library = get_current_script_library();
    if ((c.flags & entry_being_written) && library != nullptr && get_library_entry(library, c.number, &entry))
        copy_pstring(out, entry.name, 32);
    else
        copy_pstring(out, c.name, 64);
}

// Lists of different lengths are unequal, and order counts. The delete button uses this to learn
// whether anything went, as delete_script returns no result.
bool same_listing(const std::vector<script_choice>& a, const std::vector<script_choice>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const script_choice& x, const script_choice& y) {
                          return x.number == y.number && same_name(x.name, y.name);
                      });
}

// Row r of the list stands for scripts[r], so the two must be replaced together, as rebuild does.
// The struct does not dispose of its list at the end; choose_script does that.
struct chooser_state {
    WindowPtr dialog = nullptr;
    std::vector<script_choice> scripts;
    ListHandle list = nullptr;

    // The search starts at cell (0, 0) and cell receives the selected one. The result is -1
    // without a list, without a selection or for a row past the scripts, so callers test for row
    // >= 0 before indexing.
    int selected() const {
        Point cell{0, 0};
        return list && get_list_selection(&cell, list) && cell.v < int16_t(scripts.size()) ? cell.v : -1;
    }
    // The row is clamped, so callers may pass one step beyond either end.
    void select(int row) {
        if (!list || scripts.empty()) return;
        row = std::clamp<int>(row, 0, int(scripts.size()) - 1);
        set_list_selection(true, Point{int16_t(row), 0}, list);
        // The selected row is brought into view.
        const Rect shown = get_list_visible(list);
        if (row < shown.top) scroll_list(0, int16_t(row - shown.top), list);
        // The bottom row is exclusive: with rows 0 to 9 in view (bottom 10), selecting row 12
        // scrolls by 12 - 10 + 1 = 3 and shows rows 3 to 12.
        if (row >= shown.bottom) scroll_list(0, int16_t(row - shown.bottom + 1), list);
    }
    // The list in item 6, one cell per script; nothing is selected.
    void rebuild() {
        // If the new list cannot be made, list is null and the other methods treat that as nothing
        // selected, so the dialog keeps running with its action buttons dimmed.
        scripts = stored_script_choices();
        if (list) dispose_list(list);
        const Rect box = dialog_item_box(dialog, kChooserList);
        // One pixel on each side is left for the frame, and the scroll bar's width is taken off
        // the right because the bar stands outside the list's view.
        const Rect view{int16_t(box.top + 1), int16_t(box.left + 1), int16_t(box.bottom - 1),
                        int16_t(box.right - 1 - kScrollBarWidth)};
        const Rect bounds{0, 0, int16_t(scripts.size()), 1};
        list = new_list(&view, &bounds, Point{kRowHeight, int16_t(view.right - view.left)}, kChooserDialog,
                        reinterpret_cast<layer_window*>(dialog), true, false, false, true);
        if (list) set_list_selection_flags(list, list_only_one);
        invalidate_window_rect(dialog, &box);
    }
    // The buttons follow the selection; a library script still being written cannot be acted on.
    void follow_selection() {
        const int row = selected();
        const bool usable = row >= 0 && !(scripts[static_cast<size_t>(row)].flags & entry_being_written);
        for (int16_t item : kActionItems)
            set_dialog_item_enabled(dialog, item, usable);
        // The script a playback reads cannot be taken away under it.
        if (usable && script_read_by_playback(scripts[static_cast<size_t>(row)].number))
            set_dialog_item_enabled(dialog, kChooserDelete, false);
        std::string size;
        if (row >= 0) size = std::to_string(script_size(scripts[static_cast<size_t>(row)].number));
        set_dialog_item_string(dialog, kChooserSize, size);
    }
    // A press in item 6: on a cell it selects the script (true for a second press on it), on the scroll
    // bar it scrolls.
    bool press(const event_record& event) {
        if (!list) return false;
        saved_port keep;
        // The conversion to local coordinates uses the current port, so the dialog's port has to
        // be set first; keep puts the earlier port back on return.
        set_port(dialog);
        Point local = event.where;
        global_to_local(&local);
        return click_list(local, event.modifiers, list) && selected() >= 0;
    }
};

// The chooser whose dialog is running, null when there is none. The drawing callbacks are not
// handed the state, so they find it here.
chooser_state* g_chooser = nullptr;

// The list definition of the chooser: each cell shows its script's name.
void draw_script_cell(int16_t message, bool selected, const Rect* cell_rect, Point cell, int16_t, int16_t,
                      void*) {
    if (!cell_rect || (message != list_draw && message != list_highlight)) return;
    set_fore_color24(0xFFFFFF);
    paint_rect(cell_rect);
    set_fore_color24(0x000000);
    if (g_chooser && cell.v >= 0 && size_t(cell.v) < g_chooser->scripts.size()) {
        move_to(int16_t(cell_rect->left + 4), int16_t(cell_rect->bottom - 4));
        draw_string(g_chooser->scripts[size_t(cell.v)].name);
    }
    if (selected) invert_rect(cell_rect);
}

// Item 6 frames the list and draws the cells in view with its scroll bar.
void draw_script_list_item(WindowPtr dialog, int16_t item) {
    const Rect box = dialog_item_box(dialog, item);
    // A white list in a black frame; the cells draw over the white.
    const Rect inside{int16_t(box.top + 1), int16_t(box.left + 1), int16_t(box.bottom - 1),
                      int16_t(box.right - 1)};
    set_fore_color24(0xFFFFFF);
    paint_rect(&inside);
    set_fore_color24(0x000000);
    frame_rect(&box);
    // The dialog is compared so that an outer chooser's window, redrawn while another chooser is
    // running, does not draw the inner one's list.
    if (g_chooser && g_chooser->dialog == dialog && g_chooser->list) {
        // What the list clears below its last cell stays white too.
        const uint32_t back = get_back_color24();
        set_back_color24(0xFFFFFF);
        update_list(nullptr, g_chooser->list);
        set_back_color24(back);
    }
}

} // namespace

// Orders by signed byte values, without the length byte: "Z" (90) comes before "a" (97), a byte of
// 0x80 (-128) comes before all ASCII characters, and "Ab" comes before "Abc". Equal names give
// false both ways, as the sort requires.
bool script_name_before(const unsigned char* a, const unsigned char* b) {
    const auto* sa = reinterpret_cast<const signed char*>(a + 1);
    const auto* sb = reinterpret_cast<const signed char*>(b + 1);
    return std::lexicographical_compare(sa, sa + a[0], sb, sb + b[0]);
}

std::vector<script_choice> stored_script_choices() {
    std::vector<script_choice> out = scripts_in_storage_order();
    // A stable sort keeps scripts of the same name in storage order, so their rows do not swap
    // between rebuilds.
    std::stable_sort(out.begin(), out.end(), [](const script_choice& a, const script_choice& b) {
        return script_name_before(a.name, b.name);
    });
    return out;
}

std::vector<script_choice> scripts_in_storage_order() {
    std::vector<script_choice> out;
    if (script_storage_kind == session_kind_resource_chain)
        list_resources(out);
    else
        list_library(out);
    return out;
}

// First in storage order, not by name; -1 when nothing is stored.
int16_t first_stored_script() {
    const std::vector<script_choice> scripts = scripts_in_storage_order();
    return scripts.empty() ? -1 : scripts.front().number;
}

// Does nothing, and says nothing, when the name is null or unknown or a playback is reading the
// script. In a library the script at listed_script is kept as well.
void delete_script(const unsigned char* name) {
    if (name == nullptr) return;
    if (script_storage_kind != session_kind_resource_chain) {
        script_library* library = get_current_script_library();
        const int16_t index = library != nullptr ? find_library_script(library, name) : -1;
        if (index >= 0 && index != listed_script && !script_read_by_playback(index))
            delete_library_script(library, index);
        return;
    }
    in_script_file([&](int16_t file, ResType first_type, ResType continuation_type) {
        Handle h = get_current_file_named_resource(first_type, name);
        if (h == nullptr) return;
        int16_t id = 0;
        ResType type = 0;
        Str255 found{};
        // The id is fetched before the handle is deleted, because the preview and the
        // continuations are found from it.
        if (!get_resource_info(h, &id, &type, found) || script_read_by_playback(id)) {
            release_resource(h);
            return;
        }
        delete_resource(h);
        if (Handle settings = get_current_file_resource(kSessionSettingsType, id)) delete_resource(settings);
        // Continuations have the ids that follow the first chunk's, and the first gap ends the
        // chain: for a script with id 200, 201 and 202 go and a missing 203 stops the loop. The
        // 32-bit counter can pass INT16_MAX and end the loop instead of wrapping.
        for (int32_t next = id + 1; next <= INT16_MAX; ++next) {
            Handle more = get_current_file_resource(continuation_type, static_cast<int16_t>(next));
            if (more == nullptr) break;
            delete_resource(more);
        }
        // Writes the file's changes once, after all the deletions.
        update_resource_file(file);
    });
}

// Returns the chosen script's number, or -1 when the dialog is cancelled or cannot open, or when
// it ends through an export or import. The list definition is made first, under the same id that
// rebuild passes to new_list.
int16_t choose_script(int16_t button_text, int16_t title) {
    Handle definition = make_list_definition(kChooserDialog, draw_script_cell);
    WindowPtr dialog =
        definition ? open_centered_dialog(kChooserDialog, nullptr, window_in_front()) : nullptr;
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return -1;
    }
    // A text missing from the string lists leaves the dialog's own.
    if (title == 157 || title == 158) {
        Str255 text{};
        get_indexed_pstring(text, kTitleStrings, title);
        if (text[0] != 0) set_window_title(dialog, text);
    }
    if (button_text != -1) {
        Str255 text{};
        get_indexed_pstring(text, kMessageList, button_text);
        ControlHandle choose = dialog_item_control(dialog, kChooserChoose);
        if (choose && text[0] != 0) set_control_title(choose, text);
    }
    chooser_state state;
    state.dialog = dialog;
    // The state lives on this call's stack, so the previous pointer is kept and put back before
    // returning; this also lets one chooser run inside another.
    chooser_state* const outer = g_chooser;
    g_chooser = &state;
    const Rect list_box = dialog_item_box(dialog, kChooserList);
    set_dialog_item(dialog, kChooserList, user_item, draw_script_list_item, &list_box);
    // The list is filled and the buttons set before the dialog is shown, so its first drawing is
    // already complete.
    state.rebuild();
    state.follow_selection();
    show_modal_dialog(dialog);
    int16_t result = -1;
    // Scripts added or removed, or another library, while the chooser was open: the selector follows.
    bool changed = false;
    for (;;) {
        event_record event{};
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) {
            // The arrow keys move the selection.
            const uint8_t key = uint8_t(event.message & 0xFF);
            if ((event.kind == key_down_event || event.kind == auto_key_event) &&
                (key == 0x1E || key == 0x1F) && is_dialog_event(&event)) {
                // 0x1E moves up and 0x1F down. Without a selection either key picks row 0; at the
                // ends select clamps, so up on row 0 stays there.
                const int row = state.selected();
                state.select(row < 0 ? 0 : row + (key == 0x1E ? -1 : 1));
                state.follow_selection();
            }
            continue;
        }
        if (item == kChooserList) {
            // A second press on a script is turned into the double-click item and falls through to
            // the choice below; a single press just updates the buttons.
            if (state.press(event)) item = kChooserDoubleClick;
            state.follow_selection();
            if (item == kChooserList) continue;
        }
        const int row = state.selected();
        if (item == kChooserChoose || item == kChooserDoubleClick) {
            if (row >= 0) result = state.scripts[static_cast<size_t>(row)].number;
            break;
        }
        if (item == kChooserCancel) break;
        if (item == kChooserInfo && row >= 0) {
            Str255 name{};
            stored_name(state.scripts[static_cast<size_t>(row)], name);
            show_script_info(name);
            continue;
        }
        if (item == kChooserExport && row >= 0) {
            // Exporting closes the chooser with result still -1, so the caller does not take the
            // exported script as chosen.
            export_script_text(state.scripts[static_cast<size_t>(row)].number);
            break;
        }
        if (item == kChooserImport) {
            // A false result closes the chooser, but only after the volume is flushed and the list
            // reread.
            const bool stay = import_text_script(&changed);
            if (script_library* library = get_current_script_library()) flush_volume(library->vRefNum);
            state.rebuild();
            if (!stay) break;
            state.follow_selection();
            continue;
        }
        if (item == kChooserLibrary) {
            changed |= choose_script_library_file();
            state.rebuild();
            state.follow_selection();
            continue;
        }
        if (item == kChooserDelete && row >= 0) {
            // Copied, because rebuild replaces state.scripts. If delete_script refuses, the two
            // listings match and the selector is not refreshed on this account.
            const std::vector<script_choice> before = state.scripts;
            Str255 name{};
            stored_name(state.scripts[static_cast<size_t>(row)], name);
            delete_script(name);
            if (script_library* library = get_current_script_library()) flush_volume(library->vRefNum);
            state.rebuild();
            changed |= !same_listing(before, state.scripts);
            state.follow_selection();
        }
    }
    // The list draws in the dialog's window, so it is disposed of while that window still exists.
    // g_chooser is put back before the close, so no drawing can reach the disposed list.
    if (state.list) dispose_list(state.list);
    g_chooser = outer;
    close_dialog(dialog);
    if (changed) refresh_script_selector();
    return result;
}
