// Under an X server of its own (Xvfb), the shell with the sdl presenter driven by real input: clicks and
// keys made through the server's test extension from a thread of the test's own, while the program's
// thread runs its event loop and its modal loops. The splash screen shows on the server while start-up
// runs; Quit by its key (Ctrl+Q) and by the frame's close box asks about a changed document and its
// answer, by key or by click, ends the program, writing the preferences; the Preferences dialog opens from
// its menu item and closes with Escape and with Cancel. The screens are written into the build folder as
// splash_screen_xvfb.png, quit_question_xvfb.png and preferences_xvfb.png. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/splash_screen.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "Platform/Win32/win32_messages.h"
#include "prefs_file_change.h"
#include "support/frame_menu_items.h"
#include "support/sdl_run.h"
#include "support/program_scenario.h"
#include "support/x_screen.h"
#include "support/x_input.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::start_shell;

using x_screen::rgb_of;
using x_screen::screen;

// Runs the program's loop while the input thread is busy, and then until done() or a few hundred passes
// more (the alarm bounds it all).
template <typename Done> void run_while(event_loop_state& state, const std::atomic<bool>& busy, Done done) {
    for (int after = 0; busy.load() || (after < 300 && !done()); after += busy.load() ? 0 : 1) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
    }
}

// The run's private folder.
std::string start_under_sdl() {
    return sdl_run::prepare(60);
}

#define SKIP_WITHOUT_SDL_WINDOW()                                                                            \
    if (std::string(display::current().name()) != "sdl")                                                     \
    GTEST_SKIP() << "SDL opened no window on the "                                                           \
                    "server"

// A window shown while the program runs a modal loop, as the observer on the program's thread saw it:
// its content on the screen and the centre of the button with the title asked for; `shown` is set last.
struct shown_window {
    std::atomic<bool> shown{false};
    int16_t alert_id = 0, dialog_id = 0;
    RECT content{};
    POINT button{-1, -1};
};
shown_window g_shown;
std::string g_button_title;

POINT button_centre(WindowPtr w, const std::string& title) {
    Rect content{};
    get_window_bounds(w, window_bounds_content, &content);
    for (int16_t i = 1; i <= count_dialog_items(w); ++i) {
        ControlHandle c = dialog_item_control(w, i);
        if (!c) continue;
        Str255 text{};
        get_control_title(c, text);
        if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) != title) continue;
        int16_t kind = 0;
        Handle h = nullptr;
        Rect box{};
        get_dialog_item(w, i, &kind, &h, &box);
        return POINT{content.left + (box.left + box.right) / 2, content.top + (box.top + box.bottom) / 2};
    }
    return POINT{-1, -1};
}

void note_shown(WindowPtr w) {
    if (!is_dialog_window(w) || g_shown.shown.load()) return;
    if (w == current_alert_window()) {
        layer_alert_record last;
        layer_alerts_shown(&last);
        g_shown.alert_id = last.id;
    }
    g_shown.dialog_id = get_dialog_id(w);
    Rect content{};
    get_window_bounds(w, window_bounds_content, &content);
    g_shown.content = RECT{content.left, content.top, content.right, content.bottom};
    g_shown.button = button_centre(w, g_button_title);
    draw_dialog(w);
    win32_present();
    g_shown.shown = true;
}

// Waits for the observer to see the window, then for the server to show its face and its title bar in
// the active caption colour (drawn a moment after the window first shows); the screen kept.
bool wait_for_window(screen* s, double* face_share, double* title_share) {
    for (int i = 0; i < 250 && !g_shown.shown.load(); ++i)
        x_input::pause_ms(20);
    if (!g_shown.shown.load()) return false;
    const uint32_t face = rgb_of(COLOR_BTNFACE), caption = rgb_of(COLOR_ACTIVECAPTION);
    const RECT& c = g_shown.content;
    const RECT title_row{c.left + 4, c.top - 6, c.left + (c.right - c.left) / 2, c.top - 5};
    *face_share = *title_share = 0.0;
    for (int i = 0; i < 150 && (*face_share < 0.3 || *title_share < 0.5); ++i) {
        x_input::pause_ms(20);
        if (!s->grab()) continue;
        *face_share = s->share(c, [face](uint32_t p) { return p == face; });
        *title_share = s->share(title_row, [caption](uint32_t p) { return p == caption; });
    }
    return true;
}

// The close box of the frame on the screen: where the frame's hit test answers HTCLOSE on its title bar.
POINT close_box_centre() {
    RECT frame{};
    GetWindowRect(g_shell.frame_window, &frame);
    for (int y = frame.top; y < frame.top + 40; ++y)
        for (int x = frame.right - 1; x > frame.right - 80; --x)
            if (SendMessageA(g_shell.frame_window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                return POINT{x - 6, y + 6};
    return POINT{-1, -1};
}

// The splash screen: the picture's dark evening sky over its top, the light notice panel near its foot.
bool looks_like_splash(const screen& s, const RECT& r) {
    const int h = r.bottom - r.top;
    const RECT sky{r.left + 20, r.top + 20, r.right - 20, r.top + h * 2 / 5};
    const RECT panel{r.left + 20, r.top + h * 3 / 4, r.right - 20, r.bottom - 20};
    const double dark = sky.bottom > sky.top
                            ? s.share(sky,
                                      [](uint32_t p) {
                                          const int red = int(p >> 16 & 0xFF), green = int(p >> 8 & 0xFF),
                                                    blue = int(p & 0xFF);
                                          return red + green + blue < 3 * 0x90 && blue > green;
                                      })
                            : 0.0;
    const double light = s.share(panel, [](uint32_t p) {
        return (p >> 16 & 0xFF) > 0xD8 && (p >> 8 & 0xFF) > 0xD0 && (p & 0xFF) > 0xC0;
    });
    return dark > 0.5 && light > 0.5;
}

TEST(ShellXvfbInput, DISABLED_TheSplashScreenShowsWhileStartUpRuns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    start_under_sdl();
    // The screens the server shows while start-up runs, each kept once.
    std::vector<screen> seen;
    std::atomic<bool> starting{true};
    std::thread watch([&] {
        screen s;
        while (starting.load() && seen.size() < 40) {
            if (s.grab() && (seen.empty() || seen.back().px != s.px)) seen.push_back(s);
            x_input::pause_ms(10);
        }
    });
    const bool started = start_shell();
    starting = false;
    watch.join();
    ASSERT_TRUE(started);
    SKIP_WITHOUT_SDL_WINDOW();
    ASSERT_EQ(current_splash_screen(), nullptr) << "the splash screen goes when start-up ends";
    // Where start-up showed it: shown again the same way, measured and closed.
    show_splash_screen();
    ASSERT_NE(current_splash_screen(), nullptr) << "the branding file is built beside the program";
    RECT r{};
    GetWindowRect(current_splash_screen()->window(), &r);
    close_splash_screen();
    int splash_screens = 0;
    const screen* shown = nullptr;
    for (const screen& s : seen)
        if (looks_like_splash(s, r)) {
            ++splash_screens;
            shown = &s;
        }
    EXPECT_GE(splash_screens, 1) << "of " << seen.size() << " screens seen during start-up";
    if (shown) {
        EXPECT_TRUE(shown->write("splash_screen_xvfb.png"));
    }
    // After start-up the frame shows where the splash screen was.
    screen after;
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();
    ASSERT_TRUE(after.grab());
    EXPECT_FALSE(looks_like_splash(after, r));
}

enum class quit_by { key, close_box };
enum class answer_by { key, click, none };

// Quit by the key or the close box; with a changed document the save question (alert 210) shows and is
// answered "Don't Save" by its key or by a click on the button; the program ends with the document closed.
void quit(quit_by how, answer_by answer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string prefs = start_under_sdl() + kPrefsFile;
    ASSERT_TRUE(start_shell());
    SKIP_WITHOUT_SDL_WINDOW();
    // The file's time set far back, so that the write on the way out shows however soon it follows
    // start-up's.
    ASSERT_GE(changed_at(prefs), 0) << "start-up made the preferences file";
    const timespec old_times[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, prefs.c_str(), old_times, 0), 0);
    ASSERT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    current_canvas->changed = answer != answer_by::none;
    const POINT close_box = close_box_centre();
    ASSERT_GE(close_box.x, 0) << "the frame has no close box";
    g_button_title = "Don't Save";
    set_window_shown_observer(note_shown);
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();

    std::atomic<bool> busy{true};
    bool input_ok = true, alert_seen = false;
    double face_share = 0.0, title_share = 0.0;
    std::thread input([&] {
        x_input::connection x;
        input_ok = x.ok();
        if (input_ok) {
            x_input::pause_ms(100);
            if (how == quit_by::key) {
                input_ok = x.key("q", x_input::control);
            } else {
                x.click(close_box.x, close_box.y);
            }
            if (answer != answer_by::none) {
                screen s;
                alert_seen = wait_for_window(&s, &face_share, &title_share);
                if (alert_seen) {
                    s.write("quit_question_xvfb.png");
                    if (answer == answer_by::key)
                        x.key("n");
                    else if (g_shown.button.x >= 0)
                        x.click(g_shown.button.x, g_shown.button.y);
                }
            }
        }
        busy = false;
    });
    run_while(state, busy, [] { return g_app.quit != 0; });
    input.join();
    set_window_shown_observer(nullptr);
    ASSERT_TRUE(input_ok) << "no connection to the X server, or no key for Ctrl+Q";
    if (answer != answer_by::none) {
        ASSERT_TRUE(alert_seen) << "no save question";
        EXPECT_EQ(g_shown.alert_id, 210);
        EXPECT_GE(face_share, 0.3) << "the server's screen shows the save question";
        EXPECT_GE(title_share, 0.5) << "the save question's title bar is drawn";
        if (answer == answer_by::click) {
            EXPECT_GE(g_shown.button.x, 0) << "no Don't Save button";
        }
    } else {
        EXPECT_FALSE(g_shown.shown.load()) << "a question without a change to save";
    }
    EXPECT_NE(g_app.quit, 0) << "the program goes on";
    EXPECT_EQ(current_canvas, nullptr);
    EXPECT_GT(changed_at(prefs), 1000000000LL) << "the preferences are written on the way out";
}

TEST(ShellXvfbInput, DISABLED_CtrlQAsksAndItsKeyAnswerEndsTheProgram) {
    quit(quit_by::key, answer_by::key);
}

TEST(ShellXvfbInput, DISABLED_TheCloseBoxAsksAndDontSaveEndsTheProgram) {
    quit(quit_by::close_box, answer_by::click);
}

TEST(ShellXvfbInput, DISABLED_CtrlQWithNothingChangedEndsTheProgramAtOnce) {
    quit(quit_by::key, answer_by::none);
}

struct drop_found {
    bool found = false;
    RECT r{};
};

// A drop-down on the screen whose border's top-left corner is at (left, top): measured along its inner
// edges.
drop_found find_drop(const screen& s, int left, int top) {
    const uint32_t face = rgb_of(COLOR_MENU), border = rgb_of(COLOR_3DDKSHADOW);
    drop_found d;
    if (s.at(left, top) != border || s.at(left + 1, top + 1) != face) return d;
    int right = left + 1, bottom = top + 1;
    while (s.at(right, top + 1) == face)
        ++right;
    while (s.at(left + 1, bottom) == face)
        ++bottom;
    d.r = RECT{left, top, right + 1, bottom + 1};
    d.found = right - left >= 100;
    return d;
}

// The top of an item in a drop-down, from its top, as the window system lays them out (items 20 high,
// separators 8, from 2).
int item_top(HMENU menu, int index) {
    int y = 2;
    for (int j = 0; j < index; ++j) {
        const UINT state = GetMenuState(menu, UINT(j), MF_BYPOSITION);
        y += !(state & MF_POPUP) && (state & MF_SEPARATOR) ? 8 : 20;
    }
    return y;
}

using frame_menu_items::item_index;

// Edit > Preferences > its first page opened by clicks, the dialog closed by Escape and then by Cancel.
TEST(ShellXvfbInput, DISABLED_PreferencesOpensFromItsItemAndClosesByEscapeAndCancel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    start_under_sdl();
    ASSERT_TRUE(start_shell());
    SKIP_WITHOUT_SDL_WINDOW();
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    const int edit = item_index(bar, "Edit");
    ASSERT_GE(edit, 0);
    HMENU edit_menu = GetSubMenu(bar, edit);
    const int prefs = item_index(edit_menu, "Preferences");
    ASSERT_GE(prefs, 0);
    HMENU prefs_menu = GetSubMenu(edit_menu, prefs);
    ASSERT_NE(prefs_menu, nullptr) << "Preferences holds the pages";
    char first_page[128] = {};
    GetMenuStringA(prefs_menu, 0, first_page, sizeof first_page, MF_BYPOSITION);
    RECT title{};
    ASSERT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, edit, &title));
    const int prefs_top = item_top(edit_menu, prefs), first_top = item_top(prefs_menu, 0);
    g_button_title = "Cancel";
    set_window_shown_observer(note_shown);
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();

    struct round {
        bool drop = false, submenu = false, dialog = false, closed = false;
        double face = 0.0, title = 0.0;
        int16_t dialog_id = 0;
        POINT cancel{-1, -1};
    };
    round rounds[2];
    std::atomic<bool> busy{true};
    bool input_ok = true;
    std::thread input([&] {
        x_input::connection x;
        input_ok = x.ok();
        for (int k = 0; k < 2 && input_ok; ++k) {
            round& r = rounds[k];
            g_shown.shown = false;
            screen before, s;
            // The screen as the last round left it, once the server has drawn it all.
            if (!before.grab_settled([] { x_input::pause_ms(20); })) break;
            x.click((title.left + title.right) / 2, (title.top + title.bottom) / 2);
            drop_found drop, sub;
            for (int i = 0; i < 150 && !drop.found; ++i) {
                x_input::pause_ms(20);
                if (s.grab()) drop = find_drop(s, title.left, title.bottom);
            }
            if (!(r.drop = drop.found)) break;
            // The Preferences item: a click opens its submenu beside it.
            x.click(drop.r.left + 40, drop.r.top + prefs_top + 10);
            for (int i = 0; i < 150 && !sub.found; ++i) {
                x_input::pause_ms(20);
                if (s.grab()) sub = find_drop(s, drop.r.right - 2, drop.r.top + prefs_top - 2);
            }
            if (!(r.submenu = sub.found)) break;
            x.click(sub.r.left + 40, sub.r.top + first_top + 10);
            if (!(r.dialog = wait_for_window(&s, &r.face, &r.title))) break;
            r.dialog_id = g_shown.dialog_id;
            r.cancel = g_shown.button;
            if (k == 0) {
                s.write("preferences_xvfb.png");
                x.key("Escape");
            } else if (r.cancel.x >= 0) {
                x.click(r.cancel.x, r.cancel.y);
            }
            // The dialog's area shows again what it showed before.
            for (int i = 0; i < 150 && !r.closed; ++i) {
                x_input::pause_ms(20);
                r.closed = s.grab() && share_same(before, s, g_shown.content) > 0.95;
            }
        }
        busy = false;
    });
    run_while(state, busy, [] { return true; });
    input.join();
    set_window_shown_observer(nullptr);
    ASSERT_TRUE(input_ok) << "no connection to the X server for its test extension";
    for (int k = 0; k < 2; ++k) {
        const round& r = rounds[k];
        const char* how = k == 0 ? "Escape" : "Cancel";
        ASSERT_TRUE(r.drop) << how << ": Edit did not open";
        ASSERT_TRUE(r.submenu) << how << ": Preferences did not open its pages";
        ASSERT_TRUE(r.dialog) << how << ": no dialog from " << first_page;
        EXPECT_EQ(r.dialog_id, 21) << how << ": the General page";
        EXPECT_GE(r.face, 0.3) << how << ": the server's screen shows the dialog";
        EXPECT_GE(r.title, 0.5) << how << ": the dialog's title bar is drawn";
        if (k == 1) {
            EXPECT_GE(r.cancel.x, 0) << "no Cancel button";
        }
        EXPECT_TRUE(r.closed) << how << " did not close the dialog";
    }
    EXPECT_EQ(g_app.quit, 0);
}

// A click on the document window while the open dialog waits is refused: the dialog keeps the front and
// its title bar stays in the active colour, so that the file next chosen is seen to be the dialog's
// answer (the document took the activation, and Place chosen then seemed to be answered by the open
// dialog still shown). Escape then cancels it.
TEST(ShellXvfbInput, DISABLED_TheOpenDialogStaysInFrontOfAClickOnTheDocument) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    start_under_sdl();
    ASSERT_TRUE(start_shell());
    SKIP_WITHOUT_SDL_WINDOW();
    ASSERT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    const Point o = port_global_origin(current_document_window);
    const Rect& picture = current_canvas->picture_window_rect;
    const POINT document{o.h + picture.left + 20, o.v + picture.top + 20};
    g_button_title = "Cancel";
    set_window_shown_observer(note_shown);
    const UINT open = frame_menu_items::command_of("Open...");
    ASSERT_NE(open, 0u);
    post_menu_command(open);
    event_loop_state state{};

    std::atomic<bool> busy{true};
    bool input_ok = true, dialog_seen = false, outside = false;
    double face_share = 0.0, title_share = 0.0, title_after = 0.0;
    std::thread input([&] {
        x_input::connection x;
        input_ok = x.ok();
        screen s;
        if (input_ok && (dialog_seen = wait_for_window(&s, &face_share, &title_share))) {
            const RECT& c = g_shown.content;
            outside = document.x < c.left || document.x >= c.right || document.y < c.top - 30 ||
                      document.y >= c.bottom;
            x.click(document.x, document.y);
            // The title bar as the server shows it once the click has been taken.
            const uint32_t caption = rgb_of(COLOR_ACTIVECAPTION);
            const RECT title_row{c.left + 4, c.top - 6, c.left + (c.right - c.left) / 2, c.top - 5};
            for (int i = 0; i < 25; ++i) {
                x_input::pause_ms(20);
                if (s.grab()) title_after = s.share(title_row, [caption](uint32_t p) { return p == caption; });
            }
            s.write("open_dialog_after_click_xvfb.png");
            x.key("Escape");
        }
        busy = false;
    });
    run_while(state, busy, [] { return current_alert_window() == nullptr; });
    input.join();
    set_window_shown_observer(nullptr);
    ASSERT_TRUE(input_ok) << "no connection to the X server for its test extension";
    ASSERT_TRUE(dialog_seen) << "the open dialog did not show";
    ASSERT_TRUE(outside) << "the document point lies under the dialog";
    EXPECT_GE(title_share, 0.5) << "the dialog showed active";
    EXPECT_GE(title_after, 0.5) << "after the click on the document the dialog is still the active window";
    EXPECT_EQ(open_document_list().size(), 1u);
}

#define IN_ITS_OWN_PROCESS(name)                                                                             \
    TEST(ShellXvfbInputRun, name) {                                                                          \
        xvfb_server server("1280x800x24");                                                                   \
        if (!server.running()) GTEST_SKIP() << server.why_not();                                             \
        program_scenario::run("ShellXvfbInput", #name);                                                      \
    }

IN_ITS_OWN_PROCESS(TheSplashScreenShowsWhileStartUpRuns)
IN_ITS_OWN_PROCESS(CtrlQAsksAndItsKeyAnswerEndsTheProgram)
IN_ITS_OWN_PROCESS(TheCloseBoxAsksAndDontSaveEndsTheProgram)
IN_ITS_OWN_PROCESS(CtrlQWithNothingChangedEndsTheProgramAtOnce)
IN_ITS_OWN_PROCESS(PreferencesOpensFromItsItemAndClosesByEscapeAndCancel)
IN_ITS_OWN_PROCESS(TheOpenDialogStaysInFrontOfAClickOnTheDocument)

} // namespace
