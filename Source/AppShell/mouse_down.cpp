/*
 * Routes mouse presses to the window records, in normal running through handle_mouse_down and
 * under a modal dialog through modal_dialog_filter. Both ask find_window for the part hit and then
 * call the record's handler for it. A content press leaves its record in g_app.tracking_record,
 * which flush_mouse_events uses to deliver the release. Handlers for content presses and hovering
 * get the event with its point already made local to their window, so the global point is gone
 * afterwards.
 */
#include "AppShell/mouse_down.h"

#include "AppShell/menu_choice.h"
#include "Base/app_globals.h"
#include "Base/menu_state.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/fpu_control.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_handlers.h"
#include "Palettes/palette_windows.h"
#include "Palettes/tooltip_windows.h"
#include "Pictures/layer_tool_cursor.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_sync.h"

namespace {

WindowPtr g_selector_popup_window = nullptr;
window_record* g_selector_popup_record = nullptr;

// Shown over windows that take no content press while a modal dialog is up.
constexpr int16_t kRefusedCursor = 154;

// Makes the window the port, converts the event's point to its local coordinates and lets the record
// handle the press as the tracking record.
void click_in_content(window_record* record, event_record* event) {
    set_port(record->window);
    global_to_local(&event->where);
    g_app.tracking_record = record;
    record->click(record, event);
}

void hide_selector_popup() {
    if (g_selector_popup_window && g_selector_popup_window->visible) hide_window(g_selector_popup_window);
}

} // namespace

WindowPtr* get_selector_popup_window() { return &g_selector_popup_window; }
window_record* get_selector_popup_record() { return g_selector_popup_record; }

void set_selector_popup(WindowPtr window, window_record* record) {
    g_selector_popup_window = window;
    g_selector_popup_record = record;
}

bool effect_preview_open() { return false; }

// A focus_frame of 1 moves the keyboard focus to the frame window after a content press in a
// window of the toggle kind; other values leave the focus alone.
void handle_mouse_down(event_record* event, uint8_t focus_frame) {
    WindowPtr window = nullptr;
    int16_t part = find_window(event->where, &window);
    window_record* record = window ? get_window_record(window) : nullptr;
    // Cleared first, so a press that reaches no content handler leaves no earlier record to
    // receive the next release.
    g_app.tracking_record = nullptr;

    // A press in a window object keeps the popup open, and so does one where there is no window
    // record, such as in the menu bar.
    if (record && !(record->kind_flags & wr_kind_window_object)) hide_selector_popup();

    switch (part) {
    case in_menu_bar: {
        set_cursor_by_id(cursor_arrow, false);
        // The clipboard and then the Edit menu are brought up to date before tracking starts, so
        // the menu opens with current items.
        sync_clipboard();
        update_edit_menu();
        clear_palette_text_focus();
        int32_t choice = track_menu_bar(event->where);
        do_menu_choice(choice, event->modifiers, 0);
        break;
    }
    case in_content:
        if (!record) break;
        // A press in a document ends the typing in a palette field: the keys go to the document again.
        if (record->kind_flags & wr_kind_document) clear_palette_text_focus();
        click_in_content(record, event);
        if (focus_frame == 1 && (record->kind_flags & wr_kind_toggle)) SetFocus(g_shell.frame_window);
        break;
    case in_drag:
        if (record) record->drag(record, event);
        break;
    case in_grow:
        if (record) record->grow(record, event);
        break;
    case in_go_away:
        set_cursor_by_id(cursor_arrow, false);
        // The box is tracked even for a window without a record; close runs when tracking reports
        // true and there is a record.
        if (track_go_away(window, event->where) && record) record->close(record);
        break;
    case in_zoom_in:
    case in_zoom_out:
        set_cursor_by_id(cursor_arrow, false);
        if (track_zoom_box(window, event->where, part) && record) record->zoom(record, event);
        break;
    default: break;
    }
}

// Handles the queued presses and releases in order until none is left, leaving other kinds of
// event in the queue. A release with no tracking record is dropped.
void flush_mouse_events() {
    event_record event{};
    while (get_next_event(event_mask(mouse_down_event) | event_mask(mouse_up_event), &event)) {
        set_fpu_control(g_app.saved_fpu_control);
        if (event.kind == mouse_down_event) {
            handle_mouse_down(&event, 0);
        } else if (g_app.tracking_record) {
            g_app.tracking_record->mouse_up(g_app.tracking_record, &event);
        }
    }
}

namespace {

// Runs one of a record's handlers with the under-modal-dialog flag raised.
template <typename Fn> void under_modal(Fn fn) {
    g_app.under_modal_dialog = 1;
    fn();
    g_app.under_modal_dialog = 0;
}

void modal_mouse_down(event_record* event, WindowPtr dialog) {
    WindowPtr window = nullptr;
    int16_t part = find_window(event->where, &window);
    // Null for the dialog itself as well as for windows without a record, so the record tests
    // below also keep the dialog out of the record handlers.
    window_record* record = (window && window != dialog) ? get_window_record(window) : nullptr;

    switch (part) {
    case in_menu_bar: {
        set_cursor_by_id(cursor_arrow, false);
        // The high word is the menu and the low word the item: 0x00010003, item 3 of menu 1, is
        // carried out, 0x00010001 beeps, and 0, no choice, passes silently.
        int32_t choice = track_menu_bar(event->where);
        clear_menu_highlight();
        // Only the items of menu 1 other than its first reach the menus under a dialog.
        if ((choice >> 16) == 1 && (choice & 0xFFFF) != 1)
            do_menu_choice(choice, event->modifiers, 0);
        else if (choice != 0)
            beep();
        break;
    }
    case in_grow:
        if (record) under_modal([&] { record->grow(record, event); });
        break;
    case in_drag:
        if (record) {
            under_modal([&] { record->drag(record, event); });
        } else if (window == dialog) {
            drag_window(dialog, event->where, &g_app.drag_bounds);
        } else {
            beep();
        }
        break;
    case in_go_away:
        set_cursor_by_id(cursor_arrow, false);
        // No window is closed from here while the dialog is up; the press gets just a beep.
        beep();
        break;
    case in_zoom_in:
    case in_zoom_out:
        set_cursor_by_id(cursor_arrow, false);
        // The record is tested first, so the dialog's own zoom box is not tracked at all.
        if (record && track_zoom_box(window, event->where, part))
            under_modal([&] { record->zoom(record, event); });
        break;
    case in_content:
        if (window == dialog) {
            beep();
        } else if (!record || (record->kind_flags & wr_kind_document)) {
            // Document windows ignore presses under a modal dialog.
        } else if (record->kind_flags & wr_kind_frame_stack_dialog) {
            beep();
        } else {
            under_modal([&] { click_in_content(record, event); });
        }
        break;
    default: beep(); break;
    }
}

// Sets the cursor under a modal dialog: the arrow over the dialog, outside window content and over
// windows without a record, the refusing cursor over documents and frame stack dialogs. Other
// windows choose their own through hover.
void modal_hover(event_record* event, WindowPtr dialog) {
    WindowPtr window = nullptr;
    int16_t part = find_window(event->where, &window);
    if (part != in_content || !window) {
        set_cursor_by_id(cursor_arrow, false);
        return;
    }
    window_record* record = window != dialog ? get_window_record(window) : nullptr;
    if (!record) {
        set_cursor_by_id(cursor_arrow, false);
        return;
    }
    if (record->kind_flags & (wr_kind_document | wr_kind_frame_stack_dialog)) {
        set_cursor_by_id(kRefusedCursor, false);
        return;
    }
    set_port(window);
    global_to_local(&event->where);
    under_modal([&] { record->hover(record, event); });
}

} // namespace

// Handles one event while the dialog is up, then puts the dialog back in front and restores the
// resource file. It returns 1 whatever the event was.
int16_t modal_dialog_filter(event_record* event, WindowPtr dialog, int16_t item, modal_update_callback update) {
    (void)item;
    set_fpu_control(g_app.saved_fpu_control);
    // A dialog is in front: Control held over the document behind it no longer stands for the adjuster.
    end_layer_tool_modifier_mode();
    // The handlers below run with the main resource file current, if there is one; the caller's
    // file is put back before returning.
    int16_t saved_resource_file = get_current_resource_file();
    if (g_app.main_resource_file >= 0) set_current_resource_file(g_app.main_resource_file);
    // The tooltip is taken down while a dialog is up; an update of it already in hand names a window gone.
    WindowPtr taken_down = nullptr;
    if (palette_tooltips_on() && palette_tooltip_shown()) {
        taken_down = get_tooltip_window();
        hide_palette_tooltip();
    }

    switch (event->kind) {
    case mouse_down_event: modal_mouse_down(event, dialog); break;
    case activate_event: {
        WindowPtr front_doc = front_document_window();
        // When some other window is being activated, a front document still drawn as active loses
        // its highlight and has its frame redrawn.
        if (front_doc && front_doc != event_window(*event) && is_window_highlighted(front_doc)) {
            set_window_highlight(front_doc, false);
            draw_document_window_frame(front_doc);
        }
        break;
    }
    case update_event: {
        WindowPtr window = event_window(*event);
        // Compared before anything is read through the pointer, since the tooltip window may be
        // gone by now.
        if (!window || window == taken_down) break;
        if (window->kind == dialog_window_kind) {
            begin_window_update(window);
            draw_dialog(window);
            end_window_update(window);
            break;
        }
        window_record* record = get_window_record(window);
        begin_window_update(window);
        set_port(window);
        if (record) record->update(record, event);
        // The caller's callback draws over what the record has just drawn, for the front document
        // alone, and has to run before the update ends.
        if (update && window == front_document_window()) update(event);
        end_window_update(window);
        break;
    }
    case null_event: modal_hover(event, dialog); break;
    case os_event:
        // The top byte of the message tells the kinds of os_event apart; those other than mouse
        // movement are ignored.
        if ((event->message & 0xFF000000u) == mouse_moved_message) modal_hover(event, dialog);
        break;
    default: break;
    }

    // A press handled above may have brought another window forward, so the dialog is activated
    // again if it lost the front or its highlight.
    if (dialog && (get_front_window() != dialog || !is_window_highlighted(dialog))) activate_window(dialog);
    // The hover, click and update paths switch the port to other windows; the dialog needs its own
    // back.
    if (dialog) set_port(dialog);
    set_current_resource_file(saved_resource_file);
    return 1;
}
