// The Quick Guide: its help route opens only plain page names of the help folder, and only their file
// address reaches the desktop's opener; the panel follows card and palette clicks into the browser area of
// card 7; the browser area makes its web view in its card palette's window and lays the page out (a
// picture of it is written to quick_guide.png in the build folder), and a link of the page reaches the
// route.
#include "Palettes/quick_guide.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AppShell/preferences.h"
#include "AppShell/resource_byte_order.h"
#include "AppShell/web_view.h"
#include "support/dialog_fixture.h"
#include "Palettes/browser_area.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_startup.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Platform/Win32/web_browser.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "support/url_recorder.h"

namespace {

struct QuickGuide : DialogFixture {
    int16_t file = -1;
    std::string folder;
    std::optional<url_recorder> browser;
    score_card_object* saved_card = nullptr;

    void SetUp() override {
        DialogFixture::SetUp();
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        // The desktop's opener is a recorder of the addresses it is given, one of the process's own: the
        // tests of this fixture run at the same time in processes of their own.
        folder = std::string(GESSARY_BUILD_DIR) + "/quick-guide-test/" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
        browser.emplace(folder);
        reset_quick_guide();
        auto& cards = palette_card_list();
        if (cards.size() <= size_t(kQuickGuideCard)) cards.resize(size_t(kQuickGuideCard) + 1, nullptr);
        saved_card = cards[kQuickGuideCard];
    }
    void TearDown() override {
        palette_card_list()[kQuickGuideCard] = saved_card;
        reset_quick_guide();
        browser.reset();
        url_recorder::remove_folder(folder);
        close_resource_file(file);
        DialogFixture::TearDown();
    }
    // The addresses the opener was given, waiting a little for it to have run.
    std::vector<std::string> opened(size_t expected) const { return browser->lines(expected); }
};

// A card holding a browser area, as the card palettes make card 7.
struct guide_card {
    Rect title{0, 0, 17, 240};
    Rect area{20, 4, 300, 236};
    score_card_object card{7, 0xA00, nullptr, &title, reinterpret_cast<ConstStringPtr>("\x0bQuick Guide")};
    browser_object browser{1, 0xA00, nullptr, nullptr, &area};
    explicit guide_card(int16_t index) {
        card.card_index = index;
        card.children = &browser;
        browser.next = &browser;
        browser.container = &card;
    }
    ~guide_card() { browser.RegisterElement(false); }
    std::string page() const {
        const std::string url = browser.url;
        const size_t slash = url.rfind('/');
        return slash == std::string::npos ? url : url.substr(slash + 1);
    }
};

TEST_F(QuickGuide, TheHelpRouteTakesOnlyPlainPageNamesOfItsFolder) {
    CQuickGuide& guide = *get_quick_guide();
    const std::string base = guide.base_url();
    ASSERT_EQ(base.rfind("file:///", 0), 0u) << base;
    EXPECT_EQ(base.find('\\'), std::string::npos);
    EXPECT_EQ(base.substr(base.size() - 16), "Help/QuickGuide/");
    const struct {
        const char* url;
        const char* page; // null: refused
    } rows[] = {
        {"gessary://help/toolbox.html", "toolbox.html"},
        {"gessary://help/", nullptr},
        {"gessary://help/../QuickGuide/toolbox.html", nullptr},
        {"gessary://help//etc/hostname.html", nullptr},
        {"gessary://help/sub\\toolbox.html", nullptr},
        {"gessary://help/file:toolbox.html", nullptr},
        {"gessary://help/%2e%2e/QuickGuide/toolbox.html", nullptr},
        {"gessary://help/toolbox%2Ehtml", nullptr},
        {"gessary://help/guide.css", nullptr},
        {"gessary://help/missing.html", nullptr},
        {"gessary://help/toolbox.html.sh", nullptr},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(help_route_target(r.url), r.page ? base + r.page : std::string()) << r.url;
        EXPECT_EQ(help_route_handler(r.url), 1) << "the web view never loads it itself: " << r.url;
    }
    // Only the one page taken reached the opener, as its file address.
    const std::vector<std::string> lines = opened(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], base + "toolbox.html");
}

TEST_F(QuickGuide, ThePanelFollowsCardsAndPalettes) {
    guide_card seven(kQuickGuideCard);
    palette_card_list()[kQuickGuideCard] = &seven.card;
    CQuickGuide guide;
    EXPECT_EQ(seven.page(), "quick_guide.html") << "topic 7 at once";
    guide_card layers(4), none(0);
    const struct {
        const char* what;
        std::function<void()> act;
        const char* page; // the page shown afterwards
    } rows[] = {
        {"a card's topic", [&] { guide.follow_click(&layers.card, 9); }, "layers.html"},
        {"a palette outside the cards", [&] { guide.follow_click(nullptr, 2); }, "colors.html"},
        {"a palette of id 6 or more", [&] { guide.follow_click(nullptr, 6); }, "colors.html"},
        {"the card of the same topic again", [&] { guide.follow_click(&layers.card, 9); }, "layers.html"},
        {"after the full help, a card only re-arms",
         [&] {
             guide.open_full_help();
             // The full help went to the desktop's opener; it is waited for, so it never finds its
             // folder gone after the test.
             EXPECT_EQ(opened(1).size(), 1u);
             guide.follow_click(&seven.card, 9);
         },
         "layers.html"},
        {"then a card changes the topic", [&] { guide.follow_click(&seven.card, 9); }, "quick_guide.html"},
        {"the page of the toolbox", [&] { guide.set_page(1); }, "toolbox.html"},
    };
    for (const auto& r : rows) {
        r.act();
        EXPECT_EQ(seven.page(), r.page) << r.what;
    }
    // Setting the current page again changes nothing (not even a page put there by hand).
    ASSERT_TRUE(seven.browser.set_url("file:///elsewhere.html"));
    guide.set_page(1);
    EXPECT_EQ(seven.page(), "elsewhere.html");
    // Card 0 has no topic: nothing is shown for it.
    guide.follow_click(&none.card, 9);
    EXPECT_EQ(guide.topic, 0);
    EXPECT_EQ(seven.page(), "elsewhere.html");
    // An address of 1024 characters is refused and the old one kept.
    EXPECT_FALSE(seven.browser.set_url(std::string(1024, 'a').c_str()));
    EXPECT_EQ(seven.page(), "elsewhere.html");
}

TEST_F(QuickGuide, TheBrowserAreaShowsItsPageInItsCardPalette) {
    palette_record p{};
    p.palette_id = 60;
    p.width = 240;
    p.full_height = 300;
    ASSERT_TRUE(make_palette_window(&p));
    move_window(p.window, 200, 100, false);
    set_palette_window_shown(&p, true);
    guide_card seven(kQuickGuideCard);
    seven.card.palette = &p;
    seven.browser.set_palette(&p);
    palette_card_list()[kQuickGuideCard] = &seven.card;
    register_help_route();
    CQuickGuide guide;
    EXPECT_EQ(seven.browser.web_view, nullptr) << "no view before the area is drawn";
    // Drawn, the area makes its view over its place and loads the topic's page.
    ASSERT_TRUE(seven.browser.draw(nullptr, seven.browser.bounds, kPhaseWindow));
    ASSERT_NE(seven.browser.web_view, nullptr);
    HWND view = win32_web_view_of(seven.browser.web_view->host_window());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(std::string(win32_web_view_page(view)).find("Help/QuickGuide/quick_guide.html"),
              std::string::npos);
    RECT link{};
    ASSERT_TRUE(win32_web_view_link_rect(view, "gessary://help/toolbox.html", &link));
    draw_palette_rect(&p, nullptr, 0);
    // The view over the palette, as the area's draw leaves it.
    (void)seven.browser.draw(nullptr, seven.browser.bounds, kPhaseWindow);
    // The view paints its page when asked, as the system asks a window that was uncovered.
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    for (int i = 0; i < 10; ++i)
        pump_native_messages();
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = win32_frame_pixels(&width, &height);
    ASSERT_NE(frame, nullptr);
    const Point o = port_global_origin(p.window);
    const uint32_t* start = frame + size_t(o.v) * size_t(width) + size_t(o.h);
    EXPECT_TRUE(display::write_png_file(std::string(GESSARY_BUILD_DIR) + "/quick_guide.png", start, p.width,
                                        p.full_height, width));
    // The page's own background (guide.css) fills the area, not the palette's face.
    const Point inside{int16_t(seven.browser.bounds.bottom - 5), int16_t(seven.browser.bounds.right - 5)};
    EXPECT_EQ(start[size_t(inside.v) * size_t(width) + size_t(inside.h)] & 0xFFFFFF, 0xFBF8F2u);

    // The page's link, clicked in the view, goes through the route to the opener.
    ASSERT_NE(get_quick_guide(), nullptr);
    const LPARAM at = MAKELPARAM(WORD((link.left + link.right) / 2), WORD((link.top + link.bottom) / 2));
    SendMessageA(view, WM_MOUSEMOVE, 0, at);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(view, WM_LBUTTONUP, 0, at);
    const std::vector<std::string> lines = opened(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], guide.base_url() + "toolbox.html");

    // Disabled, the view hides at once; enabled without a redraw it shows at the next draw.
    seven.browser.SetEnabled(false, false);
    EXPECT_FALSE(IsWindowVisible(seven.browser.web_view->host_window()));
    seven.browser.SetEnabled(true, false);
    EXPECT_EQ(seven.browser.show_pending, 1);
    (void)seven.browser.draw(nullptr, seven.browser.bounds, kPhaseOffscreen);
    EXPECT_TRUE(IsWindowVisible(seven.browser.web_view->host_window()));
    // The palette hidden, the view goes.
    seven.browser.palette_shown(false);
    EXPECT_EQ(seven.browser.web_view, nullptr);
    dispose_palette_window(&p);
}

} // namespace

namespace {

// The palettes as start-up makes them, the default layout's card palettes among them.
struct QuickGuideCards : DialogFixture {
    int16_t file = -1;
    general_prefs_record kept_prefs{};
    void SetUp() override {
        DialogFixture::SetUp();
        set_resource_converter(swap_resource_by_type, resource_type_table);
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        kept_prefs = general_prefs;
        set_general_prefs_defaults();
        reset_quick_guide();
        palette_card_list().assign(kBuiltInPaletteCards, nullptr);
        ASSERT_TRUE(create_palettes(file));
    }
    void TearDown() override {
        general_prefs = kept_prefs;
        clear_palette_focus();
        dispose_all_palettes();
        palette_card_list().clear();
        reset_quick_guide();
        close_resource_file(file);
        startup_resource_file = -1;
        set_resource_converter(nullptr, nullptr);
        DialogFixture::TearDown();
    }
    // A press and release at a local point of the palette, handed to its window's click handler.
    static void press(palette_record* p, Point local) {
        const Point o = port_global_origin(p->window);
        const int x = o.h + local.h, y = o.v + local.v;
        display::inject_mouse_move(x, y);
        display::inject_mouse_down(x, y, display::button_left);
        display::inject_mouse_up(x, y, display::button_left);
        event_record down{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
        dialog_input::make_local(p->window, &down.where);
        palette_window_click(palette_window_record(p), &down);
        event_record rest{};
        while (get_next_event(event_mask(mouse_up_event), &rest)) {
        }
    }
};

TEST_F(QuickGuideCards, AClickOnACardOrAPaletteShowsItsPageOnCardSeven) {
    score_card_object* seven = card_by_number(kQuickGuideCard);
    ASSERT_NE(seven, nullptr);
    browser_object* area = get_quick_guide()->browser();
    ASSERT_NE(area, nullptr) << "card 7 holds the browser area";
    EXPECT_EQ(area->container, seven);
    auto page = [&] {
        const std::string url = area->url;
        return url.substr(url.rfind('/') + 1);
    };
    EXPECT_EQ(page(), "quick_guide.html") << "the first topic at once";
    const struct {
        const char* what;
        int16_t card; // -1: a palette's own place outside the cards
        int16_t palette;
        const char* page;
    } rows[] = {
        {"the Layers card's title", 4, 0, "layers.html"},
        {"the Colors card's title", 1, 0, "colors.html"},
        {"the toolbox outside any card", -1, 1, "toolbox.html"},
    };
    for (const auto& r : rows) {
        if (r.card >= 0) {
            score_card_object* k = card_by_number(r.card);
            ASSERT_NE(k, nullptr) << r.what;
            press(k->palette,
                  Point{int16_t((k->bounds.top + k->bounds.bottom) / 2), int16_t(k->bounds.left + 20)});
        } else {
            palette_record* p = palette_by_id(r.palette);
            ASSERT_NE(p, nullptr) << r.what;
            set_palette_window_shown(p, true);
            press(p, Point{1, 1});
        }
        EXPECT_EQ(page(), r.page) << r.what;
    }
}

} // namespace
