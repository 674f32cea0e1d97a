#pragma once
// Comparing float rectangles in tests, side by side (within four units in the last place).
#include <gtest/gtest.h>

#include "Shapes/float_geometry.h"

inline void expect_float_rect(const float_rect& r, float x0, float y0, float x1, float y1) {
    EXPECT_FLOAT_EQ(r.x0, x0);
    EXPECT_FLOAT_EQ(r.y0, y0);
    EXPECT_FLOAT_EQ(r.x1, x1);
    EXPECT_FLOAT_EQ(r.y1, y1);
}
