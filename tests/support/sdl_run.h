#pragma once
// The set-up of a started-program test that runs under the sdl presenter on the tests' X server, and a file
// opened in it through File > Open by X input.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "Platform/DAR32_14/dar_files.h"
#include "support/menu_on_screen.h"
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

// What became of a file opened as a person opens it (see open_by_menu).
struct opened_by_menu {
    bool chosen = false; // File > Open was chosen on the bar
    bool dialog = false; // the open dialog showed
    bool opened = false; // opened answered true
    std::string why;     // why the menu could not be chosen
};

inline std::atomic<bool>& open_dialog_shown() {
    static std::atomic<bool> shown{false};
    return shown;
}

// File > Open chosen on the bar by X input, the path typed into the open dialog and Return, while the
// program's loop runs; opened() is asked on the loop's thread after every pass whether the file's document
// is there. Once it is, after_open(x, pause) runs on the input thread, the loop still running (to read the
// screen back as the server shows the document).
template <typename Opened, typename AfterOpen>
opened_by_menu open_by_menu(event_loop_state& state, const menu_on_screen::bar_layout& bar,
                            const std::string& path, Opened opened, AfterOpen after_open) {
    opened_by_menu r;
    open_dialog_shown() = false;
    set_file_dialog_observer([](layer_window*, const FileDialogRequest&) { open_dialog_shown() = true; });
    std::atomic<bool> busy{true}, done{false};
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            r.chosen = menu_on_screen::choose(x, bar, "File", "Open", pause, &r.why);
            for (int i = 0; i < 300 && r.chosen && !open_dialog_shown(); ++i)
                pause();
            r.dialog = open_dialog_shown();
            if (r.dialog) {
                x_input::pause_ms(200);
                // The name field holds the suggested name, selected: the typed path replaces it.
                x.type(path);
                x.key("Return");
            }
            for (int i = 0; i < 500 && r.dialog && !done; ++i)
                pause();
            if (done) after_open(x, pause);
        } else {
            r.why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    run_while(state, busy, [&] {
        if (opened()) done = true;
    });
    input.join();
    set_file_dialog_observer(nullptr);
    r.opened = done;
    return r;
}

} // namespace sdl_run
