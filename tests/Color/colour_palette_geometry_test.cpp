// The Colors palette's hue ring, hue strip and triangle: the hue and the saturation and lightness a point
// gives, against the ring's and triangle's geometry, and the markers that show them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Color/colour_palette_geometry.h"
#include "Color/hsl_colors.h"

namespace {

// Checks the palette's conversions on plain rectangles and pixel buffers, without a window or
// mouse input. Ring and triangle points are turned into colour values and compared with results
// worked out separately by trigonometry or proportion. The ring and triangle markers are tested as
// round trips, where value and position must lead back to each other within a small tolerance. The
// tests share nothing but the constant ring rectangle.
constexpr Rect kRing{0, 0, 102, 102}; // the ring's centre (50, 50); its markers' (51, 50)

TEST(ColourPaletteGeometry, TheRingPutsYellowAtTheTopAndBlueAtTheBottom) {
    const struct {
        // Row comes first: {10, 50} is 40 pixels straight above the centre.
        Point p;
        int hue;
    } cases[] = {{{10, 50}, 128}, {{90, 50}, 0}, {{50, 90}, 192}, {{50, 10}, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(hue_at_ring_point(kRing, c.p), c.hue) << c.p.v << "," << c.p.h;
    // Against the geometry: hue falls as the angle turns counter-clockwise from the right (192).
    for (int deg = 0; deg < 360; deg += 7) {
        const double a = deg * M_PI / 180;
        const Point p{int16_t(std::lround(50 - 40 * std::sin(a))),
                      int16_t(std::lround(50 + 40 * std::cos(a)))};
        // The angle is taken again from the rounded point, not from deg, so rounding to whole
        // pixels does not count as a hue error.
        const double turn = std::atan2(50.0 - p.v, p.h - 50.0) / (2 * M_PI);
        // A quarter turn, the top, gives 192 - 64 = 128. Past three quarters the difference is
        // negative and % keeps the sign, so 256 is added before the second %.
        const int want = ((192 - int(std::lround((turn < 0 ? turn + 1 : turn) * 256))) % 256 + 256) % 256;
        const int got = hue_at_ring_point(kRing, p);
        const int apart = std::abs(got - want);
        // Hue wraps: 255 and 0 differ by 255 but are min(255, 1) = 1 step apart.
        EXPECT_LE(std::min(apart, 256 - apart), 1) << deg;
    }
}

TEST(ColourPaletteGeometry, TheRingMarkerStandsOnTheHueItShows) {
    for (int hue = 0; hue < 256; hue += 5) {
        const Rect m = hue_ring_marker_rect(kRing, uint8_t(hue), 8, 8);
        const Point centre{int16_t(m.top + 4), int16_t(m.left + 4)};
        const int got = hue_at_ring_point(kRing, centre), apart = std::abs(got - hue);
        EXPECT_LE(std::min(apart, 256 - apart), 2) << hue;
        const double r = std::hypot(centre.h - 50.0, centre.v - 51.0);
        EXPECT_NEAR(r, 43, 1.0) << hue << ": the marker runs 8 pixels inside the ring's edge";
    }
}

TEST(ColourPaletteGeometry, TheStripRunsFromHueZeroToTheLast) {
    const Rect across{0, 10, 12, 266}, down{10, 0, 266, 12};
    EXPECT_EQ(hue_at_strip_point(across, Point{5, 10}), 0);
    EXPECT_EQ(hue_at_strip_point(across, Point{5, 265}), 255);
    EXPECT_EQ(hue_at_strip_point(across, Point{5, 400}), 255) << "held to the strip";
    EXPECT_EQ(hue_at_strip_point(across, Point{5, -4}), 0);
    // One pixel per hue: row 138 less the strip's top, 10, is 128.
    EXPECT_EQ(hue_at_strip_point(down, Point{138, 5}), 128);
    const Rect m = hue_strip_marker_rect(across, 128, 6, 4);
    EXPECT_EQ(m.left, 10 + 128 - 3);
    EXPECT_EQ(m.top, 12 - 4);
    const Rect v = hue_strip_marker_rect(down, 64, 6, 4);
    // The marker stays 6 wide and 4 high on a vertical strip, so half its height, 2, centres it on
    // the hue.
    EXPECT_EQ(v.top, 10 + 64 - 2);
    EXPECT_EQ(v.left, 3) << "centred across the strip";
}

TEST(ColourPaletteGeometry, TheTriangleHasItsGreyEdgeLeftAndItsApexRight) {
    constexpr int16_t R = 101, C = 88;
    for (const uint8_t hue : {uint8_t(0), uint8_t(85), uint8_t(200)}) {
        // The high byte marks untouched pixels, since drawn ones have it clear.
        std::vector<uint32_t> map(size_t(R * C), 0xFF000000u);
        render_color_triangle_pixels(map.data(), R, C, C, hue);
        EXPECT_EQ(map[0], 0x00FFFFFFu) << "white at the top of the grey edge";
        EXPECT_EQ(map[size_t((R - 1) * C)], 0u) << "black at the bottom";
        EXPECT_EQ(map[size_t(50 * C + C - 1)], hsl_to_rgb(uint32_t(hue) << 24 | 0xFF7F00u) & 0xFFFFFFu);
        EXPECT_EQ(map[1], 0xFF000000u) << "pixels right of a row's end are kept";
    }
    uint8_t s = 0, l = 0;
    for (const int y : {-3, 0, 10, 50, 99, 100, 140}) {
        triangle_saturation_lightness(R, C, 0, y, &s, &l);
        EXPECT_EQ(s, 0) << y;
        // Row 50 gives 32768 / 257 = 127, so lightness 128; rows outside 0 to 100 are held to
        // white or black.
        EXPECT_EQ(l, y <= 0 ? 255 : y >= 100 ? 0 : 255 - (y * 65536 / 100) / 257) << y;
    }
    for (const int x : {87, 90, 300}) {
        triangle_saturation_lightness(R, C, x, 50, &s, &l);
        EXPECT_EQ(s, 255) << x;
        EXPECT_EQ(l, 128) << x;
    }
    // Inside, the point's row and column give lightness and saturation; the marker goes back there.
    for (int y = 5; y < 96; y += 9)
        for (int x = 1; x < 80; x += 7) {
            triangle_saturation_lightness(R, C, x, y, &s, &l);
            const int half = 50, edge = y <= half ? y : R - 1 - y;
            // Skips points at or beyond the slanted edge. Row 5 is 87 * 5 / 50 = 8.7 pixels wide,
            // so x = 8 is tested and x = 15 is not.
            if (edge * (C - 1) < half * x) continue;
            const double width = (C - 1) * double(edge) / half;
            EXPECT_NEAR(s, std::min(255.0, 255 * x / width), 2) << x << "," << y;
            EXPECT_NEAR(l, 255 * (1 - y / 100.0), 2) << x << "," << y;
            const Point back = triangle_marker_point(R, C, s, l);
            EXPECT_NEAR(back.v, y, 1) << x << "," << y;
            EXPECT_NEAR(back.h, x, 2) << x << "," << y;
        }
    // Beyond the lower edge a point is projected on it: black past the corner, full saturation along it.
    triangle_saturation_lightness(R, C, 1, 140, &s, &l);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(l, 0);
    triangle_saturation_lightness(R, C, 60, 100, &s, &l);
    EXPECT_EQ(s, 255);
    // Strictly between the black corner's 0 and the apex's 128, so the point landed along the edge
    // and not on either end.
    EXPECT_GT(l, 0);
    EXPECT_LT(l, 128);
    triangle_saturation_lightness(R, C, 60, 0, &s, &l);
    EXPECT_EQ(s, 255);
    EXPECT_GT(l, 128);
}

} // namespace
