// The callbacks handed to the brush engine, called the way the engine calls them: through the record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Brushes/engine_handoff.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Daubery/engine_records.h"

namespace {

// Calls the callbacks through the record that handed_off_functions() returns and checks each
// result by reading pixels, rects or a filled target record back. The fixture starts the RIP
// library, builds the engine context and gives its tests a picture of their own, 20 rows by 30
// columns. The two canvas tests stand outside the fixture, so they build the context and make and
// dispose of their pictures themselves. Nothing may use the record before build_engine_context()
// has run.
class EngineCallbacksTest : public ::testing::Test {
  protected:
    // The static flag keeps the library's start to one per process, even when the suite is set up
    // again. A failed assertion returns before the flag is set and before the context is built.
    static void SetUpTestSuite() {
        static bool started = false;
        if (!started) {
            // mkdtemp() writes the chosen name over the X's in place, so the path has to be a
            // writable string.
            std::string folder = std::filesystem::temp_directory_path().string() + "/enginecb-XXXXXX";
            ASSERT_NE(mkdtemp(folder.data()), nullptr);
            folder += "/";
            // The length byte counts the closing slash, so the slash is added first: a path of 40
            // characters with it starts with byte 40. One byte limits the path to 255 characters.
            std::string prefixed(1, static_cast<char>(folder.size()));
            prefixed += folder;
            RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
            ASSERT_TRUE(RIP_instance().init());
            started = true;
        }
        build_engine_context();
    }
    // A new picture for each test keeps one test's pixels out of the next. Its fill, 0xFF000000,
    // is what the tests expect wherever nothing was painted.
    void SetUp() override {
        pic_ = new_picture(20, 30, 0xFF000000u);
        ASSERT_NE(pic_, nullptr);
    }
    void TearDown() override { dispose_picture(pic_); }

    // Bound when the fixture object is made, which is after SetUpTestSuite() has built the
    // context. It refers to the record itself, not to a copy.
    const GessaryGlobalFunctions& f = handed_off_functions();
    picture* pic_ = nullptr;
};

// Mind the argument order: the run callbacks take the row before the column, while
// get_pixel_by_plane() takes the column before the row.
TEST_F(EngineCallbacksTest, RunsAreClippedToThePicture) {
    int16_t height = 0, width = 0;
    f.get_picture_dimensions(pic_, &height, &width);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(width, 30);

    // Every entry differs, so a pixel read back tells which entry it came from: column c must hold
    // in[c + 3], column 0 in[3] and column 6 in[9].
    uint32_t in[10];
    for (uint32_t i = 0; i < 10; ++i)
        in[i] = 0x00100000u + i;
    f.put_pixel_run_by_plane(pic_, 0, 5, -3, 10, in); // columns -3..6: the first three fall outside
    f.put_pixel_run_by_plane(pic_, 0, 25, 0, 10, in); // a row below the picture: nothing
    EXPECT_EQ(f.get_pixel_by_plane(pic_, 0, 0, 5), in[3]);
    EXPECT_EQ(f.get_pixel_by_plane(pic_, 0, 6, 5), in[9]);
    EXPECT_EQ(f.get_pixel_by_plane(pic_, 0, 7, 5), 0xFF000000u);
    // Outside the picture the answer is 0, which can't be mistaken for the fill.
    EXPECT_EQ(f.get_pixel_by_plane(pic_, 0, -1, 5), 0u);
    EXPECT_EQ(f.get_pixel_by_plane(pic_, 0, 30, 5), 0u);
    EXPECT_EQ(f.get_pixel_by_plane(pic_, 2, 0, 5), 0u) << "plane 2 names no plane";

    uint32_t out[8];
    // Entry i is column i - 2, so out[2] is column 0 and holds in[3], and out[7] is column 5 and
    // holds in[8].
    f.get_pixel_run_by_plane(pic_, 0, 5, -2, 8, out);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 0u);
    EXPECT_EQ(out[2], in[3]);
    EXPECT_EQ(out[7], in[8]);
    // Entry 3 is column 29, the last one. The array still holds the earlier run, so zeros from
    // entry 4 on show that the callback writes the outside entries and doesn't skip them.
    f.get_pixel_run_by_plane(pic_, 0, 5, 26, 8, out);
    EXPECT_EQ(out[3], 0xFF000000u);
    EXPECT_EQ(out[4], 0u);
    EXPECT_EQ(out[7], 0u);
}

TEST_F(EngineCallbacksTest, NeighbourhoodIsTwoByTwo) {
    const uint32_t row5[2] = {0x11, 0x22}, row6[2] = {0x33, 0x44};
    f.put_pixel_run_by_plane(pic_, 0, 5, 3, 2, row5);
    f.put_pixel_run_by_plane(pic_, 0, 6, 3, 2, row6);
    uint32_t upper[2] = {}, lower[2] = {};
    // Column 3, row 5 is the upper left pixel of the square. Four different values would show a
    // swap of rows and columns.
    f.get_pixel_neighbourhood_by_plane(pic_, 0, 3, 5, upper, lower);
    EXPECT_EQ(upper[0], 0x11u);
    EXPECT_EQ(upper[1], 0x22u);
    EXPECT_EQ(lower[0], 0x33u);
    EXPECT_EQ(lower[1], 0x44u);
}

TEST_F(EngineCallbacksTest, MaskAndSmallServices) {
    EXPECT_EQ(f.get_mask_pixel_wrapped(pic_, 2, 2), 0u) << "no layer mask";

    uint8_t grain[4] = {1, 2, 3, 4};
    f.get_grain_row(0, 0, 4, grain);
    uint8_t again[4];
    f.get_grain_row(0, 0, 4, again);
    EXPECT_EQ(0, std::memcmp(grain, again, 4));

    // The record keeps this callback under another type, so it must be cast back to the function's
    // real signature before the call.
    auto prepare = reinterpret_cast<bool (*)(uint32_t, uint32_t)>(f.prepare_memory_bytes);
    EXPECT_TRUE(prepare(4096, 0));
}

TEST(EngineCanvasCallbacks, InvalidationIsWidenedAndClipped) {
    build_engine_context();
    canvas* doc = new_canvas(50, 60, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    const GessaryGlobalFunctions& f = handed_off_functions();

    doc->thumbnails_dirty = 0;
    f.mark_document_thumbnails_dirty(doc);
    EXPECT_EQ(doc->thumbnails_dirty, 1);

    // Top, left, bottom, right: the two join to 1, 20, 15, 58. Four more pixels on each side give
    // -3, 16, 19, 62, and clipping to 50 rows by 60 columns gives 0, 16, 19, 60.
    const Rect a{10, 20, 15, 25}, b{1, 55, 3, 58};
    f.invalidate_canvas_rect(doc, &a);
    f.invalidate_canvas_rect(doc, &b);
    Rect pending = take_pending_canvas_redraw(doc);
    EXPECT_EQ(pending.top, 0);
    EXPECT_EQ(pending.left, 16);
    EXPECT_EQ(pending.bottom, 19);
    EXPECT_EQ(pending.right, 60);
    pending = take_pending_canvas_redraw(doc);
    EXPECT_GE(pending.top, pending.bottom) << "taking the area empties it";

    // A null rect stands for the whole canvas.
    f.invalidate_canvas_rect(doc, nullptr);
    pending = take_pending_canvas_redraw(doc);
    EXPECT_EQ(pending.bottom, 50);
    EXPECT_EQ(pending.right, 60);
    dispose_picture(doc);
}

// The engine reads nothing of a picture but what this callback answers, so each field must be the one
// the engine would have read from the record.
TEST(EngineCanvasCallbacks, DabTargetAnswersTheTargetTheGrainAndTheSelection) {
    build_engine_context();
    const GessaryGlobalFunctions& f = handed_off_functions();
    ASSERT_NE(f.describe_dab_target, nullptr);
    canvas* doc = new_canvas(50, 60, nullptr, 0x00FFFFFF, false);
    picture* layer = new_picture(20, 30, 0xFF000000u);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(layer, nullptr);
    layer->origin_h = 4;
    layer->origin_v = 7;
    layer->preserve_transparency = 1;
    doc->preserve_transparency = 1; // a canvas keeps no transparency, whatever the byte says

    EngineDabTarget t;
    ASSERT_TRUE(f.describe_dab_target(layer, nullptr, doc, &t));
    EXPECT_EQ(t.db, slot_database(layer->image_plane));
    EXPECT_EQ(t.height, 20);
    EXPECT_EQ(t.width, 30);
    EXPECT_EQ(t.origin_h, 4);
    EXPECT_EQ(t.origin_v, 7);
    EXPECT_TRUE(t.is_layer);
    EXPECT_TRUE(t.preserve_transparency);
    EXPECT_EQ(t.grain_origin_h, 4) << "without a stroke picture the grain follows the target";
    EXPECT_EQ(t.grain_origin_v, 7);
    EXPECT_EQ(t.selection_db, nullptr) << "drawing is not limited";

    // The canvas is now target and document at once, so its image plane is expected both as the
    // target and as the selection. The grain origin must still come from the layer.
    doc->drawing_limited = 1;
    ASSERT_TRUE(f.describe_dab_target(doc, layer, doc, &t));
    EXPECT_EQ(t.db, slot_database(doc->image_plane));
    EXPECT_EQ(t.height, 50);
    EXPECT_EQ(t.width, 60);
    EXPECT_FALSE(t.is_layer);
    EXPECT_FALSE(t.preserve_transparency);
    EXPECT_EQ(t.grain_origin_h, 4) << "the stroke picture places the grain";
    EXPECT_EQ(t.grain_origin_v, 7);
    EXPECT_EQ(t.selection_db, slot_database(doc->image_plane));

    ASSERT_TRUE(f.describe_dab_target(layer, layer, nullptr, &t));
    EXPECT_EQ(t.selection_db, nullptr) << "no document, no selection";

    // A liquid ink layer's extra plane holds its ink volume: it reaches the engine as ink, never as
    // impasto depth, and its colour plane with it.
    ASSERT_TRUE(make_plane_slot(layer->extra_plane, layer, 20, 30, 0xBF000000u, tdt_floats, 0.0, 0.0));
    ASSERT_TRUE(make_plane_slot(layer->wet_plane, layer, 20, 30, 0xFF000000u, tdt_pixels, 0.0, 0.0));
    layer->kind = picture_kind_liquid_ink;
    ASSERT_TRUE(f.describe_dab_target(layer, layer, nullptr, &t));
    EXPECT_EQ(t.ink_volume_db, slot_database(layer->extra_plane));
    EXPECT_EQ(t.ink_color_db, slot_database(layer->wet_plane));
    EXPECT_EQ(t.depth_db, nullptr);
    // Both planes stay in place and t still holds the ink answers, so the kind alone decides, and
    // the callback must clear the fields that no longer apply.
    layer->kind = picture_kind_pixel;
    ASSERT_TRUE(f.describe_dab_target(layer, layer, nullptr, &t));
    EXPECT_EQ(t.ink_volume_db, nullptr);
    EXPECT_EQ(t.ink_color_db, nullptr);

    // No target, or one without an image plane: nothing to paint, and the answer is left as it was.
    picture bare{};
    // The width of 123 is a marker: it would change if a refused call wrote to the record.
    EngineDabTarget kept;
    kept.width = 123;
    EXPECT_FALSE(f.describe_dab_target(nullptr, layer, doc, &kept));
    EXPECT_FALSE(f.describe_dab_target(&bare, layer, doc, &kept));
    EXPECT_EQ(kept.width, 123);

    dispose_picture(layer);
    dispose_picture(doc);
}

} // namespace
