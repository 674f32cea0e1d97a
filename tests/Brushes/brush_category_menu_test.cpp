// The brush category menu and the strokes menu keep ids of their own: start-up lists the shipped
// library's categories in one and the saved strokes in the other, and doing it again lists them once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "AppShell/preferences.h"
#include "Brushes/brush_category_menu.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_startup.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/stroke_menu.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace fs = std::filesystem;

namespace {

class BrushCategoryMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_NE(resources_, -1);
        std::string pattern = fs::temp_directory_path().string() + "/categorymenu-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        const std::string program = std::string(GESSARY_BUILD_DIR) + "/";
        ASSERT_TRUE(fs::is_directory(program + "Brushes/Gessary Brushes")) << "the default library is built";
        fs::create_directories(base_ + "/user/Brushes/");
        set_brush_roots_for_testing(program, base_ + "/user/");
        saved_state_ = brush_library_state;
        saved_variant_ = current_variant;
        saved_library_ = general_prefs.library_name(prefs_offset::brush_library);
        std::memset(&brush_library_state, 0, sizeof brush_library_state);
        general_prefs.set_library_name(prefs_offset::brush_library, "Gessary Brushes");
        ASSERT_TRUE(open_current_brush_file());
    }
    void TearDown() override {
        free_brush_category_menu();
        free_stroke_menu();
        free_variant_selector();
        free_brush_selector();
        close_prebuilt_brush_file();
        brush_library_state = saved_state_;
        current_variant = saved_variant_;
        general_prefs.set_library_name(prefs_offset::brush_library, saved_library_);
        set_brush_roots_for_testing("", "");
        close_resource_file(resources_);
        fs::remove_all(base_);
        set_alerts_silenced(false);
    }
    int16_t resources_ = -1;
    std::string base_;
    BrushLibraryState saved_state_;
    BrushVariant saved_variant_;
    std::string saved_library_;
};

TEST_F(BrushCategoryMenu, StartUpListsEachCategoryOnceBesideTheStrokesMenu) {
    CBrushSelector* categories = get_brush_selector();
    ASSERT_NE(categories, nullptr);
    ASSERT_GE(categories->Count(), 2);
    for (int round = 0; round < 2; ++round) {
        build_brush_category_menu();
        MenuHandle menu = get_brush_category_menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(count_menu_items(menu), categories->Count()) << round;
        int checked = 0;
        for (int16_t i = 0; i < categories->Count(); ++i) {
            Str255 text{};
            get_menu_item_text(menu, int16_t(i + 1), text);
            EXPECT_EQ(std::memcmp(text, categories->GetItemName(i), text[0] + 1u), 0) << i;
            checked += get_menu_item_mark(menu, int16_t(i + 1)) != 0;
        }
        EXPECT_EQ(checked, 1) << "the current category";
    }
    MenuHandle strokes = get_stroke_menu();
    ASSERT_NE(strokes, nullptr);
    EXPECT_NE(strokes, get_brush_category_menu());
    EXPECT_EQ(get_menu_id(strokes), kStrokeMenuId);
    EXPECT_EQ(get_menu_id(get_brush_category_menu()), kBrushCategoryMenuId);
    EXPECT_NE(kStrokeMenuId, kBrushCategoryMenuId);
}

} // namespace
