// Pre-reduction of blocks before a strong zoom-out: the factor by zoom, the coverage-weighted box and
// two-thirds reductions of pixels and mask bytes, the mapping and size divided, and the rectangles snapped
// to the factor; nothing changes while the display's flag is off.
#include <gtest/gtest.h>

#include <vector>

#include "Base/general_prefs.h"
#include "FileFormats/display_reduction.h"
#include "Platform/DAR32_14/dar_math.h"
#include "doc_fixture.h"

namespace {

// Turns the display's flag on for one scope. The whole options byte is saved before the
// constructor's body changes it and put back by the destructor, also when an assertion leaves the
// test early.
struct flag_on {
    uint8_t saved = general_prefs.u8(prefs_offset::options);
    flag_on() { general_prefs.set_u8(prefs_offset::options, uint8_t(saved | kPrefsFilterBelow100)); }
    ~flag_on() { general_prefs.set_u8(prefs_offset::options, saved); }
};

// A percentage as 16.16 fixed point, rounded down: 50 gives 0x8000, and 60 gives 39321.
Fixed percent(int p) {
    return Fixed(int64_t(p) * 65536 / 100);
}

TEST(DisplayReduction, TheFactorFollowsTheViewRatio) {
    // The view ratio is 1 / zoom, and 0 means no reduction. No row's factor is larger than its
    // ratio: 14% is a ratio of about 7.1 and takes 6, 60% is about 1.67 and takes two thirds, a
    // reduction by 1.5. From 16 on the factor grows no further.
    struct row {
        int zoom_percent;
        int32_t factor;
    } rows[] = {{100, 0},  {70, 0},   {60, kTwoThirds}, {51, kTwoThirds}, {50, 2}, {40, 2},  {33, 3},
                {25, 4},   {20, 5},   {16, 6},          {14, 6},          {12, 8}, {11, 8},  {10, 10},
                {9, 10},   {8, 12},   {7, 12},          {6, 16},          {5, 16}, {1, 16}};
    for (const row& r : rows) {
        const Fixed q = fixed_div(0x10000, percent(r.zoom_percent));
        EXPECT_EQ(display_reduction_factor(q), r.factor) << r.zoom_percent << "%";
    }
}

TEST(DisplayReduction, BoxCellsWeighByCoverage) {
    doctest::ensure_library();
    flag_on on;
    // A 4 x 4 block reduced by 2: cells of (transparent, opaque red, ...) pixels.
    const uint32_t clear = 0xFF000000u, red = 0x00FF0000u, blue = 0x000000FFu, half_green = 0x8000FF00u;
    // The top byte is transparency, so a pixel weighs 255 minus it: clear weighs 0, red 255 and
    // half_green 127. The last cell therefore sums to 892 and gives red 218 and green 36.
    std::vector<uint32_t> block = {
        clear, red,   blue,  blue,  //
        clear, clear, blue,  blue,  //
        clear, clear, red,   half_green, //
        clear, clear, red,   red,   //
    };
    std::vector<uint8_t> mask(4 * 4 * 4, 0);
    // Mask rows lie 16 bytes apart, four times the block's width, and only the first four bytes of
    // each are filled.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) mask[size_t(y * 16 + x)] = uint8_t(y * 40 + x * 10);
    const uint8_t* m = mask.data();
    // In: the zoom as a fraction, the size, and the mapping with entries of 2.0, 4.0 and so on.
    // The call rewrites all three, which is why they are passed by address.
    Fixed zoom = percent(50), mapping[8];
    for (int i = 0; i < 8; ++i) mapping[i] = (i + 1) << 17;
    int32_t n = 4;
    const uint32_t* out = reduce_for_display(block.data(), &m, &zoom, &n, mapping, false);
    // The reduced pixels are in another buffer. The source block stays as it was, and the second
    // call below relies on that.
    ASSERT_NE(out, block.data());
    EXPECT_EQ(n, 2);
    EXPECT_EQ(zoom, 0x20000) << "the zoom becomes the view ratio";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(mapping[i], (i + 1) << 16);
    // Three clear pixels and one red: the red alone gives the colour, the top bytes their plain mean.
    EXPECT_EQ(out[0], (0xFFu * 3 / 4) << 24 | 0x00FF0000u);
    EXPECT_EQ(out[1], blue);
    EXPECT_EQ(out[2], 0xFFFFFFFFu) << "a fully transparent cell";
    // Red weighs 255 three times, the half green 127 once.
    EXPECT_EQ(out[3], (0x80u / 4) << 24 | (255u * 255 * 3 / (255 * 3 + 127)) << 16 | (127u * 255 / (255 * 3 + 127)) << 8);
    ASSERT_NE(m, mask.data()) << "the mask points at the reduced mask";
    EXPECT_EQ(m[0], (0 + 10 + 40 + 50) / 4);
    EXPECT_EQ(m[1], (20 + 30 + 60 + 70) / 4);
    EXPECT_EQ(m[8], (80 + 90 + 120 + 130) / 4) << "the reduced mask's rows lie four times its width apart";

    // The opaque flag weighs every pixel fully: the transparent cell keeps its colours.
    n = 4;
    // The first call left the view ratio in zoom, so it has to be set again, as does the size.
    zoom = percent(50);
    out = reduce_for_display(block.data(), nullptr, &zoom, &n, mapping, true);
    EXPECT_EQ(out[2], 0xFF000000u);
}

TEST(DisplayReduction, TwoThirdsWindowsShareTheMiddle) {
    doctest::ensure_library();
    flag_on on;
    std::vector<uint32_t> block(9);
    // Opaque reds of 0, 20 and up to 160, so all weights are equal and each result is a plain
    // mean.
    for (int i = 0; i < 9; ++i) block[size_t(i)] = uint32_t(i * 20) << 16;
    std::vector<uint8_t> mask(3 * 3 * 4, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) mask[size_t(y * 12 + x)] = uint8_t((y * 3 + x) * 10);
    const uint8_t* m = mask.data();
    // Two thirds of 0x30000 is 0x20000, and of 0x18000 is 0x10000.
    Fixed zoom = percent(60), mapping[8] = {0x30000, 0, 0, 0, 0, 0, 0, 0x18000};
    int32_t n = 3;
    const uint32_t* out = reduce_for_display(block.data(), &m, &zoom, &n, mapping, false);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(mapping[0], 0x20000);
    EXPECT_EQ(mapping[7], 0x10000);
    // Three pixels become two through overlapping 2 x 2 windows, so pixel 4, the centre, counts in
    // all four. The first window gives (0 + 1 + 3 + 4) * 20 / 4 = 40.
    auto mean = [&](int a, int b, int c, int d) { return uint32_t((a + b + c + d) * 20 / 4) << 16; };
    EXPECT_EQ(out[0], mean(0, 1, 3, 4));
    EXPECT_EQ(out[1], mean(1, 2, 4, 5));
    EXPECT_EQ(out[2], mean(3, 4, 6, 7));
    EXPECT_EQ(out[3], mean(4, 5, 7, 8));
    EXPECT_EQ(m[0], (0 + 10 + 30 + 40) >> 2);
    // The reduced mask is two wide with rows 8 bytes apart, so 8 + 1 is its last cell: 240 >> 2 =
    // 60.
    EXPECT_EQ(m[8 + 1], (40 + 50 + 70 + 80) >> 2);
}

TEST(DisplayReduction, NothingChangesWithTheFlagOffOrCloseUp) {
    doctest::ensure_library();
    std::vector<uint32_t> block(16, 0x00123456u);
    Fixed mapping[8] = {0x10000, 0, 0, 0, 0, 0, 0, 0};
    Fixed zoom = percent(25);
    int32_t n = 4;
    const uint8_t saved = general_prefs.u8(prefs_offset::options);
    general_prefs.set_u8(prefs_offset::options, uint8_t(saved & ~kPrefsFilterBelow100));
    EXPECT_EQ(reduce_for_display(block.data(), nullptr, &zoom, &n, mapping, false), block.data());
    // The zoom still becomes the view ratio, 4.0 for 25%, although the pixels and the size are
    // left alone.
    EXPECT_EQ(zoom, 0x40000);
    EXPECT_EQ(n, 4);
    Rect r{1, 2, 7, 9};
    snap_rect_to_reduction(&r, percent(25));
    // With the flag on, the same rectangle would get a bottom of 8 at this zoom.
    EXPECT_EQ(r.bottom, 7);
    // Restored before flag_on is built, because flag_on saves the byte it finds and would
    // otherwise put the cleared flag back at the end.
    general_prefs.set_u8(prefs_offset::options, saved);
    flag_on on;
    // 80% is a ratio of 1.25, too small for any factor, so even with the flag on the block comes
    // back as it is.
    zoom = percent(80);
    EXPECT_EQ(reduce_for_display(block.data(), nullptr, &zoom, &n, mapping, false), block.data());
    EXPECT_EQ(mapping[0], 0x10000);
}

TEST(DisplayReduction, RectanglesSnapToTheFactor) {
    flag_on on;
    // Rectangles grow outwards to multiples of the factor. At 25%, a factor of 4, top 1 and left 2
    // go down to 0, bottom 7 goes up to 8 and right 9 to 12. At 60% the multiples are of 3, and
    // edges already on one stay. A negative top or left is left unchanged.
    struct row {
        int zoom_percent;
        Rect in, out;
    } rows[] = {
        {25, {1, 2, 7, 9}, {0, 0, 8, 12}},
        {60, {1, 4, 7, 9}, {0, 3, 9, 9}},
        {100, {1, 2, 7, 9}, {1, 2, 7, 9}},
        {25, {-3, -5, 7, 9}, {-3, -5, 8, 12}},
    };
    for (const row& k : rows) {
        Rect r = k.in;
        snap_rect_to_reduction(&r, percent(k.zoom_percent));
        EXPECT_EQ(r.top, k.out.top) << k.zoom_percent;
        EXPECT_EQ(r.left, k.out.left) << k.zoom_percent;
        EXPECT_EQ(r.bottom, k.out.bottom) << k.zoom_percent;
        EXPECT_EQ(r.right, k.out.right) << k.zoom_percent;
    }
}

} // namespace
