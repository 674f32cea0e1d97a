/*
 * Takes an event for a modal dialog, or accepts one already taken, and routes it to the program's
 * filter, the dialog's key filter or the dialog itself. The answer tells the loop whether to act,
 * ask again or stop.
 */
#include "AppShell/shell_dialog_loop.h"

#include "AppShell/mouse_down.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/Display/display.h"

dialog_step next_dialog_step(WindowPtr dialog, int16_t* item, event_record* taken) {
    event_record event{};
    const bool got = wait_next_event(every_event, &event, 6, nullptr);
    if (taken) *taken = event;
    // Without a display nothing more can come once the injected input has run out.
    if (!got && display::is_headless() && !display::current().has_pending()) return dialog_step::end;
    return dispatch_dialog_event(dialog, &event, item);
}

dialog_step dispatch_dialog_event(WindowPtr dialog, event_record* event, int16_t* item) {
    const bool own_update = event->kind == update_event && event_window(*event) == dialog;
    // The dialog's own update passes without asking is_dialog_event; another window's update goes
    // to the program's filter, whose zero answer ends the loop.
    if (!own_update && (event->kind == null_event || event->kind == update_event || event->kind == 15 ||
                        !is_dialog_event(event))) {
        return modal_dialog_filter(event, dialog, 1, nullptr) ? dialog_step::other : dialog_step::end;
    }
    *item = 0;
    if (filter_dialog_key_event(dialog, event, item)) return dialog_step::item;
    WindowPtr hit = nullptr;
    // A hit that belongs to another window is not reported as an item.
    if (!handle_dialog_event(event, &hit, item) || hit != dialog) return dialog_step::other;
    return dialog_step::item;
}
