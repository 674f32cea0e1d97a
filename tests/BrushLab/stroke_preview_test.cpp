// The brush lab's stroke preview of each dab type: 151 x 24 pixels of the backdrop with one stroke of the
// current variant painted by the engine, the liquid ink and watercolour types through a layer of their own
// kind; none of it reaches the user's document, its recording or the stroke driver. Every preview is
// written, one under the other, to brush-lab/stroke_previews.png under the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "BrushLab/stroke_preview.h"
#include "Brushes/brush_variant.h"
#include "Brushes/captured_dab.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Libraries/paper_grain.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/script_session.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_target.h"
#include "support/dye_tables.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"

namespace preview_test {

// The tests drive the preview through the program's globals: a brush is written into
// current_variant and handed to the engine, a StrokePreview draws with it, and its pixels are
// compared with a computed checkerboard. The fixture starts the engine once, then gives each test
// the same paper, colours, tool and captured dab. It saves the variant, paper and tool beforehand
// and puts them back afterwards. The first test walks the table of dab types and collects the
// previews on one sheet; the second draws with an empty variant.
constexpr uint32_t kLight = 0xE6E6E6, kDark = 0xCCCCCC, kInk = 0x1030A0;
constexpr int kGrainSide = 64;

// One row of the table: the name is for failure messages, and layer_kind is what
// stroke_preview_layer_kind has to answer for the type.
struct dab_case {
    const char* name;
    int32_t dab_type;
    int16_t layer_kind; // the layer the stroke goes through; 0 the canvas
};
// The order here is the order of the previews on the written sheet, from top to bottom.
const dab_case kDabTypes[] = {
    {"circular", dab_circular, 0},
    {"single pixel", dab_single_pixel, 0},
    {"static bristle", dab_static_bristle, 0},
    {"captured", dab_captured, 0},
    {"camel hair", dab_camel_hair, 0},
    {"flat", dab_flat, 0},
    {"palette knife", dab_palette_knife, 0},
    {"bristle spray", dab_bristle_spray, 0},
    {"airbrush", dab_airbrush, 0},
    {"pixel airbrush", dab_pixel_airbrush, 0},
    {"line airbrush", dab_line_airbrush, 0},
    {"projection", dab_projection, 0},
    {"rendered", dab_rendered, 0},
    {"liquid ink camel hair", dab_liquid_ink_camel_hair, picture_kind_liquid_ink},
    {"liquid ink flat", dab_liquid_ink_flat, picture_kind_liquid_ink},
    {"liquid ink palette knife", dab_liquid_ink_palette_knife, picture_kind_liquid_ink},
    {"liquid ink bristle spray", dab_liquid_ink_bristle_spray, picture_kind_liquid_ink},
    {"liquid ink airbrush", dab_liquid_ink_airbrush, picture_kind_liquid_ink},
    {"watercolour camel hair", dab_water_color_camel_hair, picture_kind_water_color},
    {"watercolour flat", dab_water_color_flat, picture_kind_water_color},
    {"watercolour palette knife", dab_water_color_palette_knife, picture_kind_water_color},
    {"watercolour bristle spray", dab_water_color_bristle_spray, picture_kind_water_color},
    {"watercolour airbrush", dab_water_color_airbrush, picture_kind_water_color},
    {"digital oil tool", dab_digital_oil_tool, 0},
};

class StrokePreviews : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure inside a helper only leaves that helper; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(start_engine());
        ASSERT_TRUE(load_shipped_dye_tables());
        set_alerts_silenced(true);
        // Saved before anything below changes them, so that TearDown can restore the state from
        // before the test.
        kept_.keep(current_variant, current_paper_grain, current_tool_kind);
        grain_ = NewHandleClear(kGrainSide * kGrainSide);
        ASSERT_NE(grain_, nullptr);
        // A fixed pattern, the same on each run, with values from 128 to 223. At x = 10, y = 5 the
        // sum is 135, which leaves 39 after the modulo and gives 167.
        for (int y = 0; y < kGrainSide; ++y)
            for (int x = 0; x < kGrainSide; ++x)
                reinterpret_cast<uint8_t*>(*grain_)[y * kGrainSide + x] =
                    uint8_t(128 + ((x * 7 + y * 13) % 96));
        paper_grain paper{};
        // The paper uses the fixture's own handle, so grain_ has to live as long as this paper is
        // current.
        paper.buffer = grain_;
        paper.width = paper.height = paper.stride = kGrainSide;
        current_paper_grain = paper;
        set_primary_and_secondary_colors(kInk, 0xFFFFFF);
        current_tool_kind = tool_kind_brush;
        // The captured dab: a disc of 12 x 12.
        std::vector<uint8_t> disc(144, 0);
        // Squared distance from the centre at 5.5, 5.5 decides each pixel. At x = 1, y = 5 it is
        // 20.5, inside; at x = 0 it is at least 30.5, so the outermost rows and columns stay
        // empty.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                disc[size_t(y * 12 + x)] = (x - 5.5) * (x - 5.5) + (y - 5.5) * (y - 5.5) < 30 ? 255 : 0;
        ASSERT_TRUE(set_captured_dab(disc.data(), 12, 12));
    }
    void TearDown() override {
        clear_captured_dab();
        // The earlier paper comes back before the handle is freed; the other way round,
        // current_paper_grain would for a while name freed memory.
        kept_.put_back();
        free_handle(grain_);
        set_alerts_silenced(false);
    }
    // Runs the start-up steps for the first test only. The flag is set last, so a start that fails
    // part way is tried again by the next test.
    static void start_engine() {
        static bool started = false;
        if (started) return;
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("strokepreview"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        build_engine_context();
        ASSERT_TRUE(start_brush_engine());
        ASSERT_TRUE(alloc_kept_points());
        started = true;
    }
    // The current variant a brush of the dab type as its category would make it: the wet types with their
    // own methods.
    static void use_dab_type(int32_t dab_type) {
        make_round_brush(6.0f, 0.1f);
        // A reference to the global itself: each assignment below changes the current variant
        // directly.
        BrushVariant& v = current_variant;
        v.dab_type = dab_type;
        v.profile = profile_rounded;
        v.feature_size = 2.0f;
        v.bristle_fraction = 0.8f;
        v.thinness = dab_type == dab_flat || dab_type == dab_water_color_flat ? 0.35f : 1.0f;
        if (dab_type == dab_airbrush || dab_type == dab_pixel_airbrush || dab_type == dab_line_airbrush ||
            dab_type == dab_liquid_ink_airbrush || dab_type == dab_water_color_airbrush)
            v.flow = 200.0f;
        // A range test on the enum's values: a dab type numbered between these two gets the liquid
        // ink settings too.
        if (dab_type >= dab_liquid_ink_camel_hair && dab_type <= dab_liquid_ink_airbrush) {
            v.liquid_ink_type = ink_plus_color;
            v.volume = 1.0f;
            v.smoothness = 0.5f;
        }
        if (dab_type >= dab_water_color_camel_hair && dab_type <= dab_water_color_airbrush) {
            // Set here and read again by the test, which passes the pen type along with the dab
            // type when it asks for the layer kind.
            v.pen_type = pen_grain_wet_subtractive;
            v.wet = 1;
            v.wetness = 38.0f;
            v.dry_rate = 0.04f;
            v.evaporation_threshold = 0.53f;
            v.diffusion_amount = 0.87f;
        }
        // Comes after the last field is set, so that the engine receives the finished variant and
        // the dab is built from it.
        hand_variant_to_engine();
        build_brush(current_brush_dab(), true);
    }

    Handle grain_ = nullptr;
    saved_globals kept_;
};

TEST_F(StrokePreviews, EachDabTypePaintsItsStrokeIntoAPreviewOfItsOwn) {
    constexpr int kWidth = 151, kHeight = 24, kGap = 4;
    const int count = int(std::size(kDabTypes));
    // Each preview takes 28 rows, 24 of picture and 4 of grey gap. The third one (i = 2) starts at
    // row 56 and its gap is rows 80 to 83.
    std::vector<uint32_t> sheet(size_t(kWidth) * size_t((kHeight + kGap) * count), 0x808080);
    // A white document that stands in for the user's; it is made current so that a stray stroke
    // would have somewhere to land.
    canvas* document = new_canvas(40, 40, nullptr, 0xFFFFFFFF, false);
    ASSERT_NE(document, nullptr);
    current_canvas = document;
    // Only a change matters, so the state is noted rather than assumed.
    const bool recording_before = recording_suspended();
    for (int i = 0; i < count; ++i) {
        const dab_case& k = kDabTypes[i];
        SCOPED_TRACE(k.name);
        use_dab_type(k.dab_type);
        EXPECT_EQ(stroke_preview_layer_kind(int16_t(k.dab_type), current_variant.pen_type), k.layer_kind);
        StrokePreview preview(kWidth, kHeight, 72.0, -1);
        preview.SetColors(kLight, kDark, 11);
        EXPECT_TRUE(preview.Draw());
        ASSERT_EQ(preview.Width(), kWidth);
        ASSERT_EQ(preview.Height(), kHeight);
        ASSERT_EQ(preview.Pixels().size(), size_t(kWidth * kHeight));
        // The stroke crosses the preview's middle column; its ends leave the backdrop in the corners.
        int changed = 0;
        for (int y = 0; y < kHeight; ++y) {
            // The backdrop is squares of 11 pixels, light where the square's column and row add up
            // to an even number. Column 75 lies in square 6, so rows 0 to 10 are light, 11 to 21
            // dark, and 22 and 23 light again.
            const uint32_t backdrop = ((75 / 11 + y / 11) & 1) ? kDark : kLight;
            if (preview.Pixels()[size_t(y) * kWidth + 75] != backdrop) ++changed;
        }
        EXPECT_GT(changed, 0) << "the stroke reaches the middle column";
        EXPECT_EQ(preview.Pixels()[0], kLight) << "the top left corner keeps the backdrop";
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(preview.Pixels().data() + size_t(y) * kWidth, kWidth,
                        sheet.data() + size_t(i * (kHeight + kGap) + y) * kWidth);
        // None of it is the user's: the document stays current and unpainted, the driver holds no target.
        EXPECT_EQ(current_canvas, document);
        // Still null after the liquid ink and watercolour types, so the layer they paint through
        // was not left in the document.
        EXPECT_EQ(document->current_layer, nullptr);
        EXPECT_EQ(recording_suspended(), recording_before);
        EXPECT_EQ(stroke_driver.target, nullptr);
    }
    uint32_t corner = 0;
    // Reads one pixel at row 20, column 20, the middle of the 40 x 40 document. The mask drops the
    // top byte, so only the colour has to be white.
    slot_database(document->image_plane)->pb_get(20, 20, 1, &corner);
    EXPECT_EQ(corner & 0xFFFFFF, 0xFFFFFFu);
    // Cleared first, so that the global does not name a disposed canvas.
    current_canvas = nullptr;
    dispose_layer(document);

    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    // The environment variable wins when it is set and not empty; otherwise the folder built into
    // the test is used.
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/brush-lab";
    std::filesystem::create_directories(folder);
    // Failed EXPECTs above do not stop the test, so the sheet is still written and can be looked
    // at; a failed ASSERT returns before this.
    EXPECT_TRUE(display::write_png_file(folder + "/stroke_previews.png", sheet.data(), kWidth,
                                        (kHeight + kGap) * count, kWidth));
}

// Without a variant, or while a stroke of the user's runs, the preview is the backdrop alone.
TEST_F(StrokePreviews, AnEmptyVariantLeavesTheBackdrop) {
    // Version number 0 marks the variant as empty. The fixture saved the real one, so this does
    // not reach the next test.
    current_variant.version_number = 0;
    StrokePreview preview(20, 12, 72.0, -1);
    preview.SetColors(kLight, kDark, 5);
    // False says that no stroke was painted, yet the pixels are filled all the same.
    EXPECT_FALSE(preview.Draw());
    // Every pixel is checked, here with squares of 5: x = 7, y = 3 lies in square 1, 0, an odd
    // sum, so it is dark.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(preview.Pixels()[size_t(y) * 20 + x], ((x / 5 + y / 5) & 1) ? kDark : kLight)
                << x << "," << y;
}

} // namespace preview_test
