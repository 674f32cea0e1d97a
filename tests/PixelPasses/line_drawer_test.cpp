// The anti-aliased line drawer: exact colours on whole-pixel lines, halved strength, the clip and its
// widened rejection, the straddling and diagonal spans, and the compensated row shared by two segments.
#include <gtest/gtest.h>

#include <vector>

#include "DrawKit/pixmap.h"
#include "PixelPasses/line_drawer.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kInk = 0x204080;

class LineDrawer : public ::testing::Test {
  protected:
    void SetUp() override {
        pixels_.assign(kSide * kSide, 0xAB000000u | kWhite);
        map_.DescribePixels(pixels_.data(), kSide, kSide, 32);
        float_buffer_init(&drawer_);
        drawer_.clip = &clip_;
        drawer_.target = &map_;
    }
    void draw(float x0, float y0, float x1, float y1, float width = 65536.0f) {
        const float_segment s{x0, y0, x1, y1, width, kInk};
        raster_float_line(&drawer_, &s);
    }
    uint32_t at(int x, int y) const { return pixels_[y * kSide + x] & 0xFFFFFF; }
    int changed() const {
        int n = 0;
        for (uint32_t p : pixels_)
            n += (p & 0xFFFFFF) != kWhite;
        return n;
    }
    static constexpr int kSide = 12;
    std::vector<uint32_t> pixels_;
    CPixmap map_;
    LongRect clip_{0, 0, kSide, kSide};
    line_drawer drawer_{};
};

TEST_F(LineDrawer, WholePixelLinesGetExactlyTheColour) {
    draw(3.0f, 0.0f, 3.0f, 4.0f);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(at(3, y), kInk) << y;
    EXPECT_EQ(changed(), 4);
    SetUp();
    draw(0.0f, 2.0f, 5.0f, 2.0f);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(at(x, 2), kInk) << x;
    EXPECT_EQ(changed(), 5);
    // The top byte of a pixel stays.
    EXPECT_EQ(pixels_[2 * kSide + 1] >> 24, 0xABu);
}

TEST_F(LineDrawer, HalfStrengthMovesHalfWay) {
    draw(3.0f, 0.0f, 3.0f, 4.0f, 32768.0f);
    EXPECT_EQ(at(3, 1), blend_pixel_color(kInk, kWhite, 128));
    EXPECT_NE(at(3, 1), kInk);
    EXPECT_NE(at(3, 1), kWhite);
}

TEST_F(LineDrawer, NothingForAPointOrAnUnreadyDrawer) {
    draw(4.0f, 4.0f, 4.0f, 4.0f);
    draw(1.0f, 1.0f, 5.0f, 5.0f, 0.0f);
    drawer_.clip = nullptr;
    draw(1.0f, 1.0f, 5.0f, 5.0f);
    EXPECT_EQ(changed(), 0);
}

TEST_F(LineDrawer, ClipRejectsAndSkips) {
    draw(-10.0f, 0.0f, -10.0f, 8.0f); // far outside: rejected
    draw(-1.5f, 0.0f, -1.5f, 8.0f);   // inside the widened rectangle, outside the clip
    EXPECT_EQ(changed(), 0);
    draw(-3.0f, 5.0f, 6.0f, 5.0f); // crosses the left edge
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(at(x, 5), kInk) << x;
    EXPECT_EQ(changed(), 6);
}

TEST_F(LineDrawer, SpansStraddleColumnsAndDiagonalsTouchThree) {
    draw(0.5f, 0.0f, 0.5f, 4.0f);
    EXPECT_EQ(at(0, 1), blend_pixel_color(kInk, kWhite, 128));
    EXPECT_EQ(at(1, 1), blend_pixel_color(kInk, kWhite, 128));
    SetUp();
    draw(0.0f, 0.0f, 4.0f, 4.0f);
    EXPECT_EQ(at(0, 0), blend_pixel_color(kInk, kWhite, 255));
    EXPECT_EQ(at(1, 0), blend_pixel_color(kInk, kWhite, 26));
}

TEST_F(LineDrawer, ASharedRowIsPaintedOnceInTotal) {
    draw(0.0f, 0.0f, 0.0f, 2.5f);
    EXPECT_EQ(at(0, 2), blend_pixel_color(kInk, kWhite, 128));
    draw(0.0f, 2.5f, 0.0f, 5.0f);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(at(0, y), kInk) << y;
}

TEST(LineBlend, EndsAndRounding) {
    EXPECT_EQ(blend_pixel_color(0x00FF00, 0xFF000000, 256), 0xFF00FF00u);
    EXPECT_EQ(blend_pixel_color(0x00FF00, 0x00000000, 255), 0x0000FF00u);
    EXPECT_EQ(blend_pixel_color(0x000000, 0x00FFFFFF, 0), 0x00FFFFFFu);
    // Differences of either sign go to the nearest value.
    EXPECT_EQ(blend_pixel_color(0x000000, 0x00000003, 128), 0x00000001u);
    EXPECT_EQ(blend_pixel_color(0x000003, 0x00000000, 128), 0x00000002u);
}

} // namespace
