// Under an X server of its own (Xvfb), every menu of the started program's bar opened as a person opens
// it with the sdl presenter: a real click on its title, made through the server's test extension from a
// thread of the test's own while the program's thread runs its event loop and the menu's tracking. The
// screen read back from the server shows the drop-down below the title, each key text in its column
// (File's New has "Ctrl+N"), the items that cannot run with no document open in the greyed text colour,
// and Escape gives the area back. Two of the screens are written as menus_xvfb_<title>.png in the build
// folder. Keys then move in an open menu, into a submenu, and choose. Skipped, with the reason, without
// Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "support/frame_menu_items.h"
#include "support/menu_on_screen.h"
#include "support/sdl_run.h"
#include "support/program_scenario.h"
#include "support/x_screen.h"
#include "support/x_input.h"
#include "support/xvfb_server.h"

namespace {

using frame_menu_items::item_row;
using frame_menu_items::kFirstItem;
using frame_menu_items::kItemHeight;
using frame_menu_items::kKeyColumn;
using frame_menu_items::kKeyMargin;
using frame_menu_items::kSeparatorHeight;
using frame_menu_items::rows_of;
using menu_on_screen::find_drop;
using x_screen::rgb_of;
using x_screen::screen;

// What the input thread saw of one menu.
struct menu_seen {
    std::string title;
    RECT title_rect{};
    bool opened = false, closed_again = false;
    RECT drop{}; // screen
    screen shown;
};

std::string file_part(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out;
}

TEST(MenusXvfbScenario, DISABLED_EveryMenuOpensByAClickOnItsTitle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(90);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";

    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    ASSERT_NE(bar, nullptr);
    std::vector<menu_seen> menus(size_t(GetMenuItemCount(bar)));
    ASSERT_GE(menus.size(), 10u);
    for (size_t i = 0; i < menus.size(); ++i) {
        char text[128] = {};
        GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        menus[i].title = text;
        ASSERT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, int(i), &menus[i].title_rect)) << text;
    }
    const uint32_t face = rgb_of(COLOR_MENU), border = rgb_of(COLOR_3DDKSHADOW);
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();

    std::atomic<bool> busy{true};
    bool input_ok = true;
    std::thread input([&] {
        x_input::connection x;
        input_ok = x.ok();
        for (menu_seen& m : menus) {
            if (!input_ok) break;
            screen closed;
            x.move(m.title_rect.right + 300, 500); // the pointer off the bar: the closed screen
            x_input::pause_ms(60);
            if (!closed.grab()) break;
            x.click((m.title_rect.left + m.title_rect.right) / 2,
                    (m.title_rect.top + m.title_rect.bottom) / 2);
            // Until the server shows the drop-down (a menu's items are made as it opens).
            for (int i = 0; i < 150 && !m.opened; ++i) {
                x_input::pause_ms(20);
                m.opened = m.shown.grab() && find_drop(m.shown, m.title_rect, face, border, &m.drop);
            }
            if (!m.opened) continue;
            // The drop-down drawn whole: its items come in the frame presented once tracking runs.
            m.shown.grab_settled([] { x_input::pause_ms(20); });
            x.key("Escape");
            screen after;
            for (int i = 0; i < 150 && !m.closed_again; ++i) {
                x_input::pause_ms(20);
                m.closed_again = after.grab() && share_same(closed, after, m.drop) > 0.97;
            }
        }
        busy = false;
    });
    sdl_run::run_while(state, busy);
    input.join();
    ASSERT_TRUE(input_ok) << "no connection to the X server for its test extension";

    const uint32_t grey = rgb_of(COLOR_GRAYTEXT);
    int pictures = 0;
    bool file_has_new_key = false;
    for (size_t i = 0; i < menus.size(); ++i) {
        const menu_seen& m = menus[i];
        ASSERT_TRUE(m.opened) << m.title << ": no drop-down under the title after the click";
        EXPECT_TRUE(m.closed_again) << m.title << ": Escape did not give the area back";
        const std::vector<item_row> rows = rows_of(GetSubMenu(bar, int(i)));
        const int items_height =
            rows.empty() ? kFirstItem
                         : rows.back().top + (rows.back().separator ? kSeparatorHeight : kItemHeight);
        EXPECT_EQ(m.drop.bottom - m.drop.top, items_height + 2)
            << m.title << ": the drop-down's height is not its items'";
        bool any_key = false;
        for (const item_row& r : rows)
            any_key = any_key || r.text.find('\t') != std::string::npos;
        const int key_left = m.drop.right - kKeyMargin - kKeyColumn, key_right = m.drop.right - kKeyMargin;
        for (const item_row& r : rows) {
            if (r.separator) continue;
            const int top = m.drop.top + r.top, bottom = top + kItemHeight;
            int greyed_ink = 0, key_ink = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = m.drop.left + 2; x < m.drop.right - 2; ++x)
                    greyed_ink += m.shown.at(x, y) == grey;
                for (int x = key_left; x < key_right; ++x)
                    key_ink += m.shown.at(x, y) != face;
            }
            const std::string what = m.title + " > " + r.text;
            if (r.greyed) {
                EXPECT_GT(greyed_ink, 3) << what << ": not shown greyed";
            } else {
                EXPECT_EQ(greyed_ink, 0) << what << ": shown greyed";
            }
            const bool has_key = r.text.find('\t') != std::string::npos;
            if (has_key) {
                EXPECT_GT(key_ink, 5) << what << ": its key text is not shown";
            } else if (any_key) {
                EXPECT_EQ(key_ink, 0) << what << ": a key text where it has none";
            }
            if (m.title == "File" && r.text.find("\tCtrl+N") != std::string::npos && key_ink > 5)
                file_has_new_key = true;
        }
        if (m.title == "File" || m.title == "Edit") {
            const std::string path =
                std::string(GESSARY_BUILD_DIR) + "/menus_xvfb_" + file_part(m.title) + ".png";
            EXPECT_TRUE(display::write_png_file(path, m.shown.px.data(), m.shown.width, m.shown.height,
                                                m.shown.width))
                << path;
            ++pictures;
        }
    }
    EXPECT_TRUE(file_has_new_key) << "File shows New's key text Ctrl+N";
    EXPECT_EQ(pictures, 2);
    int greyed_items = 0;
    for (size_t i = 0; i < menus.size(); ++i)
        for (const item_row& r : rows_of(GetSubMenu(bar, int(i))))
            greyed_items += r.greyed;
    EXPECT_GT(greyed_items, 5) << "with no document open, the items that need one are greyed";
}

// A dialog shown by a chosen item, as the observer on the program's thread saw it; `shown` set last.
struct shown_dialog {
    std::atomic<bool> shown{false};
    int16_t id = 0;
};
shown_dialog g_dialog;

void note_dialog(WindowPtr w) {
    if (!is_dialog_window(w) || g_dialog.shown.load()) return;
    g_dialog.id = get_dialog_id(w);
    g_dialog.shown = true;
}

using frame_menu_items::item_index;

// Keys move in an open menu and choose: File opened by a click, Down highlights New (shown in the
// highlight colour) and Return chooses it, the new picture dialog; Edit opened, Up to its last item,
// Preferences, Right into its pages and Return chooses the first, the General page. Escape closes each
// dialog.
TEST(MenusXvfbScenario, DISABLED_KeysMoveAndChooseInAnOpenMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(60);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    const int file = item_index(bar, "File"), edit = item_index(bar, "Edit");
    ASSERT_GE(file, 0);
    ASSERT_GE(edit, 0);
    HMENU edit_menu = GetSubMenu(bar, edit);
    ASSERT_EQ(item_index(edit_menu, "Preferences"), GetMenuItemCount(edit_menu) - 1)
        << "Preferences is Edit's last item";
    ASSERT_EQ(item_index(GetSubMenu(bar, file), "New"), 0) << "New is File's first item";
    RECT titles[2]{};
    ASSERT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, file, &titles[0]));
    ASSERT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, edit, &titles[1]));
    const uint32_t face = rgb_of(COLOR_MENU), border = rgb_of(COLOR_3DDKSHADOW),
                   hot = rgb_of(COLOR_HIGHLIGHT);
    set_window_shown_observer(note_dialog);
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();

    struct round {
        bool opened = false, highlighted = false, chosen = false;
        int16_t dialog = 0;
    };
    round rounds[2];
    std::atomic<bool> busy{true};
    bool input_ok = true;
    std::thread input([&] {
        x_input::connection x;
        input_ok = x.ok();
        for (int k = 0; k < 2 && input_ok; ++k) {
            round& r = rounds[k];
            g_dialog.shown = false;
            const RECT& t = titles[k];
            x.click((t.left + t.right) / 2, (t.top + t.bottom) / 2);
            screen s;
            RECT drop{};
            for (int i = 0; i < 150 && !r.opened; ++i) {
                x_input::pause_ms(20);
                r.opened = s.grab() && find_drop(s, t, face, border, &drop);
            }
            if (!r.opened) break;
            // The key's item in the highlight colour: New at the top of File, Preferences at Edit's foot.
            x.key(k == 0 ? "Down" : "Up");
            const RECT row =
                k == 0 ? RECT{drop.left + 2, drop.top + kFirstItem, drop.right - 2,
                              drop.top + kFirstItem + kItemHeight}
                       : RECT{drop.left + 2, drop.bottom - 2 - kItemHeight, drop.right - 2, drop.bottom - 2};
            for (int i = 0; i < 150 && !r.highlighted; ++i) {
                x_input::pause_ms(20);
                int lit = 0;
                if (s.grab())
                    for (int y = row.top; y < row.bottom; ++y)
                        for (int h = row.left; h < row.right; ++h)
                            lit += s.at(h, y) == hot;
                r.highlighted = lit > (row.right - row.left) * 5;
            }
            if (k == 1) x.key("Right");
            x.key("Return");
            for (int i = 0; i < 250 && !g_dialog.shown.load(); ++i)
                x_input::pause_ms(20);
            r.chosen = g_dialog.shown.load();
            r.dialog = g_dialog.id;
            x_input::pause_ms(200);
            x.key("Escape");
            x_input::pause_ms(300);
        }
        busy = false;
    });
    sdl_run::run_while(state, busy);
    input.join();
    set_window_shown_observer(nullptr);
    ASSERT_TRUE(input_ok) << "no connection to the X server for its test extension";
    const char* names[2] = {"File > New", "Edit > Preferences > General"};
    const int16_t dialogs[2] = {9, 21};
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(rounds[k].opened) << names[k];
        EXPECT_TRUE(rounds[k].highlighted) << names[k] << ": the key's item is not highlighted";
        EXPECT_TRUE(rounds[k].chosen) << names[k] << ": nothing chosen";
        EXPECT_EQ(rounds[k].dialog, dialogs[k]) << names[k];
    }
    EXPECT_EQ(current_canvas, nullptr) << "Escape made a document";
}

TEST(MenusXvfb, KeysMoveAndChooseInAnOpenMenu) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("MenusXvfbScenario", "KeysMoveAndChooseInAnOpenMenu");
}

TEST(MenusXvfb, EveryMenuOpensByAClickOnItsTitle) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("MenusXvfbScenario", "EveryMenuOpensByAClickOnItsTitle");
}

} // namespace
