// Placing the visible part of the scroll space, the scroll bars of a document window, the document zoom,
// and the view that new and resized canvases get.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppShell/document_zoom.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_transform.h"
#include "Selections/selection_marquee.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "view_test_support.h"

namespace {

using viewtest::document_window;

// One in 16.16, the form of zooms, view centres and anchors. In those two-element arrays index 0
// is horizontal and index 1 vertical, while Point and Rect put the vertical value first.
constexpr int32_t kOne = 0x10000;

// The picture point at the view centre must show at the anchor, whatever the view.
void expect_centre_at_anchor(const canvas* c) {
    // The values are 16.16, so the tolerance of 1 is a 65536th of a pixel, room for rounding and
    // no more.
    const FixedPoint w = map_picture_to_window_fixed(c, FixedPoint{c->view_centre[0], c->view_centre[1]});
    EXPECT_NEAR(w.h, c->view_anchor[0], 1);
    EXPECT_NEAR(w.v, c->view_anchor[1], 1);
}

// The scroll space places the picture where the view transform shows it.
void expect_picture_rect_matches_view(const canvas* c) {
    // Two routes to one rectangle: the view transform applied to the picture, and the rectangle
    // kept with the scroll space. Both are in whole pixels and may round differently, hence one
    // pixel of tolerance.
    const Rect by_view = picture_rect_to_window_rect(c, nullptr);
    const Rect& r = c->picture_window_rect;
    EXPECT_LE(std::abs(r.top - by_view.top), 1);
    EXPECT_LE(std::abs(r.left - by_view.left), 1);
    EXPECT_LE(std::abs(r.bottom - by_view.bottom), 1);
    EXPECT_LE(std::abs(r.right - by_view.right), 1);
}

// Each test makes one canvas, which the fixture owns, and may open a window on it. Teardown closes
// the window and clears the global pointers before it disposes of the canvas, so that none of them
// is left pointing at freed memory. A second make in one test would lose the first canvas.
class ViewGeometry : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library()); }
    void TearDown() override {
        win_.close();
        screen_mode_on = 0;
        screen_mode_window = nullptr;
        current_canvas = nullptr;
        if (c_) dispose_layer(c_);
    }
    canvas* make(int16_t height, int16_t width) {
        c_ = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
        return c_;
    }
    canvas* c_ = nullptr;
    document_window win_;
};

TEST_F(ViewGeometry, NewCanvasShowsItsCentreAtTheAnchorAtZoomOne) {
    canvas* c = make(101, 51);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->zoom, kOne);
    // A width of 51 puts the centre at 25.5 and a height of 101 at 50.5; the half is kept, not
    // rounded away.
    EXPECT_EQ(c->view_centre[0], 25 * kOne + kOne / 2);
    EXPECT_EQ(c->view_centre[1], 50 * kOne + kOne / 2);
    const FixedPoint at_anchor = map_window_to_picture(c, Point{200, 200});
    EXPECT_EQ(at_anchor.h, c->view_centre[0]);
    EXPECT_EQ(at_anchor.v, c->view_centre[1]);
    expect_centre_at_anchor(c);
    // The scroll space: the picture and 40 % of the 200-pixel content on each side.
    EXPECT_EQ(c->scroll_margin_v, 80);
    EXPECT_EQ(c->scroll_margin_h, 80);
    EXPECT_EQ(c->view_height, 101 + 160);
    EXPECT_EQ(c->view_width, 51 + 160);
    EXPECT_EQ(c->scroll_scale, 1);
    EXPECT_EQ(c->visible_bottom - c->visible_top, 200);
    EXPECT_EQ(c->visible_right - c->visible_left, 200);
    EXPECT_GE(c->visible_top, 0);
    EXPECT_LE(c->visible_bottom, c->view_height);
    expect_picture_rect_matches_view(c);
}

TEST_F(ViewGeometry, VisibleAreaIsFlushWithTheScrollSpaceNearACorner) {
    canvas* c = make(1000, 1200);
    ASSERT_NE(c, nullptr);
    // With margins of 80, the picture's corner lies at 80 in the scroll space. Centring 200
    // visible pixels on it would start at 80 - 100 = -20, so the visible part is held at 0.
    c->view_centre[0] = 0;
    c->view_centre[1] = 0;
    update_view_geometry(c, false);
    EXPECT_EQ(c->visible_top, 0);
    EXPECT_EQ(c->visible_left, 0);
    EXPECT_EQ(c->visible_bottom, 200);
    EXPECT_EQ(c->visible_right, 200);
    // The far end mirrors this: the picture's bottom lies at 1080, and 1080 + 100 would pass the
    // height of 1160, so the visible part is pushed back to start at 960.
    c->view_centre[0] = 1200 * kOne;
    c->view_centre[1] = 1000 * kOne;
    update_view_geometry(c, false);
    EXPECT_EQ(c->visible_bottom, c->view_height);
    EXPECT_EQ(c->visible_right, c->view_width);
    EXPECT_EQ(c->visible_top, c->view_height - 200);
    // In the middle the visible area is centred on the view centre.
    c->view_centre[0] = 600 * kOne;
    c->view_centre[1] = 500 * kOne;
    update_view_geometry(c, false);
    // 1160 / 2 - 100 gives a top of 480, and 1360 / 2 - 100 a left of 580, both clear of the ends.
    EXPECT_EQ(c->visible_top + 100, c->view_height / 2);
    EXPECT_EQ(c->visible_left + 100, c->view_width / 2);
    expect_picture_rect_matches_view(c);
}

TEST_F(ViewGeometry, RotatedAndZoomedScrollSpaceHoldsThePictureExtent) {
    canvas* c = make(300, 400);
    ASSERT_NE(c, nullptr);
    c->zoom = 2 * kOne;
    // The matrix and the angle describe the same turn and are written directly, so the test has to
    // keep the two in agreement itself.
    c->view_rotation[0] = 0;
    c->view_rotation[1] = kOne;
    c->view_rotation[2] = -kOne;
    c->view_rotation[3] = 0;
    c->view_angle = 102944; // a quarter turn in 16.16 radians
    update_view_geometry(c, false);
    // A quarter turn swaps the extent's height and width.
    EXPECT_EQ(c->view_height, 800 + 160);
    EXPECT_EQ(c->view_width, 600 + 160);
    expect_centre_at_anchor(c);
}

TEST_F(ViewGeometry, RecentringRebuildsTheMarqueeAndTheOperationRectangle) {
    canvas* c = make(300, 400);
    ASSERT_NE(c, nullptr);
    // The picture's centre is row 150, column 200, so this rectangle reaches 10 to each side of
    // it. On the screen its bottom and right come out at 211, one pixel beyond the plain 200 + 10.
    c->op_rect = Rect{140, 190, 160, 210};
    // Set by hand so that the 0 expected afterwards can come only from the recentring.
    marquee_valid = 1;
    recenter_view(c);
    EXPECT_EQ(marquee_valid, 0);
    // The operation rectangle around the picture centre shows around the anchor (200, 200).
    EXPECT_EQ(c->op_rect_window.top, 190);
    EXPECT_EQ(c->op_rect_window.left, 190);
    EXPECT_EQ(c->op_rect_window.bottom, 211);
    EXPECT_EQ(c->op_rect_window.right, 211);
}

TEST_F(ViewGeometry, ScrollBarsAreLaidOutForTheWindowSize) {
    canvas* c = make(1000, 1200);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    // Laying out the bars also sets the content rectangle and the anchor. The bars' ranges and
    // values are filled separately by update_scroll_bars.
    position_scroll_bars(win_.window);
    // Vertical: at the right, below the two top-right buttons, 16 thick.
    EXPECT_EQ(win_.vertical->bounds.left, 400 - 15);
    // The bar's bottom comes to 29 + 256 = 285, which is where the horizontal bar starts and the
    // content ends.
    EXPECT_EQ(win_.vertical->bounds.top, 29);
    EXPECT_EQ(win_.vertical->bounds.right - win_.vertical->bounds.left, 16);
    EXPECT_EQ(win_.vertical->bounds.bottom - win_.vertical->bounds.top, 300 - 29 - 15);
    // Horizontal: right of the 238-pixel button strip.
    EXPECT_EQ(win_.horizontal->bounds.left, 238);
    EXPECT_EQ(win_.horizontal->bounds.top, 300 - 15);
    EXPECT_EQ(win_.horizontal->bounds.right - win_.horizontal->bounds.left, 400 - 238 - 15);
    EXPECT_TRUE(win_.vertical->visible);
    EXPECT_EQ(c->content_rect.top, 0);
    EXPECT_EQ(c->content_rect.left, 0);
    EXPECT_EQ(c->content_rect.bottom, 285);
    EXPECT_EQ(c->content_rect.right, 385);
    // Shifting before halving keeps the half pixel: the anchor is 192.5, not 192.
    EXPECT_EQ(c->view_anchor[0], (385 << 16) / 2);
    EXPECT_EQ(c->view_anchor[1], (285 << 16) / 2);
    expect_centre_at_anchor(c);

    // The bars are filled from the scroll space and the visible part, so recenter_view comes
    // first, to work these out for the new content size.
    recenter_view(c);
    update_scroll_bars(win_.window);
    EXPECT_EQ(get_control_maximum(win_.vertical), c->view_height - 285);
    EXPECT_EQ(get_control_maximum(win_.horizontal), c->view_width - 385);
    EXPECT_EQ(get_control_value(win_.vertical), c->visible_top);
    EXPECT_EQ(get_control_value(win_.horizontal), c->visible_left);
    expect_picture_rect_matches_view(c);
}

TEST_F(ViewGeometry, AScrollSpaceSmallerThanTheWindowGivesNoRange) {
    canvas* c = make(10, 10);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    // A stale range and value, so that the zeros below show the bars were really reset. The scroll
    // space is shorter than the 285 visible rows, and the negative difference is held at 0.
    set_control_maximum(win_.vertical, 50);
    set_control_value(win_.vertical, 20);
    position_scroll_bars(win_.window);
    recenter_view(c);
    update_scroll_bars(win_.window);
    EXPECT_LT(c->view_height, 285);
    EXPECT_EQ(get_control_maximum(win_.vertical), 0);
    EXPECT_EQ(get_control_value(win_.vertical), 0);
    EXPECT_EQ(get_control_maximum(win_.horizontal), 0);
    // The visible part is pushed to the scroll space's end, but the picture shows centred all the same.
    expect_picture_rect_matches_view(c);
}

TEST_F(ViewGeometry, LargeScrollSpacesAreScaledIntoTheBarRange) {
    canvas* c = make(16000, 16000);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    position_scroll_bars(win_.window);
    // At 400 % the picture alone spans 64000 pixels, more than the 32767 a bar can hold. 64000 /
    // 32767 + 1 gives a scale of 2, so one bar unit stands for two pixels of scroll space.
    c->zoom = 4 * kOne;
    recenter_view(c);
    update_scroll_bars(win_.window);
    EXPECT_EQ(c->scroll_scale, c->view_width / 32767 + 1);
    EXPECT_GT(c->scroll_scale, 1);
    EXPECT_EQ(get_control_maximum(win_.horizontal), (c->view_width - 385) / c->scroll_scale);
    EXPECT_EQ(get_control_value(win_.horizontal), c->visible_left / c->scroll_scale);
    EXPECT_LE(get_control_maximum(win_.horizontal), 32767);
}

TEST_F(ViewGeometry, BrushLabBarsAreThinnerAndInsideTheInsets) {
    canvas* c = make(200, 200);
    ASSERT_NE(c, nullptr);
    // The flag is set before the window is laid out, because the layout is chosen by it.
    c->is_brush_lab = 1;
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 600, 800));
    position_scroll_bars(win_.window);
    EXPECT_EQ(win_.vertical->bounds.right - win_.vertical->bounds.left, 15);
    EXPECT_EQ(win_.vertical->bounds.left, 800 - 9 - 15);
    EXPECT_EQ(win_.vertical->bounds.top, 34);
    EXPECT_EQ(win_.horizontal->bounds.left, 380);
    EXPECT_EQ(win_.horizontal->bounds.top, 600 - 34 - 15);
    EXPECT_EQ(win_.horizontal->bounds.bottom - win_.horizontal->bounds.top, 15);
    EXPECT_EQ(c->content_rect.top, 34);
    EXPECT_EQ(c->content_rect.left, 380);
    // This is 551, the top of the horizontal bar, and the right edge below is 776, the left of the
    // vertical bar: the content stops exactly where the bars begin.
    EXPECT_EQ(c->content_rect.bottom, 34 + 600 - 68 - 15);
    EXPECT_EQ(c->content_rect.right, 380 + 800 - 389 - 15);
    recenter_view(c);
    expect_centre_at_anchor(c);
    expect_picture_rect_matches_view(c);
}

TEST_F(ViewGeometry, ScreenModeUsesTheWholeWindowAndLeavesTheBars) {
    canvas* c = make(500, 500);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    position_scroll_bars(win_.window);
    // Kept from the ordinary layout, to show that the screen mode layout does not move the bar.
    const Rect bar = win_.vertical->bounds;
    screen_mode_on = 1;
    screen_mode_window = win_.window;
    position_scroll_bars(win_.window);
    EXPECT_EQ(c->content_rect.bottom, 300);
    EXPECT_EQ(c->content_rect.right, 400);
    EXPECT_EQ(win_.vertical->bounds.top, bar.top);
    EXPECT_EQ(c->view_anchor[0], 200 << 16);
    // The frame is not drawn in screen mode: the bars keep their highlight.
    set_control_highlight(win_.vertical, 7);
    // The value 7 is neither the 0 nor the 255 that drawing the frame gives the bars, so if it
    // survives, the frame was skipped.
    draw_document_window_frame(win_.window);
    EXPECT_EQ(win_.vertical->highlight, 7);
}

TEST_F(ViewGeometry, MissingScrollBarsLeaveTheLayoutAlone) {
    canvas* c = make(500, 500);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    dispose_control(win_.vertical);
    // The pointer is cleared along with the control, so nothing reaches the disposed bar through
    // win_. With one bar missing the whole layout is passed over, and the content rectangle stays
    // as it was.
    win_.vertical = nullptr;
    const Rect before = c->content_rect;
    position_scroll_bars(win_.window);
    update_scroll_bars(win_.window);
    EXPECT_EQ(c->content_rect.bottom, before.bottom);
    EXPECT_EQ(c->content_rect.right, before.right);
}

TEST_F(ViewGeometry, FrameDrawingFollowsTheWindowHighlight) {
    canvas* c = make(500, 500);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    position_scroll_bars(win_.window);
    set_window_highlight(win_.window, true);
    draw_document_window_frame(win_.window);
    // A highlight of 0 is an active control and 255 an inactive one, so the bars follow the
    // window's state.
    EXPECT_EQ(win_.vertical->highlight, 0);
    set_window_highlight(win_.window, false);
    draw_document_window_frame(win_.window);
    EXPECT_EQ(win_.horizontal->highlight, 255);
}

// A range instead of one value, because the zoom is converted to a logarithm and back in fixed
// point. At 200 % a single unit of the logarithm moves the zoom by about 4.6 units, and by twice
// that at 400 %, so the range widens with the zoom.
struct zoom_row {
    int32_t asked;
    int32_t low, high; // the zoom held afterwards
};

TEST_F(ViewGeometry, DocumentZoomIsHeldThroughItsLogarithm) {
    canvas* c = make(400, 600);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    position_scroll_bars(win_.window);
    const zoom_row rows[] = {
        {kOne, kOne, kOne},
        {kOne / 2, 0x8000, 0x8000}, // just above one half becomes exactly one half
        {2 * kOne, 2 * kOne - 4, 2 * kOne + 4},
        {4 * kOne, 4 * kOne - 8, 4 * kOne + 8},
        {0, 655, 656}, // nothing or less is the smallest zoom, 1 %
        {-5 * kOne, 655, 656},
        {100 * kOne, 16 * kOne - 32, 16 * kOne + 32}, // at most 1600 %
    };
    for (const zoom_row& row : rows) {
        SCOPED_TRACE(row.asked);
        set_document_zoom(row.asked, nullptr);
        EXPECT_GE(c->zoom, row.low);
        EXPECT_LE(c->zoom, row.high);
        // The limits are base 10 logarithms in 16.16: -0x20000 is -2, or 1 %, and 0x13441 is about
        // 1.2041, the logarithm of 16, or 1600 %.
        EXPECT_GE(c->zoom_log, -0x20000);
        EXPECT_LE(c->zoom_log, 0x13441);
        expect_centre_at_anchor(c);
        // The scroll space and the bars follow the zoom.
        EXPECT_NEAR(c->view_width - 2 * c->scroll_margin_h, 600.0 * c->zoom / kOne, 1.0);
        const int32_t u = c->scroll_scale;
        // At the smallest zoom the scroll space is narrower than the 385 visible pixels, and the
        // difference would be negative without the 0.
        EXPECT_EQ(get_control_maximum(win_.horizontal), std::max(0, (c->view_width - 385) / u));
    }
}

TEST_F(ViewGeometry, ZoomWithAnEventCentresThePointUnderIt) {
    canvas* c = make(400, 600);
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c, 300, 400));
    position_scroll_bars(win_.window);
    recenter_view(c);
    // local_to_global works in the current port, so the window is made current before the point is
    // converted.
    set_port(win_.window);
    Point local{100, 50};
    // Taken before the zoom, since the same window point shows another part of the picture
    // afterwards. The point is row 100, column 50.
    const FixedPoint under = map_window_to_picture(c, local);
    Point global = local;
    local_to_global(&global);
    event_record e{};
    e.where = global;
    set_document_zoom(2 * kOne, &e);
    EXPECT_EQ(c->view_centre[0], under.h);
    EXPECT_EQ(c->view_centre[1], under.v);
}

TEST_F(ViewGeometry, ZoomWithoutAWindowOrADocument) {
    // This needs current_canvas to be null, which teardown restores after each test.
    set_document_zoom(2 * kOne, nullptr); // no current document: nothing happens
    canvas* c = make(400, 600);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    set_document_zoom(kOne / 2, nullptr);
    EXPECT_EQ(c->zoom, 0x8000);
    // Without a window the content stays 200 pixels wide, so the margins are 80 each beside the
    // halved width of 300.
    EXPECT_EQ(c->view_width, 300 + 160);
    expect_centre_at_anchor(c);
}

TEST_F(ViewGeometry, RebuildingToANewSizeReappliesTheZoom) {
    canvas* c = make(100, 100);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    c->zoom = 2 * kOne;
    // The rebuild resizes the canvas in place and returns the same pointer, so the fixture's c_
    // remains the one to dispose of.
    ASSERT_EQ(rebuild_current_canvas(200, 300, nullptr, false), c);
    EXPECT_EQ(c->height, 200);
    EXPECT_EQ(c->width, 300);
    // The zoom is applied again through its logarithm and may come back a few units off. Over 300
    // pixels that is about 0.02 of a pixel, well within the tolerance of 1 on the sizes.
    EXPECT_NEAR(c->zoom, 2 * kOne, 4);
    EXPECT_NEAR(c->view_width, 600 + 160, 1);
    EXPECT_NEAR(c->view_height, 400 + 160, 1);
}

} // namespace
