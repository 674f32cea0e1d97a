#pragma once
// The plug-in tests' fixture around a document: the program's resources, a tile library and script
// session of the test's own, a scratch folder for plug-in folders, and afterwards every suite plug-in
// disposed of (with no module left loaded), the document with its undo records and the globals of before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/undo_steps.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

class PluginDocumentTest : public ::testing::Test {
  protected:
    explicit PluginDocumentTest(const char* name) : name_(name) {}
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library(name_.c_str()));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start(name_);
        std::string pattern = "/tmp/" + name_ + "_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        current_canvas = nullptr;
        while (suite_plugin* plugin = nth_suite_plugin(1))
            dispose_suite_plugin(plugin);
        EXPECT_EQ(loaded_plugin_module_count(), 0);
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    canvas* doc_ = nullptr;
    std::string root_;
    pictest::layer_scripts scripts_;
    saved_globals kept_;

  private:
    std::string name_;
};
