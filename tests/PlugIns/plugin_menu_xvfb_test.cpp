// The tests' own plug-in module, put into a plug-in folder of the test's and found there, run from its
// menu with real X input under the sdl presenter on an X server of the test's own (Xvfb): Effects >
// Plug-in Filters hangs from the Effects menu with the plug-in's item, and choosing it runs the plug-in
// with its resource file current. The screen with the submenu open is written as plugins/menu_xvfb.png in
// the build folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "AppShell/menu_guids.h"
#include "Base/command_guids.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "PlugIns/plugin_menus.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/suite_plugins.h"
#include "support/effect_dialog_run.h"
#include "support/suite_plugin_module/test_plugin_probe.h"
#include "support/test_plugin_folder.h"

namespace plugin_menu_xvfb_test {

using effect_dialog_run::effect_run;

std::string g_resources;
int16_t resources_current() {
    std::string path;
    return get_resource_file_path(get_current_resource_file(), path) && path == g_resources;
}

TEST(PluginMenuXvfbScenario, DISABLED_TheTestModuleRunsFromItsMenu) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    char pattern[] = "/tmp/plugin_menu_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ASSERT_TRUE(test_plugin_folder::install(folder));
    ASSERT_EQ(load_plugins_from_folder(folder), 1);
    build_plugin_menus(find_menu_by_guid(kGuidEffectsMenu).menu);
    ASSERT_TRUE(menu_on_screen::take_bar_layout(folder, &p.bar));
    suite_plugin* plugin = nullptr;
    for (int16_t n = 1; suite_plugin* each = nth_suite_plugin(n); ++n)
        if (each->kind == kFilterPluginKind) plugin = each;
    ASSERT_NE(plugin, nullptr);

    // Kept loaded, the module reports every call into the probe.
    g_resources = folder + "/TestPlugIn.rsr";
    ASSERT_EQ(send_plugin_selector(plugin, kSelectorLock, nullptr), 0);
    test_plugin_probe probe{};
    probe.current_resource_file = resources_current;
    test_probe_message message{{}, &probe};
    ASSERT_EQ(send_plugin_selector(plugin, kSelectorTestProbe, &message), 0);

    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            RECT row{};
            std::string failed;
            if (!menu_on_screen::choose(run.hand(), p.bar, "Effects", "Plug-in Filters",
                                        effect_dialog_run::pause, &failed, &row))
                return false;
            x_screen::screen shown;
            RECT sub{};
            if (!menu_on_screen::wait_hanging_submenu(run.hand(), row, "Effects > Plug-in Filters",
                                                      effect_dialog_run::pause, &shown, &sub, &failed))
                return false;
            std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/plugins");
            EXPECT_TRUE(shown.write("plugins/menu_xvfb.png"));
            run.hand().click(sub.left + 30, sub.top + 2 + frame_menu_items::kItemHeight / 2);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] {
        for (int i = 0; i < probe.count; ++i)
            if (std::strcmp(probe.selectors[i], kSelectorTestFilterGo) == 0) return true;
        return false;
    })) << "the plug-in was not run";
    for (int i = 0; i < probe.count; ++i)
        EXPECT_EQ(probe.resource_files[i], 1) << probe.selectors[i] << ": its resource file is current";
    EXPECT_EQ(send_plugin_selector(plugin, kSelectorUnlock, nullptr), 0);
    EXPECT_EQ(plugin->module.load_count, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(PluginMenuXvfb, TheTestModuleRunsFromItsMenu) {
    effect_dialog_run::program_on_x("PluginMenuXvfbScenario", "TheTestModuleRunsFromItsMenu");
}

} // namespace plugin_menu_xvfb_test
