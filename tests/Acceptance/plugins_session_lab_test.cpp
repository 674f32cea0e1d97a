// Plug-ins, the networked session and the brush lab as a person meets them, each a scenario of its own
// with the built program as a process of its own, a fresh user folder and real X input.
//
// Plug-ins: a copy of the program's folders with the tests' own plug-in module put into its plug-in
// folder; the program started from that copy finds it there, shows it under Effects > Plug-in Filters,
// and runs it when it is chosen (the module writes each selector it gets to a file the test names); the
// program then ends cleanly. The same module as a plug-in layer plug-in, chosen from Layers > Plug-in
// Layers, is told its menu hit and makes its layer. Screens: acceptance/plugins-*.png.
//
// Brush lab: Brushes > Brush Lab... opens the lab's window with its panel; a click on its checkered box
// button shows the checkered box on its canvas, and a drag across the canvas paints a stroke over it; the
// program, its menu bar the lab's, quits by its key without a question and without a sanitizer report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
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
