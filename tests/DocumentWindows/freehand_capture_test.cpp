// Capturing a freehand path: window points mapped through the document's view into the working frisket
// with their values and bounds, nothing before a start, the points past the limit dropped, and a new start
// beginning again.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/current_document.h"
#include "DocumentWindows/freehand_capture.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "support/saved_globals.h"

namespace {

// Window points in 16.16 fixed point go through start_freehand_path and add_freehand_point, and
// the tests then read the results back from the global working frisket and its scratch block. The
// fixture first sets up that frisket and a current canvas with a known view. Capture state is
// global too, so each test opens with a start, which resets the count.
FixedPoint window_px(double h, double v) {
    return FixedPoint{static_cast<Fixed>(std::lround(h * 65536)), static_cast<Fixed>(std::lround(v * 65536))};
}

// A bare canvas whose view shows picture point (10, 10) at window point (100, 100), zoomed 2 times.
class FreehandCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept before anything is assigned, so that TearDown can put the earlier canvas back even
        // if the assertion below ends SetUp early.
        kept_.keep(current_canvas);
        ASSERT_TRUE(create_working_frisket());
        c_ = new canvas{};
        c_->height = 200;
        c_->width = 300;
        c_->view_centre[0] = c_->view_centre[1] = 10 * 65536;
        c_->view_anchor[0] = c_->view_anchor[1] = 100 * 65536;
        c_->zoom = 2 * 65536;
        // Entries 0 and 3 are the diagonal; with the others zero from canvas{}, the view is
        // unrotated.
        c_->view_rotation[0] = c_->view_rotation[3] = 65536;
        rebuild_canvas_view(c_);
        current_canvas = c_;
    }
    void TearDown() override {
        // Cleared before the delete so that the global never points at a freed canvas.
        current_canvas = nullptr;
        delete c_;
        kept_.put_back();
    }
    // Points and values lie in parallel arrays with a shared index, each reached through a double
    // indirection that is followed afresh on every call.
    static frisket_point point(int i) { return reinterpret_cast<const frisket_point*>(*working_frisket->points)[i]; }
    static int32_t value(int i) { return reinterpret_cast<const int32_t*>(*working_frisket_scratch)[i]; }
    canvas* c_ = nullptr;
    saved_globals kept_;
};

TEST_F(FreehandCapture, PointsValuesAndBoundsInPictureCoordinates) {
    start_freehand_path(window_px(120, 140), 7);
    add_freehand_point(window_px(90, 150), 8);
    add_freehand_point(window_px(130, 96), 9);
    ASSERT_EQ(freehand_point_count(), 3);
    EXPECT_EQ(working_frisket->point_count, 3);
    // Picture = 10 + (window - 100) / 2, so window (120, 140) gives (20, 30).
    const struct {
        double h, v;
        int32_t value;
    } want[] = {{20, 30, 7}, {5, 35, 8}, {25, 8, 9}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(point(i).x / 65536.0, want[i].h, 1e-3) << i;
        EXPECT_NEAR(point(i).y / 65536.0, want[i].v, 1e-3) << i;
        EXPECT_EQ(value(i), want[i].value) << i;
    }
    // The bounds run least h, least v, greatest h, greatest v, and here come from different
    // points.
    EXPECT_NEAR(working_frisket->bounds[0] / 65536.0, 5, 1e-3);
    EXPECT_NEAR(working_frisket->bounds[1] / 65536.0, 8, 1e-3);
    EXPECT_NEAR(working_frisket->bounds[2] / 65536.0, 25, 1e-3);
    EXPECT_NEAR(working_frisket->bounds[3] / 65536.0, 35, 1e-3);
    EXPECT_NE(working_frisket->flags & frisket_points_pinned, 0) << "the points are in use while captured";
}

TEST_F(FreehandCapture, TheLimitAndTheStart) {
    start_freehand_path(window_px(100, 100), 1);
    // Point i carries value i + 1, so the last one kept must hold the limit itself.
    for (int i = 1; i < 2000; ++i)
        add_freehand_point(window_px(100 + (i % 50), 100 + i / 50), i + 1);
    EXPECT_EQ(freehand_point_count(), kFreehandPointLimit) << "points past the limit are dropped";
    EXPECT_EQ(value(kFreehandPointLimit - 1), kFreehandPointLimit);
    start_freehand_path(window_px(110, 110), 42);
    EXPECT_EQ(freehand_point_count(), 1) << "a start begins again";
    EXPECT_EQ(value(0), 42);
    // One point is still held here, so the zero below shows that a failed start also discards the
    // earlier path.
    current_canvas = nullptr;
    start_freehand_path(window_px(110, 110), 5);
    EXPECT_EQ(freehand_point_count(), 0) << "without a document nothing is captured";
    add_freehand_point(window_px(111, 111), 6);
    EXPECT_EQ(freehand_point_count(), 0) << "nor added before a start";
}

} // namespace
