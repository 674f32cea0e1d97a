// Turning shapes for the "rotate" command: one 16.16 point about the rotation centre by the 2.30 matrix,
// and every point of a shape layer, its child shapes and the shapes of a group, with the bounds made again.
#include <gtest/gtest.h>

#include <vector>

#include "EditOps/rotation_state.h"
#include "FileFormats/rotation_routines.h"
#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Shapes/shape_layer.h"
#include "doc_fixture.h"
#include "support/polygon_shape.h"
#include "support/undo_lists.h"

namespace {

// One in 2.30 form. The int32_t range there ends just short of 2, so both 1 and -1 fit.
constexpr int32_t kOne30 = 1 << 30;

// Takes whole pixels, horizontal first, and shifts them into the upper 16 bits of a 16.16 number,
// so 20 becomes 20 * 65536.
FixedPoint px(int32_t x, int32_t y) {
    return FixedPoint{x << 16, y << 16};
}

TEST(RotateShapePoint, TurnsAboutThePivotByTheMatrix) {
    // From the pivot (10, 20), an offset (dh, dv) turns into (cos * dh + sin * dv, cos * dv - sin
    // * dh). For the quarter turn, (20, 20) has the offset (10, 0), which becomes (0, -10) and so
    // the point (10, 10). For the half turn, (20, 25) has the offset (10, 5), which becomes (-10,
    // -5) and so (0, 15).
    struct point_case {
        const char* what;
        int32_t matrix[4]; // cos, -sin, sin, cos
        FixedPoint point, turned;
    } cases[] = {
        {"no turn", {kOne30, 0, 0, kOne30}, px(20, 20), px(20, 20)},
        // With v downwards a positive angle turns counter-clockwise on the screen: right of the centre
        // goes up.
        {"a quarter turn", {0, -kOne30, kOne30, 0}, px(20, 20), px(10, 10)},
        {"a quarter turn, below the centre", {0, -kOne30, kOne30, 0}, px(10, 30), px(20, 20)},
        {"half a turn", {-kOne30, 0, 0, -kOne30}, px(20, 25), px(0, 15)},
        {"the centre stays", {0, -kOne30, kOne30, 0}, px(10, 20), px(10, 20)},
    };
    for (const point_case& k : cases) {
        SCOPED_TRACE(k.what);
        // The pivot and the matrix are globals that rotate_shape_point reads, so each case sets
        // both again and does not depend on the one before it.
        rotate_pivot = px(10, 20);
        for (int i = 0; i < 4; ++i) rotate_shape_matrix[i] = k.matrix[i];
        // The point is turned in place, so a copy is handed over and the case stays as written.
        FixedPoint p = k.point;
        rotate_shape_point(&p);
        EXPECT_EQ(p.h, k.turned.h);
        EXPECT_EQ(p.v, k.turned.v);
    }
}

// A quarter turn about (20, 15).
class RotateShapeLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        rotate_pivot = px(20, 15);
        const int32_t quarter[4] = {0, -kOne30, kOne30, 0};
        for (int i = 0; i < 4; ++i) rotate_shape_matrix[i] = quarter[i];
    }
    // Gives a shape the caller owns, or null. The corners start at the top left and go round by
    // the top right, so entry 0 is (left, top) and entry 4 is its closing copy; the tests below
    // index the points on that footing.
    static shape_layer* rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        shape_layer* s = new_plain_shape();
        if (s && !set_polygon_path(s, {px(left, top), px(right, top), px(right, bottom), px(left, bottom)})) {
            free_shape_layer(s);
            return nullptr;
        }
        if (s) compute_shape_bounds(s);
        return s;
    }
    // Every anchor and control point of the shape's own path, the closing copy included.
    static std::vector<FixedPoint> points_of(shape_layer* s) {
        std::vector<FixedPoint> out;
        const path_point* p = shape_points(s);
        // The loop runs one past point_count to take in the closing copy: a rectangle has 4
        // points, so 5 entries and 15 values.
        for (int32_t i = 0; i <= s->point_count; ++i) {
            out.push_back(p[i].anchor);
            out.push_back(p[i].control1);
            out.push_back(p[i].control2);
        }
        return out;
    }
    // The order here is top, left, bottom, right, while rectangle() takes left, top, right,
    // bottom.
    static void expect_rect(const Rect& r, int16_t top, int16_t left, int16_t bottom, int16_t right) {
        EXPECT_EQ(r.top, top);
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.bottom, bottom);
        EXPECT_EQ(r.right, right);
    }
};

TEST_F(RotateShapeLayer, EveryPointOfTheShapeAndItsChildrenTurnsAndTheBoundsFollow) {
    shape_layer* s = rectangle(10, 10, 30, 20);
    ASSERT_NE(s, nullptr);
    shape_layer* hole = rectangle(14, 12, 16, 14);
    ASSERT_NE(hole, nullptr);
    // Inserting after children.prev puts the hole at the end of the list. From then on it goes
    // with its parent, which is why only s is disposed of below.
    list_insert_after(s->children.prev, reinterpret_cast<list_node*>(hole));
    // A rendering made from the points before the turn.
    s->fill_rendering = new_picture(4, 4, 0);
    // Without a rendering here, the null expected after the turn would prove nothing.
    ASSERT_NE(s->fill_rendering, nullptr);
    rotate_shape_layer(as_picture(s));
    EXPECT_EQ(s->fill_rendering, nullptr) << "the old rendering goes, to be made again from the turned points";
    // (x, y) goes to (20 + (y - 15), 15 - (x - 20)).
    const std::vector<FixedPoint> turned = {px(15, 25), px(15, 25), px(15, 5),  px(15, 5), px(15, 5), px(25, 5),
                                            px(25, 5),  px(25, 5),  px(25, 25), px(25, 25), px(25, 25), px(15, 25),
                                            px(15, 25), px(15, 25), px(15, 5)};
    // The corner (10, 10) goes to (15, 25). The edges are straight: in each entry control1 sits on
    // its own anchor and control2 on the next anchor, so entry 0 reads (15, 25), (15, 25), (15,
    // 5).
    EXPECT_EQ(points_of(s), turned) << "anchors, both control points and the closing copy";
    EXPECT_EQ(shape_points(hole)[0].anchor, px(17, 21)) << "the child shape turns with it";
    EXPECT_EQ(shape_points(hole)[4].anchor, px(17, 21)) << "and keeps its closing copy";
    // A rectangle 20 wide and 10 high becomes 10 wide and 20 high.
    expect_rect(s->bounds, 5, 15, 25, 25);
    dispose_layer(as_picture(s));
}

TEST_F(RotateShapeLayer, AGroupTurnsEachShapeAndTakesTheirNewBounds) {
    picture* group = new_layer_group();
    ASSERT_NE(group, nullptr);
    shape_layer* a = rectangle(10, 10, 30, 20);
    shape_layer* b = rectangle(20, 14, 22, 16);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    list_insert_after(group->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(a)));
    list_insert_after(group->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(b)));
    compute_group_bounds(group);
    // The second shape lies wholly within the first, so the group's bounds equal those of the
    // first, both here and after the turn.
    expect_rect(group->bounds, 10, 10, 20, 30);
    rotate_shape_layer(group);
    expect_rect(a->bounds, 5, 15, 25, 25);
    // The corners (20, 14) and (22, 16) go to (19, 15) and (21, 13), so top and bottom have to be
    // sorted again after the turn.
    expect_rect(b->bounds, 13, 19, 15, 21);
    expect_rect(group->bounds, 5, 15, 25, 25);
    dispose_layer(group);
}

TEST_F(RotateShapeLayer, AnotherKindOfLayerIsLeftAsItIs) {
    picture* group = new_layer_group();
    ASSERT_NE(group, nullptr);
    // Only the kind is changed; the layer is still built as a group, so the kind is put back
    // before it is disposed of.
    group->kind = picture_kind_pixel;
    group->bounds = Rect{10, 10, 20, 30};
    rotate_shape_layer(group);
    expect_rect(group->bounds, 10, 10, 20, 30);
    group->kind = picture_kind_group;
    dispose_layer(group);
}

// Inside the rotate command's step: undo gives back every shape's points and the group's bounds, redo
// turns them again.
TEST_F(RotateShapeLayer, UndoGivesBackTheShapesAndTheGroupBoundsAndRedoTurnsThemAgain) {
    // A fatal failure inside a helper only leaves the helper, so this wrapper is needed to stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(doctest::ensure_library());
    canvas* c = new_canvas(100, 100, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    picture* group = new_layer_group();
    ASSERT_NE(group, nullptr);
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(group)));
    shape_layer* a = rectangle(10, 10, 30, 20);
    shape_layer* b = rectangle(20, 14, 22, 16);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    list_insert_after(group->children.prev, as_node(static_cast<layer_header*>(a)));
    list_insert_after(group->children.prev, as_node(static_cast<layer_header*>(b)));
    compute_group_bounds(group);
    // The step has to be open before the turn, so that undo has the earlier points and bounds to
    // go back to. It is expected to return the canvas made current above.
    ASSERT_EQ(begin_command_undo(44), c);
    rotate_shape_layer(group);
    // Shows that the turn took place; otherwise the undone state below could match without
    // anything having been undone.
    ASSERT_EQ(shape_points(a)[0].anchor, px(15, 25));

    struct state_case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, which lets undo with its
        // argument and redo without one share the table.
        bool (*apply)();
        FixedPoint a0, b0;
        int16_t group_top, group_left;
    } steps[] = {
        {"undone", [] { return perform_undo(false); }, px(10, 10), px(20, 14), 10, 10},
        {"redone", [] { return perform_redo(); }, px(15, 25), px(19, 15), 5, 15},
    };
    // The order of the table matters: redo has something to do only after the undo.
    for (const state_case& k : steps) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(k.apply());
        EXPECT_EQ(shape_points(a)[0].anchor, k.a0);
        EXPECT_EQ(shape_points(a)[4].anchor, k.a0) << "the closing copy";
        EXPECT_EQ(shape_points(b)[0].anchor, k.b0);
        EXPECT_EQ(group->bounds.top, k.group_top);
        EXPECT_EQ(group->bounds.left, k.group_left);
    }
    // The undo lists are dropped while the canvas still exists, and current_canvas is cleared so
    // that it does not point to a disposed canvas.
    discard_undo_lists(c);
    current_canvas = nullptr;
    dispose_layer(c);
}

} // namespace
