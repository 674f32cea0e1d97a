#pragma once
// The set-up of a started-program test that runs under the sdl presenter on the tests' X server.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "support/program_scenario.h"
#include "support/x_input.h"

namespace sdl_run {

// Readies the child process for the sdl presenter: an alarm that ends it should the server never answer,
// Xlib made safe for the input thread, a private user folder; the folder's path.
inline std::string prepare(unsigned alarm_seconds) {
    alarm(alarm_seconds);
    x_input::init_threads();
    const std::string root = program_scenario::private_environment();
    setenv("GESSARY_DISPLAY", "sdl", 1);
    return root;
}

// Runs the program's loop, waking at least every 2 ms, until the input thread clears busy (the alarm bounds
// it); each_pass runs on the loop's thread after every pass.
template <typename EachPass>
inline void run_while(event_loop_state& state, const std::atomic<bool>& busy, EachPass each_pass) {
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
        each_pass();
    }
}
inline void run_while(event_loop_state& state, const std::atomic<bool>& busy) {
    run_while(state, busy, [] {});
}

} // namespace sdl_run
