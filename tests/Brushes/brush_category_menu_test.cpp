// The brush category menu and the strokes menu keep ids of their own: start-up lists the shipped
// library's categories in one and the saved strokes in the other, and doing it again lists them once.
#include <gtest/gtest.h>

#include <cstring>

#include "Brushes/brush_category_menu.h"
#include "Brushes/stroke_menu.h"
#include "support/shipped_library.h"

namespace {

using BrushCategoryMenu = shipped_library_test;

TEST_F(BrushCategoryMenu, StartUpListsEachCategoryOnceBesideTheStrokesMenu) {
    struct menus_freed {
        ~menus_freed() {
            free_brush_category_menu();
            free_stroke_menu();
        }
    } freed;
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
