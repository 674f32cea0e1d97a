// Start-up finds the colour plug-in in the plug-in folder beside the program, makes it suite plug-in 1
// and keeps it loaded for the run; the conversions take it once output or a file asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ColorManagement/color_plugin_choice.h"
#include "PlugIns/suite_plugins.h"
#include "support/program_scenario.h"

namespace {

TEST(ColourPlugInStartupScenario, DISABLED_StartUpLocksTheColourPlugIn) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_EQ(color_plugin_number, 1);
    suite_plugin* plugin = nth_suite_plugin(1);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->kind, 1);
    EXPECT_EQ(plugin->module.lock_count, 1);
    EXPECT_NE(plugin->module.module, nullptr) << "locked: loaded for the run";
    EXPECT_EQ(select_conversion_plugin(false), conversion_choice::cmyk);
    EXPECT_EQ(active_conversion_plugin, 1);
}

TEST(ColourPlugInStartup, StartUpLocksTheColourPlugIn) {
    if (!std::filesystem::exists(std::string(GESSARY_BUILD_DIR) + "/Support/Plug-in Support/ColorPlugIn.so"))
        GTEST_SKIP() << "the colour plug-in is not built";
    program_scenario::run("ColourPlugInStartupScenario", "StartUpLocksTheColourPlugIn");
}

} // namespace
