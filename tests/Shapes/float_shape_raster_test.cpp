// Float shapes scan-converted into pixels: the coverage of every pixel against a 16 x 16 supersampled
// reference of the test's own (curves evaluated finely in long double), the methods a fill composites
// with, the two-colour fill's mask, quads, frames, and a placement that tears a line apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "Shapes/float_bezier_flattener.h"
#include "Shapes/float_shape.h"
#include "Shapes/float_shape_visitors.h"
#include "Shapes/float_shape_raster.h"
#include "support/float_shape_polygons.h"

namespace {

// A placement that moves points by an offset and, past tear_x, by a further jump: a mapping that is not
// continuous there.
class raster_shifted_geometry : public CPlacementGeometry {
  public:
    void MapPoint(const float p[2], float out[2], const float reference[2]) const override {
        (void)reference;
        out[0] = p[0] + dx + (p[0] > tear_x ? jump : 0.0f);
        out[1] = p[1] + dy;
    }
    void MapBounds(const float_rect& in, float_rect& out, const float reference[2]) const override {
        out = empty_float_rect;
        if (float_rect_is_empty(in)) return;
        for (const float_point c : {float_point{in.x0, in.y0}, float_point{in.x1, in.y1}}) {
            const float p[2] = {c.x, c.y};
            float m[2];
            MapPoint(p, m, reference);
            union_float_rect(out, float_rect{m[0], m[1], m[0], m[1]});
        }
        // The jump widens the bounds to whichever side it moves points.
        if (in.x1 > tear_x) union_float_rect(out, float_rect{in.x1 + dx + jump, out.y0, in.x1 + dx + jump, out.y1});
    }
    float dx = 0.0f, dy = 0.0f, tear_x = 1e30f, jump = 0.0f;
};

// A converter that only notes the edges it is given.
class raster_edge_recorder : public CScanConverterBase {
  public:
    bool Begin(uint8_t, int16_t, int16_t) override { return true; }
    bool AddLineFloat(float x0, float y0, float x1, float y1) override {
        edges.push_back({x0, y0, x1, y1});
        return true;
    }
    bool AddLine(int32_t, int32_t, int32_t, int32_t) override { return true; }
    bool Render(void*, ScanSpanProc) override { return true; }
    std::vector<float_rect> edges;
};

// The reference: the tree's outline as polygons (every cubic in 512 steps, long double), the root's
// rule over all of them, sampled 16 x 16 in each pixel.
class raster_reference {
  public:
    raster_reference(const float_shape* root, const float_affine& m) : even_odd((root->flags & kFloatShapeEvenOdd) != 0) {
        add(root, m);
    }
    bool inside(long double x, long double y) const {
        int winding = 0;
        for (const auto& [cx, direction] : crossings(y))
            if (cx > x) winding += direction;
        return even_odd ? (winding & 1) != 0 : winding != 0;
    }
    // Samples inside out of 256 over the pixel grown by grow on every side.
    int samples(int px, int py, long double grow = 0) const {
        int n = 0;
        const long double size = 1 + 2 * grow;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                n += inside(px - grow + (i + 0.5L) / 16 * size, py - grow + (j + 0.5L) / 16 * size);
        return n;
    }

  private:
    using point = std::array<long double, 2>;
    // Where the outline crosses the row at y and which way, worked out once per row of samples.
    const std::vector<std::pair<long double, int>>& crossings(long double y) const {
        auto found = rows.find(y);
        if (found != rows.end()) return found->second;
        std::vector<std::pair<long double, int>>& row = rows[y];
        for (const auto& poly : polygons) {
            for (size_t i = 0; i < poly.size(); ++i) {
                const auto& a = poly[i];
                const auto& b = poly[(i + 1) % poly.size()];
                if ((a[1] <= y) != (b[1] <= y)) {
                    const long double t = (y - a[1]) / (b[1] - a[1]);
                    row.push_back({a[0] + t * (b[0] - a[0]), b[1] > a[1] ? 1 : -1});
                }
            }
        }
        return row;
    }
    point map(const float_affine& m, long double x, long double y) {
        return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
    }
    void add(const float_shape* node, const float_affine& m) {
        std::vector<point> poly;
        const int n = node->point_count;
        const bool open = (node->flags & kFloatShapeOpen) != 0;
        for (int i = 0; i < (open ? n - 1 : n); ++i) {
            const float_shape_point& r = node->points[i];
            const float_point e = node->points[i + 1].anchor;
            for (int k = 0; k < 512; ++k) {
                const long double t = k / 512.0L, u = 1 - t;
                const long double x = u * u * u * r.anchor.x + 3 * u * u * t * r.control1.x +
                                      3 * u * t * t * r.control2.x + t * t * t * e.x;
                const long double y = u * u * u * r.anchor.y + 3 * u * u * t * r.control1.y +
                                      3 * u * t * t * r.control2.y + t * t * t * e.y;
                poly.push_back(map(m, x, y));
            }
        }
        if (open) poly.push_back(map(m, node->points[n - 1].anchor.x, node->points[n - 1].anchor.y));
        polygons.push_back(poly);
        for (uint32_t i = 0; i < node->children.count; ++i)
            add(node->children[i], m);
    }
    bool even_odd;
    std::vector<std::vector<point>> polygons;
    mutable std::map<long double, std::vector<std::pair<long double, int>>> rows;
};

class FloatShapeRaster : public ::testing::Test {
  protected:
    void SetUp() override {
        converter.reset(new_scan_converter());
        ASSERT_NE(converter, nullptr);
    }
    placement_mapper mapper() const { return placement_mapper{&geometry, {0, 0}, {0, 0}}; }

    std::unique_ptr<CScanConverter> converter;
    raster_shifted_geometry geometry;
};

// Whole pixels (all samples in, the pixel grown by 0.3 on every side, farther than the flattening goes)
// must be exact; edge pixels within kRasterEdgeTolerance of the sampled coverage. The scan converter's coverage
// is exact for the flattened outline, so the difference is the flattening (within 0.25 pixel of the
// curve, nearer over most of a pixel) plus the sampling's 1/16.
constexpr int kRasterEdgeTolerance = 20;

struct raster_shape_case {
    const char* name;
    float_shape* (*make)();
    float_affine m;
};

float_shape* raster_make_square() {
    return floatshapes::square(2.25f, 3.5f, 17.75f, 12.4f);
}
float_shape* raster_make_triangle() {
    return floatshapes::polygon({{3.3f, 2.1f}, {28.7f, 9.4f}, {8.2f, 29.6f}});
}
float_shape* raster_make_circle() {
    return floatshapes::circle(16.3f, 15.6f, 11.2f);
}
float_shape* raster_make_ring() {
    float_shape* outer = floatshapes::circle(16, 16, 13);
    EXPECT_TRUE(outer->children.array_append(floatshapes::circle(15.5f, 16.5f, 6.3f, true)));
    return outer;
}
float_shape* raster_make_crossed_even_odd() {
    float_shape* a = floatshapes::square(2, 2, 20, 20);
    EXPECT_TRUE(a->children.array_append(floatshapes::square(10.5f, 10.5f, 29, 29)));
    a->flags |= kFloatShapeEvenOdd;
    return a;
}
float_shape* raster_make_overlap_nonzero() {
    float_shape* a = floatshapes::square(2, 2, 20, 20);
    EXPECT_TRUE(a->children.array_append(floatshapes::square(10.5f, 10.5f, 29, 29)));
    return a;
}
float_shape* raster_make_open_wedge() {
    // Open: filled as if its last anchor joined its first.
    return floatshapes::polygon({{4, 4}, {27, 6}, {12, 28}}, false);
}

TEST_F(FloatShapeRaster, CoverageAgreesWithTheSupersampledReference) {
    const float_affine rotated{0.9f, 0.35f, -0.35f, 0.9f, 6.0f, -3.0f};
    const raster_shape_case cases[] = {
        {"square", raster_make_square, identity_float_affine},
        {"triangle", raster_make_triangle, identity_float_affine},
        {"circle", raster_make_circle, identity_float_affine},
        {"ring with a hole", raster_make_ring, identity_float_affine},
        {"crossed squares, even-odd", raster_make_crossed_even_odd, identity_float_affine},
        {"crossed squares, non-zero", raster_make_overlap_nonzero, identity_float_affine},
        {"open wedge", raster_make_open_wedge, identity_float_affine},
        {"circle turned and moved", raster_make_circle, rotated},
        {"ring scaled", raster_make_ring, float_affine{0.7f, 0.0f, 0.0f, 1.1f, 2.5f, -1.25f}},
    };
    constexpr int kSize = 34;
    const LongRect clip{0, 0, kSize, kSize};
    for (const raster_shape_case& c : cases) {
        SCOPED_TRACE(c.name);
        float_shape* node = c.make();
        ASSERT_TRUE(compute_float_shape_bounds(node));
        const raster_reference ref(node, c.m);

        // The mask form and the alpha form give the same coverage.
        std::vector<uint8_t> mask(kSize * kSize, 0);
        CPixmap mask_map;
        mask_map.DescribePixels(mask.data(), kSize, kSize, 8);
        ASSERT_TRUE(draw_float_shape_mask(converter.get(), node, mapper(), c.m, mask_map, clip));
        std::vector<uint32_t> argb(kSize * kSize, 0xff123456u);
        CPixmap argb_map;
        argb_map.DescribePixels(argb.data(), kSize, kSize, 32);
        ASSERT_TRUE(draw_float_shape(converter.get(), node, 0, mapper(), c.m, argb_map, clip, true));

        int edge_pixels = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int got = mask[y * kSize + x];
                ASSERT_EQ(255 - int(argb[y * kSize + x] >> 24), got) << x << "," << y;
                ASSERT_EQ(argb[y * kSize + x] & 0xffffff, 0x123456u) << x << "," << y;
                const int grown = ref.samples(x, y, 0.3L);
                if (grown == 256) {
                    ASSERT_EQ(got, 255) << "inside at " << x << "," << y;
                } else if (grown == 0) {
                    ASSERT_EQ(got, 0) << "outside at " << x << "," << y;
                } else {
                    const int want = (ref.samples(x, y) * 255 + 128) / 256;
                    ++edge_pixels;
                    ASSERT_LE(std::abs(got - want), kRasterEdgeTolerance) << x << "," << y << " want " << want;
                }
            }
        }
        EXPECT_GT(edge_pixels, 0);
        delete_float_shape(node, 1);
    }
}

// The program's composite methods through the kit's numbering, and the pixel each gives where a shape
// covers it wholly: the kit's row compositor with the mapped method is the oracle.
TEST_F(FloatShapeRaster, CompositeMethodsMapOntoTheKit) {
    const struct {
        int16_t program, kit;
    } rows[] = {
        {0, kCompositeNormal},         {1, kCompositeMultiply},   {2, kCompositeHslColor},
        {3, kCompositeInvert},         {4, kCompositeMultiply},   {5, kCompositeBrighter},
        {6, kCompositeLightnessToHue}, {7, kCompositeNormal},     {8, kCompositeNormal},
        {9, kCompositeDissolve},       {10, kCompositeNormal},    {11, kCompositeMultiply},
        {12, kCompositeScreen},        {13, kCompositeOverlay},   {14, kCompositeSoftLight},
        {15, kCompositeHardLight},     {16, kCompositeNormal},    {17, kCompositeDarken},
        {18, kCompositeLighten},       {19, kCompositeDifference}, {20, kCompositeNormal},
        {21, kCompositeHue},           {22, kCompositeSaturation}, {23, kCompositeColor},
        {24, kCompositeValue},         {25, kCompositeMultiply},  {26, kCompositeNormal},
        {-1, kCompositeNormal},        {-32768, kCompositeNormal}, {32767, kCompositeNormal},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.program);
        EXPECT_EQ(kit_composite_method(r.program), r.kit);
        if (r.kit == kCompositeDissolve) continue; // a random draw per pixel
        float_shape* node = floatshapes::square(0, 0, 4, 2);
        ASSERT_TRUE(compute_float_shape_bounds(node));
        node->fill_color = 0x3c9a5e;
        node->fill_opacity = 0.6f;
        std::vector<uint32_t> px(4 * 2, 0x00c04080u);
        CPixmap map;
        map.DescribePixels(px.data(), 4, 2, 32);
        ASSERT_TRUE(draw_float_shape(converter.get(), node, r.program, mapper(), identity_float_affine, map,
                                     LongRect{0, 0, 4, 2}, false));
        uint32_t want = 0x00c04080u;
        composite_color_row(r.kit, static_cast<int32_t>(0.6f * 65536.0f + 0.5f), &want, 0x3c9a5e, 1);
        for (uint32_t p : px)
            EXPECT_EQ(p, want) << std::hex << p << " " << want;
        delete_float_shape(node, 1);
    }
}

TEST_F(FloatShapeRaster, StraightSegmentsAreOneEdgeAndCurvesOutsideTheAreaAddNone) {
    raster_edge_recorder recorder;
    float_shape* box = floatshapes::square(0, 0, 10, 10);
    // Controls on the anchors: straight whichever anchor they sit on.
    for (int i = 0; i < 4; ++i) {
        box->points[i].control1 = box->points[i].anchor;
        box->points[i].control2 = box->points[i + 1 == 4 ? 0 : i + 1].anchor;
    }
    box->points[2].control1 = box->points[3].anchor;
    box->points[4] = box->points[0];
    ASSERT_TRUE(compute_float_shape_bounds(box));
    std::vector<uint32_t> px(16 * 16, 0xff000000u);
    CPixmap map;
    map.DescribePixels(px.data(), 16, 16, 32);
    ASSERT_TRUE(draw_float_shape(&recorder, box, 0, mapper(), identity_float_affine, map, LongRect{0, 0, 16, 16}, false));
    EXPECT_EQ(recorder.edges.size(), 4u);

    // A circle cut by the clip to its top rows: the lower quarters lie below the area and are not
    // flattened, the upper ones are.
    recorder.edges.clear();
    float_shape* round = floatshapes::circle(8, 8, 6);
    ASSERT_TRUE(compute_float_shape_bounds(round));
    ASSERT_TRUE(draw_float_shape(&recorder, round, 0, mapper(), identity_float_affine, map, LongRect{0, 0, 16, 3}, false));
    ASSERT_FALSE(recorder.edges.empty());
    // In area coordinates (rows from 2) the upper quarters reach down to row 6, the lower ones to 12.
    for (const float_rect& e : recorder.edges)
        EXPECT_LE(std::max(e.y0, e.y1), 6.01f) << e.x0 << "," << e.y0 << " " << e.x1 << "," << e.y1;
    delete_float_shape(box, 1);
    delete_float_shape(round, 1);
}

TEST_F(FloatShapeRaster, NothingOutsideTheClipAndNothingAtAmountZero) {
    std::vector<uint32_t> px(8 * 8, 0xff0000ffu);
    const std::vector<uint32_t> before = px;
    CPixmap map;
    map.DescribePixels(px.data(), 8, 8, 32);
    const struct {
        const char* name;
        float x0, y0, x1, y1, opacity;
    } rows[] = {
        {"right of the clip", 9, 1, 12, 4, 1.0f},
        {"touching the clip's right edge", 8, 1, 12, 4, 1.0f},
        {"above", 1, -5, 4, -1, 1.0f},
        {"inside but invisible", 1, 1, 5, 5, 0.0f},
        {"inside, opacity not a number", 1, 1, 5, 5, std::nanf("")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        float_shape* node = floatshapes::square(r.x0, r.y0, r.x1, r.y1);
        ASSERT_TRUE(compute_float_shape_bounds(node));
        node->fill_opacity = r.opacity;
        EXPECT_TRUE(draw_float_shape(converter.get(), node, 0, mapper(), identity_float_affine, map, LongRect{0, 0, 8, 8}, false));
        EXPECT_TRUE(draw_float_shape(converter.get(), node, 0, mapper(), identity_float_affine, map, LongRect{0, 0, 8, 8}, true));
        EXPECT_EQ(px, before);
        delete_float_shape(node, 1);
    }
    // No converter to scan with: a failure, nothing drawn.
    float_shape* node = floatshapes::square(1, 1, 5, 5);
    ASSERT_TRUE(compute_float_shape_bounds(node));
    EXPECT_FALSE(draw_float_shape(nullptr, node, 0, mapper(), identity_float_affine, map, LongRect{0, 0, 8, 8}, false));
    EXPECT_EQ(px, before);
    delete_float_shape(node, 1);
}

TEST_F(FloatShapeRaster, AlphaCoverageGoesIntoTheTopByte) {
    // Pixel 0 wholly covered, pixel 1 half, pixel 2 not at all.
    float_shape* node = floatshapes::square(0, 0, 1.5f, 1);
    ASSERT_TRUE(compute_float_shape_bounds(node));
    std::vector<uint32_t> px(3, 0xff445566u);
    CPixmap map;
    map.DescribePixels(px.data(), 3, 1, 32);
    node->fill_opacity = 0.25f; // does not scale the coverage
    ASSERT_TRUE(draw_float_shape(converter.get(), node, 0, mapper(), identity_float_affine, map, LongRect{0, 0, 3, 1}, true));
    EXPECT_EQ(px[0], 0x00445566u);
    EXPECT_EQ(px[1], 0x7f445566u);
    EXPECT_EQ(px[2], 0xff445566u);
    delete_float_shape(node, 1);
}

TEST_F(FloatShapeRaster, TwoColorsWithAndWithoutTheMask) {
    constexpr uint32_t kFill = 0x2040c0, kSecond = 0xe0a010, kBack = 0x00ffffff;
    const struct {
        const char* name;
        bool masked;
        LongRect mask_rect;
        int16_t second_method;
        float second_amount;
    } rows[] = {
        {"no mask: the second colour over the fill", false, {0, 0, 0, 0}, 0, 0.5f},
        {"no mask, multiplied", false, {0, 0, 0, 0}, 1, 0.75f},
        {"a mask over the whole span: the fill alone", true, {0, 0, 6, 2}, 0, 0.5f},
        {"a mask over the right half", true, {3, 0, 6, 2}, 0, 0.5f},
        {"a mask rectangle wider than its pixels", true, {3, 0, 60, 20}, 0, 0.5f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        float_shape* node = floatshapes::square(0, 0, 6, 2);
        ASSERT_TRUE(compute_float_shape_bounds(node));
        node->fill_color = kFill;
        std::vector<uint32_t> px(6 * 2, kBack);
        CPixmap map;
        map.DescribePixels(px.data(), 6, 2, 32);
        std::vector<uint8_t> mask_bytes(6 * 2, 255);
        CPixmap mask;
        const int mw = std::min(6, r.mask_rect.right - r.mask_rect.left);
        mask.DescribePixels(mask_bytes.data(), mw, 2, 8);
        ASSERT_TRUE(draw_float_shape_two_colors(converter.get(), node, 0, mapper(), identity_float_affine, map,
                                                LongRect{0, 0, 6, 2}, r.masked ? &mask : nullptr, r.mask_rect,
                                                kSecond, r.second_amount, r.second_method));
        uint32_t tinted = kFill;
        composite_color_row(kit_composite_method(r.second_method), static_cast<int32_t>(r.second_amount * 65536.0f + 0.5f),
                            &tinted, kSecond, 1);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool under_mask = r.masked && x >= r.mask_rect.left && x < r.mask_rect.left + mw;
                EXPECT_EQ(px[y * 6 + x], under_mask ? kFill : tinted) << x << "," << y;
            }
        }
        delete_float_shape(node, 1);
    }
}

TEST_F(FloatShapeRaster, FrameBandsDoNotOverlap) {
    raster_edge_recorder recorder;
    std::vector<uint32_t> px(12 * 6, 0x00ffffffu);
    CPixmap map;
    map.DescribePixels(px.data(), 12, 6, 32);
    frame_float_rect(&recorder, float_rect{0, 0, 10, 4}, mapper(), 1, 1, 0, 1.0f, kCompositeNormal,
                     identity_float_affine, map, LongRect{0, 0, 12, 6});
    ASSERT_EQ(recorder.edges.size(), 16u);
    // Each band in its own area: left and right 1 by 4, top and bottom 8 by 1.
    const float sizes[4][2] = {{1, 4}, {1, 4}, {8, 1}, {8, 1}};
    for (int b = 0; b < 4; ++b) {
        float_rect seen = empty_float_rect;
        for (int e = 0; e < 4; ++e) {
            const float_rect& edge = recorder.edges[b * 4 + e];
            union_float_rect(seen, float_rect{edge.x0, edge.y0, edge.x0, edge.y0});
            union_float_rect(seen, float_rect{edge.x1, edge.y1, edge.x1, edge.y1});
        }
        EXPECT_EQ(seen.x1 - seen.x0, sizes[b][0]) << b;
        EXPECT_EQ(seen.y1 - seen.y0, sizes[b][1]) << b;
    }
    // Drawn at half strength, a pixel two bands covered would be darker than the rest.
    frame_float_rect(converter.get(), float_rect{0, 0, 10, 4}, mapper(), 1, 1, 0, 0.5f, kCompositeNormal,
                     identity_float_affine, map, LongRect{0, 0, 12, 6});
    uint32_t half = 0x00ffffffu;
    composite_color_row(kCompositeNormal, 0x8000, &half, 0, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool frame = x < 10 && y < 4 && (x == 0 || x == 9 || y == 0 || y == 3);
            EXPECT_EQ(px[y * 12 + x], frame ? half : 0x00ffffffu) << x << "," << y;
        }
}

TEST_F(FloatShapeRaster, PlacedEdgesFollowTheBendAndEndWhereThePlacementTears) {
    struct bent : CPlacementGeometry {
        void MapPoint(const float p[2], float out[2], const float*) const override {
            out[0] = p[0];
            out[1] = p[1] + 0.05f * p[0] * p[0];
        }
        void MapBounds(const float_rect& in, float_rect& out, const float*) const override { out = in; }
    } bend;
    raster_edge_recorder recorder;
    const placement_mapper bent_mapper{&bend, {0, 0}, {0, 0}};
    add_placed_edge(&recorder, {0, 0}, {20, 0}, bent_mapper, identity_float_affine);
    ASSERT_GT(recorder.edges.size(), 4u);
    float_point at{0, 0};
    for (const float_rect& e : recorder.edges) {
        EXPECT_EQ(e.x0, at.x);
        EXPECT_EQ(e.y0, at.y);
        at = {e.x1, e.y1};
        const float mx = (e.x0 + e.x1) / 2;
        EXPECT_LT(std::fabs((e.y0 + e.y1) / 2 - 0.05f * mx * mx), 0.25f);
    }
    EXPECT_EQ(at.x, 20.0f);
    EXPECT_EQ(at.y, 20.0f);

    // A jump of 40 pixels past x = 5 is never within 0.25 of a chord: the halving stops at its depth
    // limit, one chain of edges from end to end.
    recorder.edges.clear();
    geometry.tear_x = 5.0f;
    geometry.jump = 40.0f;
    add_placed_edge(&recorder, {0, 0}, {10, 10}, mapper(), identity_float_affine);
    ASSERT_FALSE(recorder.edges.empty());
    EXPECT_LE(recorder.edges.size(), size_t(2 * kBentEdgeDepthLimit + 2));
    EXPECT_EQ(recorder.edges.front().x0, 0.0f);
    EXPECT_EQ(recorder.edges.back().x1, 50.0f);
    EXPECT_EQ(recorder.edges.back().y1, 10.0f);
}

TEST_F(FloatShapeRaster, QuadsFillTheirCorners) {
    // A placed quad through a shifting placement and a plain quad at the same place give the same pixels.
    geometry.dx = 2.0f;
    geometry.dy = 1.0f;
    std::vector<uint32_t> placed(12 * 8, 0x00ffffffu), plain(12 * 8, 0x00ffffffu);
    CPixmap a, b;
    a.DescribePixels(placed.data(), 12, 8, 32);
    b.DescribePixels(plain.data(), 12, 8, 32);
    fill_placed_quad(converter.get(), float_rect{0.5f, 0.25f, 8.5f, 5.75f}, {0.5f, 0.25f}, {8.5f, 1.0f},
                     {7.0f, 5.75f}, {1.0f, 5.0f}, 0x102030, 1.0f, kCompositeNormal, mapper(), identity_float_affine,
                     a, LongRect{0, 0, 12, 8});
    fill_float_quad(converter.get(), float_rect{2.5f, 1.25f, 10.5f, 6.75f}, {2.5f, 1.25f}, {10.5f, 2.0f},
                    {9.0f, 6.75f}, {3.0f, 6.0f}, 0x102030, 1.0f, kCompositeNormal, identity_float_affine, b,
                    LongRect{0, 0, 12, 8});
    EXPECT_EQ(placed, plain);
    EXPECT_EQ(plain[4 * 12 + 6], 0x00102030u);
    EXPECT_EQ(plain[0], 0x00ffffffu);
}

// A placement set straight by a matrix and a start, the way text is: MapPoint takes the two steps one
// call at a time, StraightMapping hands them over (or, not straight, refuses to).
class raster_straight_geometry : public CPlacementGeometry {
  public:
    void MapPoint(const float p[2], float out[2], const float reference[2]) const override {
        (void)reference;
        float_point q{p[0], p[1]};
        apply_float_affine(matrix, q);
        out[0] = q.x + start.x;
        out[1] = q.y + start.y;
    }
    void MapBounds(const float_rect& in, float_rect& out, const float reference[2]) const override {
        (void)reference;
        out = in;
        transform_float_rect(matrix, out);
        offset_float_rect(out, start);
    }
    bool StraightMapping(float_affine& m, float_point& s) const override {
        m = matrix;
        s = start;
        return straight;
    }
    float_affine matrix{0.93f, 0.31f, -0.27f, 1.07f, 3.1f, 0.7f};
    float_point start{1.37f, 2.11f};
    bool straight = true;
};

// Every converter but the kit's own is handed floats; this one passes them on to the kit's converter,
// which rounds them itself.
class raster_float_forwarder : public CScanConverterBase {
  public:
    explicit raster_float_forwarder(CScanConverter* into) : into_(into) {}
    bool Begin(uint8_t nonzero, int16_t w, int16_t h) override { return into_->Begin(nonzero, w, h); }
    bool AddLineFloat(float x0, float y0, float x1, float y1) override { return into_->AddLineFloat(x0, y0, x1, y1); }
    bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override { return into_->AddLine(x0, y0, x1, y1); }
    bool Render(void* context, ScanSpanProc proc) override { return into_->Render(context, proc); }

  private:
    CScanConverter* into_;
};

// A straight placement's points are mapped without asking MapPoint, and the kit's converter takes them
// as 16.16 without AddLineFloat: both must give the edges and the pixels the plain road gives, to the
// bit, whatever the placement's matrix, its start, the mapper's offset (a shadow's) and the affine.
TEST_F(FloatShapeRaster, StraightPlacementsAndTheKitsConverterDrawWhatThePlainRoadDraws) {
    raster_straight_geometry straight;
    const float_affine turned{1.02f, -0.11f, 0.13f, 0.97f, 4.37f, -1.61f};
    const float_affine moving{1.0f, 0.0f, 0.0f, 1.0f, 4.37f, -1.61f};
    const float_affine placement_turned = straight.matrix;
    const float_affine placement_moving{1.0f, 0.0f, 0.0f, 1.0f, 3.1f, 0.7f};
    constexpr int kSize = 40;
    const LongRect clip{0, 0, kSize, kSize};
    const struct {
        const char* name;
        float_shape* (*make)();
        float_point offset;
        const float_affine& placement;
        const float_affine& affine;
    } cases[] = {
        {"ring", raster_make_ring, {0.0f, 0.0f}, placement_turned, turned},
        {"ring, shadow offset", raster_make_ring, {2.3f, -1.45f}, placement_turned, turned},
        {"open wedge", raster_make_open_wedge, {0.61f, 0.0f}, placement_turned, turned},
        {"even-odd squares", raster_make_crossed_even_odd, {0.0f, 0.0f}, placement_turned, turned},
        {"ring only moved, shadow offset", raster_make_ring, {2.3f, -1.45f}, placement_moving, moving},
        {"open wedge only moved", raster_make_open_wedge, {0.61f, 0.0f}, placement_moving, moving},
        {"ring moved by the placement, turned by the affine", raster_make_ring, {0.0f, 0.0f}, placement_moving,
         turned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        straight.matrix = c.placement;
        const float_affine& affine = c.affine;
        float_shape* node = c.make();
        ASSERT_TRUE(compute_float_shape_bounds(node));
        node->fill_color = 0x00305070u;
        const placement_mapper m{&straight, c.offset, {0.0f, 0.0f}};
        const auto edges = [&](bool is_straight) {
            straight.straight = is_straight;
            raster_edge_recorder recorder;
            std::vector<uint32_t> px(kSize * kSize, 0xff000000u);
            CPixmap map;
            map.DescribePixels(px.data(), kSize, kSize, 32);
            EXPECT_TRUE(draw_float_shape(&recorder, node, 0, m, affine, map, clip, false));
            return recorder.edges;
        };
        const auto pixels = [&](bool is_straight, bool through_floats) {
            straight.straight = is_straight;
            raster_float_forwarder forwarder(converter.get());
            CScanConverterBase* into = through_floats ? static_cast<CScanConverterBase*>(&forwarder) : converter.get();
            std::vector<uint32_t> px(kSize * kSize, 0x00ffffffu);
            CPixmap map;
            map.DescribePixels(px.data(), kSize, kSize, 32);
            EXPECT_TRUE(draw_float_shape(into, node, 0, m, affine, map, clip, false));
            return px;
        };
        const std::vector<float_rect> plain_edges = edges(false), straight_edges = edges(true);
        ASSERT_GT(plain_edges.size(), 8u);
        ASSERT_EQ(straight_edges.size(), plain_edges.size());
        for (size_t i = 0; i < plain_edges.size(); ++i) {
            const float_rect &a = plain_edges[i], &b = straight_edges[i];
            ASSERT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1) << "edge " << i;
        }
        const std::vector<uint32_t> plain = pixels(false, true);
        EXPECT_NE(plain, std::vector<uint32_t>(kSize * kSize, 0x00ffffffu));
        EXPECT_EQ(pixels(true, true), plain);
        EXPECT_EQ(pixels(false, false), plain);
        EXPECT_EQ(pixels(true, false), plain);
        delete_float_shape(node, 1);
    }
}

} // namespace
