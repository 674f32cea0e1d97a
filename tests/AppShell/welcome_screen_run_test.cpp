// The welcome screen at the end of a fresh start-up, under the headless presenter: its pages laid out in
// the two web views (a picture of it is written into the build folder), and links clicked by injected
// input reaching their routes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "AppShell/menu_choice.h"
#include "AppShell/web_view.h"
#include "AppShell/welcome_screen.h"
#include "Base/general_prefs.h"
#include "Palettes/browser_area.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/quick_guide.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

HWND view_of(bool left) {
    CWebControl* pane = welcome_pane(left);
    return pane && pane->host_window() ? win32_web_view_of(pane->host_window()) : nullptr;
}

// Clicks the middle of the first link of a pane whose address contains href_part; false without one.
bool click_link(bool left, const char* href_part) {
    HWND view = view_of(left);
    RECT link{}, place{};
    if (!view || !win32_web_view_link_rect(view, href_part, &link) || !GetWindowRect(view, &place))
        return false;
    const int x = place.left + (link.left + link.right) / 2, y = place.top + (link.top + link.bottom) / 2;
    display::inject_mouse_move(x, y);
    display::inject_mouse_down(x, y, display::button_left);
    display::inject_mouse_up(x, y, display::button_left);
    return true;
}

bool g_looked = false;

TEST(WelcomeScreenScenario, DISABLED_ShowsItsPagesAndTheCheckLinksChangeTheSetting) {
    program_scenario::private_environment();
    set_welcome_shown_hook([] {
        g_looked = true;
        ASSERT_NE(view_of(true), nullptr);
        ASSERT_NE(view_of(false), nullptr);
        EXPECT_NE(std::string(win32_web_view_page(view_of(true))).find("/Welcome/WelcomeLeft.html"),
                  std::string::npos);
        EXPECT_NE(std::string(win32_web_view_page(view_of(false))).find("/Welcome/WelcomeRight.html"),
                  std::string::npos);
        // The pages are laid out: the links have their places, the left pane's "New" at the top.
        RECT news{}, close{};
        EXPECT_TRUE(win32_web_view_link_rect(view_of(true), "gessary://new/", &news));
        EXPECT_TRUE(win32_web_view_link_rect(view_of(false), "gessary://close/", &close));
        EXPECT_GT(news.right - news.left, 20);
        EXPECT_LT(news.top, close.top);
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = win32_frame_pixels(&width, &height);
        ASSERT_NE(frame, nullptr);
        const std::string png = std::string(GESSARY_BUILD_DIR) + "/welcome_screen.png";
        EXPECT_TRUE(display::write_png_file(png, frame, width, height, width)) << png;
        EXPECT_TRUE(click_link(false, "gessary://check/false"));
        if (!click_link(false, "gessary://close/")) {
            ADD_FAILURE() << "no close link";
            close_welcome_dialog();
        }
    });
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_TRUE(g_looked) << "the welcome screen showed at start-up";
    EXPECT_FALSE(welcome_dialog_shown()) << "the close link closed it";
    EXPECT_EQ(general_prefs.u8(prefs_offset::show_welcome), 0) << "the check link reached its route";
    // The Quick Guide's pane on its card is a web view of its own and stays.
    const browser_object* guide = get_quick_guide()->browser();
    const int guide_views = guide && guide->web_view ? 1 : 0;
    EXPECT_EQ(win32_web_browsers_alive(), guide_views) << "the browsers went with the screen";
}

TEST(WelcomeScreenScenario, DISABLED_TheNewLinkOpensTheNewPictureDialog) {
    program_scenario::private_environment();
    bool asked = false;
    dialog_answers::when_shown(9, [&](WindowPtr) {
        asked = true;
        EXPECT_FALSE(welcome_dialog_shown()) << "the action runs once the screen has closed";
        dialog_input::press_escape();
    });
    set_welcome_shown_hook([] {
        if (!click_link(true, "gessary://new/")) {
            ADD_FAILURE() << "no New link";
            close_welcome_dialog();
        }
    });
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_TRUE(asked) << "the New link opened dialog 9";
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(pending_welcome_action().mode, 0) << "the action ran once";
}

TEST(WelcomeScreenScenario, DISABLED_EscapeClosesWithoutAnAction) {
    program_scenario::private_environment();
    set_welcome_shown_hook([] { dialog_input::press_escape(); });
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_FALSE(welcome_dialog_shown());
    EXPECT_EQ(general_prefs.u8(prefs_offset::show_welcome), 1);
    EXPECT_EQ(g_app.menus_modal, 0) << "the menus are enabled again";
}

// The Quick Guide's pane on its card waits, disabled, while the welcome screen is up, and comes back
// when it closes.
int g_guide_hidden_while_up = -1;
TEST(WelcomeScreenScenario, DISABLED_TheQuickGuideWaitsWhileItIsUp) {
    program_scenario::private_environment();
    set_welcome_shown_hook([] {
        browser_object* pane = get_quick_guide()->browser();
        g_guide_hidden_while_up = pane ? pane->hidden : -1;
        dialog_input::press_escape();
    });
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_EQ(g_guide_hidden_while_up, 1);
    browser_object* pane = get_quick_guide()->browser();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->hidden, 0);
    // Back on its card, inside the card palette's window, wherever that palette was put meanwhile.
    ASSERT_TRUE(pane->web_view && pane->web_view->host_window());
    ASSERT_TRUE(pane->container && pane->container->palette && pane->container->palette->window);
    RECT view{}, palette{};
    GetWindowRect(pane->web_view->host_window(), &view);
    GetWindowRect(pane->container->palette->window->native, &palette);
    EXPECT_TRUE(view.left >= palette.left && view.right <= palette.right && view.top >= palette.top &&
                view.bottom <= palette.bottom)
        << "view " << view.left << "," << view.top << " palette " << palette.left << "," << palette.top;
}

// The palettes behind the screen are drawn while it waits, not left blank until it closes.
bool g_updates_before = false, g_updates_after = true;
TEST(WelcomeScreenScenario, DISABLED_ThePalettesBehindAreDrawnWhileItWaits) {
    program_scenario::private_environment();
    set_welcome_shown_hook([] {
        event_record e{};
        g_updates_before = event_available(event_mask(update_event), &e);
        welcome_idle();
        g_updates_after = event_available(event_mask(update_event), &e);
        dialog_input::press_escape();
    });
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_TRUE(g_updates_before) << "the palettes were made and wait to be drawn";
    EXPECT_FALSE(g_updates_after) << "waiting drew them";
}

// A page from outside the welcome folder, shown in a pane, cannot run the program's routes.
TEST(WelcomeScreenScenario, DISABLED_RoutesAnswerOnlyPagesOfTheWelcomeFolder) {
    program_scenario::private_environment();
    set_welcome_shown_hook([] {
        const std::string page = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/outside.html";
        std::ofstream(page) << "<html><body><p><a href=\"gessary://check/false\">off</a></p>"
                               "<p><a href=\"gessary://new/\">new</a></p></body></html>";
        ASSERT_TRUE(welcome_pane(false)->Navigate(page.c_str()));
        ASSERT_EQ(std::string(win32_web_view_page(view_of(false))), page);
        EXPECT_TRUE(click_link(false, "gessary://check/false"));
        EXPECT_TRUE(click_link(false, "gessary://new/"));
        dialog_input::press_escape(); // then closes without an action
    });
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_EQ(general_prefs.u8(prefs_offset::show_welcome), 1) << "the check route did not run";
    EXPECT_EQ(pending_welcome_action().mode, 0) << "the New route recorded nothing";
    EXPECT_FALSE(welcome_dialog_shown());
}

// Channel settings from a welcome page: kept values are written into iframe.js (offline here: there are no
// online pages), values that are neither https URLs nor welcome files are dropped.
TEST(WelcomeScreenScenario, DISABLED_ChannelSettingsWriteTheFrameScript) {
    program_scenario::private_environment();
    set_welcome_shown_hook([] {
        const std::string folder = welcome_folder_path();
        std::ofstream(folder + "Off.html") << "<html><body><p>offline</p></body></html>";
        const char* url = "gessary://left/Off.html;gessary://leftoffline/Off.html;gessary://rightoffline/"
                          "https://example.org/r;"
                          "gessary://rightonline/http://example.org/plain";
        EXPECT_TRUE(welcome_pane(true)->Navigate(url));
        std::ifstream in(folder + "iframe.js");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line,
                  "var left_frame=\"" + folder + "Off.html\";var right_frame=\"https://example.org/r\";");
        EXPECT_EQ(std::string(win32_web_view_page(view_of(true))), folder + "Off.html")
            << "the left value loads in the left pane";
        close_welcome_dialog();
    });
    ASSERT_TRUE(program_scenario::start_shell());
    EXPECT_FALSE(welcome_dialog_shown());
}

// The frame's Help menu item opens the welcome screen again on its first page; the application menu's
// Welcome item opens it on its setting-up page.
std::string g_left_page;
TEST(WelcomeScreenScenario, DISABLED_TheHelpMenuOpensTheSetupPage) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    set_welcome_shown_hook([] {
        g_left_page = win32_web_view_page(view_of(true));
        EXPECT_EQ(g_app.menus_modal, 1) << "the menus wait while the screen is open";
        close_welcome_dialog();
    });
    // The item's command as the frame's menu bar gives it.
    UINT command = 0;
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; m < GetMenuItemCount(bar) && !command; ++m) {
        HMENU menu = GetSubMenu(bar, m);
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            if (std::string(text).find("Welcome Screen") != std::string::npos)
                command = GetMenuItemID(menu, i);
        }
    }
    ASSERT_NE(command, 0u) << "Help > Welcome Screen";
    SendMessageA(g_shell.frame_window, WM_COMMAND, command, 0);
    EXPECT_NE(g_left_page.find("/Welcome/WelcomeLeft.html"), std::string::npos) << g_left_page;
    EXPECT_FALSE(welcome_dialog_shown());
    EXPECT_EQ(g_app.menus_modal, 0);

    g_left_page.clear();
    set_welcome_shown_hook([] {
        g_left_page = win32_web_view_page(view_of(true));
        close_welcome_dialog();
    });
    do_menu_choice((1 << 16) | 1, 0, nullptr);
    EXPECT_NE(g_left_page.find("/Welcome/SetupLeft.html"), std::string::npos) << g_left_page;
    EXPECT_FALSE(welcome_dialog_shown());
    EXPECT_EQ(g_app.menus_modal, 0);
}

TEST(WelcomeScreenRun, TheHelpMenuOpensTheSetupPage) {
    program_scenario::run("WelcomeScreenScenario", "TheHelpMenuOpensTheSetupPage");
}

TEST(WelcomeScreenRun, ChannelSettingsWriteTheFrameScript) {
    program_scenario::run("WelcomeScreenScenario", "ChannelSettingsWriteTheFrameScript");
}

TEST(WelcomeScreenRun, RoutesAnswerOnlyPagesOfTheWelcomeFolder) {
    program_scenario::run("WelcomeScreenScenario", "RoutesAnswerOnlyPagesOfTheWelcomeFolder");
}

TEST(WelcomeScreenRun, ShowsItsPagesAndTheCheckLinksChangeTheSetting) {
    program_scenario::run("WelcomeScreenScenario", "ShowsItsPagesAndTheCheckLinksChangeTheSetting");
}

TEST(WelcomeScreenRun, TheNewLinkOpensTheNewPictureDialog) {
    program_scenario::run("WelcomeScreenScenario", "TheNewLinkOpensTheNewPictureDialog");
}

TEST(WelcomeScreenRun, ThePalettesBehindAreDrawnWhileItWaits) {
    program_scenario::run("WelcomeScreenScenario", "ThePalettesBehindAreDrawnWhileItWaits");
}

TEST(WelcomeScreenRun, TheQuickGuideWaitsWhileItIsUp) {
    program_scenario::run("WelcomeScreenScenario", "TheQuickGuideWaitsWhileItIsUp");
}

TEST(WelcomeScreenRun, EscapeClosesWithoutAnAction) {
    program_scenario::run("WelcomeScreenScenario", "EscapeClosesWithoutAnAction");
}

} // namespace
