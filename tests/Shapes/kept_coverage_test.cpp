// Named float shapes drawn from their kept coverage: the same pixels as a scan of the shape where its
// origin lies on a whole pixel, the same pixels moved by whole pixels wherever else it is drawn at that
// fraction of a pixel, cut by the clip like a scan, and drawn anew when another shape takes the name or
// the placement bends. At other fractions the coverage is scanned from the shape's edges flattened once
// on a whole pixel and kept: exactly those lines moved, and within a step of 8 bits of flattening there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "DrawKit/coverage_cache.h"
#include "DrawKit/coverage_spans.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "Shapes/float_shape.h"
#include "Shapes/float_shape_raster.h"
#include "Shapes/float_shape_visitors.h"
#include "support/float_shape_polygons.h"

namespace {

// Straight text: a move by (dx, dy).
class kept_moving_geometry : public CPlacementGeometry {
  public:
    void MapPoint(const float p[2], float out[2], const float reference[2]) const override {
        (void)reference;
        out[0] = p[0] + dx;
        out[1] = p[1] + dy;
    }
    void MapBounds(const float_rect& in, float_rect& out, const float reference[2]) const override {
        (void)reference;
        out = in;
        offset_float_rect(out, float_point{dx, dy});
    }
    bool StraightMapping(float_affine& matrix, float_point& start) const override {
        matrix = float_affine{1.0f, 0.0f, 0.0f, 1.0f, dx, dy};
        start = float_point{0.0f, 0.0f};
        return straight;
    }
    float dx = 0.0f, dy = 0.0f;
    bool straight = true;
};

constexpr int kMapSize = 48;
constexpr uint32_t kBackground = 0xFF406080u;
const int kSource = 0; // its address names the figures of these tests

struct kept_map {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kMapSize * kMapSize, kBackground);
    CPixmap map;
    kept_map() { map.DescribePixels(pixels.data(), kMapSize, kMapSize, 32); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * kMapSize + x)]; }
};

// An 8-bit mask of the same size, empty.
struct kept_mask {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kMapSize * kMapSize, 0);
    CPixmap map;
    kept_mask() { map.DescribePixels(pixels.data(), kMapSize, kMapSize, 8); }
};

class KeptCoverage : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_coverage_cache();
        converter.reset(new_scan_converter());
        ASSERT_NE(converter, nullptr);
    }
    void TearDown() override { clear_coverage_cache(); }
    // A ring (circle with a hole) about (12, 12), its bounds made.
    static float_shape* ring() {
        float_shape* outer = floatshapes::circle(12.0f, 12.0f, 9.3f);
        EXPECT_TRUE(outer->children.array_append(floatshapes::circle(11.6f, 12.4f, 4.1f, true)));
        EXPECT_TRUE(compute_float_shape_bounds(outer));
        return outer;
    }
    // Draws the shape in colour through the mapper, named (origin at the shape's (0, 0)) or not.
    bool draw(float_shape* node, const float_affine& m, kept_map& into, bool with_name,
              const LongRect& clip = LongRect{0, 0, kMapSize, kMapSize}, uint32_t code = 1) {
        const shape_coverage_name name{&kSource, code, 0, {0.0f, 0.0f}};
        node->fill_color = 0x00E0C010u;
        const placement_mapper mapper{&geometry, {0.0f, 0.0f}, {0.0f, 0.0f}};
        return draw_float_shape(converter.get(), node, 0, mapper, m, into.map, clip, false,
                                with_name ? &name : nullptr);
    }

    // The shape's coverage into a mask, placed with its origin at whole + phase / 64.
    bool draw_mask(float_shape* node, int32_t x, int32_t y, int32_t phase_x, int32_t phase_y, kept_mask& into,
                   bool with_name) {
        geometry.dx = float(x) + float(phase_x) / kCoveragePhaseSteps;
        geometry.dy = float(y) + float(phase_y) / kCoveragePhaseSteps;
        const shape_coverage_name name{&kSource, 1, 0, {0.0f, 0.0f}};
        const placement_mapper mapper{&geometry, {0.0f, 0.0f}, {0.0f, 0.0f}};
        return draw_float_shape_mask(converter.get(), node, mapper, identity_float_affine, into.map,
                                     LongRect{0, 0, kMapSize, kMapSize}, with_name ? &name : nullptr);
    }
    // The edges kept for the shape as draw_mask names it.
    bool kept_edges(float_shape* node, coverage_edges& edges) {
        const shape_coverage_name name{&kSource, 1, 0, {0.0f, 0.0f}};
        const placement_mapper mapper{&geometry, {0.0f, 0.0f}, {0.0f, 0.0f}};
        return find_kept_float_shape_edges(node, mapper, identity_float_affine, name, edges);
    }

    std::unique_ptr<CScanConverter> converter;
    kept_moving_geometry geometry;
};

// A mask scanned from lines moved by hand to the whole pixel and phase, by a converter of its own.
std::vector<uint8_t> scan_moved_lines(const coverage_edges& edges, int32_t x, int32_t y, int32_t phase_x, int32_t phase_y) {
    kept_mask out;
    std::unique_ptr<CScanConverter> c(new_scan_converter());
    EXPECT_TRUE(c != nullptr && c->Begin(1, kMapSize, kMapSize));
    if (c == nullptr) return out.pixels;
    const int32_t dx = x * 0x10000 + phase_x * 1024, dy = y * 0x10000 + phase_y * 1024;
    for (uint32_t i = 0; i < edges.count; ++i) {
        const ScanLine& l = edges.lines[i];
        c->AddLine(l.x0 + dx, l.y0 + dy, l.x1 + dx, l.y1 + dy);
    }
    MaskSpanContext context{&out.map, 0x10000};
    c->Render(&context, write_span_mask8);
    return out.pixels;
}

// The most two masks differ by in a pixel.
int largest_difference(const kept_mask& a, const kept_mask& b) {
    int most = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        most = std::max(most, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return most;
}

TEST_F(KeptCoverage, AShapeOnAWholePixelDrawsAsItsScanKeptOrNot) {
    const struct {
        const char* name;
        float_affine m;
        float dx, dy;
    } cases[] = {
        {"moved by the placement", identity_float_affine, 5.0f, 3.0f},
        {"moved by the affine", float_affine{1.0f, 0.0f, 0.0f, 1.0f, 7.0f, 2.0f}, 0.0f, 0.0f},
        {"turned and scaled", float_affine{0.9f, 0.4f, -0.4f, 0.9f, 20.0f, 4.0f}, 0.0f, 0.0f},
        {"part of it off the map", identity_float_affine, -6.0f, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_coverage_cache();
        geometry.dx = c.dx;
        geometry.dy = c.dy;
        float_shape* node = ring();
        kept_map scanned, first, again;
        ASSERT_TRUE(draw(node, c.m, scanned, false));
        EXPECT_EQ(coverage_cache_entries(), 0u);
        ASSERT_TRUE(draw(node, c.m, first, true));
        EXPECT_EQ(coverage_cache_entries(), 1u);
        ASSERT_TRUE(draw(node, c.m, again, true));
        EXPECT_EQ(coverage_cache_entries(), 1u);
        EXPECT_NE(scanned.pixels, kept_map().pixels);
        EXPECT_EQ(first.pixels, scanned.pixels);
        EXPECT_EQ(again.pixels, scanned.pixels);
        delete_float_shape(node, 1);
    }
}

TEST_F(KeptCoverage, TheSameFractionElsewhereIsTheSamePixelsMovedAndTheClipCutsThem) {
    float_shape* node = ring();
    geometry.dx = 3.3f;
    geometry.dy = 2.7f;
    kept_map here;
    ASSERT_TRUE(draw(node, identity_float_affine, here, true));
    geometry.dx += 17.0f;
    geometry.dy += 9.0f;
    kept_map there;
    const LongRect clip{22, 14, 33, 30};
    ASSERT_TRUE(draw(node, identity_float_affine, there, true, clip));
    EXPECT_EQ(coverage_cache_entries(), 1u);
    int drawn = 0;
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x) {
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            const uint32_t want = inside ? here.at(x - 17, y - 9) : kBackground;
            ASSERT_EQ(there.at(x, y), want) << x << ", " << y;
            drawn += inside && want != kBackground;
        }
    EXPECT_GT(drawn, 20);
    // Another fraction of a pixel is a figure of its own.
    geometry.dx += 0.5f;
    kept_map half;
    ASSERT_TRUE(draw(node, identity_float_affine, half, true));
    EXPECT_EQ(coverage_cache_entries(), 2u);
    delete_float_shape(node, 1);
}

TEST_F(KeptCoverage, AnotherShapeUnderTheNameOrABendingPlacementIsDrawnAnew) {
    float_shape* node = ring();
    float_shape* square = floatshapes::square(2.0f, 3.0f, 20.0f, 15.5f);
    ASSERT_TRUE(compute_float_shape_bounds(square));
    kept_map ring_map, square_map, square_scanned;
    ASSERT_TRUE(draw(node, identity_float_affine, ring_map, true));
    // The same source, code and part, as when a font made anew lands where the old one was.
    ASSERT_TRUE(draw(square, identity_float_affine, square_map, true));
    ASSERT_TRUE(draw(square, identity_float_affine, square_scanned, false));
    EXPECT_EQ(square_map.pixels, square_scanned.pixels);
    EXPECT_EQ(coverage_cache_entries(), 1u);

    clear_coverage_cache();
    geometry.straight = false;
    kept_map bent;
    ASSERT_TRUE(draw(node, identity_float_affine, bent, true));
    EXPECT_EQ(bent.pixels, ring_map.pixels);
    EXPECT_EQ(coverage_cache_entries(), 0u);
    EXPECT_EQ(coverage_cache_edge_figures(), 0u);
    delete_float_shape(node, 1);
    delete_float_shape(square, 1);
}

TEST_F(KeptCoverage, ShapesTooLargeToKeepAreScannedAsBefore) {
    float_shape* node = ring();
    const float_affine huge{30.0f, 0.0f, 0.0f, 30.0f, -200.0f, -200.0f};
    kept_map named, scanned;
    ASSERT_TRUE(draw(node, huge, named, true));
    ASSERT_TRUE(draw(node, huge, scanned, false));
    EXPECT_EQ(named.pixels, scanned.pixels);
    EXPECT_EQ(coverage_cache_entries(), 0u);
    EXPECT_EQ(coverage_cache_edge_figures(), 0u);
    delete_float_shape(node, 1);
}

// The ring's edges are flattened once, where it is first drawn, and every other fraction of a pixel is
// scanned from them: exactly the lines moved to it, and the ring flattened at the fraction itself differs
// only by the float rounding of its points (a 65536th of a pixel), within one step of the mask's 255.
TEST_F(KeptCoverage, FractionsOfAPixelAreScannedFromEdgesFlattenedOnce) {
    float_shape* node = ring();
    const struct {
        const char* name;
        int32_t x, y, phase_x, phase_y;
    } cases[] = {
        {"on a whole pixel", 5, 3, 0, 0},
        {"a 64th across", 5, 3, 1, 0},
        {"a 64th down elsewhere", 17, 9, 0, 1},
        {"half across, a quarter down", 9, 3, 32, 16},
        {"the last 64th both ways", 2, 11, 63, 63},
        {"part of it off the map", -6, 30, 45, 7},
    };
    uint32_t line_count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kept_mask named, again, flattened_there;
        ASSERT_TRUE(draw_mask(node, c.x, c.y, c.phase_x, c.phase_y, named, true));
        ASSERT_TRUE(draw_mask(node, c.x, c.y, c.phase_x, c.phase_y, again, true));
        ASSERT_TRUE(draw_mask(node, c.x, c.y, c.phase_x, c.phase_y, flattened_there, false));
        EXPECT_EQ(coverage_cache_edge_figures(), 1u);
        coverage_edges edges;
        ASSERT_TRUE(kept_edges(node, edges));
        if (line_count == 0) line_count = edges.count;
        EXPECT_EQ(edges.count, line_count) << "the same edges throughout";
        EXPECT_GT(edges.count, 40u);
        EXPECT_NE(named.pixels, kept_mask().pixels);
        EXPECT_EQ(named.pixels, scan_moved_lines(edges, c.x, c.y, c.phase_x, c.phase_y));
        EXPECT_EQ(again.pixels, named.pixels) << "drawn from the kept coverage";
        EXPECT_LE(largest_difference(named, flattened_there), 1);
    }
    EXPECT_EQ(coverage_cache_entries(), std::size(cases));
    delete_float_shape(node, 1);
}

TEST_F(KeptCoverage, ForgettingOrAnotherShapeUnderTheNameMakesTheEdgesAgain) {
    float_shape* node = ring();
    float_shape* square = floatshapes::square(2.0f, 3.0f, 20.0f, 15.5f);
    ASSERT_TRUE(compute_float_shape_bounds(square));
    kept_mask ring_mask;
    ASSERT_TRUE(draw_mask(node, 5, 3, 0, 0, ring_mask, true));
    coverage_edges ring_edges;
    ASSERT_TRUE(kept_edges(node, ring_edges));
    const uint32_t ring_lines = ring_edges.count;

    // The square under the ring's name, at a fraction the ring was never drawn at.
    kept_mask named, flattened_there;
    ASSERT_TRUE(draw_mask(square, 8, 4, 17, 40, named, true));
    ASSERT_TRUE(draw_mask(square, 8, 4, 17, 40, flattened_there, false));
    EXPECT_LE(largest_difference(named, flattened_there), 1);
    EXPECT_EQ(coverage_cache_edge_figures(), 1u) << "the ring's edges replaced";
    coverage_edges square_edges;
    ASSERT_TRUE(kept_edges(square, square_edges));
    EXPECT_NE(square_edges.count, ring_lines);
    EXPECT_FALSE(kept_edges(node, ring_edges));

    clear_coverage_cache();
    EXPECT_EQ(coverage_cache_edge_figures(), 0u);
    EXPECT_FALSE(kept_edges(square, square_edges));
    kept_mask after;
    ASSERT_TRUE(draw_mask(square, 8, 4, 17, 40, after, true));
    EXPECT_EQ(coverage_cache_edge_figures(), 1u);
    EXPECT_LE(largest_difference(after, flattened_there), 1);
    delete_float_shape(node, 1);
    delete_float_shape(square, 1);
}

// Only the kit's own converter takes kept edges; any other is given the shape flattened at its fraction,
// as floats, and the coverage it hands out is kept as before.
TEST_F(KeptCoverage, AnotherConverterIsGivenTheShapeItself) {
    class other_converter : public CScanConverter {};
    other_converter other;
    float_shape* node = ring();
    geometry.dx = 5.25f;
    geometry.dy = 3.5f;
    const shape_coverage_name name{&kSource, 1, 0, {0.0f, 0.0f}};
    const placement_mapper mapper{&geometry, {0.0f, 0.0f}, {0.0f, 0.0f}};
    kept_mask through_other, unnamed;
    const LongRect clip{0, 0, kMapSize, kMapSize};
    ASSERT_TRUE(draw_float_shape_mask(&other, node, mapper, identity_float_affine, through_other.map, clip, &name));
    ASSERT_TRUE(draw_float_shape_mask(&other, node, mapper, identity_float_affine, unnamed.map, clip));
    EXPECT_EQ(coverage_cache_entries(), 1u);
    EXPECT_EQ(coverage_cache_edge_figures(), 0u);
    EXPECT_EQ(through_other.pixels, unnamed.pixels);
    delete_float_shape(node, 1);
}

// A scan leaves out an edge along its area's bottom, which covers nothing there; the kept edges have it,
// since another phase's area takes it in and the converter finds the outlines closed only with it.
TEST_F(KeptCoverage, KeptEdgesCloseEvenAlongTheAreasBottom) {
    float_shape* square = floatshapes::square(2.0f, 3.0f, 20.0f, 15.0f);
    ASSERT_TRUE(compute_float_shape_bounds(square));
    kept_mask on_pixel;
    ASSERT_TRUE(draw_mask(square, 5, 3, 0, 0, on_pixel, true)); // the bottom on the line below row 17
    coverage_edges edges;
    ASSERT_TRUE(kept_edges(square, edges));
    ASSERT_GT(edges.count, 3u);
    for (uint32_t i = 0; i < edges.count; ++i) {
        const ScanLine& l = edges.lines[i];
        const ScanLine& next = edges.lines[(i + 1) % edges.count];
        EXPECT_TRUE(l.x1 == next.x0 && l.y1 == next.y0) << "line " << i << " meets the next";
    }
    EXPECT_EQ(edges.extent.bottom, 15 * 0x10000);
    delete_float_shape(square, 1);
}

} // namespace
