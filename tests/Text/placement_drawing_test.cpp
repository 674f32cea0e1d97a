// A placement's fill and shadow drawn into pixels and probed as coverage, blurred through coverage masks
// or straight from the shapes, with the shadow behind or inside the letters. The placement here holds one
// float shape of its own as its only glyph and forwards its virtual operations to the float shape
// rasteriser as the text placement forwards them to its glyphs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "Shapes/float_shape.h"
#include "Shapes/float_shape_raster.h"
#include "Shapes/float_shape_visitors.h"
#include "Shapes/text_path_curve.h"
#include "Text/placement_masks.h"
#include "Text/text_placement.h"
#include "support/float_shape_polygons.h"

namespace {

// Draws one known shape through a placement and compares pixels, masks and probes with values
// worked out separately. The placement's drawing comes back through the virtual operations here,
// which turn an offset into a mapper and hand the shape to the rasteriser. The fixture owns the
// converter, the shape and the placement, and uses a square on whole pixel edges, so its unblurred
// coverage is none or full and the expected pixels follow from rectangle tests. Blurred parts are
// compared with a mask blurred by CPixmap itself. Later tests call the mask preparation and the
// mask row procedures directly, without a full drawing.
class one_shape_placement : public CObjectPlacement {
  public:
    one_shape_placement(float_shape* s, CScanConverter* c) : CObjectPlacement(nullptr, 0, &frame), shape(s), converter(c) {
        // Worked out here because UpdateGlyphBounds maps shape->bounds without computing it.
        EXPECT_TRUE(compute_float_shape_bounds(shape));
    }
    placement_mapper mapper(const float offset[2]) const {
        return placement_mapper{this, {offset[0], offset[1]}, {0, 0}};
    }
    bool RenderCoverage(const float offset[2], CPixmap& mask, const LongRect& area, const float_affine& m) override {
        return draw_float_shape_mask(converter, shape, mapper(offset), m, mask, area);
    }
    bool DrawShadowShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) override {
        // draw_float_shape is given no colour, so the shape's own fill fields carry the shadow's
        // colour and opacity during the call. Without the restore the shape would keep the
        // shadow's paint afterwards.
        const uint32_t color = shape->fill_color;
        const float opacity = shape->fill_opacity;
        shape->fill_color = shadow_color;
        shape->fill_opacity = shadow_opacity;
        const bool drawn = draw_float_shape(converter, shape, shadow_composite_method, mapper(shadow_offset), m, dst, area, force);
        shape->fill_color = color;
        shape->fill_opacity = opacity;
        return drawn;
    }
    bool RenderShadowCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) override {
        return draw_float_shape_mask(converter, shape, mapper(shadow_offset), m, mask, area);
    }
    bool DrawFillShape(CPixmap& dst, const LongRect& area, const float_affine& m, bool force) override {
        const float none[2] = {0, 0};
        shape->fill_color = fill_color;
        shape->fill_opacity = fill_opacity;
        // For an inner shadow one pass paints the shape in both colours, with the prepared
        // shadow_mask telling where the shadow applies; force skips this and draws the plain fill.
        if (shadow_inside && !force)
            return draw_float_shape_two_colors(converter, shape, fill_composite_method, mapper(none), m, dst, area, shadow_mask,
                                               shadow_mask_rect, shadow_color, shadow_opacity, shadow_composite_method);
        return draw_float_shape(converter, shape, fill_composite_method, mapper(none), m, dst, area, force);
    }
    bool RenderFillCoverage(CPixmap& mask, const LongRect& area, const float_affine& m) override {
        const float none[2] = {0, 0};
        return RenderCoverage(none, mask, area, m);
    }
    void GetPixelScale(float& x, float& y) override { x = y = 1.0f; }
    void UpdateGlyphBounds() override {
        const float reference[2] = {0, 0};
        MapBounds(shape->bounds, glyph_bounds, reference);
    }
    void InvalidateGlyphBounds() override {}

    DTCurveTransformation frame;
    float_shape* shape;
    CScanConverter* converter;
};

// Large enough that the full drawings are not cut off: the square spans 4 to 12 by 4 to 10, its
// shadow 7 to 15 by 6 to 12, and with a blur margin of 3 the shadow still ends at 18 by 15.
constexpr int kW = 24, kH = 20;
constexpr uint32_t kBack = 0x00f0f0f0u, kFill = 0x00204080u, kShadow = 0x00806000u;

class PlacementDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        converter.reset(new_scan_converter());
        ASSERT_NE(converter, nullptr);
        shape = floatshapes::square(4, 4, 12, 10);
        placement = std::make_unique<one_shape_placement>(shape, converter.get());
        placement->fill_color = kFill;
        placement->shadow_color = kShadow;
        placement->shadow_offset[0] = 3;
        placement->shadow_offset[1] = 2;
        placement->UpdateGlyphBounds();
        placement->draw_rect = LongRect{0, 0, kW, kH};
    }
    void TearDown() override {
        // The placement holds plain pointers to the shape and the converter and owns neither, so
        // it goes first; the converter is released later with the fixture's members.
        placement.reset();
        delete_float_shape(shape, 1);
    }
    void shadow(bool on, bool inside) {
        placement->shadow_enabled = on ? 1 : 0;
        placement->shadow_below = inside ? 0 : 1;
        placement->UpdateShadowFlags();
    }
    // The plain coverage of the square moved by (dx, dy) over the whole buffer, blurred by radius (16.16)
    // the way the kit blurs masks: the oracle of the blurred parts.
    std::vector<uint8_t> coverage(float dx, float dy, int32_t radius, int margin) {
        // Offsets must be whole, since int() drops any fraction. For a shadow at (3, 2) with
        // margin 3 the rectangle runs from 4, 3 to 18, 15: a mask of 14 by 12 with the opaque 8 by
        // 6 block starting at column 3, row 3. The border must be zero before the blur so that the
        // edges can spread into it.
        const LongRect r{4 + int(dx) - margin, 4 + int(dy) - margin, 12 + int(dx) + margin, 10 + int(dy) + margin};
        CPixmap mask(r, kPixelDepth8);
        for (int y = 0; y < mask.height; ++y)
            std::memset(mask.Row(y), 0, mask.width);
        for (int y = margin; y < margin + 6; ++y)
            std::memset(mask.Row(y) + margin, 255, 8);
        mask.Blur(radius);
        std::vector<uint8_t> out(kW * kH, 0);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x >= 0 && y >= 0 && x < kW && y < kH) out[y * kW + x] = mask.Row(y - r.top)[x - r.left];
        return out;
    }
    std::vector<uint32_t> draw() {
        std::vector<uint32_t> px(kW * kH, kBack);
        CPixmap dst;
        dst.DescribePixels(px.data(), kW, kH, 32);
        EXPECT_TRUE(placement->Draw(dst, LongRect{0, 0, kW, kH}, identity_float_affine));
        return px;
    }

    std::unique_ptr<CScanConverter> converter;
    float_shape* shape = nullptr;
    std::unique_ptr<one_shape_placement> placement;
};

// Half-open on both axes, so whole pixels are either in or out: the copy displaced by (3, 2) takes
// columns 7 to 14 and rows 6 to 11.
bool in_square(int x, int y, int dx = 0, int dy = 0) {
    return x >= 4 + dx && x < 12 + dx && y >= 4 + dy && y < 10 + dy;
}

// A colour over a pixel through a mask byte (blurred parts), or through the shapes' 16.16 coverage
// (unblurred parts, drawn straight from the shapes).
uint32_t over(uint32_t back, uint32_t color, int32_t amount, uint8_t coverage, bool from_mask) {
    // The two compositors read full coverage as 255 and as 0x10000, so the expected pixel is made
    // by the one that matches the part's path through the drawing. The second branch treats a byte
    // below 255 as no coverage, which suits the sharp square alone.
    if (from_mask) {
        composite_color_coverage_row(kCompositeNormal, amount, &back, color, &coverage, 1);
    } else {
        const int32_t c = coverage == 255 ? 0x10000 : 0;
        composite_color_fixed_coverage_row(kCompositeNormal, amount, &back, color, &c, 1);
    }
    return back;
}

TEST_F(PlacementDrawing, UnblurredFillAndShadowPerPixel) {
    const struct {
        const char* name;
        bool shadow_on, inside;
        float fill_opacity, shadow_opacity;
    } rows[] = {
        {"fill alone", false, false, 1.0f, 1.0f},
        {"shadow behind the letters", true, false, 1.0f, 1.0f},
        {"shadow behind, text invisible", true, false, 0.0f, 1.0f},
        {"inner shadow", true, true, 1.0f, 1.0f},
        {"nothing visible", true, false, 0.0f, 0.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        shadow(r.shadow_on, r.inside);
        placement->fill_opacity = r.fill_opacity;
        placement->shadow_opacity = r.shadow_opacity;
        const std::vector<uint32_t> px = draw();
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool letter = in_square(x, y), displaced = in_square(x, y, 3, 2);
                uint32_t want = kBack;
                // Shadow first, then the letter over it. With an inner shadow (4, 4) is letter
                // alone and shows the shadow's colour, (7, 6) lies under both and shows the fill,
                // and (12, 6) is displaced copy alone and stays background, where a shadow behind
                // would colour it.
                if (r.shadow_on && !r.inside && displaced && r.shadow_opacity > 0) want = kShadow;
                if (letter && r.fill_opacity > 0) want = r.inside ? (displaced ? kFill : kShadow) : kFill;
                ASSERT_EQ(px[y * kW + x], want) << x << "," << y;
            }
        }
    }
}

TEST_F(PlacementDrawing, BlurredShadowAndFillGoThroughTheirMasks) {
    const struct {
        const char* name;
        bool blur_shadow, blur_fill;
    } rows[] = {
        {"soft shadow behind sharp letters", true, false},
        {"soft letters over a sharp shadow", false, true},
        {"both soft", true, true},
    };
    // A radius of 2 pixels at scale 1 (stored per layout unit), 16.16, and its margin.
    constexpr int32_t kRadius = 2 << 16;
    // 131072 plus a quarter of it is 163840, which shifts down to 2; adding 1 gives 3 pixels on
    // each side.
    constexpr int kMargin = ((kRadius + kRadius / 4) >> 16) + 1;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        shadow(true, false);
        placement->fill_opacity = 1.0f;
        placement->shadow_opacity = 0.75f;
        placement->shadow_soft_radius = r.blur_shadow ? 2.0f / 36.0f : 0.0f;
        placement->fill_soft_radius = r.blur_fill ? 2.0f / 36.0f : 0.0f;
        const std::vector<uint32_t> px = draw();
        const std::vector<uint8_t> soft_shadow = coverage(3, 2, kRadius, kMargin), soft_fill = coverage(0, 0, kRadius, kMargin);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                uint32_t want = kBack;
                const uint8_t s = r.blur_shadow ? soft_shadow[y * kW + x] : (in_square(x, y, 3, 2) ? 255 : 0);
                // 0xc000 is the shadow opacity of 0.75 in 16.16. The fill is then composited on
                // this result, so the order matters wherever the two overlap.
                want = over(want, kShadow, 0xc000, s, r.blur_shadow);
                const uint8_t f = r.blur_fill ? soft_fill[y * kW + x] : (in_square(x, y) ? 255 : 0);
                want = over(want, kFill, 0x10000, f, r.blur_fill);
                ASSERT_EQ(px[y * kW + x], want) << x << "," << y << " shadow " << int(s) << " fill " << int(f);
            }
        }
    }
}

TEST_F(PlacementDrawing, SoftMasksCoverTheShapeInsideTheDrawRectangleAndItsMargin) {
    const float none[2] = {0, 0};
    const struct {
        const char* name;
        float radius;
        LongRect draw_rect;
        bool made;
        LongRect rect;
        uint8_t clipped;
    } rows[] = {
        {"radius 0: the plain coverage", 0.0f, {0, 0, kW, kH}, true, {4, 4, 12, 10}, 0},
        {"radius 1 at scale 1: two pixels of margin", 1.0f / 36.0f, {0, 0, kW, kH}, true, {2, 2, 14, 12}, 0},
        {"cut by the draw rectangle", 0.0f, {0, 0, 8, kH}, true, {4, 4, 8, 10}, 1},
        {"outside the draw rectangle", 0.0f, {14, 0, kW, kH}, false, {0, 0, 0, 0}, 0},
        {"touching the draw rectangle", 0.0f, {12, 0, kW, kH}, false, {0, 0, 0, 0}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        placement->draw_rect = r.draw_rect;
        // No row expects 7, so a flag left unwritten fails the comparison below.
        placement->fill_mask_clipped = 7;
        ASSERT_TRUE(placement->PrepareSoftMask(placement->fill_mask, placement->fill_mask_rect, identity_float_affine,
                                               placement->fill_mask_clipped, none, r.radius, nullptr));
        // The call succeeds even when there is nothing to cover. The mask from the row before is
        // still held when the outside row runs, so a null here shows that it was dropped. Touching
        // counts as outside: the square's last column is 11 and that draw rectangle starts at 12.
        ASSERT_EQ(placement->fill_mask != nullptr, r.made);
        if (!r.made) continue;
        const LongRect& got = placement->fill_mask_rect;
        EXPECT_EQ(got.left, r.rect.left);
        EXPECT_EQ(got.top, r.rect.top);
        EXPECT_EQ(got.right, r.rect.right);
        EXPECT_EQ(got.bottom, r.rect.bottom);
        EXPECT_EQ(placement->fill_mask_clipped, r.clipped);
        if (r.radius != 0.0f) continue;
        for (int y = 0; y < got.bottom - got.top; ++y)
            for (int x = 0; x < got.right - got.left; ++x)
                ASSERT_EQ(placement->fill_mask->Row(y)[x], 255) << x << "," << y;
    }

    // A second preparation of the same size keeps the pixel block.
    placement->draw_rect = LongRect{0, 0, kW, kH};
    // The last row above left no mask, so this call makes the block and the next one is the reuse
    // being tested.
    ASSERT_TRUE(placement->PrepareSoftMask(placement->fill_mask, placement->fill_mask_rect, identity_float_affine,
                                           placement->fill_mask_clipped, none, 0.0f, nullptr));
    const void* block = placement->fill_mask->data;
    ASSERT_TRUE(placement->PrepareSoftMask(placement->fill_mask, placement->fill_mask_rect, identity_float_affine,
                                           placement->fill_mask_clipped, none, 0.0f, nullptr));
    EXPECT_EQ(placement->fill_mask->data, block);

    // A directional blur along x grows the mask by floor(1.25 r) + 1 across and by 1 up and down; an
    // extra rectangle joins the shape's.
    const LongRect extra{0, 0, 2, 2};
    // The radius is 4 pixels, and 4 * 1.25 + 1 is 6. The extra rectangle and the square join to 0,
    // 0 to 12, 10 before growing, and the result reaches left of the draw rectangle to -6, so the
    // margin is not cut there.
    ASSERT_TRUE(placement->PrepareMotionMask(placement->shadow_mask, placement->shadow_mask_rect, identity_float_affine,
                                             placement->shadow_mask_clipped, none, 4.0f / 36.0f, 0.0f, &extra));
    const LongRect& m = placement->shadow_mask_rect;
    EXPECT_EQ(m.left, 0 - 6);
    EXPECT_EQ(m.right, 12 + 6);
    EXPECT_EQ(m.top, 0 - 1);
    EXPECT_EQ(m.bottom, 10 + 1);
}

TEST_F(PlacementDrawing, InnerShadowProbeAndCoverageForLayers) {
    shadow(true, true);
    uint8_t fill_byte = 0, shadow_byte = 0, behind = 7;
    CPixmap fill8, shadow8;
    fill8.DescribePixels(&fill_byte, 1, 1, 8);
    shadow8.DescribePixels(&shadow_byte, 1, 1, 8);
    const struct {
        int x, y;
        uint8_t fill, shadow;
    } probes[] = {
        {5, 5, 255, 255},   // in the letter, not under the displaced copy: inner shadow
        {10, 8, 255, 0},    // under the displaced copy
        {14, 9, 0, 0},      // the displaced copy outside the letter shows nothing
        {1, 1, 0, 0},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // Translating by minus the probe point brings that point to pixel 0, 0 of the one-pixel
        // pixmaps, which describe the two local bytes.
        float_affine at = identity_float_affine;
        at.tx = float(-p.x);
        at.ty = float(-p.y);
        ASSERT_TRUE(placement->ProbeCoverage(fill8, shadow8, LongRect{0, 0, 1, 1}, at, behind));
        EXPECT_EQ(fill_byte, p.fill);
        EXPECT_EQ(shadow_byte, p.shadow);
        EXPECT_EQ(behind, 0);
    }

    // The shadow alone as a new layer's coverage: the knocked-out shape in the top bytes.
    std::vector<uint32_t> px(kW * kH, 0xff000000u | kShadow);
    CPixmap dst;
    dst.DescribePixels(px.data(), kW, kH, 32);
    // The top byte ends as 255 minus the coverage and the colour bytes stay. Of the square's 48
    // pixels the displaced copy covers 5 by 4, so 28 get a top byte of 0.
    placement->DrawShadowCoverage(dst, LongRect{0, 0, kW, kH}, identity_float_affine);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool shown = in_square(x, y) && !in_square(x, y, 3, 2);
            ASSERT_EQ(px[y * kW + x], (shown ? 0u : 0xff000000u) | kShadow) << x << "," << y;
        }
}

TEST(PlacementMasks, RowProcedures) {
    // The result replaces the shadow byte and follows fill * (255 - shadow) / 255: for 128 and 128
    // that is 63.75, rounded to 64.
    const struct {
        uint8_t fill, shadow, result;
    } knock[] = {{255, 0, 255}, {255, 255, 0}, {128, 128, 64}, {0, 200, 0}};
    for (const auto& k : knock) {
        uint8_t f = k.fill, s = k.shadow;
        CPixmap fm, sm;
        fm.DescribePixels(&f, 1, 1, 8);
        sm.DescribePixels(&s, 1, 1, 8);
        ASSERT_TRUE(knock_out_mask(&fm, LongRect{3, 3, 4, 4}, &sm, LongRect{3, 3, 4, 4}));
        EXPECT_EQ(s, k.result) << int(k.fill) << " " << int(k.shadow);
    }
    // Without a fill mask nothing changes; rectangles apart clear the shadow.
    uint8_t s = 90, f = 255;
    CPixmap fm, sm;
    fm.DescribePixels(&f, 1, 1, 8);
    sm.DescribePixels(&s, 1, 1, 8);
    EXPECT_FALSE(knock_out_mask(nullptr, LongRect{0, 0, 1, 1}, &sm, LongRect{0, 0, 1, 1}));
    EXPECT_EQ(s, 90);
    EXPECT_TRUE(knock_out_mask(&fm, LongRect{5, 5, 6, 6}, &sm, LongRect{0, 0, 1, 1}));
    EXPECT_EQ(s, 0);

    // Mask bytes to top bytes, and a draw rectangle that misses the mask writes nothing.
    uint8_t bytes[3] = {0, 255, 100};
    CPixmap mask;
    mask.DescribePixels(bytes, 3, 1, 8);
    uint32_t px[4] = {0x11223344u, 0x11223344u, 0x11223344u, 0x11223344u};
    CPixmap view;
    view.DescribePixels(px, 4, 1, 32);
    // The mask starts at x 1, so px[0] is untouched; the others get 255 minus their mask byte, 100
    // giving 155 or 0x9b.
    ASSERT_TRUE(mask_to_coverage_bytes(&mask, LongRect{1, 0, 4, 1}, view, LongRect{0, 0, 4, 1}));
    EXPECT_EQ(px[0], 0x11223344u);
    EXPECT_EQ(px[1], 0xff223344u);
    EXPECT_EQ(px[2], 0x00223344u);
    EXPECT_EQ(px[3], 0x9b223344u);
    // A miss still counts as success. In the second call the mask begins at 4, just where the view
    // ends, so they share no pixel.
    ASSERT_TRUE(mask_to_coverage_bytes(&mask, LongRect{10, 0, 13, 1}, view, LongRect{0, 0, 4, 1}));
    ASSERT_TRUE(composite_color_through_mask(&mask, LongRect{4, 0, 7, 1}, view, LongRect{0, 0, 4, 1}, 0, 1.0f, 0));
    EXPECT_EQ(px[0], 0x11223344u);
    EXPECT_EQ(px[3], 0x9b223344u);
    uint8_t out[4] = {9, 9, 9, 9};
    CPixmap view8;
    view8.DescribePixels(out, 4, 1, 8);
    // The mask's columns 2 to 4 meet the view's 0 to 3 in two pixels: bytes 0 and 255 land there,
    // the third falls outside, and the 9s before the mask are not cleared.
    ASSERT_TRUE(copy_mask_rect(&mask, LongRect{2, 0, 5, 1}, view8, LongRect{0, 0, 4, 1}));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 255);
}

} // namespace
