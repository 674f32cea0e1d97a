// Plug-ins, the networked session and the brush lab as a person meets them, each a scenario of its own
// with the built program as a process of its own, a fresh user folder and real X input.
//
// Plug-ins: a copy of the program's folders with the tests' own plug-in module put into its plug-in
// folder; the program started from that copy finds it there, shows it under Effects > Plug-in Filters,
// and runs it when it is chosen (the module writes each selector it gets to a file the test names); the
// program then ends cleanly. The same module as a plug-in layer plug-in, chosen from Layers > Plug-in
// Layers, is told its menu hit and makes its layer. Screens: acceptance/plugins-*.png.
//
// Session: two programs, each its own process with its own user folder, each on an X server of its own,
// on 127.0.0.1 at a port the test found free: Ann sets the port and her name up on the Network palette and
// hosts under a password; Ben sets up, joins with the password, and both lists show both names. Ben asks to
// paint (his yellow light), Ann gives the token back (her red light, his green one), Ben paints a stroke
// and the same stroke shows on Ann's canvas, pixel for pixel. Ben quits (asked about his picture); Ann's
// list then shows her alone, the token is hers again and her picture stays; she quits, asked too. Screens:
// acceptance/session-host-*.png and session-join-*.png.
//
// Brush lab: Brushes > Brush Lab... opens the lab's window with its panel; a click on its checkered box
// button shows the checkered box on its canvas, and a drag across the canvas paints a stroke over it; the
// program, its menu bar the lab's, quits by its key without a question and without a sanitizer report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Network/session_connect.h"
#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/loopback_port.h"
#include "support/network_palette_places.h"
#include "support/test_plugin_folder.h"

namespace {

using namespace acceptance;
namespace fs = std::filesystem;

// A copy of the build folder's program folders in `to`: the program (a hard link, or a copy where no link
// can be made), its localisation library and its support folder with the plug-in folder copied; the other
// folders it only reads are links to the build folder's. False, with the reason, when one cannot be made.
bool copy_program_folders(const std::string& to, std::string* why) {
    const fs::path from = GESSARY_BUILD_DIR;
    std::error_code error;
    fs::create_hard_link(from / "GessarySparlite", fs::path(to) / "GessarySparlite", error);
    if (error && !fs::copy_file(from / "GessarySparlite", fs::path(to) / "GessarySparlite", error)) {
        *why = "the program could not be copied: " + error.message();
        return false;
    }
    for (const char* copied : {"libGessaryIntl.so", "Support"}) {
        fs::copy(from / copied, fs::path(to) / copied, fs::copy_options::recursive, error);
        if (error) {
            *why = std::string(copied) + " could not be copied: " + error.message();
            return false;
        }
    }
    for (const char* linked :
         {"Brushes", "Welcome", "Help", "Picture Show", "Gessary Branding.rsr", "TWAIN_32.DLL"}) {
        if (!fs::exists(from / linked)) continue;
        fs::create_symlink(from / linked, fs::path(to) / linked, error);
        if (error) {
            *why = std::string(linked) + " could not be linked: " + error.message();
            return false;
        }
    }
    return true;
}

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Opens the menu by its title, then its last item (a submenu the program added for its plug-ins), and
// once the submenu hangs on the screen (shown then) chooses its first item; false, with the reason, when
// a step does not show.
bool choose_first_of_last_submenu(session& s, const std::string& title_text, x_screen::screen* shown,
                                  std::string* why) {
    const menu_on_screen::bar_layout* bar = s.bar();
    if (bar == nullptr) {
        *why = s.last_error();
        return false;
    }
    const menu_on_screen::menu_entry* menu = nullptr;
    for (const menu_on_screen::menu_entry& m : *bar)
        if (m.title == title_text) menu = &m;
    if (menu == nullptr) {
        *why = "no " + title_text + " menu";
        return false;
    }
    const RECT& title = menu->title_rect;
    s.hand().click((title.left + title.right) / 2, (title.top + title.bottom) / 2);
    const uint32_t face = x_screen::rgb_of(COLOR_MENU), border = x_screen::rgb_of(COLOR_3DDKSHADOW);
    RECT drop{};
    if (!s.wait_for([&](const x_screen::screen& sc) {
            return menu_on_screen::find_drop(sc, title, face, border, &drop);
        })) {
        *why = "the " + title_text + " menu does not drop down";
        return false;
    }
    s.settle();
    const int top = drop.bottom - 2 - frame_menu_items::kItemHeight;
    const RECT row{drop.left, top, drop.right, top + frame_menu_items::kItemHeight};
    s.hand().click(drop.left + 30, top + frame_menu_items::kItemHeight / 2);
    RECT sub{};
    if (!menu_on_screen::wait_hanging_submenu(s.hand(), row, title_text + " > its plug-ins",
                                              acceptance::pause, shown, &sub, why))
        return false;
    s.hand().click(sub.left + 30, sub.top + frame_menu_items::kFirstItem + frame_menu_items::kItemHeight / 2);
    return true;
}

// One plug-in scenario: the module installed as the plug-in it is to be, chosen from the last submenu of
// its menu; it was loaded for the call, told, and let go after it.
struct plugin_scenario {
    bool (*install)(const std::string& folder);
    const char* menu;        // the menu whose last item opens the plug-in's submenu
    const char* menu_screen; // the screen with the submenu open
    std::vector<std::string> told;
    const char* after; // the name of the screen afterwards
};

void run_plugin_scenario(const plugin_scenario& k) {
    session s("plugins");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    char pattern[] = "/tmp/gessary_program_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string program = pattern;
    struct removed {
        std::string folder;
        ~removed() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remove_program{program};
    std::string why;
    ASSERT_TRUE(copy_program_folders(program, &why)) << why;
    ASSERT_TRUE(k.install(program + "/Support/Plug-in Support"));
    const std::string log = s.program().home() + "/plugin.log";
    s.program().use_program_folder(program);
    s.program().set_environment("GESSARY_TEST_PLUGIN_LOG", log);

    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    x_screen::screen shown;
    ASSERT_TRUE(choose_first_of_last_submenu(s, k.menu, &shown, &why)) << why;
    EXPECT_TRUE(shown.write(k.menu_screen));
    bool told = false;
    for (int i = 0; i < kAnswerTries && !told; ++i) {
        told = lines_of(log) == k.told;
        if (!told) acceptance::pause();
    }
    EXPECT_EQ(lines_of(log), k.told) << "the plug-in was not run from its menu";
    const x_screen::screen before = s.settle();
    s.write(k.after);
    s.hand().key("q", x_input::control);
    dont_save_and_end(s, before);
}

// Effects, then its last item, which the program added: Plug-in Filters, with the plug-in's item.
TEST(PluginsAcceptance, ATestModuleInACopiedProgramFolderRunsFromItsMenu) {
    run_plugin_scenario({test_plugin_folder::install,
                         "Effects",
                         "acceptance/plugins-menu.png",
                         {"AI Reload Plug-in", "Plugin Filter Go", "AI Unload Plug-in"},
                         "ran"});
}

// Layers, then its last item, which the program added: Plug-in Layers, with the plug-in's item.
TEST(PluginsAcceptance, TheLayerPlugInInACopiedProgramFolderMakesItsLayerFromItsMenu) {
    run_plugin_scenario({test_plugin_folder::install_layer_plugin,
                         "Layers",
                         "acceptance/plugins-layer-menu.png",
                         {"AI Reload Plug-in", "Plugin Floater Menu Hit", "AI Unload Plug-in"},
                         "layer"});
}

} // namespace

namespace session_acceptance {

using namespace acceptance;
using namespace network_palette_places;

constexpr int16_t kNetworkPalette = 45;

// One of the two programs: its scenario on an X server of its own. The screen reads and the written screens
// go to the server named by DISPLAY, so each step first points DISPLAY at its program's server.
struct user {
    session s;
    std::string display;
    RECT palette{};
    explicit user(const char* name) : s(name) {
        const char* d = std::getenv("DISPLAY");
        display = d ? d : "";
        // Started later, when DISPLAY names the other server: the program is given its own.
        s.program().set_environment("DISPLAY", display);
    }
    session& here() {
        setenv("DISPLAY", display.c_str(), 1);
        return s;
    }
    RECT at(const RECT& r) const { return on_screen(palette.left, palette.top, r); }
    void click(const RECT& r) {
        const POINT m = middle(at(r));
        here().hand().click(m.x, m.y);
    }
    bool wait_lit(const RECT& light, uint32_t colour, const char* step) {
        if (here().wait_for([&](const x_screen::screen& sc) { return lit(sc, at(light), colour); }))
            return true;
        s.write(step);
        return false;
    }
    bool wait_users(int count, const char* step) {
        const RECT list = at(kUsers);
        if (here().wait_for([&](const x_screen::screen& sc) {
                return user_row_shown(sc, list, count - 1) && !user_row_shown(sc, list, count);
            }))
            return true;
        s.write(step);
        return false;
    }
};

// Window > Network, the palette moved off the canvas; Setup: the port and the user's name; Connect: host,
// or join the site the dialog offers (127.0.0.1), with the password. False (with a failure) when a step
// does not answer.
bool connect_from_palette(user& u, const RECT& canvas, uint16_t port, const char* name, bool host) {
    session& s = u.here();
    if (!s.palette_when_shown(kNetworkPalette, &u.palette)) {
        ADD_FAILURE() << "the program has no Network palette";
        return false;
    }
    const x_screen::screen before = s.settle();
    if (!s.choose_path("Window > Network")) {
        ADD_FAILURE() << s.last_error();
        return false;
    }
    if (!wait_changed(s, before, u.palette, "no-palette")) {
        ADD_FAILURE() << "Window > Network shows no palette";
        return false;
    }
    if (!move_palette_aside(s, &u.palette, canvas)) {
        ADD_FAILURE() << "the Network palette did not move off the canvas";
        return false;
    }
    s.settle();
    s.write("palette");

    effect_dialog_run::effect_run run(s.hand());
    effect_dialog_run::dialog_place d;
    x_screen::screen shown = s.settle();
    u.click(kSetup);
    if (!wait_dialog(s, run, shown, kSetupDialog, "setup", &d)) return false;
    // A first start offers the usual port.
    d.items.texts[size_t(kSetupPort - 1)] = std::to_string(kDefaultSessionPort);
    if (!run.type_into(d, kSetupPort, std::to_string(port)) || !run.type_into(d, kSetupName, name)) {
        ADD_FAILURE() << run.why();
        return false;
    }
    run.settle();
    s.settle();
    s.write("setup");
    if (!run.press(d, effect_dialog_run::kOk)) {
        ADD_FAILURE() << "Setup: " << run.why();
        return false;
    }

    shown = s.settle();
    u.click(kConnect);
    if (!wait_dialog(s, run, shown, kConnectDialog, "connect", &d)) return false;
    if (!run.click_item(d, host ? kHostChoice : kJoinChoice) || !run.type_into(d, kPassword, "canvas")) {
        ADD_FAILURE() << run.why();
        return false;
    }
    run.settle();
    s.settle();
    s.write("connect");
    if (!run.press(d, effect_dialog_run::kOk)) {
        ADD_FAILURE() << "Connect: " << run.why();
        return false;
    }
    return true;
}

TEST(Acceptance, TwoProgramsInASessionShowTheHoldersStroke) {
    user ann("session-host");
    if (!ann.s.why_not().empty()) GTEST_SKIP() << ann.s.why_not();
    user ben("session-join");
    if (!ben.s.why_not().empty()) GTEST_SKIP() << ben.s.why_not();
    const uint16_t port = free_loopback_port();
    ASSERT_NE(port, 0) << "no free port on 127.0.0.1";

    RECT ann_canvas{}, ben_canvas{};
    ASSERT_TRUE(start_to_palettes(ann.here()));
    ASSERT_TRUE(new_picture(ann.here(), &ann_canvas));
    ASSERT_TRUE(start_to_palettes(ben.here()));
    ASSERT_TRUE(new_picture(ben.here(), &ben_canvas));

    // Ann hosts: her light is green (she holds the token) and her name is listed.
    ASSERT_TRUE(connect_from_palette(ann, ann_canvas, port, "Ann", true));
    ASSERT_TRUE(ann.wait_lit(kGreen, kLitGreen, "not-green")) << "the host's green light";
    ASSERT_TRUE(ann.wait_users(1, "not-listed")) << "the host's name in her list";
    ann.s.settle();
    ann.s.write("hosting");

    // Ben joins with the password: his light is red (Ann holds the token); both lists show both names.
    ASSERT_TRUE(connect_from_palette(ben, ben_canvas, port, "Ben", false));
    ASSERT_TRUE(ben.wait_lit(kRed, kLitRed, "not-red")) << "the joiner's red light";
    ASSERT_TRUE(ben.wait_users(2, "not-listed")) << "both names in the joiner's list";
    ben.s.settle();
    ben.s.write("joined");
    ASSERT_TRUE(ann.wait_users(2, "not-listed-both")) << "both names in the host's list";
    ann.s.settle();
    ann.s.write("joined");

    // Ben asks for the token; Ann lets it go; it comes to Ben.
    ben.click(kStartPainting);
    ASSERT_TRUE(ben.wait_lit(kYellow, kLitYellow, "not-yellow")) << "the joiner's yellow light";
    ann.click(kStopPainting);
    ASSERT_TRUE(ben.wait_lit(kGreen, kLitGreen, "not-green")) << "the token came to the joiner";
    ASSERT_TRUE(ann.wait_lit(kRed, kLitRed, "not-red")) << "the host's red light";

    // Ben's stroke; the pointer then leaves the canvas, whose brush outline would differ.
    const x_screen::screen ann_blank = ann.here().settle();
    ASSERT_TRUE(paint_stroke(ben.here(), ben_canvas, 0.5, 0.5)) << "the holder's stroke on his canvas";
    ben.here().hand().move(ben_canvas.left + 10, ben_canvas.top - 40);
    const x_screen::screen ben_painted = ben.here().settle();
    ben.s.write("painted");
    const bool shown = ann.here().wait_for([&](const x_screen::screen& sc) {
        return painted(sc, ann_canvas) > painted(ann_blank, ann_canvas) + 100;
    });
    const x_screen::screen ann_painted = ann.here().settle();
    ann.s.write("painted");
    ASSERT_TRUE(shown) << "the holder's stroke does not show on the other program's canvas";
    // The same pixels on both canvases (the two pictures stand alike on the two screens).
    ASSERT_EQ(ann_canvas.right - ann_canvas.left, ben_canvas.right - ben_canvas.left);
    ASSERT_EQ(ann_canvas.bottom - ann_canvas.top, ben_canvas.bottom - ben_canvas.top);
    long same = 0, all = 0;
    for (int y = 0; y < ann_canvas.bottom - ann_canvas.top; ++y)
        for (int x = 0; x < ann_canvas.right - ann_canvas.left; ++x) {
            ++all;
            same += ann_painted.at(ann_canvas.left + x, ann_canvas.top + y) ==
                    ben_painted.at(ben_canvas.left + x, ben_canvas.top + y);
        }
    EXPECT_EQ(same, all) << "pixels of the canvases that differ";

    // Ben quits first (he leaves the session), then Ann; each is asked about the picture, which the stroke
    // changed on both, and neither keeps it. Once Ben has gone, Ann's list shows her alone, the token has
    // come back to her and her picture is still there.
    auto quit = [](user& u) {
        const x_screen::screen before = u.here().settle();
        u.s.write("quitting");
        ASSERT_TRUE(u.s.choose("File", "Quit")) << u.s.last_error();
        EXPECT_TRUE(dont_save_and_end(u.s, before)) << "no question about the changed picture";
    };
    quit(ben);
    EXPECT_TRUE(ann.wait_users(1, "still-listed")) << "the user who left is still listed";
    EXPECT_TRUE(ann.wait_lit(kGreen, kLitGreen, "no-token")) << "the token did not come back";
    EXPECT_GT(x_screen::share_same(ann.here().settle(), ann_painted, ann_canvas), 0.999)
        << "the host's picture went with the user who left";
    ann.s.write("alone");
    quit(ann);
}

} // namespace session_acceptance

namespace lab_acceptance {

using namespace acceptance;

// The lab's panel colour and its checkered box's two colours (BrushLab/brush_lab_handler.h,
// brush_lab_background.h), and where its parts lie from the window's content corner: the checkered box
// button, the canvas's left inset and top inset.
constexpr uint32_t kPanel = 0xD4D4D4, kLight = 0xE6E6E6, kDark = 0xCCCCCC;
constexpr POINT kCheckerButton{30, 178};
constexpr int kCanvasLeft = 380, kCanvasTop = 34;

// The content corner of the lab's window under its caption: the first pixel of the panel's colour below the
// caption's left end.
bool lab_corner(const x_screen::screen& sc, const RECT& caption, POINT* out) {
    for (int y = caption.bottom; y < caption.bottom + 12; ++y)
        for (int x = caption.left - 4; x < caption.left + 12; ++x)
            if ((sc.at(x, y) & 0xFFFFFF) == kPanel && (sc.at(x + 300, y + 20) & 0xFFFFFF) == kPanel) {
                *out = POINT{x, y};
                return true;
            }
    return false;
}

// How much of the canvas's visible left part shows the checkered box's colours.
double checkered_share(const x_screen::screen& sc, const RECT& r) {
    return sc.share(r, [](uint32_t p) {
        p &= 0xFFFFFF;
        return p == kLight || p == kDark;
    });
}

TEST(Acceptance, BrushLabFromItsMenuPaintsOverTheCheckeredBox) {
    session s("brush-lab");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose_path("Brushes > Brush Lab...")) << s.last_error();
    RECT caption{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &caption); }))
        << "Brushes > Brush Lab... opened no window";
    POINT corner{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return lab_corner(sc, caption, &corner); }))
        << "the lab's window shows no panel";
    s.settle();
    s.write("opened");

    // The canvas's left part, which the palettes at the screen's right leave in view.
    const RECT canvas{corner.x + kCanvasLeft + 10, corner.y + kCanvasTop + 10, corner.x + kCanvasLeft + 250,
                      corner.y + kCanvasTop + 300};
    s.hand().click(corner.x + kCheckerButton.x, corner.y + kCheckerButton.y);
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return checkered_share(sc, canvas) > 0.95; }))
        << "the checkered box button left the canvas as it was";
    s.settle();
    s.write("checkered");

    const int v = canvas.top + 150;
    s.hand().drag(canvas.left + 20, v, canvas.right - 20, v, 30);
    // The variant in hand may be a one-pixel pen: of a band of seven rows round the drag (160 pixels wide),
    // a hundred pixels or more painted.
    const RECT row{canvas.left + 40, v - 3, canvas.right - 40, v + 4};
    const bool stroke_shown = s.wait_for(
        [&](const x_screen::screen& sc) { return checkered_share(sc, row) < 1.0 - 100.0 / (160.0 * 7.0); });
    if (!stroke_shown) s.write("no-stroke");
    ASSERT_TRUE(stroke_shown) << "the drag painted no stroke over the checkered box";
    const x_screen::screen painted = s.settle();
    s.write("stroke");
    EXPECT_GT(checkered_share(painted, RECT{canvas.left, canvas.top, canvas.right, v - 30}), 0.95)
        << "the checkered box stays beside the stroke";
    // The lab in front has its own menu bar, whose File menu is not the program's: Quit by the key its
    // table gives Quit.
    const x_screen::screen before_quit = s.settle();
    ASSERT_TRUE(s.hand().key("q", x_input::control));
    dont_save_and_end(s, before_quit);
}

} // namespace lab_acceptance
