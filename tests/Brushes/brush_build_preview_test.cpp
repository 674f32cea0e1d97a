// Building the dab when its settings change, the "build" command, the dab picture and preview of the
// brush controls, the size drag's limits, and the value texts of the brush sliders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Brushes/brush_build.h"
#include "Brushes/brush_element_procs.h"
#include "Brushes/brush_variant.h"
#include "Brushes/dab_preview.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/size_by_drag.h"
#include "Controls/element_ids.h"
#include "DocumentWindows/pixel_handles.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "token_recorder.h"

namespace {

// Changes current_variant and checks when the dab is rebuilt, what the build command records and
// plays, and how the dab picture and preview follow the settings. The fixture saves the shared
// globals, sets up a plain circular dab of radius 6 with the automatic build off, and builds it,
// so that a later change stands out as a pending one. Settings go to the engine through
// hand_variant_to_engine before build_brush is called directly. The size drag and slider text
// tests stand outside the fixture and check plain conversions.
class BuildPreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        build_engine_context();
        // Saved before the first assignment below, because put_back can return only what was kept
        // here.
        kept_.keep(current_variant, built_variant, auto_build_brush, dab_preview_mode);
        current_variant = BrushVariant();
        current_variant.radius = 6.0f;
        current_variant.min_radius_fraction = 1.0f;
        current_variant.thinness = 1.0f;
        current_variant.profile = 3;
        current_variant.opacity = 1.0f;
        current_variant.dab_type = dab_circular;
        auto_build_brush = 0;
        hand_variant_to_engine();
        ASSERT_EQ(build_brush(dab_handle(), true), 0);
    }
    void TearDown() override {
        // The globals come back first; handing over and building after that leaves the engine with
        // the restored variant's dab rather than the last test's.
        kept_.put_back();
        hand_variant_to_engine();
        build_brush(dab_handle(), true);
    }
    saved_globals kept_;
};

TEST_F(BuildPreviewTest, AnAngleRangeWaitsForTheBuildControlAndBuildingNowRecordsIt) {
    current_variant.delta_angle = 0.5f;
    hand_variant_to_engine();
    // The angle range is built in first, so the radius set below is the one pending change.
    ASSERT_EQ(build_brush(dab_handle(), true), 0);
    element_listener build(kElementBuiltBrush);
    current_variant.radius = 9.0f;
    EXPECT_TRUE(brush_needs_build());
    // Zero here means no error, not that a build took place: the brush still needs one afterwards.
    EXPECT_EQ(build_brush_if_needed(), 0);
    EXPECT_TRUE(brush_needs_build()) << "an angle range does not build at once";
    EXPECT_TRUE(build.heard().enabled);

    brushtest::token_recorder recorder;
    ASSERT_TRUE(recorder.ready());
    EXPECT_EQ(build_brush_now(), 0);
    EXPECT_FALSE(brush_needs_build());
    EXPECT_FALSE(build.heard().enabled);
    const auto tokens = recorder.tokens();
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens[0].opcode, opcode_short_value);
    EXPECT_EQ(tokens[0].extra, 33);
    EXPECT_EQ(tokens[0].value(), 0);

    // With the automatic build on, the same change builds at once.
    auto_build_brush = 1;
    // delta_angle is still 0.5, so the build that follows is owed to auto_build_brush alone.
    current_variant.radius = 12.0f;
    EXPECT_EQ(build_brush_if_needed(), 0);
    EXPECT_FALSE(brush_needs_build());
}

TEST_F(BuildPreviewTest, MediaDabsAndTheImageHoseNeverNeedABuild) {
    struct row {
        int32_t dab_type, stroke_type;
        bool needs;
    } rows[] = {{dab_circular, stroke_single, true},
                {dab_captured, stroke_single, true},
                {dab_camel_hair, stroke_single, false},
                {dab_digital_oil_tool, stroke_single, false},
                {dab_circular, stroke_image_hose, false}};
    for (const row& r : rows) {
        current_variant.dab_type = r.dab_type;
        current_variant.stroke_type = r.stroke_type;
        // The fixture built radius 6, so a change is pending in each row, and a false answer must
        // come from the dab or stroke type.
        current_variant.radius = 20.0f;
        EXPECT_EQ(brush_needs_build(), r.needs) << r.dab_type << " " << r.stroke_type;
    }
}

TEST_F(BuildPreviewTest, TheBuildCommandCompilesPrintsAndPlaysThroughTheRegistry) {
    ASSERT_TRUE(register_script_commands());
    const script_value_entry* slot = script_value_entry_of(33);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->handler, build_command);
    // The scripts file of the recorder holds the compiled script too; it is compiled before recording
    // starts so that the two take different resource numbers.
    brushtest::token_recorder recorder(false);
    const int16_t id = stored_scripts::compile("build\n");
    ASSERT_GE(id, 0);
    const auto stored = brushtest::split_tokens(stored_scripts::bytes_of(id));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].opcode, opcode_short_value);
    EXPECT_EQ(stored[0].extra, 33);
    EXPECT_EQ(stored_scripts::printed(id), "build\n");
    // Played, it builds the changed dab and records itself again.
    current_variant.radius = 15.0f;
    // Without a pending change, the check after playing would pass even if the script did nothing.
    ASSERT_TRUE(brush_needs_build());
    ASSERT_TRUE(recorder.start());
    // Counted after recording starts, so tokens the recording already holds are not taken for the
    // one that playing adds.
    const size_t before = recorder.tokens().size();
    EXPECT_TRUE(play_script_now(id, chain_kind_script));
    EXPECT_FALSE(brush_needs_build());
    const auto after = recorder.tokens();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().extra, 33);
    // Text after the name is refused.
    EXPECT_EQ(stored_scripts::compile("build 3\n"), -1);
}

TEST_F(BuildPreviewTest, TheDabPictureFitsTheDabAndShowsItDark) {
    // Starts null for the first call to fill; the second call gets the same handle back, so it is
    // freed once at the end.
    pixel_handle handle = nullptr;
    ASSERT_TRUE(make_dab_picture(&handle));
    Rect bounds{};
    ASSERT_TRUE(pixel_block_bounds(handle, &bounds));
    int16_t rows = 0, columns = 0;
    hand_variant_to_engine();
    // The size is 16.16 fixed point: 6 << 16 is the fixture's radius of 6.0.
    get_brush_dab_size(6 << 16, 0, &rows, &columns);
    EXPECT_EQ(bounds.bottom - bounds.top, rows);
    EXPECT_EQ(bounds.right - bounds.left, columns);
    const auto* pixels = reinterpret_cast<const uint32_t*>(*handle + sizeof(Rect));
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu) << "the corner is outside the dab";
    // Rows follow one another without padding after the Rect, so the index is row times columns
    // plus column: in a 14 by 14 picture the centre is 7 * 14 + 7 = 105.
    const uint32_t centre = pixels[size_t(rows / 2) * size_t(columns) + size_t(columns / 2)];
    EXPECT_LT(centre & 0xFF, 0x40u) << "the centre is dark";

    // A larger radius resizes the same caller's block.
    current_variant.radius = 12.0f;
    ASSERT_TRUE(make_dab_picture(&handle));
    ASSERT_TRUE(pixel_block_bounds(handle, &bounds));
    EXPECT_GT(bounds.bottom - bounds.top, rows);
    free_handle(handle);
}

TEST_F(BuildPreviewTest, AFlatDabPreviewsAtNineTenthsOfItsSize) {
    current_variant.radius = 10.0f;
    // The scale is 16.16 fixed point: 0x10000 is 1.0 and keeps 10, and 0x20000 is 2.0 and gives
    // 20.
    EXPECT_EQ(dab_preview_size(0x10000), 10 << 16);
    EXPECT_EQ(dab_preview_size(0x20000), 20 << 16);
    for (int32_t flat : {dab_flat, dab_liquid_ink_flat, dab_water_color_flat}) {
        current_variant.dab_type = flat;
        // Nine tenths has no exact binary form, so the result may be one 65536th away from 9 <<
        // 16.
        EXPECT_NEAR(dab_preview_size(0x10000), 9 << 16, 1) << flat;
    }
}

TEST_F(BuildPreviewTest, ThePreviewDrawsOnlyInItsPhaseAndClickingFlipsItsMode) {
    pixel_handle handle = new_pixel_handle(40, 40);
    ASSERT_NE(handle, nullptr);
    auto* pixels = reinterpret_cast<uint32_t*>(*handle + sizeof(Rect));
    // Every byte becomes 0x12, so an untouched pixel reads 0x12121212, which is neither the white
    // paper nor a dark dab.
    std::memset(pixels, 0x12, 40 * 40 * 4);
    draw_dab_preview(handle, nullptr, 1, 0xFFFFFF, 8960);
    EXPECT_EQ(pixels[0], 0x12121212u) << "other phases draw nothing";
    for (uint8_t mode : {uint8_t(0), uint8_t(1)}) {
        dab_preview_mode = mode;
        // Set before each drawing so that the zero found afterwards is known to come from
        // draw_dab_preview.
        dab_cursor_valid = 1;
        draw_dab_preview(handle, nullptr, 2, 0xFFFFFF, 8960);
        EXPECT_EQ(dab_cursor_valid, 0);
        EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu) << int(mode);
        EXPECT_LT(pixels[20 * 40 + 20] & 0xFF, 0x80u) << int(mode);
    }
    free_handle(handle);

    element_listener preview(kElementBrushDabPreview);
    dab_preview_mode = 0;
    // Besides flipping the mode, the toggle brings preview_variant up to date with the mode and
    // the current radius, and asks for a redraw.
    toggle_dab_preview_mode();
    EXPECT_EQ(dab_preview_mode, 1);
    EXPECT_EQ(preview_variant.mode, 1);
    EXPECT_FLOAT_EQ(preview_variant.variant.radius, current_variant.radius);
    EXPECT_GE(preview.heard().redraw_requests, 1);
    toggle_dab_preview_mode();
    EXPECT_EQ(dab_preview_mode, 0);
}

TEST(SizeByDrag, DistancesBecomeSizesWithinTheirLimits) {
    // The distance is divided by the 16.16 zoom: 10 at 0x20000 gives 5, and at 0x8000 gives 20. A
    // positive distance ends between 1 and 750, so 1 at double zoom, which would be 0.5, becomes
    // 1, and 2000 becomes 750. Zero and negative distances give 0, not the lower limit of 1.
    struct row {
        int32_t distance;
        int32_t zoom;
        double size;
    } rows[] = {{0, 0x10000, 0.0},  {2000, 0x10000, 750.0}, {10, 0x10000, 10.0}, {10, 0x20000, 5.0},
                {10, 0x8000, 20.0}, {1, 0x10000, 1.0},      {1, 0x20000, 1.0},   {-3, 0x10000, 0.0}};
    for (const row& r : rows)
        EXPECT_DOUBLE_EQ(size_from_drag_distance(r.distance, r.zoom), r.size) << r.distance << " " << r.zoom;
}

TEST(SliderTexts, WholeNumbersAndAnglesAreRoundedAsShown) {
    // Values are 16.16 and halves round upward: 0x18000 is 1.5 and shows 2, 0x17FFF is just below
    // and shows 1, and -1.5 shows -1.
    struct row {
        int32_t value;
        const char* text;
    } whole[] = {{0, "0"}, {0x18000, "2"}, {0x17FFF, "1"}, {-0x18000, "-1"}, {100 << 16, "100"}};
    for (const row& r : whole) {
        unsigned char out[256] = {};
        format_whole_number(r.value, out, 0);
        EXPECT_EQ(pstring_text(out), r.text) << r.value;
    }
    // pi / 2 is 90 degrees, printed without units as "%3d" with its leading spaces removed.
    struct angle_row {
        double radians;
        const char* text;
    } angles[] = {{1.5707963, "90"}, {0.0, "0"}, {-0.7853981, "-45"}, {3.1415926, "180"}, {0.0087, "0"}};
    for (const angle_row& r : angles) {
        unsigned char out[256] = {};
        // The cast drops the fraction, so pi / 2 arrives as 102943, about 89.9994 degrees, and
        // shows 90 only because the text is rounded. 0.0087 becomes 570, about 0.498 degrees, and
        // shows 0.
        format_angle_degrees(int32_t(r.radians * 65536.0), out, 0);
        EXPECT_EQ(pstring_text(out), r.text) << r.radians;
    }
}

} // namespace
