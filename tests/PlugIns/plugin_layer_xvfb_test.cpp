// The tests' module as a plug-in layer plug-in, put into a plug-in folder of the test's and found there,
// chosen with real X input under the sdl presenter on an X server of the test's own (Xvfb): Layers >
// Plug-in Layers > Test Plug-in Layer makes its layer over the current layer, showing that layer's colours
// crossed with the module's mask. The screen afterwards is written as plugins/layer_xvfb.png in the build
// folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AppShell/menu_guids.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_menus.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/suite_plugins.h"
#include "support/effect_dialog_run.h"
#include "support/painted_document.h"
#include "support/suite_plugin_module/test_plugin_probe.h"
#include "support/test_plugin_folder.h"

namespace plugin_layer_xvfb_test {

using effect_dialog_run::effect_run;

// Bands of colour, so that the crossed colours are seen in their places.
uint32_t band_at(int x, int) {
    return x < 40 ? 0x00C02020u : x < 80 ? 0x0020A040u : 0x002040C0u;
}

TEST(PluginLayerXvfbScenario, DISABLED_TheLayerPlugInMakesItsLayerFromItsMenu) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    char pattern[] = "/tmp/plugin_layer_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ASSERT_TRUE(test_plugin_folder::install_layer_plugin(folder));
    ASSERT_EQ(load_plugins_from_folder(folder), 1);
    build_plugin_menus(find_menu_by_guid(kGuidEffectsMenu).menu, find_menu_by_guid(kGuidLayersMenu).menu);
    ASSERT_TRUE(menu_on_screen::take_bar_layout(folder, &p.bar));

    picture* painted = nullptr;
    ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(p.picture, Rect{30, 40, 130, 160}, band_at, painted));
    const Rect all{0, 0, p.picture->height, p.picture->width};
    invalidate_canvas_rect(p.picture, &all);
    program_scenario::run_passes(p.state, 20);

    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            return menu_on_screen::choose_path(run.hand(), p.bar,
                                               "Layers > Plug-in Layers > Test Plug-in Layer",
                                               effect_dialog_run::pause, &why);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return as_plugin_layer(p.picture->current_layer) != nullptr; }))
        << "the plug-in made no layer";
    plugin_layer* made = as_plugin_layer(p.picture->current_layer);
    EXPECT_EQ(made->original_picture, painted) << "made over the current layer";
    program_scenario::run_passes(p.state, 40);
    // The canvas shows the band of the first colour crossed with the mask.
    const RECT shown = effect_dialog_run::started_on_x::on_screen(p.picture);
    x_screen::screen s;
    ASSERT_TRUE(s.grab());
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/plugins");
    EXPECT_TRUE(s.write("plugins/layer_xvfb.png"));
    const uint32_t crossed = (band_at(0, 0) ^ kTestLayerFirstMask) & 0x00FFFFFFu;
    const double zoom_h = double(shown.right - shown.left) / p.picture->width;
    const double zoom_v = double(shown.bottom - shown.top) / p.picture->height;
    const int x = shown.left + int((40 + 20) * zoom_h), y = shown.top + int((30 + 50) * zoom_v);
    EXPECT_EQ(s.at(x, y) & 0x00FFFFFFu, crossed) << "at " << x << ", " << y;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(PluginLayerXvfb, TheLayerPlugInMakesItsLayerFromItsMenu) {
    effect_dialog_run::program_on_x("PluginLayerXvfbScenario", "TheLayerPlugInMakesItsLayerFromItsMenu");
}

} // namespace plugin_layer_xvfb_test
