// The shell driven headless as the program runs it: start-up, events through the dispatcher to window
// records, idle time, quit, and the hand-off from a second process. Each scenario runs in a child process
// of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "AppShell/app_startup.h"
#include "AppShell/main_loop.h"
#include "AppShell/win_main.h"
#include "Base/app_globals.h"
#include "Controls/contents_manager.h"
#include "Controls/window_record.h"
#include "FileFormats/document_open.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// The ShellScenario tests hold the real checks but carry the DISABLED_ prefix, so a plain run
// passes over them; the ShellRun tests at the end pass their names to program_scenario::run. A
// scenario sets the shell up, posts or injects events, then lets run_until turn the loop until a
// condition holds or its limit runs out, since nothing is delivered before the loop runs. The
// callbacks count into these globals, which are never reset, so the exact counts hold for one run
// per process.
int g_clicks = 0;
int g_idles = 0;
int g_mouse_ups = 0;

void count_click(window_record*, event_record*) {
    ++g_clicks;
}
void count_mouse_up(window_record*, event_record*) {
    ++g_mouse_ups;
}
int16_t count_idle(window_record*, event_record*) {
    ++g_idles;
    return 1;
}

TEST(ShellScenario, DISABLED_StartDispatchIdleAndQuit) {
    {
        // Taken before start-up, because the preferences file is looked for under this folder at
        // the end.
        std::string root = private_environment();
        ASSERT_TRUE(start_shell());
        ASSERT_TRUE(IsWindow(g_shell.frame_window));
        ASSERT_TRUE(IsWindow(g_shell.client_window));
        char class_name[64] = {};
        GetClassNameA(g_shell.frame_window, class_name, sizeof class_name);
        EXPECT_STREQ(class_name, "VOVMainWndClass");
        EXPECT_EQ(GetParent(g_shell.client_window), g_shell.frame_window);
        ASSERT_NE(g_app.window_list_head, nullptr);

        // A program window with a record of its own.
        Rect bounds{200, 300, 400, 600};
        // The first byte is the length, 4 for "Test"; T is no hex digit, so the escape ends before
        // it.
        const unsigned char title[] = "\x04Test";
        WindowPtr window = new_window(&bounds, title, true, 4, window_in_front(), true, nullptr);
        ASSERT_NE(window, nullptr);
        auto* record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
        init_window_record(record, wr_kind_plain);
        // The callbacks go in after init_window_record, so nothing it fills in can replace them.
        record->click = count_click;
        record->mouse_up = count_mouse_up;
        record->idle = count_idle;
        record->attach(record, window);
        EXPECT_EQ(get_window_record(window), record);

        Rect content{};
        get_window_bounds(window, window_bounds_content, &content);
        // If the content keeps the bounds asked for, top 200, left 300, bottom 400 and right 600,
        // this is the point (450, 300).
        int x = (content.left + content.right) / 2, y = (content.top + content.bottom) / 2;
        display::inject_mouse_move(x, y);
        display::inject_mouse_down(x, y);
        display::inject_mouse_up(x, y);

        event_loop_state state{};
        // Tested with == so that a press delivered twice in one pass fails instead of passing.
        EXPECT_TRUE(run_until(state, [] { return g_clicks == 1 && g_mouse_ups == 1; }));
        EXPECT_EQ(g_app.tracking_record, record);

        // Only a record that asks for idle time gets it.
        EXPECT_TRUE(run_until(
                        state, [] { return false; }, 5) == false);
        EXPECT_EQ(g_idles, 0);
        record->wants_idle = 1;
        EXPECT_TRUE(run_until(state, [] { return g_idles >= 3; }));
        record->wants_idle = 0;

        // Closing the frame ends the loop and writes the preferences.
        PostMessageA(g_shell.frame_window, WM_CLOSE, 0, 0);
        // The close is posted, not sent, so the flag changes only once the loop takes the message.
        EXPECT_TRUE(run_until(state, [] { return g_app.quit != 0; }));
        // With quit set, a further pass returns false, which tells the caller to stop looping.
        EXPECT_FALSE(run_event_loop_pass(&state));

        std::string prefs = root + "/data/Gessary Sparlite";
        std::string found;
        for (const char* name : {"/Gessary/Sparlite 3/Gessary Sparlite Preferences.prf"}) {
            std::ifstream in(prefs + name, std::ios::binary);
            if (in) found = prefs + name;
        }
        ASSERT_FALSE(found.empty()) << "no preferences file under " << prefs;
        int16_t ref = open_resource_file_path(found, fsRdPerm);
        ASSERT_NE(ref, -1);
        // The lookup below searches the current resource file, so this one has to be made current
        // first.
        set_current_resource_file(ref);
        Handle ptrp = get_current_file_resource(four_cc("PTRP"), 2);
        ASSERT_NE(ptrp, nullptr);
        // An exact size, so a field added to the stored record or a change in its padding fails
        // here.
        EXPECT_EQ(get_resource_size(ptrp), 701);
    }
}

TEST(ShellScenario, DISABLED_SecondProcessHandsItsDocumentToTheFirst) {
    {
        std::string root = private_environment();
        ASSERT_TRUE(start_shell());
        std::string document = root + "/handed over.rif";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the second process starts.
        std::ofstream(document) << "picture";

        // Empties the stdio buffers so that the child does not inherit a copy of unwritten output.
        std::fflush(nullptr);
        pid_t second = fork();
        ASSERT_GE(second, 0);
        if (second == 0) {
            std::string program = std::string(GESSARY_BUILD_DIR) + "/GessarySparlite";
            // Set after the fork, so only the child is affected; a leak report could otherwise
            // change the exit status checked below.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            execl(program.c_str(), program.c_str(), document.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit skips the exit handlers copied from the parent,
            // and 127 then fails the check for status 0.
            _exit(127);
        }

        // The second process waits for this one's answer, which is only given while this one runs its
        // loop: keep it running until the second has ended, rather than blocking in waitpid.
        event_loop_state state{};
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop keeps turning;
        // the child's id comes back once, with status filled in.
        bool ended = run_until(
            state, [&] { return waitpid(second, &status, WNOHANG) == second; }, 3000);
        // Done before the assertion, which leaves the function on failure: the child is killed and
        // reaped first, so none is left behind.
        if (!ended) {
            kill(second, SIGKILL);
            waitpid(second, &status, 0);
        }
        ASSERT_TRUE(ended) << "the second process did not end";
        bool received = run_until(
            state, [] { return !requested_documents().empty(); }, 200);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process should end after the hand-off";
        ASSERT_TRUE(received);
        // Give a second delivery the chance to show before counting.
        run_until(
            state, [] { return false; }, 20);
        EXPECT_EQ(requested_documents().size(), 1u) << "the document is handed over once";
        std::string path;
        ASSERT_TRUE(fsspec_to_path(requested_documents().back(), path));
        // The file name holds a space, so equality also shows that the path was not split on the
        // way.
        EXPECT_EQ(path, document);
        // The second process opened no window of its own in this one.
        EXPECT_EQ(FindWindowA("VOVMainWndClass", nullptr), g_shell.frame_window);
    }
}

TEST(ShellScenario, DISABLED_DisplayWithTooFewColoursIsRefused) {
    {
        private_environment();
        win32_reset();
        // The message text is read from this module, so it is loaded before the refusal that needs
        // it.
        g_shell.intl_module = LoadLibraryA("GessaryIntl.dll");
        ASSERT_NE(g_shell.intl_module, nullptr);
        ASSERT_TRUE(register_window_classes(GetModuleHandleA(nullptr), 0x1000));
        // Has to come before init_application_instance, whose refusal depends on these values.
        win32_set_display_caps(4, 1, FALSE);
        EXPECT_FALSE(init_application_instance(GetModuleHandleA(nullptr), SW_SHOW));
        win32_message_box_record last{};
        ASSERT_GE(win32_message_boxes(&last), 1);
        char expected[256] = {};
        LoadStringA(g_shell.intl_module, 2052, expected, sizeof expected);
        EXPECT_STREQ(last.text, expected);
        // If string 2052 were absent, expected would stay empty and could match an empty message;
        // this rules that out.
        EXPECT_NE(std::strlen(expected), 0u);
    }
}

// The names are plain strings that the compiler does not check, so renaming a scenario means
// changing them here too.
TEST(ShellRun, StartDispatchIdleAndQuit) {
    program_scenario::run("ShellScenario", "StartDispatchIdleAndQuit");
}
TEST(ShellRun, SecondProcessHandsItsDocumentToTheFirst) {
    program_scenario::run("ShellScenario", "SecondProcessHandsItsDocumentToTheFirst");
}
TEST(ShellRun, DisplayWithTooFewColoursIsRefused) {
    program_scenario::run("ShellScenario", "DisplayWithTooFewColoursIsRefused");
}

} // namespace
