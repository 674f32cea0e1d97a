// The played forms of the shape transforms: the selected shapes (groups entered, child paths with them)
// scaled, rotated or skewed from copies taken at the start, as one undo step that takes them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/shape_transforms.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "support/engine_test_setup.h"
#include "support/script_canvas.h"

namespace {

// Pixels to 16.16, horizontal first. Halves are exact, so px(25, 27.5) carries no rounding of its
// own.
FixedPoint px(double h, double v) {
    return FixedPoint{Fixed(h * 65536), Fixed(v * 65536)};
}

class ShapeTransforms : public script_canvas_test {
  protected:
    ShapeTransforms() : script_canvas_test("shape_transforms", 120, 200) {}
    shape_layer* rectangle(const char* line) {
        const int16_t id = scripts_.compile(line);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
        return as_shape(static_cast<layer_header*>(doc_->current_layer));
    }
    // The closing record is included, so a rectangle gives five anchors, the last repeating the
    // first.
    static std::vector<FixedPoint> anchors(const shape_layer* s) {
        std::vector<FixedPoint> out;
        for (int i = 0; i <= s->point_count; ++i)
            out.push_back(shape_points(s)[i].anchor);
        return out;
    }
};

TEST_F(ShapeTransforms, EachPlayedFormMapsTheSelectedShapesAndOneUndoTakesThemBack) {
    // A 40 by 20 box at (20, 20) whose corners are, in point order, (20, 20), (20, 40), (60, 40), (60, 20).
    shape_layer* s = rectangle("make_shape type 101 top 20 left 20 bottom 40 right 60 flags 0\n");
    shape_layer* child = rectangle("make_shape type 101 top 25 left 25 bottom 35 right 35 flags 0\n");
    list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(child)));
    // The child moves from the document's list to the end of the shape's own children. It then has
    // to follow its parent through each transform.
    list_insert_after(s->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(child)));
    shape_layer* other = rectangle("make_shape type 101 top 80 left 100 bottom 90 right 110 flags 0\n");
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and carry their arguments as
        // constants.
        void (*run)();
        // Expected corners go top left, bottom left, bottom right, top right of the box before the
        // transform. Scaling across by -1 about 40 mirrors 20 to 60, and the vertical factor of 3
        // is ignored because its flag is 0. The skew adds half the distance from 20 to the height,
        // so the child's corner (25, 25) lands on (25, 27.5).
        std::vector<FixedPoint> corners, child_corners;
    } const cases[] = {
        {"scale twice about the top left", [] { scale_selected_shapes(1, 1, 0x20000, 0x20000, 20 << 16, 20 << 16); },
         {px(20, 20), px(20, 60), px(100, 60), px(100, 20)}, {px(30, 30), px(30, 50), px(50, 50), px(50, 30)}},
        {"scale only across", [] { scale_selected_shapes(1, 0, -0x10000, 0x30000, 40 << 16, 0); },
         {px(60, 20), px(60, 40), px(20, 40), px(20, 20)}, {px(55, 25), px(55, 35), px(45, 35), px(45, 25)}},
        {"a quarter turn about the centre",
         [] { rotate_selected_shapes(0, 0x40000000, -0x40000000, 0, 40 << 16, 30 << 16); },
         {px(50, 10), px(30, 10), px(30, 50), px(50, 50)}, {px(45, 15), px(35, 15), px(35, 25), px(45, 25)}},
        {"a skew down by half the width", [] { skew_selected_shapes(0x10000, 0, 0x8000, 0x10000, 20 << 16, 20 << 16); },
         {px(20, 20), px(20, 40), px(60, 60), px(60, 40)}, {px(25, 27.5), px(25, 37.5), px(35, 42.5), px(35, 32.5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent alone is selected explicitly, and the bystander, which was made last, is
        // deselected.
        s->selected = 1;
        other->selected = 0;
        const auto before = anchors(s), child_before = anchors(child), other_before = anchors(other);
        const int steps = int(list_count(&doc_->undo_list));
        c.run();
        EXPECT_EQ(int(list_count(&doc_->undo_list)), steps + 1);
        auto after = anchors(s);
        ASSERT_EQ(after.size(), 5u);
        for (int i = 0; i < 4; ++i) {
            // Mapped positions may be off by two units of 1/65536 pixel, which leaves room for
            // fixed point rounding.
            EXPECT_LE(std::abs(after[size_t(i)].h - c.corners[size_t(i)].h), 2) << i;
            EXPECT_LE(std::abs(after[size_t(i)].v - c.corners[size_t(i)].v), 2) << i;
            EXPECT_LE(std::abs(anchors(child)[size_t(i)].h - c.child_corners[size_t(i)].h), 2) << "child " << i;
            EXPECT_LE(std::abs(anchors(child)[size_t(i)].v - c.child_corners[size_t(i)].v), 2) << "child " << i;
        }
        // No tolerance here: the closing record must equal point 0 exactly, or the outline would
        // not close.
        EXPECT_EQ(after[4], after[0]);
        EXPECT_EQ(anchors(other), other_before) << "an unselected shape stays";
        ASSERT_TRUE(perform_undo(false));
        // Undo has to restore the exact positions, without the tolerance allowed above. The next
        // case also starts from them, since its corners are worked out from the first box.
        EXPECT_EQ(anchors(s), before);
        EXPECT_EQ(anchors(child), child_before);
    }
}

} // namespace
