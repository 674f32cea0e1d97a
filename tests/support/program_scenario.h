#pragma once
// Tests of a started program: start-up fills process-wide state, so each scenario is a disabled test of
// its own executable, run in a fresh process, with a private user folder and runtime folder, started as
// WinMain starts the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "AppShell/app_startup.h"
#include "AppShell/main_loop.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/win_main.h"
#include "Base/app_globals.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/fresh_process.h"
#include "support/started_program.h"

namespace program_scenario {

// Runs the disabled test suite.DISABLED_name of this executable in a fresh process and expects it to pass.
inline void run(const char* suite, const char* name) {
    run_in_fresh_process(suite, name);
}

using started_program::private_environment;
using started_program::start_shell;

// Runs loop passes until done() or the pass limit, keeping the waits short: the tests need not sleep.
inline bool run_until(event_loop_state& state, const std::function<bool()>& done, int max_passes = 400) {
    for (int i = 0; i < max_passes; ++i) {
        if (done()) return true;
        if (!run_event_loop_pass(&state)) return done();
        if (state.sleep > 2) state.sleep = 2;
    }
    return done();
}

// A press and release at a screen point, as a user's click; the next loop passes take it.
inline void click_at(int h, int v) {
    display::inject_mouse_move(h, v, 0, 0);
    display::inject_mouse_down(h, v, display::button_left, 0);
    display::inject_mouse_up(h, v, display::button_left, 0);
}

// A click at the middle of a rectangle of a window (in the window's coordinates).
inline void click_in(GrafPtr window, const Rect& r) {
    const Point o = port_global_origin(window);
    click_at(o.h + (r.left + r.right) / 2, o.v + (r.top + r.bottom) / 2);
}

// Runs count loop passes, whatever they do.
inline void run_passes(event_loop_state& state, int count) {
    int passes = 0;
    run_until(state, [&] { return ++passes > count; });
}

// A drag with the left button from one screen point to another in steps, with loop passes between the
// moves as a user's hand gives the program time: a brush stroke when it crosses a document's picture.
inline void drag_in_steps(event_loop_state& state, int h0, int v0, int h1, int v1, int steps = 24) {
    display::inject_mouse_move(h0, v0, 0, 0);
    display::inject_mouse_down(h0, v0, display::button_left, 0);
    run_passes(state, 3);
    for (int i = 1; i <= steps; ++i) {
        display::inject_mouse_move(h0 + (h1 - h0) * i / steps, v0 + (v1 - v0) * i / steps, display::button_left,
                                   0);
        run_passes(state, 1);
    }
    display::inject_mouse_up(h1, v1, display::button_left, 0);
    run_passes(state, 10);
}

} // namespace program_scenario
