/*
 * Checks that a variant's settings reach the brush controls' shown values and that control changes
 * travel back into the variant. The PanelSync tests load current_variant, call sync_brush_controls
 * and read the result by element number, through a slider's pointer or from globals. Shown values
 * are whole numbers in 16.16 fixed point, so 1.0 is 65536; sizes and the dryout are natural
 * logarithms in that form. The variant and the shown values are shared globals, which is why the
 * fixture restores the one and then reloads the other. The remaining tests cover palette toggles,
 * the colour variability sliders and the wind picture's geometry.
 */
#include "BrushControls/panel_sync.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Base/brush_control_values.h"
#include "BrushControls/brush_controls_state.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/wind_direction_writer.h"
#include "Brushes/brush_controls_refresh.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_swap.h"
#include "Controls/custom_slider.h"
#include "Controls/element_binders.h"
#include "Controls/element_ids.h"
#include "Controls/tool_property_bar.h"
#include "Controls/ui_elements.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/palette_slider.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// Loading the shown values from a variant replaced as a whole.
class PanelSync : public ::testing::Test {
  protected:
    // The radius is positive because the size is its logarithm; a radius of 0 would show the most
    // negative size instead.
    void SetUp() override {
        current_variant = BrushVariant{};
        current_variant.version_number = 1;
        current_variant.radius = 10.0f;
        current_variant.min_radius_fraction = 0.25f;
    }
    // The order matters: the old variant must be back and the swap gone before the last sync, or
    // the shown values would be reloaded from this test's settings and leak into the next test.
    void TearDown() override {
        kept_.put_back();
        free_preview_variant_swap();
        sync_brush_controls();
    }
    saved_globals kept_{current_variant};
};

TEST_F(PanelSync, SizeAndSizeRangeComeFromTheRadiusInLogarithmicForm) {
    struct row {
        float radius, fraction;
        int32_t size, centre, half_range;
    };
    // For radius 10, ln 10 x 65536 gives 150902. A fraction of 0.25 puts the smallest radius at
    // 2.5, and ln 2.5 x 65536 is 60050, so the centre is (150902 + 60050) / 2 = 105476 and the
    // half range (150902 - 60050) / 2 = 45426. A fraction of 0 has no logarithm; the lower end
    // then counts as 0, and both values become 150902 / 2 = 75451.
    const row rows[] = {
        {10.0f, 0.25f, 150902, 105476, 45426},
        {10.0f, 0.0f, 150902, 75451, 75451},
        {0.0f, 0.25f, INT32_MIN, -1, -1}, // no radius: the most negative size; the range stays
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.radius);
        SCOPED_TRACE(r.fraction);
        // The marker -1 shows whether sync wrote the range at all, which the row with radius 0
        // depends on.
        size_center = size_half_range = -1;
        current_variant.radius = r.radius;
        current_variant.min_radius_fraction = r.fraction;
        sync_brush_controls();
        EXPECT_EQ(shown_size, r.size);
        EXPECT_EQ(size_center, r.centre);
        EXPECT_EQ(size_half_range, r.half_range);
    }
}

TEST_F(PanelSync, EverySliderShowsItsFieldAndTheSixteenBitCountsTheirWholeNumbers) {
    BrushVariant& v = current_variant;
    v.njitter = 10;
    v.clone_jitter_amount = 7;
    v.ncubicintermediates = 4;
    v.base_angle = 1.5f;
    v.rand_rad = 0.3f;
    v.direction_volume = -1.5f;
    v.jitter = 2.0f;
    v.oil_wetness = 0.75f;
    v.wetness = 12.0f;
    v.smoothness = 0.25f;
    v.spread = 0.5f;
    v.depth = 2.0f;
    v.resat = 0.8f;
    v.feature_size = 0.5f;
    v.h_jitter = 0.125f;
    sync_brush_controls();
    // The expected numbers follow from adding a half and cutting towards zero: 0.3 x 65536 =
    // 19660.8 shows as 19661, but -1.5 x 65536 = -98304 becomes -98303.5 and shows as -98303.
    // Whole counts are moved up 16 bits, so an njitter of 10 shows as 655360.
    const struct {
        int16_t element;
        int32_t shown;
    } rows[] = {
        {7, 655360},  {99, 7 << 16}, {242, 4 << 16}, {10, 98304},    {5, 19661},
        {41, -98303}, {153, 131072}, {72, 49152},    {90, 12 << 16}, {83, 16384},
        {85, 32768},  {215, 131072}, {79, 52429},    {47, 32768},    {150, 8192},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        EXPECT_EQ(brush_control_shown_value(r.element), r.shown);
    }
}

// Damping and the mouse values load only when dab_flags carries their save-restore bits, and the
// wet fringe only for wet-paint pen types. The sliders are set first and the variant's fields
// afterwards, so the two disagree and an unwanted load would be seen.
TEST_F(PanelSync, ValuesAVariantDoesNotKeepStayAsTheyWere) {
    set_brush_slider(slider_damping, 0x4000);
    set_brush_slider(slider_mouse_pressure, 0x8000);
    set_brush_slider(slider_wet_brush_fringe, 0x6000);
    current_variant.damping = 0.9f;
    current_variant.mouse_pressure = 0.2f;
    current_variant.wet_fringe = 0.1f;
    current_variant.pen_type = pen_grain_wet_subtractive + 1; // watercolour, not wet paint
    sync_brush_controls();
    EXPECT_EQ(brush_control_shown_value(24), 0x4000) << "damping without its flag";
    EXPECT_EQ(brush_control_shown_value(62), 0x8000) << "mouse values without their flag";
    EXPECT_EQ(mouse_pressure, 0x8000);
    EXPECT_EQ(brush_control_shown_value(360), 0x6000) << "wet fringe outside the wet-paint methods";

    // With the flags and a wet-paint pen type in place, the same fields do load: 0.9 x 65536 =
    // 58982.4 shows as 58982, 0.2 gives 13107, and 0.1 gives 6553.6, rounded to 6554.
    current_variant.dab_flags = dab_flag_save_restore_damping | dab_flag_save_restore_mouse_params;
    current_variant.mouse_tilt = 1.0f;
    current_variant.pen_type = pen_wet_paint_remove_density;
    current_variant.post_diffuse = 3;
    sync_brush_controls();
    EXPECT_EQ(brush_control_shown_value(24), 58982);
    EXPECT_EQ(brush_control_shown_value(62), 13107);
    EXPECT_EQ(mouse_pressure, 13107) << "the mouse's pressure is the slider's";
    // A kept tilt of 1.0 shows as pi / 2, and 1.5708 x 65536 is about 102944; one unit either way
    // allows for rounding.
    EXPECT_NEAR(brush_control_shown_value(63), 102944, 1) << "tilt back in radians";
    EXPECT_EQ(brush_control_shown_value(360), 6554);
    EXPECT_EQ(g_wet_fringe_amount, 6554);
    EXPECT_EQ(brush_control_shown_value(359), 3 << 16);
}

// A palette slider of a brush control is bound to the control's shown value: a variant applied shows on
// it, and a release runs the control's command with what the slider holds.
TEST_F(PanelSync, PaletteSlidersShowTheShownValueAndRunTheirCommandWithIt) {
    register_element_procedures();
    // Command names carry their length in the first byte: 0x0c is the 12 characters of the name,
    // so a changed name needs a changed byte too.
    const unsigned char oil_load[] = "\x0cSet Oil Load";
    custom_slider slider{};
    ASSERT_EQ(slider_attach_proc(oil_load)(&slider), &slider);
    ASSERT_NE(slider.value, nullptr);
    current_variant.oil_load = 0.75f;
    sync_brush_controls();
    EXPECT_EQ(*slider.value, 49152) << "the variant's value on the slider";
    *slider.value = 0x4000; // dragged
    // As start-up leaves it: the palette menu has an id of its own.
    saved_globals menu{g_app.palette_menu_149_id};
    g_app.palette_menu_149_id = 149;
    // Writing the slider's value alone does not run the command; this call carries it to the
    // variant, where 0x4000 / 65536 = 0.25.
    slider_change_proc_for(oil_load)();
    menu.put_back();
    EXPECT_FLOAT_EQ(current_variant.oil_load, 0.25f);
    // N Cubic Intermediates runs no setter: the count follows what the slider wrote.
    const unsigned char cubic[] = "\x19Set N Cubic Intermediates";
    custom_slider cubic_slider{};
    ASSERT_EQ(slider_attach_proc(cubic)(&cubic_slider), &cubic_slider);
    *cubic_slider.value = 0x68000; // 6.5
    menu.keep(g_app.palette_menu_149_id);
    g_app.palette_menu_149_id = 149;
    slider_change_proc_for(cubic)();
    menu.put_back();
    // 0x68000 is 6.5 in fixed point and the count rounds up to 7; plain truncation would give 6.
    EXPECT_EQ(current_variant.ncubicintermediates, 7);
    // Size, opacity and grain sliders show the home variant's values, and the target's while the property
    // bar builds its copies.
    const struct {
        const char* command;
        int32_t (*home)();
        int32_t* target;
    } pairs[] = {
        {"\x0eSet Brush Size", displayed_brush_size_log, &target_shown_size},
        {"\x11Set Brush Opacity", displayed_brush_opacity, &target_shown_opacity},
        {"\x0fSet Brush Grain", displayed_brush_grain, &target_shown_grain},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.command + 1);
        const auto* name = reinterpret_cast<const unsigned char*>(p.command);
        // The lookup hands out the address of the shown value itself, so a number written through
        // it must come back from the home variant's reader.
        int32_t* home = brush_control_shown_value_for(name);
        ASSERT_NE(home, nullptr);
        *home = 0x12345;
        EXPECT_EQ(p.home(), 0x12345);
        // While this flag is set, the same name leads to the target's variable. It is cleared
        // again inside the loop, or the next pair's first lookup would find the target instead of
        // the home value.
        property_bar_build_flag = 1;
        EXPECT_EQ(brush_control_shown_value_for(name), p.target);
        property_bar_build_flag = 0;
    }
}

TEST_F(PanelSync, DryoutIsTheLogarithmOfTheTaperDistanceOrTenWithoutTaper) {
    struct row {
        uint8_t tapering;
        float distance;
        int32_t shown;
        uint8_t tapering_after;
    };
    // Without taper the distance is ignored and 10.0 is shown, 10 x 65536 = 0xA0000. With taper, a
    // distance of 1 gives ln 1 = 0 and a distance of 20 gives ln 20 x 65536 = 196328. The state 7
    // counts as no taper and is written back as 0, so here sync changes the variant as well as the
    // shown value.
    const row rows[] = {
        {0, 5.0f, 0xA0000, 0},
        {1, 1.0f, 0, 1},
        {1, 20.0f, 196328, 1},
        {7, 20.0f, 0xA0000, 0}, // neither on nor off: reset to off
    };
    for (const row& r : rows) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(r.tapering));
        current_variant.tapering_resat = r.tapering;
        current_variant.resat_taper_dist = r.distance;
        sync_brush_controls();
        EXPECT_EQ(brush_control_shown_value(44), r.shown);
        EXPECT_EQ(current_variant.tapering_resat, r.tapering_after);
    }
}

TEST_F(PanelSync, TheToolVariantsSizeGrainAndOpacityLoadOnlyWhenThereIsOne) {
    // 123 is a marker: while the preview swap has no target, sync must leave all three values
    // alone.
    target_shown_size = target_shown_grain = target_shown_opacity = 123;
    sync_brush_controls();
    EXPECT_EQ(target_shown_size, 123);
    EXPECT_EQ(target_shown_grain, 123);
    EXPECT_EQ(target_shown_opacity, 123);

    BrushVariant eraser = current_variant;
    eraser.radius = 30.0f;
    eraser.grain = 0.5f;
    eraser.opacity = 0.25f;
    variant_swap_set_target(get_preview_variant_swap(), &eraser);
    sync_brush_controls();
    // ln 30 x 65536 = 222900.9, rounded to 222901. The current variant still has radius 10, so
    // this number can only have come from the eraser.
    EXPECT_EQ(target_shown_size, int32_t(std::log(30.0) * 65536 + 0.5));
    EXPECT_EQ(target_shown_grain, 32768);
    EXPECT_EQ(target_shown_opacity, 16384);
    variant_swap_end_and_clear(get_preview_variant_swap());
}

// Multi-colour loading is switched on first so that its flag is there to survive the well being
// turned off; its own toggle then clears it.
TEST(BrushControlToggles, PaletteTogglesKeepTheStateByteAndTheWellOffersMultiColourLoadingWithIt) {
    const saved_globals kept{current_variant};
    set_subtractive_color(0, 5);
    EXPECT_EQ(current_variant.oil_subtractive, 5) << "the palette's state byte as it comes";
    set_multi_color_loading(0, 1);
    set_two_dimensional_well(0, 0);
    EXPECT_TRUE(current_variant.behavior_flags & behavior_multi_color_brush)
        << "turning the well off leaves the multi-colour flag";
    set_multi_color_loading(0, 0);
    EXPECT_FALSE(current_variant.behavior_flags & behavior_multi_color_brush);
}

TEST(ColorVariabilityType, TheRangeSlidersServeOnlyHsvAndRgbOutsideTheImageHose) {
    const saved_globals kept{current_variant};
    element_listener hue(kElementColorVariabilityHue), value(kElementColorVariabilityValue);
    struct row {
        int16_t type, stroke_type;
        bool enabled;
    };
    // Types 0 and 1 enable the sliders, but stroke type 3 disables them even for type 1. An
    // unlisted type such as 7 is still stored, with the sliders disabled.
    const row rows[] = {{0, 0, true},  {1, 0, true},  {2, 0, false},
                        {3, 0, false}, {1, 3, false}, {7, 0, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.type);
        SCOPED_TRACE(r.stroke_type);
        // The stroke type goes in before the call, since the sliders' state is decided from it
        // when the variability type is set.
        current_variant.stroke_type = r.stroke_type;
        set_color_variability_type(r.type);
        EXPECT_EQ(current_variant.color_variability_type, r.type) << "stored as it comes";
        EXPECT_EQ(hue.heard().enabled, r.enabled);
        EXPECT_EQ(value.heard().enabled, r.enabled);
    }
}

// The three range sliders tell in their tooltips which model they vary: set by the type's menu and by
// bringing the controls up to date with a variant; the gradient and colour set types leave them.
TEST(ColorVariabilityType, TheRangeSlidersTooltipsNameTheModelsComponents) {
    const saved_globals kept{current_variant};
    build_engine_context();
    current_variant = BrushVariant();
    current_variant.radius = 5.0f;
    current_variant.min_radius_fraction = 1.0f;
    current_variant.thinness = 1.0f;
    current_variant.opacity = 1.0f;
    current_variant.profile = 3;
    current_variant.pen_type = 1;
    const int16_t resources = open_resource_file_path(
        std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(resources, -1);
    slider_object sliders[3];
    for (int16_t k = 0; k < 3; ++k)
        add_element_instance(int16_t(150 + k), &sliders[k]);
    const std::vector<std::string> hsv = {"Hue variability", "Saturation variability", "Value variability"};
    const std::vector<std::string> rgb = {"Red variability", "Green variability", "Blue variability"};
    struct row {
        int16_t type;
        bool from_variant; // through the controls' refresh, else the type's menu
        const std::vector<std::string>* tips;
    };
    // The rows depend on their order: types 2 and 3 write no tooltips, so each expects what the
    // row before it left, HSV names for 2 and RGB names for 3.
    const row rows[] = {{1, false, &rgb}, {0, false, &hsv}, {2, false, &hsv}, {1, true, &rgb},
                        {3, true, &rgb},  {0, true, &hsv}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << (r.from_variant ? " from a variant" : ""));
        current_variant.stroke_type = 0;
        if (r.from_variant) {
            current_variant.color_variability_type = r.type;
            refresh_brush_controls();
        } else {
            set_color_variability_type(r.type);
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pstring_text(sliders[k].help_text), (*r.tips)[size_t(k)]);
    }
    // The registered pointers lead to the local sliders array, so they are taken out before it
    // goes out of scope.
    for (int16_t k = 0; k < 3; ++k)
        remove_element_instance(int16_t(150 + k), &sliders[k]);
    close_resource_file(resources);
}

TEST(WindDirection, TheWindPictureIsReadOnlyWithinItsRectangleAndTheDragGivesTheAngleFromItsCentre) {
    // A 21 x 21 picture in an element of 40 x 40 at (100, 200); its top-left pixel is transparent.
    std::vector<uint32_t> pixels(21 * 21, 0x00808080u);
    pixels[0] = 0xFF000000u;
    const wind_picture picture{{0, 0, 21, 21}, pixels.data()};
    const Rect element{100, 200, 140, 240};
    struct hit_row {
        Point click;
        bool hit;
    };
    // Points are written v before h. The picture starts at the element's corner, so (110, 210) is
    // its row 10, column 10, while (130, 230) would be row 30, column 30 of only 21. The element's
    // right edge, 240, is already outside.
    const hit_row hits[] = {
        {{110, 210}, true},  // v, h: inside both
        {{100, 200}, false}, // the transparent pixel
        {{130, 230}, false}, // inside the element, past the picture's rows and columns
        {{99, 210}, false},  // outside the element
        {{110, 240}, false},
    };
    for (const hit_row& h : hits) {
        SCOPED_TRACE(h.click.v);
        SCOPED_TRACE(h.click.h);
        EXPECT_EQ(wind_picture_hit(element, picture, h.click), h.hit);
    }
    struct angle_row {
        Point where;
        bool read;
        float angle;
    };
    // The centre is (10.5, 10.5) from the element's corner.
    const angle_row angles[] = {
        {{100, 210}, true, 1.5707964f}, // straight up
        {{121, 210}, true, 4.712389f},  // straight down
        {{110, 222}, true, 0.0f},       // to the right
        {{111, 211}, false, 0.0f},      // within 3 pixels of the centre
    };
    for (const angle_row& a : angles) {
        SCOPED_TRACE(a.where.v);
        float angle = -1;
        EXPECT_EQ(wind_angle_at(element, picture, a.where, &angle), a.read);
        if (a.read) {
            EXPECT_NEAR(angle, a.angle, 0.1f);
        }
    }
}

} // namespace
