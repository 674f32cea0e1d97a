// Named float shapes drawn from their kept coverage: the same pixels as a scan of the shape where its
// origin lies on a whole pixel, the same pixels moved by whole pixels wherever else it is drawn at that
// fraction of a pixel, cut by the clip like a scan, and drawn anew when another shape takes the name or
// the placement bends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawKit/coverage_cache.h"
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

    std::unique_ptr<CScanConverter> converter;
    kept_moving_geometry geometry;
};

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
    delete_float_shape(node, 1);
}

} // namespace
