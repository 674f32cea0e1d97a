// Save Brush over the shipped library: without a selection message 623 and nothing made; with one, the
// name typed in the name dialog becomes a category of the user's library with its icon and one variant of
// the same name, which the selectors then show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Base/current_document.h"
#include "Brushes/brush_library_commands.h"
#include "support/dialog_fixture.h"
#include "support/saved_globals.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "support/shipped_library.h"

namespace fs = std::filesystem;

namespace {

// Runs the command that turns a selection into a brush category, with keystrokes queued for its
// name dialog. The fixture makes a canvas the current one, and the selection set on it decides
// whether the command stops at an alert or goes on to write files. The results are read from the
// user's library folder on disk, brush_library_state and the variant count.
struct NewCategory : DialogFixture, shipped_library {
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        ASSERT_NO_FATAL_FAILURE(set_up());
        doc_ = new_canvas(40, 50, nullptr, 0x00336699, false);
        ASSERT_NE(doc_, nullptr);
        kept_.keep(current_canvas);
        current_canvas = doc_;
    }
    void TearDown() override {
        // current_canvas goes back before the canvas is disposed, so the global does not point at
        // a freed one.
        kept_.put_back();
        dispose_layer(doc_);
        tear_down();
        DialogFixture::TearDown();
    }
    canvas* doc_ = nullptr;
    saved_globals kept_;
};

TEST_F(NewCategory, WithoutASelectionNothingIsMade) {
    doc_->selection_active = 0;
    set_alerts_silenced(false);
    const int shown = layer_alerts_shown(nullptr);
    new_category_from_selection();
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1) << "message 623";
    set_alerts_silenced(true);
    EXPECT_TRUE(fs::is_empty(user_library()) || !fs::exists(user_library() + "Fresh"));
}

TEST_F(NewCategory, TheTypedNameBecomesACategoryWithOneVariantOfThatName) {
    doc_->selection_active = 1;
    doc_->selection_bounds = Rect{5, 5, 35, 45};
    // Keys are queued before the command runs, because the dialog is opened and answered inside
    // that call; the backspaces clear up to 40 characters of a name already in the field.
    for (int i = 0; i < 40; ++i)
        dialog_input::press_key(VK_BACK, 8);
    dialog_input::type_text("Fresh/Mix");
    dialog_input::press_return();
    new_category_from_selection();
    // The slash typed in the name comes out as a hyphen, since it would otherwise split the path.
    const std::string folder = user_library() + "Fresh-Mix/";
    EXPECT_TRUE(fs::is_regular_file(user_library() + "Fresh-Mix.jpg")) << "the icon";
    EXPECT_TRUE(fs::is_regular_file(folder + "Fresh-Mix.xml"));
    size_t definitions = 0;
    // Adds 1 for each .xml that is neither CategoryData.xml nor named with the prefix c_, so
    // Fresh-Mix.xml alone gives 1.
    for (const auto& entry : fs::directory_iterator(folder))
        definitions += entry.path().extension() == ".xml" && entry.path().filename() != "CategoryData.xml" &&
                       entry.path().filename().string().rfind("c_", 0) != 0;
    EXPECT_EQ(definitions, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(brush_library_state.category_name + 1),
                          brush_library_state.category_name[0]),
              "Fresh-Mix");
    EXPECT_EQ(variant_count(), 1);
}

} // namespace
