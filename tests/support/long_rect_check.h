/*
 * Two rectangles pass when all four edges match exactly; otherwise the test fails but carries on.
 */
#pragma once
// Comparing LongRects in tests, with the edges printed when they differ.
#include <gtest/gtest.h>

#include <string>

#include "Base/long_rect.h"

inline bool same(const LongRect& a, const LongRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string text(const LongRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

// Each argument is evaluated again for the message when the check fails, so pass expressions
// without side effects.
#define EXPECT_RECT(actual, expected)                                                                        \
    EXPECT_TRUE(same(actual, expected)) << text(actual) << " not " << text(expected)
