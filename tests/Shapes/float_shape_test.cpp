// Float shape nodes: their defaults, freeing a tree from its root, and the reversal of a path that
// keeps its curves and its closing copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Platform/Tollix/tollix_allocator.h"
#include "Shapes/float_shape.h"
#include "support/float_cubic_point.h"

namespace {

float_point on_segment(const float_shape_point& from, const float_shape_point& to, float t) {
    return float_cubic_point(from.anchor, from.control1, from.control2, to.anchor, t);
}

// A node with n points (closed: n + 1 records, the last a copy of the first).
float_shape* make_node(int16_t n, bool closed) {
    auto* node = new float_shape;
    init_float_shape(node);
    const int32_t records = n + 1;
    node->points = static_cast<float_shape_point*>(QXmalloc(sizeof(float_shape_point) * records));
    std::memset(node->points, 0, sizeof(float_shape_point) * records);
    for (int16_t i = 0; i < n; ++i) {
        const float x = float(i * 10), y = float((i * 7) % 5);
        node->points[i] = {0x10000u | (i == 1 ? 0x100000u : 0u), {x, y}, {x + 2, y + 3}, {x + 7, y - 2}};
    }
    node->point_count = n;
    if (closed) {
        node->flags &= ~kFloatShapeOpen;
        node->points[n] = node->points[0];
    } else {
        std::memset(&node->points[n], 0xAB, sizeof(float_shape_point));
    }
    return node;
}

TEST(FloatShape, DefaultsOfANewNode) {
    float_shape node;
    node.flags = 99;
    node.stroke_width = 5;
    init_float_shape(&node);
    EXPECT_EQ(node.flags, kFloatShapeOpen | kFloatShapeFilled);
    EXPECT_EQ(node.fill_color, 0u);
    EXPECT_EQ(node.stroke_width, 1.0f);
    EXPECT_EQ(node.miter_limit, 1.0f);
    EXPECT_EQ(node.fill_opacity, 1.0f);
    EXPECT_EQ(node.stroke_opacity, 1.0f);
    EXPECT_EQ(node.point_count, 0);
    EXPECT_EQ(node.points, nullptr);
    EXPECT_TRUE(float_rect_is_empty(node.bounds));
    EXPECT_EQ(node.bounds.x0, 1e38f);
    EXPECT_EQ(node.orientation, 0);
    EXPECT_EQ(node.children.count, 0u);
}

// The sanitizers see every point array and child node of the tree freed once.
TEST(FloatShape, ATreeIsFreedFromItsRoot) {
    float_shape* root = make_node(4, true);
    float_shape* child = make_node(3, true);
    ASSERT_TRUE(child->children.array_append(make_node(2, false)));
    ASSERT_TRUE(root->children.array_append(child));
    ASSERT_TRUE(root->children.array_append(make_node(5, true)));
    clear_float_shape(root);
    EXPECT_EQ(root->points, nullptr);
    EXPECT_EQ(root->children.count, 0u);
    delete_float_shape(root, 1);
    delete_float_shape(nullptr, 1);
}

TEST(FloatShape, ReversalKeepsTheCurvesAndTheClosingCopy) {
    const struct {
        int16_t n;
        bool closed;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, false}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << (c.closed ? " closed" : " open"));
        float_shape* node = make_node(c.n, c.closed);
        float_shape* original = make_node(c.n, c.closed);
        reverse_float_shape_path(node);
        const int32_t n = c.n;
        if (n < 2) {
            EXPECT_EQ(std::memcmp(node->points, original->points, sizeof(float_shape_point) * (n + 1)), 0);
        } else {
            // Segment i of the reversed path is segment n - 2 - i of the original backwards, and the
            // closing segment of a closed one is the original's closing segment backwards.
            const int32_t segments = c.closed ? n : n - 1;
            for (int32_t i = 0; i < segments; ++i) {
                const int32_t j = i < n - 1 ? n - 2 - i : n - 1;
                for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
                    const float_point r = on_segment(node->points[i], node->points[i + 1], t);
                    const float_point o = on_segment(original->points[j], original->points[j + 1], 1 - t);
                    EXPECT_NEAR(r.x, o.x, 1e-4f) << i << " " << t;
                    EXPECT_NEAR(r.y, o.y, 1e-4f) << i << " " << t;
                }
            }
            // The flag words travel with their records.
            EXPECT_EQ(node->points[n - 2].flags, original->points[1].flags);
            if (c.closed) {
                EXPECT_EQ(std::memcmp(&node->points[n], &node->points[0], sizeof(float_shape_point)), 0);
            } else {
                // An open path has no closing copy to write.
                EXPECT_EQ(std::memcmp(&node->points[n], &original->points[n], sizeof(float_shape_point)), 0);
            }
        }
        reverse_float_shape_path(node);
        EXPECT_EQ(std::memcmp(node->points, original->points, sizeof(float_shape_point) * (n + 1)), 0);
        delete_float_shape(node, 1);
        delete_float_shape(original, 1);
    }
}

} // namespace
