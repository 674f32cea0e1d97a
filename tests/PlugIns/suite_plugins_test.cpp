// The host's side of a suite plug-in: loads counted per call, the header words of every block, the
// globals the plug-in leaves, locks that keep the module in memory, and modules that cannot be used.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/suite_plugins.h"
#include "support/fake_layer_plugin.h"

namespace {

using fakeplugin::registered;
using fakeplugin::selectors;
using strings = std::vector<std::string>;

// A selector's block with words of the caller's own after the header.
struct caller_block {
    suite_message header;
    int32_t words[3];
};

TEST(SuitePlugins, EachCallLoadsAndReleasesTheModule) {
    registered host;
    caller_block block{{}, {11, 22, 33}};
    EXPECT_EQ(send_plugin_selector(host.plugin, "Some Selector", &block), 0);
    EXPECT_EQ(selectors(), (strings{kSelectorReload, "Some Selector", kSelectorUnload}));
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    EXPECT_EQ(host.plugin->module.load_count, 0);
    // The header names the plug-in; the caller's own words pass through untouched.
    const fakeplugin::received& call = fakeplugin::plugin().log[1];
    EXPECT_EQ(call.header.plugin_reference, host.plugin->reference);
    EXPECT_EQ(call.current, host.plugin);
    EXPECT_EQ(block.words[0], 11);
    EXPECT_EQ(block.words[1], 22);
    EXPECT_EQ(block.words[2], 33);
    EXPECT_EQ(current_suite_plugin, host.plugin);
}

TEST(SuitePlugins, ResultAndGlobalsComeBack) {
    registered host;
    int globals = 0;
    fakeplugin::plugin().result = 1234;
    fakeplugin::plugin().globals_to_leave = &globals;
    // A null block is replaced by a header of the host's own.
    EXPECT_EQ(send_plugin_selector(host.plugin, "First", nullptr), 1234);
    EXPECT_EQ(host.plugin->globals, &globals);
    fakeplugin::plugin().globals_to_leave = nullptr;
    send_plugin_selector(host.plugin, "Second", nullptr);
    // The next call is handed the globals that the plug-in left.
    const std::vector<fakeplugin::received> second = fakeplugin::of("Second");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].header.globals, &globals);
}

TEST(SuitePlugins, LockKeepsTheModuleLoadedUntilUnlocked) {
    registered host;
    send_plugin_selector(host.plugin, kSelectorLock, nullptr);
    EXPECT_EQ(host.plugin->module.lock_count, 1);
    EXPECT_EQ(loaded_plugin_module_count(), 1);
    fakeplugin::plugin().log.clear();
    send_plugin_selector(host.plugin, "While Locked", nullptr);
    send_plugin_selector(host.plugin, "Still Locked", nullptr);
    // Neither call loads the module afresh nor lets it go.
    EXPECT_EQ(selectors(), (strings{"While Locked", "Still Locked"}));
    EXPECT_EQ(loaded_plugin_module_count(), 1);
    send_plugin_selector(host.plugin, kSelectorUnlock, nullptr);
    EXPECT_EQ(selectors(), (strings{"While Locked", "Still Locked", kSelectorUnlock, kSelectorUnload}));
    EXPECT_EQ(host.plugin->module.lock_count, 0);
    EXPECT_EQ(host.plugin->module.load_count, 0);
    EXPECT_EQ(loaded_plugin_module_count(), 0);
}

TEST(SuitePlugins, LayerLocksShareOneLoad) {
    registered host;
    EXPECT_EQ(hold_plugin_lock(host.plugin), 0);
    EXPECT_EQ(hold_plugin_lock(host.plugin), 0);
    EXPECT_EQ(host.plugin->module.load_count, 1);
    drop_plugin_lock(host.plugin);
    EXPECT_EQ(loaded_plugin_module_count(), 1);
    drop_plugin_lock(host.plugin);
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    // An unlock without a lock changes nothing.
    drop_plugin_lock(host.plugin);
    EXPECT_EQ(host.plugin->module.lock_count, 0);
    EXPECT_EQ(host.plugin->module.load_count, 0);
}

TEST(SuitePlugins, ModulesThatCannotServeAnswerNameError) {
    registered host;
    suite_plugin* missing = new_suite_plugin("no such module", "Missing", "Missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(send_plugin_selector(missing, "Anything", nullptr), kPluginCannotLoad);
    EXPECT_EQ(hold_plugin_lock(missing), kPluginCannotLoad);
    EXPECT_EQ(missing->module.lock_count, 0);
    dispose_suite_plugin(missing);

    ASSERT_TRUE(register_plugin_module("module without entry", nullptr));
    suite_plugin* silent = new_suite_plugin("module without entry", "Silent", "Silent");
    EXPECT_EQ(send_plugin_selector(silent, "Anything", nullptr), kPluginCannotLoad);
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    dispose_suite_plugin(silent);
    unregister_plugin_module("module without entry");

    EXPECT_EQ(send_plugin_selector(nullptr, "Anything", nullptr), kPluginCannotLoad);
    EXPECT_TRUE(fakeplugin::plugin().log.empty());
}

TEST(SuitePlugins, RecordNamesAreCutAndModuleNamesChecked) {
    const std::string long_name(100, 'n');
    suite_plugin* p = new_suite_plugin("m", long_name.c_str(), "menu");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name[0], 63);
    EXPECT_EQ(p->menu_text[0], 4);
    dispose_suite_plugin(p);
    EXPECT_EQ(new_suite_plugin(std::string(256, 'm').c_str(), "x", "x"), nullptr);
    EXPECT_FALSE(register_plugin_module("", fakeplugin::entry));
    EXPECT_FALSE(register_plugin_module(std::string(256, 'm').c_str(), fakeplugin::entry));
}

} // namespace
