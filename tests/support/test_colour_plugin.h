#pragma once
// A colour plug-in for tests: a module registered by name with the test's entry point, as a suite plug-in
// of the list, and its number there (what the colour settings would choose). Everything is given back
// when it leaves.
#include <gtest/gtest.h>

#include <string>

#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"

class test_colour_plugin {
  public:
    test_colour_plugin(const char* module, plugin_entry_proc entry) : module_(module) {
        EXPECT_TRUE(register_plugin_module(module, entry));
        plugin_ = new_suite_plugin(module, "Colour", "Colour");
        EXPECT_NE(plugin_, nullptr);
        if (!plugin_) return;
        add_suite_plugin(plugin_);
        while (nth_suite_plugin(number_) && nth_suite_plugin(number_) != plugin_)
            ++number_;
        EXPECT_EQ(nth_suite_plugin(number_), plugin_);
    }
    ~test_colour_plugin() {
        if (plugin_) dispose_suite_plugin(plugin_);
        unregister_plugin_module(module_.c_str());
    }
    test_colour_plugin(const test_colour_plugin&) = delete;
    test_colour_plugin& operator=(const test_colour_plugin&) = delete;
    int16_t number() const { return number_; }
    suite_plugin* plugin() const { return plugin_; }

  private:
    std::string module_;
    suite_plugin* plugin_ = nullptr;
    int16_t number_ = 1;
};
