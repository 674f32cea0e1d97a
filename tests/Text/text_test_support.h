#pragma once
// Shared set-up of the text tests: a bare document of a given resolution (no window, so nothing is
// drawn) and the font list with two fonts, the first being the one a new block falls back to.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "Pictures/picture.h"
#include "Shapes/float_shape.h"
#include "support/japanese_locale.h"
#include "support/named_test_fonts.h"

namespace texttest {

class TextFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fonts = std::make_unique<testfonts::font_set>();
        first_font = fonts->add("Alpha Sans");
        second_font = fonts->add("Courier");
        doc = new canvas{};
        doc->canvas_resolution = 72.0f;
        doc->width = 400;
        doc->height = 300;
    }
    void TearDown() override {
        delete doc;
        fonts.reset();
    }

    canvas* doc = nullptr;
    std::unique_ptr<testfonts::font_set> fonts;
    CFont* first_font = nullptr;
    CFont* second_font = nullptr;
};

using testlocale::japanese_locale;

inline void expect_same_rect(const float_rect& got, const float_rect& want) {
    EXPECT_EQ(got.x0, want.x0);
    EXPECT_EQ(got.y0, want.y0);
    EXPECT_EQ(got.x1, want.x1);
    EXPECT_EQ(got.y1, want.y1);
}

// Two outline trees alike bit for bit: points, bounds, fill and flags, child by child.
inline void expect_same_tree(const float_shape* got, const float_shape* want) {
    ASSERT_EQ(got->point_count, want->point_count);
    ASSERT_EQ(got->children.count, want->children.count);
    expect_same_rect(got->bounds, want->bounds);
    EXPECT_EQ(got->fill_color, want->fill_color);
    EXPECT_EQ(got->fill_opacity, want->fill_opacity);
    EXPECT_EQ(got->flags, want->flags);
    for (int32_t k = 0; k <= want->point_count; ++k) {
        const float_shape_point &g = got->points[k], &w = want->points[k];
        for (auto [a, b] : {std::pair{g.anchor, w.anchor}, std::pair{g.control1, w.control1},
                            std::pair{g.control2, w.control2}}) {
            ASSERT_EQ(a.x, b.x) << "point " << k;
            ASSERT_EQ(a.y, b.y) << "point " << k;
        }
    }
    for (uint32_t i = 0; i < want->children.count; ++i)
        expect_same_tree(got->children[i], want->children[i]);
}

} // namespace texttest
