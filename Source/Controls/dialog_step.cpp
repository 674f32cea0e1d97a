/*
 * Takes one event at a time for a modal loop and decides who gets it: the caller's look first,
 * then either the background filter or the dialog itself. next_dialog_step fetches the event,
 * dispatch_dialog_event keeps the dialog in front and its button outlined, and route_dialog_event
 * makes the choice in between. run_name_dialog is a complete loop built on these steps. The
 * installed filter is the one state they share; until it is set, a null event that no look takes
 * ends the loop.
 */
#include "Controls/dialog_step.h"

#include <cstring>

#include "Base/menu_state.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/display.h"

namespace {

dialog_event_filter g_event_filter = nullptr;

// The frontmost visible window that may be active: palettes and pop-up lists float above every other.
WindowPtr front_non_floating_window() {
    for (WindowPtr w = get_window_list(); w; w = w->next)
        if (w->visible && !is_floating_definition(w->definition)) return w;
    return nullptr;
}

dialog_step route_dialog_event(WindowPtr dialog, event_record* event, int16_t* item) {
    // The dialog's own update is the one update that stays here. Testing it first also spares it
    // the is_dialog_event check, so it cannot be sent to the filter.
    const bool own_update = event->kind == update_event && event_window(*event) == dialog;
    if (!own_update && (event->kind == null_event || event->kind == update_event || event->kind == 15 ||
                        !is_dialog_event(event))) {
        return filter_background_dialog_event(event, dialog) ? dialog_step::other : dialog_step::end;
    }
    *item = 0;
    if (filter_dialog_key_event(dialog, event, item)) return dialog_step::item;
    WindowPtr hit = nullptr;
    // A hit in another dialog gives other although *item may already be filled, so callers may
    // read *item as an answer only after dialog_step::item.
    if (!handle_dialog_event(event, &hit, item) || hit != dialog) return dialog_step::other;
    return dialog_step::item;
}

dialog_step dispatch_dialog_event(WindowPtr dialog, event_record* event, int16_t* item) {
    // A window the system activates late (the one a closed dialog handed back to), or one a click brought
    // forward, must not stay in front of the modal dialog and take its keys.
    if (dialog && dialog->visible && front_non_floating_window() != dialog) activate_window(dialog);
    const dialog_step step = route_dialog_event(dialog, event, item);
    // Drawing the dialog again covers the default button's outline: it is drawn anew after.
    if (dialog && event->kind == update_event && event_window(*event) == dialog)
        outline_default_button(dialog);
    return step;
}

} // namespace

void set_dialog_event_filter(dialog_event_filter filter) {
    g_event_filter = filter;
}

bool filter_background_dialog_event(event_record* event, WindowPtr dialog) {
    return event != nullptr && g_event_filter != nullptr && g_event_filter(event, dialog);
}

bool event_in_window_content(const event_record& event, WindowPtr window, Point* local) {
    WindowPtr under = nullptr;
    if (window == nullptr || find_window(event.where, &under) != in_content || under != window) return false;
    saved_port keep;
    // global_to_local converts by the current port, so the window has to be the port first.
    set_port(window);
    *local = event.where;
    global_to_local(local);
    return true;
}

dialog_step next_dialog_step(WindowPtr dialog, int16_t* item, event_record* taken, const dialog_event_look& look) {
    event_record event{};
    const bool got = wait_next_event(every_event, &event, 6, nullptr);
    // Copied before the look or the dialog runs, so the caller sees the event as it arrived.
    if (taken) *taken = event;
    // Without a display nothing more can come once the injected input has run out.
    if (!got && display::is_headless() && !display::current().has_pending()) return dialog_step::end;
    if (look) {
        int16_t answer = 0;
        // An event the look takes skips the dialog, the filter and the bring-to-front check for
        // this step.
        if (look(&event, &answer)) {
            *item = answer;
            return answer > 0 ? dialog_step::item : dialog_step::other;
        }
    }
    return dispatch_dialog_event(dialog, &event, item);
}

bool run_name_dialog(int16_t dialog_id, int16_t field, unsigned char* text, int longest_for_ok,
                     const std::function<bool(unsigned char* text)>& accept,
                     const std::function<void(WindowPtr dialog, unsigned char* text)>& field_hit) {
    if (!text) return false;
    WindowPtr dialog = open_centered_dialog(dialog_id, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return false;
    set_dialog_item_text(dialog, field, text);
    select_item_text(dialog, field, 0, 32767);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    int16_t kind = 0;
    Handle ok = nullptr;
    Rect box{};
    query_dialog_item(dialog, 1, &kind, &ok, &box);
    Str255 typed{};
    bool chosen = false;
    for (bool done = false; !done;) {
        // Read again on each pass, so the dimming of OK follows the typing. With a limit of 31,
        // lengths 1 to 31 give highlight 0, while 0 and 32 give 255.
        get_dialog_item_text(dialog, field, typed);
        if (ok)
            set_control_highlight(reinterpret_cast<ControlHandle>(ok),
                                  typed[0] >= 1 && typed[0] <= longest_for_ok ? 0 : 255);
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        get_dialog_item_text(dialog, field, typed);
        if (item == 1 && typed[0] >= 1) {
            // The length is tested after accept because accept may lengthen the name. Its changes
            // live in typed alone, so after a continue they are gone: the next pass reads the
            // field again.
            if (accept && !accept(typed)) continue;
            if (typed[0] > longest_for_ok) continue;
            // Copies the length byte too, so text needs room for longest_for_ok + 1 bytes. Cancel
            // and an ended loop leave it unchanged.
            std::memcpy(text, typed, size_t(typed[0]) + 1);
            chosen = done = true;
        } else if (item == 2) {
            done = true;
        } else if (item == field && field_hit) {
            field_hit(dialog, typed);
        }
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    return chosen;
}
