// Whether a picture point falls on a text: inside its mapped frame (straight or bent as a whole), or, with
// the glyphs standing along the curve, inside one glyph's box; an empty text still has its frame.
#include <gtest/gtest.h>

#include "Shapes/placement_mapping.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

namespace {

class TextHitTest : public texttest::TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        layer = create_text_layer(50 << 16, 60 << 16, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        set_point_size(b, 36.0f);
    }
    void TearDown() override {
        dispose_text_layer(layer);
        TextFixture::TearDown();
    }
    // A layout point placed as the frame is.
    FixedPoint placed(float x, float y) const {
        CTextPlacement* p = b->placement;
        const placement_mapper m{p, {0, 0}, {p->layout_origin[0], p->layout_origin[1]}};
        float_point out;
        map_placement_point(m, float_point{x, y}, out);
        return FixedPoint{static_cast<Fixed>(out.x * 65536.0f), static_cast<Fixed>(out.y * 65536.0f)};
    }
    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

TEST_F(TextHitTest, InsideTheFrameOrAGlyphBox) {
    const struct {
        const char* name;
        const char* text;
        int32_t mode;
        float fx, fy; // where in the frame, 0..1 across and down; outside past 1
        bool hit;
    } rows[] = {
        {"middle of a straight text", "Hello", 0, 0.5f, 0.5f, true},
        {"near its left end", "Hello", 0, 0.05f, 0.5f, true},
        {"past its right end", "Hello", 0, 1.2f, 0.5f, false},
        {"above it", "Hello", 0, 0.5f, -0.4f, false},
        {"bent as a whole", "Hello", 1, 0.5f, 0.5f, true},
        {"past the end, bent as a whole", "Hello", 1, 1.2f, 0.5f, false},
        {"a glyph along the curve", "Hello", 2, 0.5f, 0.5f, true},
        {"past the last glyph along the curve", "Hello", 2, 1.2f, 0.5f, false},
        {"an empty text at its origin", "", 0, 0.5f, 0.5f, true},
        {"an empty text along the curve", "", 2, 0.5f, 0.5f, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        set_curve_mode(b, r.mode);
        set_text(b, r.text);
        float_rect frame;
        b->placement->GetFrameRect(frame);
        ASSERT_FALSE(float_rect_is_empty(frame));
        const FixedPoint at = placed(frame.x0 + r.fx * (frame.x1 - frame.x0), frame.y0 + r.fy * (frame.y1 - frame.y0));
        EXPECT_EQ(text_hit_test(b, at), r.hit);
    }
}

} // namespace
