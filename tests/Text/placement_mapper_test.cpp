// Glyph outlines (float shape trees) turned into shape layers through a text placement: every point
// record stored in 16.16 where the placement and the offset put it, holes as child shapes in the
// opposite point order, the attributes converted, and memory that runs out part-way.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/ring_list.h"
#include "DrawKit/fixed_geometry.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/float_shape.h"
#include "Shapes/shape_layer.h"
#include "Text/placement_mapper.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "support/float_shape_polygons.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

// Lists a shape's direct children in ring order, which the tests match index by index with the
// node's holes. The pointers are borrowed and die with the parent; a shape without children gives
// an empty vector.
std::vector<shape_layer*> children_of(shape_layer* shape) {
    std::vector<shape_layer*> out;
    for (list_node* n = shape->children.next; n != &shape->children; n = n->next)
        out.push_back(as_shape(as_layer(n)));
    return out;
}

// Twice the signed area of the anchors, in 16.16 squared units (doubles: no overflow).
double anchor_area(const shape_layer* shape) {
    // The sum reads p[i + 1] up to the closing record at point_count, which repeats the first
    // point, so the last edge needs no wrap-round.
    const path_point* p = shape_points(shape);
    double a = 0;
    for (int i = 0; i < shape->point_count; ++i)
        a += double(p[i].anchor.h) * p[i + 1].anchor.v - double(p[i + 1].anchor.h) * p[i].anchor.v;
    // The sign tells the point order, and reversing the points flips it. A 10 by 10 square gives
    // 200 times 65536 squared, far beyond 32 bits.
    return a;
}

// Tests build a float shape tree, convert it through the mapper and compare the stored records
// with what placed() works out independently. The placement is reduced to a plain shift, so the
// expected positions are simple additions. The converted shape and the source tree are separate,
// and each test frees both.
class FloatShapeConversion : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        layer = create_text_layer(0, 0, doc);
        ASSERT_NE(layer, nullptr);
        CObjectPlacement* p = layer->block->placement;
        // With the identity matrix only the curve origin and the mapper's offset move a point; any
        // other matrix would make placed() wrong.
        p->placement_matrix = identity_float_affine;
        const float origin[2] = {3.0f, 4.0f};
        p->SetCurveOrigin(origin);
        // The mapper only refers to the placement, so it is usable no longer than the layer.
        mapper = {p, {0.5f, -0.25f}, {0.0f, 0.0f}};
    }
    void TearDown() override {
        // Switched off first, so that a countdown left running by a test cannot refuse memory
        // during the clean-up.
        set_memory_fail_countdown(0);
        dispose_text_layer(layer);
        TextFixture::TearDown();
    }
    // Where the placement (curve origin 3, 4) and the offset (0.5, -0.25) put a float point.
    static FixedPoint placed(float_point p) { return float_to_fixed_point(p.x + 3.5f, p.y + 3.75f); }

    text_layer* layer = nullptr;
    placement_mapper mapper{};
};

// The stored anchors are the placed anchors of the node, in their order or reversed, the last first
// (the point order is the nesting level's); the closing record copies the first.
void expect_placed_anchors(const shape_layer* shape, const float_shape* node, FixedPoint (*place)(float_point)) {
    // A fatal failure here leaves only this helper, not the calling test; it guards the indexing
    // of both point arrays below.
    ASSERT_EQ(shape->point_count, node->point_count);
    const int n = node->point_count;
    const path_point* p = shape_points(shape);
    ASSERT_NE(p, nullptr);
    // Both orders start as possible and each anchor can rule one out. One must survive the whole
    // outline, so a partly shuffled order fails even though every point is present.
    bool forward = true, backward = true;
    for (int i = 0; i < n; ++i) {
        forward = forward && p[i].anchor == place(node->points[i].anchor);
        backward = backward && p[i].anchor == place(node->points[n - 1 - i].anchor);
    }
    EXPECT_TRUE(forward || backward);
    EXPECT_EQ(p[n].anchor, p[0].anchor);
    // There are n + 1 records, the closing one included, and it must carry the same flags and
    // cleared words as the rest.
    for (int i = 0; i <= n; ++i) {
        EXPECT_EQ(p[i].flags, floatshapes::kCubic | floatshapes::kCorner) << i;
        EXPECT_EQ(p[i].kept[0] | p[i].kept[1] | p[i].kept[2], 0) << i;
    }
}

TEST_F(FloatShapeConversion, TreesBecomeGlyphShapes) {
    struct Case {
        const char* name;
        std::vector<float_point> outline;
        bool closed;
        std::vector<std::vector<float_point>> holes;
    };
    // The second case's hole already runs against its outline, while the third case's holes run
    // the same way as theirs. Between them they show that the order is corrected only where it
    // needs to be.
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {}},
        {"outline with a hole", {{0, 0}, {20.5f, 0}, {20.5f, 30}, {0, 30}}, true, {{{5, 5}, {5, 25}, {15.25f, 25}, {15.25f, 5}}}},
        {"two holes in order", {{0, 0}, {40, 0}, {40, 10}, {0, 10}}, true, {{{2, 2}, {8, 2}, {8, 8}, {2, 8}}, {{20, 2}, {26, 2}, {26, 8}, {20, 8}}}},
        {"open path", {{1.5f, 2.25f}, {7, 9}, {12, 2}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float_shape* node = floatshapes::polygon(c.outline, c.closed);
        // An appended hole belongs to the outline from then on and is freed along with it.
        for (const auto& h : c.holes)
            ASSERT_TRUE(node->children.array_append(floatshapes::polygon(h)));
        shape_layer* shape = float_shape_to_shape_layer(node, nullptr, &mapper);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->kind, picture_kind_shape);
        EXPECT_EQ(shape->depth, 2);
        EXPECT_EQ(shape->shape_type, kShapeTypeGlyph);
        // The node's flags arrive unchanged, so the open or closed state checked next comes across
        // with them.
        EXPECT_EQ(shape->flags, node->flags);
        EXPECT_EQ(shape_is_open(shape), !c.closed);
        expect_placed_anchors(shape, node, placed);
        const std::vector<shape_layer*> kids = children_of(shape);
        // Fatal, because the loop below uses the same index for the layers and the node's holes.
        ASSERT_EQ(kids.size(), c.holes.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            expect_placed_anchors(kids[i], node->children[i], placed);
            // Opposite point orders give areas of opposite sign, so their product is negative. An
            // equal order, or an area of zero, fails.
            EXPECT_LT(anchor_area(shape) * anchor_area(kids[i]), 0) << "hole " << i << " winds as its outline";
        }
        // The outline bounds hold every placed anchor.
        for (const float_point& a : c.outline) {
            // The bounds are in 16.16 like the points and include their edges, so an anchor lying
            // exactly on a side counts as inside.
            const FixedPoint q = placed(a);
            EXPECT_LE(shape->outline_bounds.left, q.h);
            EXPECT_GE(shape->outline_bounds.right, q.h);
            EXPECT_LE(shape->outline_bounds.top, q.v);
            EXPECT_GE(shape->outline_bounds.bottom, q.v);
        }
        free_shape_layer(shape);
        delete_float_shape(node, 1);
    }
}

TEST_F(FloatShapeConversion, OpenPathRecordsAreStoredWordForWord) {
    // Two points are never reordered, so every word of every record, the closing one too, shows.
    float_shape* node = floatshapes::polygon({{1.5f, 2.25f}, {-7.125f, 9}}, false);
    shape_layer* shape = float_shape_to_shape_layer(node, nullptr, &mapper);
    ASSERT_NE(shape, nullptr);
    const path_point* p = shape_points(shape);
    // Index 2 is the closing record: the node keeps one after its two points, just as the shape
    // does.
    for (int i = 0; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].flags, node->points[i].flags);
        EXPECT_EQ(p[i].anchor, placed(node->points[i].anchor));
        EXPECT_EQ(p[i].control1, placed(node->points[i].control1));
        EXPECT_EQ(p[i].control2, placed(node->points[i].control2));
    }
    // Freeing the shape leaves the node intact, so it can be converted a second time.
    free_shape_layer(shape);
    // Without a mapper the points stay where they are.
    shape = float_shape_to_shape_layer(node, nullptr, nullptr);
    ASSERT_NE(shape, nullptr);
    // Through the mapper this point would have landed at -3.625, 12.75.
    EXPECT_EQ(shape_points(shape)[1].anchor, float_to_fixed_point(-7.125f, 9));
    free_shape_layer(shape);
    delete_float_shape(node, 1);
}

TEST_F(FloatShapeConversion, AttributesConvertToSixteenSixteen) {
    struct Case {
        float width, miter, fill_opacity, stroke_opacity;
        int32_t width_out, miter_out;
        uint16_t fill_out, stroke_out;
    };
    // Values are multiplied by 65536 and rounded: 0.1 gives 6553.6, stored as 6554, and 0.999
    // gives 65470. An opacity of 1 would need 65536, one more than 16 bits hold, so it stops at
    // 0xFFFF.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 0x10000, 0x10000, 0xFFFF, 0xFFFF},
        {2.0f, 7.0f, 0.5f, 0.25f, 0x20000, 0x70000, 0x8000, 0x4000},
        {0.1f, 1.5f, 0.0f, 0.999f, 6554, 0x18000, 0, 65470},
        // Opacities outside 0..1 are held to it, never wrapped round 16 bits.
        {3.0f, 4.0f, 1.5f, -0.5f, 0x30000, 0x40000, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        // The widths differ from row to row, so the width is enough to name the failing one.
        SCOPED_TRACE(c.width);
        float_shape* node = floatshapes::polygon({{0, 0}, {4, 0}, {4, 4}});
        node->stroke_width = c.width;
        node->miter_limit = c.miter;
        node->fill_opacity = c.fill_opacity;
        node->stroke_opacity = c.stroke_opacity;
        node->cap_join = 0x21;
        node->fill_color = 0x123456;
        node->stroke_color = 0xABCDEF;
        // This replaces whatever flags the polygon helper set, so the comparison below covers the
        // whole word.
        node->flags = kFloatShapeFilled | kFloatShapeStroked | kFloatShapeEvenOdd;
        shape_layer* shape = float_shape_to_shape_layer(node, nullptr, &mapper);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->stroke_width, c.width_out);
        EXPECT_EQ(shape->miter_limit, c.miter_out);
        EXPECT_EQ(shape->fill_opacity, c.fill_out);
        EXPECT_EQ(shape->stroke_opacity, c.stroke_out);
        EXPECT_EQ(shape->cap_join, 0x21);
        EXPECT_EQ(shape->fill_color, 0x123456u);
        EXPECT_EQ(shape->stroke_color, 0xABCDEFu);
        EXPECT_EQ(shape->flags, kFloatShapeFilled | kFloatShapeStroked | kFloatShapeEvenOdd);
        free_shape_layer(shape);
        delete_float_shape(node, 1);
    }
}

TEST_F(FloatShapeConversion, EmptyNodeGivesAnEmptyShape) {
    auto* node = new float_shape;
    // A node from new must be initialised before use, as the conversion reads its point count and
    // its children.
    init_float_shape(node);
    shape_layer* shape = float_shape_to_shape_layer(node, nullptr, &mapper);
    ASSERT_NE(shape, nullptr);
    // A node without points is still a valid shape, unlike a null node, which gives null; callers
    // can take null to mean that nothing was made.
    EXPECT_EQ(shape->point_count, 0);
    EXPECT_TRUE(children_of(shape).empty());
    free_shape_layer(shape);
    delete_float_shape(node, 1);
    EXPECT_EQ(float_shape_to_shape_layer(nullptr, nullptr, &mapper), nullptr);
}

TEST_F(FloatShapeConversion, MemoryRunningOutDropsWhatCannotBeMade) {
    // Root (record, points), then each hole (record, points): refusing any one allocation gives null when
    // it is the root's and otherwise the tree without that hole; the leak check sees nothing kept.
    float_shape* node = floatshapes::polygon({{0, 0}, {40, 0}, {40, 10}, {0, 10}});
    ASSERT_TRUE(node->children.array_append(floatshapes::polygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}})));
    ASSERT_TRUE(node->children.array_append(floatshapes::polygon({{20, 2}, {26, 2}, {26, 8}, {20, 8}})));
    bool root_refused = false, hole_dropped = false;
    // The same node is converted in every round, so a refused allocation must leave it unharmed.
    // With the six allocations named above, 1 and 2 hit the root, 3 to 6 a hole, and from 7 on the
    // tree comes out whole.
    for (int32_t fail_at = 1; fail_at <= 12; ++fail_at) {
        SCOPED_TRACE(fail_at);
        set_memory_fail_countdown(fail_at);
        shape_layer* shape = float_shape_to_shape_layer(node, nullptr, &mapper);
        // Turned off straight after the conversion, so that only its own allocations can be
        // refused.
        set_memory_fail_countdown(0);
        if (shape == nullptr) {
            root_refused = true;
            // Nothing was handed over, so there is nothing to free; a part-made root left behind
            // would show up as a leak.
            continue;
        }
        const std::vector<shape_layer*> kids = children_of(shape);
        if (kids.size() < 2) hole_dropped = true;
        for (shape_layer* k : kids) {
            // A hole is there with all four points or not at all; a child record without its
            // points must not stay in the tree.
            ASSERT_EQ(k->point_count, 4);
            EXPECT_NE(shape_points(k), nullptr);
        }
        // Losing a hole must not disturb the outline's own points.
        expect_placed_anchors(shape, node, placed);
        free_shape_layer(shape);
    }
    // Without these two the loop could pass with no refusal ever reaching the conversion.
    EXPECT_TRUE(root_refused);
    EXPECT_TRUE(hole_dropped);
    delete_float_shape(node, 1);
}

} // namespace
