#pragma once
// The shipped default library opened as start-up opens it, with a temporary user folder over it, for the
// tests that work on categories, variants and variant files; the brush library's state, the current variant
// and the preferred library are put back at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Base/general_prefs.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_startup.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/saved_globals.h"

// The library's set-up as a part of any fixture: set_up and tear_down run inside the fixture's own.
struct shipped_library {
    void set_up() {
        set_alerts_silenced(true);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_NE(resources_, -1);
        std::string pattern = std::filesystem::temp_directory_path().string() + "/shippedlibrary-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        user_ = base_ + "/user/";
        program_ = std::string(GESSARY_BUILD_DIR) + "/";
        ASSERT_TRUE(std::filesystem::is_directory(program_ + "Brushes/Gessary Brushes"))
            << "the default library is built";
        std::filesystem::create_directories(user_ + "Brushes/");
        set_brush_roots_for_testing(program_, user_);
        kept_.keep(brush_library_state, current_variant);
        saved_library_ = general_prefs.library_name(prefs_offset::brush_library);
        std::memset(&brush_library_state, 0, sizeof brush_library_state);
        general_prefs.set_library_name(prefs_offset::brush_library, "Gessary Brushes");
        // Each test keeps its brushes in a pre-built brush file of its own user folder.
        close_prebuilt_brush_file();
        ASSERT_TRUE(open_current_brush_file());
    }
    void tear_down() {
        free_variant_selector();
        free_brush_selector();
        close_prebuilt_brush_file();
        kept_.put_back();
        general_prefs.set_library_name(prefs_offset::brush_library, saved_library_);
        set_brush_roots_for_testing("", "");
        close_resource_file(resources_);
        std::filesystem::remove_all(base_);
        set_alerts_silenced(false);
    }
    // The library's folder in the user's brushes folder.
    std::string user_library() const { return user_ + "Brushes/Gessary Brushes/"; }
    std::string program_library() const { return program_ + "Brushes/Gessary Brushes/"; }

    int16_t resources_ = -1;
    std::string base_, user_, program_;
    saved_globals kept_;
    std::string saved_library_;
};

class shipped_library_test : public ::testing::Test, protected shipped_library {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(set_up()); }
    void TearDown() override { tear_down(); }
};
