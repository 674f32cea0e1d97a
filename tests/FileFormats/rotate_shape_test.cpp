// Turning shapes for the "rotate" command: one 16.16 point about the rotation centre by the 2.30 matrix.
#include <gtest/gtest.h>

#include "EditOps/rotation_state.h"

namespace {

constexpr int32_t kOne30 = 1 << 30;

TEST(RotateShapePoint, TurnsAboutThePivotByTheMatrix) {
    struct point_case {
        const char* what;
        int32_t matrix[4]; // cos, -sin, sin, cos
        FixedPoint point, turned;
    } cases[] = {
        {"no turn", {kOne30, 0, 0, kOne30}, {20 << 16, 20 << 16}, {20 << 16, 20 << 16}},
        // With v downwards a positive angle turns counter-clockwise on the screen: right of the centre
        // goes up.
        {"a quarter turn", {0, -kOne30, kOne30, 0}, {20 << 16, 20 << 16}, {10 << 16, 10 << 16}},
        {"a quarter turn, below the centre", {0, -kOne30, kOne30, 0}, {10 << 16, 30 << 16}, {20 << 16, 20 << 16}},
        {"half a turn", {-kOne30, 0, 0, -kOne30}, {20 << 16, 25 << 16}, {0, 15 << 16}},
        {"the centre stays", {0, -kOne30, kOne30, 0}, {10 << 16, 20 << 16}, {10 << 16, 20 << 16}},
    };
    for (const point_case& k : cases) {
        SCOPED_TRACE(k.what);
        rotate_pivot = FixedPoint{10 << 16, 20 << 16};
        for (int i = 0; i < 4; ++i) rotate_shape_matrix[i] = k.matrix[i];
        FixedPoint p = k.point;
        rotate_shape_point(&p);
        EXPECT_EQ(p.h, k.turned.h);
        EXPECT_EQ(p.v, k.turned.v);
    }
}

} // namespace
