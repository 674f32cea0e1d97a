#pragma once
// The program started as WinMain starts it, up to the event loop, in a user folder and runtime folder of
// the run's own, under the headless presenter: for the program scenarios of the tests and for the
// benchmarks that measure a started program. Header only, without the test framework.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "AppShell/app_startup.h"
#include "AppShell/shell_hooks.h"
#include "AppShell/welcome_screen.h"
#include "AppShell/win_main.h"
#include "Base/app_globals.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/process_scratch.h"

namespace started_program {

// Gives the run a private user folder and runtime folder and the headless presenter, so that start-up
// neither reads nor writes the user's; the folder made, which goes when the test process exits.
inline std::string private_environment() {
    const std::string made = process_scratch::make_folder("gessary_started", '_');
    const std::string root = made.empty() ? "/tmp" : made;
    const std::string data = root + "/data", run = root + "/run";
    mkdir(data.c_str(), 0700);
    mkdir(run.c_str(), 0700);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    setenv("GESSARY_DISPLAY", "headless", 1);
    return root;
}

// Start-up as WinMain does it, up to the event loop, from the build folder's resources.
inline bool start_shell() {
    install_shell_hooks();
    win32_reset();
    open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    g_shell.intl_module = LoadLibraryA("GessaryIntl.dll");
    if (!g_shell.intl_module) return false;
    if (!register_window_classes(GetModuleHandleA(nullptr), 0x1000)) return false;
    if (!init_application_instance(GetModuleHandleA(nullptr), SW_SHOW)) return false;
    init_application_globals();
    // Start-up ends with the welcome screen, which waits for the user: it closes at once unless the
    // caller set its own look at it.
    if (!welcome_shown_hook()) set_welcome_shown_hook([] { close_welcome_dialog(); });
    return init_application();
}

} // namespace started_program
