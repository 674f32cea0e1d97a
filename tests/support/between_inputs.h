#pragma once
// Looks at the program between injected inputs while a modal dialog runs (a preview that follows a drag).
#include <functional>

#include "AppShell/mouse_down.h"
#include "AppShell/shell_hooks.h"
#include "Controls/dialog_step.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Display/display.h"
#include "support/dialog_input.h"

// A look at the program once the input injected before it has been taken, while a modal dialog runs: a
// click outside the dialog goes to the dialog loops' filter, here the look's, which runs the look on the
// click's release (no input waiting, so that a window's drawing is not cut short) and takes the click.
// Every other event goes to the shell's filter; the look injects what comes after it; the shell's filter
// comes back with restore().
struct between_inputs {
    static std::function<void()>& look() {
        static std::function<void()> f;
        return f;
    }
    static bool filter(event_record* e, WindowPtr dialog) {
        if (e->kind == mouse_up_event && look()) {
            const std::function<void()> f = std::move(look());
            look() = nullptr;
            f();
            return true;
        }
        if (e->kind == mouse_down_event || e->kind == mouse_up_event) return true;
        return modal_dialog_filter(e, dialog, 1, nullptr) != 0;
    }
    // Queues the click that runs f after the click at `last` (the dialog's local point) was taken; the
    // mouse then stands at `last` again, where a slider or marker being followed reads it.
    static void then(WindowPtr dialog, Point last, std::function<void()> f) {
        look() = std::move(f);
        set_dialog_event_filter(filter);
        int width = 0, height = 0;
        (void)display::frame(&width, &height);
        // The desktop's corner; without a display frame (a test of dialogs alone), just off the dialog.
        POINT away{2, height - 3};
        if (height <= 0) away = dialog_input::screen_point(dialog, Point{-8, -8});
        display::inject_mouse_move(away.x, away.y);
        display::inject_mouse_down(away.x, away.y);
        display::inject_mouse_up(away.x, away.y);
        const POINT back = dialog_input::screen_point(dialog, last);
        display::inject_mouse_move(back.x, back.y);
    }
    static void restore() {
        look() = nullptr;
        install_shell_hooks();
    }
};
