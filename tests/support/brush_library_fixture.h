#pragma once
// The shipped default library with a temporary user folder over it (shipped_library.h) as a fixture, with
// the engine's context built and the helpers of the tests that choose categories and variants.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/general_prefs.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_startup.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/engine_test_setup.h"
#include "support/shipped_library.h"

namespace brushtest {

inline std::vector<uint8_t> pname(const std::string& text) {
    std::vector<uint8_t> p(256, 0);
    p[0] = uint8_t(text.size());
    std::memcpy(p.data() + 1, text.data(), text.size());
    return p;
}

class LibraryTest : public ::testing::Test, protected shipped_library {
  protected:
    void SetUp() override {
        // The stroke previews of saved variants are painted in a picture of the tile library.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("brush-library"));
        build_engine_context();
        ASSERT_NO_FATAL_FAILURE(set_up());
    }
    void TearDown() override { tear_down(); }

    std::string category_folder(const std::string& root) const {
        return root + "Brushes/Gessary Brushes/" + pstring_text(brush_library_state.category_name) + "/";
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
                program_ + "Brushes/Gessary Brushes/" + pstring_text(categories->GetItemName(i)) + "/";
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
            names.push_back(pstring_text(s->GetItemName(i)));
        return names;
    }
};

} // namespace brushtest
