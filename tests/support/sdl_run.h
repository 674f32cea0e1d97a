#pragma once
// The set-up of a started-program test that runs under the sdl presenter on the tests' X server.
#include <unistd.h>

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

} // namespace sdl_run
