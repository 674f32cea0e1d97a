#pragma once
// A temporary user folder over the shipped default library, opened as start-up opens it; the brush
// library's state, the current variant and the preferred library are put back afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/preferences.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_startup.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace brushtest {

inline std::string text_of(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

inline std::vector<uint8_t> pname(const std::string& text) {
    std::vector<uint8_t> p(256, 0);
    p[0] = uint8_t(text.size());
    std::memcpy(p.data() + 1, text.data(), text.size());
    return p;
}

class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        build_engine_context();
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_NE(resources_, -1);
        std::string pattern = std::filesystem::temp_directory_path().string() + "/brushlib-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        user_ = base_ + "/user/";
        program_ = std::string(GESSARY_BUILD_DIR) + "/";
        ASSERT_TRUE(std::filesystem::is_directory(program_ + "Brushes/Gessary Brushes"));
        std::filesystem::create_directories(user_ + "Brushes/");
        set_brush_roots_for_testing(program_, user_);
        saved_state_ = brush_library_state;
        saved_variant_ = current_variant;
        saved_library_ = general_prefs.library_name(prefs_offset::brush_library);
        std::memset(&brush_library_state, 0, sizeof brush_library_state);
        general_prefs.set_library_name(prefs_offset::brush_library, "Gessary Brushes");
        // Each test keeps its brushes in a pre-built brush file of its own user folder.
        close_prebuilt_brush_file();
        ASSERT_TRUE(open_current_brush_file());
    }
    void TearDown() override {
        close_prebuilt_brush_file();
        free_variant_selector();
        free_brush_selector();
        brush_library_state = saved_state_;
        current_variant = saved_variant_;
        general_prefs.set_library_name(prefs_offset::brush_library, saved_library_);
        set_brush_roots_for_testing("", "");
        close_resource_file(resources_);
        std::filesystem::remove_all(base_);
        set_alerts_silenced(false);
    }

    std::string category_folder(const std::string& root) const {
        return root + "Brushes/Gessary Brushes/" + text_of(brush_library_state.category_name) + "/";
    }
    // Every file under a folder whose name ends with the text.
    static std::vector<std::string> files_ending(const std::string& folder, const std::string& end) {
        std::vector<std::string> found;
        if (!std::filesystem::exists(folder)) return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
                found.push_back(entry.path().string());
        }
        return found;
    }
    // Makes the category with the most variants current through the category selector.
    void use_roomy_category() {
        CBrushSelector* categories = get_brush_selector();
        ASSERT_NE(categories, nullptr);
        int16_t best = 0;
        size_t most = 0;
        for (int16_t i = 0; i < categories->Count(); ++i) {
            const std::string folder =
                program_ + "Brushes/Gessary Brushes/" + text_of(categories->GetItemName(i)) + "/";
            const size_t n = files_ending(folder, ".xml").size();
            if (n > most) {
                most = n;
                best = i;
            }
        }
        ASSERT_TRUE(categories->SetCurrentItem(best));
        categories->CommitChoice();
        ASSERT_GE(variant_count(), 2);
    }
    // The selector's item names.
    static std::vector<std::string> variant_names() {
        std::vector<std::string> names;
        CVariantSelector* s = get_variant_selector();
        for (int16_t i = 0; s && i < s->Count(); ++i)
            names.push_back(text_of(s->GetItemName(i)));
        return names;
    }

    int16_t resources_ = -1;
    std::string base_, user_, program_;
    BrushLibraryState saved_state_;
    BrushVariant saved_variant_;
    std::string saved_library_;
};

} // namespace brushtest
