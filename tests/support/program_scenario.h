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

#include "AppShell/app_globals.h"
#include "AppShell/app_startup.h"
#include "AppShell/main_loop.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/win_main.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/fresh_process.h"

namespace program_scenario {

// Runs the disabled test suite.DISABLED_name of this executable in a fresh process and expects it to pass.
inline void run(const char* suite, const char* name) {
    run_in_fresh_process(suite, name);
}

// Gives the run a private user folder and runtime folder and the headless presenter; the folder made.
inline std::string private_environment() {
    char pattern[] = "/tmp/gessary_scenario_XXXXXX";
    const char* made = mkdtemp(pattern);
    const std::string root = made ? made : "/tmp";
    const std::string data = root + "/data", run = root + "/run";
    mkdir(data.c_str(), 0700);
    mkdir(run.c_str(), 0700);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    setenv("GESSARY_DISPLAY", "headless", 1);
    return root;
}

// Start-up as WinMain does it, up to the event loop.
inline bool start_shell() {
    win32_reset();
    open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    g_shell.intl_module = LoadLibraryA("GessaryIntl.dll");
    if (!g_shell.intl_module) return false;
    if (!register_window_classes(GetModuleHandleA(nullptr), 0x1000)) return false;
    if (!init_application_instance(GetModuleHandleA(nullptr), SW_SHOW)) return false;
    init_application_globals();
    // Start-up ends with the welcome screen, which waits for the user: it closes at once unless the
    // scenario set its own look at it.
    if (!welcome_shown_hook()) set_welcome_shown_hook([] { close_welcome_dialog(); });
    return init_application();
}

// Runs loop passes until done() or the pass limit, keeping the waits short: the tests need not sleep.
inline bool run_until(event_loop_state& state, const std::function<bool()>& done, int max_passes = 400) {
    for (int i = 0; i < max_passes; ++i) {
        if (done()) return true;
        if (!run_event_loop_pass(&state)) return done();
        if (state.sleep > 2) state.sleep = 2;
    }
    return done();
}

} // namespace program_scenario
