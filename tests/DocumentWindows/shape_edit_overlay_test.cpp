// Which anchor or handle of the document's shapes lies under a point: strictly within 5 window pixels in
// both directions, an anchor before a handle of the same shape, the first shape of the walk that has any
// hit before later ones, only shown handles, never a hidden or locked shape; and the queries of the
// current tool kind that decide whether the overlay is drawn; and what a marquee picks.
#include <gtest/gtest.h>

#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/shape_edit_overlay.h"
#include "SelectionOps/shape_selection_model.h"
#include "DocumentWindows/shape_selection_tools.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Shapes/brush_tool_kind.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "support/engine_test_setup.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"

namespace {

constexpr Fixed kPixel = 0x10000;

class ShapeEditOverlay : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas, current_tool_kind);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("shape_overlay"));
        doc_ = new_canvas(100, 100, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_picture(doc_);
        kept_.put_back();
    }
    // A square shape added after the document's last layer; its point 0 sits at (x, y) and shows the
    // handles of its segment, control 1 at (x + 20, y).
    shape_layer* square(int x, int y) {
        shape_layer* s = new_plain_shape();
        EXPECT_NE(s, nullptr);
        const Fixed h = x * kPixel, v = y * kPixel, w = 10 * kPixel;
        EXPECT_TRUE(set_polygon_path(s, {{h, v}, {h + w, v}, {h + w, v + w}, {h, v + w}}));
        shape_points(s)[0].flags |= path_point_handles_shown;
        shape_points(s)[0].control1 = FixedPoint{h + 2 * w, v};
        compute_shape_bounds(s);
        list_insert_after(doc_->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        return s;
    }
    bool hit_at(Fixed h, Fixed v) {
        control_point_hit.probe = FixedPoint{h, v};
        return hit_test_control_points(doc_);
    }
    canvas* doc_ = nullptr;
    saved_globals kept_;
};

TEST_F(ShapeEditOverlay, TheAnchorOrShownHandleUnderAPointIsHit) {
    shape_layer* first = square(20, 20);
    shape_layer* second = square(40, 20); // its anchor 0 lies on the first one's handle at (40, 20)
    shape_layer* hidden = square(70, 70);
    hidden->flags |= layer_flag_hidden;
    shape_layer* locked = square(70, 40);
    locked->flags |= layer_flag_locked;
    shape_points(first)[2].control1 = FixedPoint{30 * kPixel, 50 * kPixel}; // without the handles-shown mark
    const Fixed reach = 5 * kPixel;
    struct Case {
        const char* name;
        Fixed h, v;
        bool found;
        shape_layer* shape;
        int16_t index, kind;
    } const cases[] = {
        {"an anchor", 20 * kPixel, 20 * kPixel, true, first, 0, 1},
        {"just inside in h", 20 * kPixel + reach - 1, 20 * kPixel, true, first, 0, 1},
        {"exactly 5 pixels away in h misses", 20 * kPixel + reach, 20 * kPixel, false, nullptr, 0, 0},
        {"exactly 5 pixels away in v misses", 20 * kPixel, 20 * kPixel - reach, false, nullptr, 0, 0},
        {"the earlier shape's handle beats the later shape's anchor", 40 * kPixel, 20 * kPixel, true, first, 0, 2},
        {"the later shape's handle", 60 * kPixel, 20 * kPixel, true, second, 0, 2},
        {"a handle not shown cannot be grabbed", 30 * kPixel, 50 * kPixel, false, nullptr, 0, 0},
        {"a hidden shape is never hit", 70 * kPixel, 70 * kPixel, false, nullptr, 0, 0},
        {"a locked shape is never hit", 70 * kPixel, 40 * kPixel, false, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hit_at(c.h, c.v), c.found);
        EXPECT_EQ(control_point_hit.found, c.found);
        if (!c.found) continue;
        EXPECT_EQ(control_point_hit.shape, c.shape);
        EXPECT_EQ(control_point_hit.index, c.index);
        EXPECT_EQ(control_point_hit.kind, c.kind);
    }
    // An anchor and a handle of one shape under the probe: the anchor wins.
    shape_points(first)[1].flags |= path_point_handles_shown;
    shape_points(first)[1].control1 = FixedPoint{20 * kPixel, 20 * kPixel};
    ASSERT_TRUE(hit_at(20 * kPixel, 20 * kPixel));
    EXPECT_EQ(control_point_hit.kind, 1);
}

TEST_F(ShapeEditOverlay, TheToolQueriesAnswerFromTheCurrentToolKind) {
    struct Case {
        int16_t kind;
        bool brush, shape_edit;
        int16_t index;
    } const cases[] = {
        {tool_kind_brush, true, false, 0},
        {tool_kind_eraser, true, false, 10},
        {tool_kind_shape_selection, false, true, 16},
        {tool_kind_shape_selection_ctrl, false, true, 27},
        {tool_kind_lasso, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        current_tool_kind = c.kind;
        EXPECT_EQ(is_brush_tool_current(), c.brush);
        EXPECT_EQ(is_shape_edit_tool(current_tool_kind), c.shape_edit);
        EXPECT_EQ(current_tool_index(), c.index);
    }
    EXPECT_EQ(get_flyout_choice_kind2(), 0);
    EXPECT_EQ(get_flyout_choice_kind3(), 0);
}

} // namespace

namespace {

// A marquee picks the anchors inside it and shows the handles of the segments it meets: a segment crossing
// it with no end inside is met, one whose box it overlaps without crossing is not.
TEST_F(ShapeEditOverlay, AMarqueePicksAnchorsInsideAndTheSegmentsItCrosses) {
    shape_layer* s = square(20, 20); // (20, 20) (30, 20) (30, 30) (20, 30)
    struct Case {
        const char* name;
        LongRect r;                       // left, top, right, bottom in pixels
        std::vector<uint32_t> marks;      // of points 0..3
        bool meets;
    } const cases[] = {
        {"around one corner", {18, 18, 22, 22}, {path_point_selected | path_point_handles_shown, 0, 0, path_point_handles_shown}, true},
        {"a strip across two edges", {24, 15, 26, 35}, {path_point_handles_shown, 0, path_point_handles_shown, 0}, true},
        {"inside, meeting no edge", {22, 22, 28, 28}, {0, 0, 0, 0}, false},
        {"beside the square", {40, 20, 50, 30}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_point_marks_of_shape(s);
        const LongRect r{c.r.left * kPixel, c.r.top * kPixel, c.r.right * kPixel, c.r.bottom * kPixel};
        EXPECT_EQ(shape_path_meets_rect(s, r), c.meets);
        select_points_in_rect(doc_, r);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shape_points(s)[i].flags & path_point_marks, c.marks[size_t(i)]) << "point " << i;
    }
}

} // namespace
