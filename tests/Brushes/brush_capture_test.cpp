// Capturing a dab from a rectangle selected on the canvas.
#include <gtest/gtest.h>

#include <vector>

#include "Base/current_document.h"
#include "Brushes/brush_capture.h"
#include "Brushes/brush_variant.h"
#include "Brushes/captured_dab.h"
#include "Brushes/engine_handoff.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"
#include "token_recorder.h"

namespace {

// Captures part of a small canvas, black on the left and white on the right, and checks the
// samples, the variant and the recorded token. SetUp makes the canvas current, select fills in its
// selection fields, and capture_brush works from those globals. The captured dab is global as
// well, so TearDown releases it for the next test.
class BrushCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool started = false;
        // The tile library is started once per process; the static flag outlives the fixture
        // object made for each test.
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("brush-capture"));
            started = true;
        }
        build_engine_context();
        kept_.keep(current_variant, current_canvas);
        current_variant = BrushVariant();
        current_variant.radius = 6.0f;
        current_variant.thinness = 1.0f;
        current_variant.profile = 3;
        c_ = new_canvas(20, 30, nullptr, 0xFFFFFF, false);
        ASSERT_NE(c_, nullptr);
        // The left half black.
        std::vector<uint32_t> row(30, 0xFFFFFF);
        for (int x = 0; x < 15; ++x)
            row[size_t(x)] = 0;
        for (int y = 0; y < 20; ++y)
            slot_database(c_->image_plane)->pb_put(short(y), 0, 30, row.data());
        current_canvas = c_;
    }
    void TearDown() override {
        // current_canvas is put back before the canvas is disposed of, so the global never points
        // at a freed one.
        kept_.put_back();
        dispose_layer(c_);
        release_captured_dab();
    }
    void select(Rect r, bool rectangular) {
        c_->selection_active = 1;
        c_->selection_is_rect = rectangular ? 1 : 0;
        c_->selection_bounds = r;
    }
    canvas* c_ = nullptr;
    saved_globals kept_;
};

TEST_F(BrushCapture, ARectangleOfTheCanvasBecomesTheCapturedDabAndIsRecorded) {
    // Rows 2 to 11 and columns 10 to 19 are taken. Black ends at column 14, so a captured row
    // holds five black samples and then five white ones.
    select(Rect{2, 10, 12, 20}, true);
    brushtest::token_recorder recorder;
    ASSERT_TRUE(recorder.ready());
    EXPECT_TRUE(capture_brush());
    EXPECT_EQ(current_variant.dab_type, dab_captured);
    ASSERT_EQ(captured_dab_rows, 10);
    ASSERT_EQ(captured_dab_cols, 10);
    std::vector<uint8_t> samples(100);
    ASSERT_TRUE(read_captured_dab(samples.data(), 10, 10));
    EXPECT_EQ(samples[0], 255) << "black captures as full coverage";
    EXPECT_EQ(samples[9], 0) << "white as none";
    const auto tokens = recorder.tokens();
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().opcode, opcode_capture_brush);
}

TEST_F(BrushCapture, AnEllipseALayerOrNoDocumentCaptureNothing) {
    select(Rect{2, 10, 12, 20}, false);
    c_->selection_mask_present = 1;
    EXPECT_FALSE(capture_brush());
    EXPECT_EQ(current_variant.dab_type, dab_circular);
    c_->selection_mask_present = 0;
    select(Rect{2, 10, 12, 20}, true);
    // The rectangle selected just above is a valid one, so the refusal comes from the missing
    // canvas. TearDown still disposes of the canvas through c_.
    current_canvas = nullptr;
    EXPECT_FALSE(capture_brush());
    EXPECT_EQ(captured_dab_rows, 0);
}

} // namespace
