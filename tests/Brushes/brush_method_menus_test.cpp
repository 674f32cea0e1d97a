// The method menus: pen types shown as a category and submethod and back, pen types that no table holds,
// the choice of a new category, the elements that follow the method, and the "method" script value.
#include <gtest/gtest.h>

#include <vector>

#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_method_record.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_kinds.h"
#include "Controls/element_ids.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Palettes/program_widgets.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"
#include "scratch_script_library.h"
#include "support/recording_widget.h"

namespace {

// Several pen types share one place in the menus: 1, 29 and 33 all show as category 1, submethod
// 0. Numbers that no table holds, such as 0, -4, 38 and 99, show as 9, 3. In the category 8 rows
// the submethod is what the pen type has over 100, so 105 shows as 8, 5.
TEST(MethodMenus, PenTypesShowTheirCategoryAndSubmethod) {
    struct row {
        int16_t pen_type, category, submethod;
    } rows[] = {
        {3, 0, 0},   {6, 0, 1},  {10, 0, 4}, {1, 1, 0},  {8, 1, 5},  {15, 2, 0}, {34, 2, 4},
        {17, 3, 0},  {27, 3, 3}, {13, 5, 0}, {18, 5, 4}, {22, 6, 0}, {35, 7, 0}, {36, 7, 2},
        {29, 1, 0},  {28, 1, 1}, {30, 1, 5}, {31, 1, 4}, {32, 1, 3}, {33, 1, 0}, {100, 8, 0},
        {105, 8, 5}, {0, 9, 3},  {-4, 9, 3}, {38, 9, 3}, {99, 9, 3},
    };
    for (const row& r : rows) {
        // No row expects -1, so an output that is left unwritten fails its comparison.
        int16_t category = -1, submethod = -1;
        method_of_pen_type(r.pen_type, &category, &submethod);
        EXPECT_EQ(category, r.category) << r.pen_type;
        EXPECT_EQ(submethod, r.submethod) << r.pen_type;
    }
}

// The way back does not mirror the way in: 4, 0 gives 1 and 4, 5 gives 8, though those pen types
// show under category 1. The pair 9, 3 shown for an unknown pen type gives -1, and so does 8, -1,
// which is not reckoned as 99.
TEST(MethodMenus, ChoicesGiveTheirPenTypeAndChoicesOutsideTheTablesGiveNone) {
    struct row {
        int16_t category, submethod, pen_type;
    } rows[] = {
        {8, 5, 105}, {1, 4, 7},   {4, 0, 1},  {4, 5, 8},  {0, 1, 6},   {5, 4, 18},  {7, 2, 36},
        {9, 3, -1},  {-1, 0, -1}, {2, 5, -1}, {6, 3, -1}, {0, -1, -1}, {8, -1, -1},
    };
    for (const row& r : rows)
        EXPECT_EQ(pen_type_of_method(r.category, r.submethod), r.pen_type)
            << r.category << "," << r.submethod;
}

class MethodChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        current_variant = BrushVariant();
        current_variant.version_number = 1;
        current_variant.pen_type = pen_opacity;
    }
    // The chosen category and submethod live outside the fixture, so they are put to fixed values
    // for whatever test runs next.
    void TearDown() override {
        set_brush_method(0);
        set_brush_submethod(1);
    }
};

TEST_F(MethodChoice, ApplyingAChoiceSetsThePenTypeAndAChoiceOfNoEntryLeavesIt) {
    set_method_from_pen_type(31);
    EXPECT_EQ(get_brush_method(), 1);
    EXPECT_EQ(get_brush_submethod(), 4);
    // 31 shows as 1, 4 and that pair gives 7, so showing a pen type and applying it unchanged can
    // still replace it with another one.
    apply_method_choice();
    EXPECT_EQ(current_variant.pen_type, 7);
    set_method_from_pen_type(105);
    apply_method_choice();
    EXPECT_EQ(current_variant.pen_type, 105);
    // A pen type no table holds shows category 9, which names no entry: the pen type stays.
    current_variant.pen_type = 50;
    set_method_from_pen_type(50);
    apply_method_choice();
    EXPECT_EQ(current_variant.pen_type, 50);
}

TEST_F(MethodChoice, ANewCategoryTakesSubmethodOneThroughTheSubmethodPopup) {
    // Without a pop-up for "Brush Submethod" nothing is applied.
    set_brush_method(0);
    EXPECT_EQ(choose_method_category(), 0);
    popup_object submethods;
    layer_control control{};
    control.definition = popup_menu_definition;
    submethods.popup = &control;
    // The registered pop-up is a local that points at another local, so it has to be taken out
    // again before the test returns.
    add_element_instance(kElementBrushSubmethod, &submethods);
    EXPECT_EQ(choose_method_category(), 1);
    EXPECT_EQ(get_brush_submethod(), 1);
    // Category 0 with submethod 1 is pen type 6; category 4 below gives 2 in the same way.
    EXPECT_EQ(current_variant.pen_type, 6);
    set_brush_method(4);
    choose_method_category();
    EXPECT_EQ(current_variant.pen_type, 2);
    set_brush_method(8);
    choose_method_category();
    // Category 8 differs from the others here: it starts at submethod 0, so the choice gives 100
    // and not 101.
    EXPECT_EQ(get_brush_submethod(), 0);
    EXPECT_EQ(current_variant.pen_type, 100);
    remove_element_instance(kElementBrushSubmethod, &submethods);
    if (control.owns_menu) free_menu(control.menu);
}

TEST_F(MethodChoice, AWetVariantKeepsTheWetElementsEnabledWhateverItsDabType) {
    element_listener wetness(find_element_id("Brush Wetness"));
    element_listener grain(kElementBrushGrain);
    // Either the wet flag or a water color dab type is enough to enable wetness. Camel hair alone
    // is not, so the first check passes through the flag, and the last one, with the flag at 0,
    // through the dab type.
    current_variant.wet = 1;
    current_variant.dab_type = dab_camel_hair;
    set_method_from_pen_type(22);
    apply_method_choice();
    EXPECT_TRUE(wetness.heard().enabled);
    current_variant.wet = 0;
    apply_method_choice();
    EXPECT_FALSE(wetness.heard().enabled);
    current_variant.dab_type = dab_water_color_flat;
    apply_method_choice();
    EXPECT_TRUE(wetness.heard().enabled);
    // Grain follows whether the variant uses it.
    EXPECT_EQ(grain.heard().enabled, variant_uses_grain(current_variant));
}

class MethodScripts : public scratch_script_library {
  protected:
    void SetUp() override {
        scratch_script_library::SetUp();
        current_variant = BrushVariant();
        current_variant.version_number = 1;
    }
};

// The rows sit on both sides of the limits: 1 and 37 play while 0 and 38 do not, and 200 plays
// while 201 does not.
TEST_F(MethodScripts, TheMethodValueCompilesPrintsAndPlaysOnlyPenTypesThatNameAMethod) {
    const int16_t id = compile("method 12\n");
    ASSERT_NE(id, -1);
    EXPECT_EQ(read_all(id), (Bytes{0, 6, 0, 3, 0, 0, 0, 10, 0, 12}));
    EXPECT_EQ(print(id), "method 12\n");
    struct row {
        int16_t value;
        bool plays;
        int16_t category;
    } rows[] = {{12, true, 5}, {1, true, 1},   {37, true, 7},  {150, true, 8}, {200, true, 8},
                {0, false, 0}, {-3, false, 0}, {38, false, 0}, {99, false, 0}, {201, false, 0}};
    for (const row& r : rows) {
        current_variant.pen_type = pen_opacity;
        // The pen type and the category start from known values in each round, so a refused value
        // must leave pen_opacity and category 0 behind.
        set_brush_method(0);
        // The value is the last two bytes of the token, high byte first: 200 goes in as 0, 200 and
        // -3 as 0xFF, 0xFD.
        const Bytes token{0, 6, 0, 3, 0, 0, 0, 10, uint8_t(uint16_t(r.value) >> 8), uint8_t(r.value)};
        bool played = false;
        const Bytes recorded = play_recording(store(token), &played);
        EXPECT_EQ(played, r.plays) << r.value;
        EXPECT_EQ(current_variant.pen_type, r.plays ? r.value : int16_t(pen_opacity)) << r.value;
        EXPECT_EQ(get_brush_method(), r.category) << r.value;
        // Own methods are recorded as they are; a plug-in method without a current plug-in as method 2.
        const Bytes again{0, 6, 0, 3, 0, 0, 0, 10, 0, uint8_t(r.value < 100 ? r.value : 2)};
        EXPECT_EQ(recorded, r.plays ? again : Bytes{}) << r.value;
    }
}

} // namespace
