// Sub-pixel sampling at tile seams and with every wrap mode against a reference built from the
// picture's values in an endless plane.
#include <algorithm>
#include <cstring>

#include "pictures_test_support.h"

#include "EditOps/cubic_weights.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"
#include "Pictures/subpixel_sampling.h"

using namespace pictest;

namespace {

// Checks the plane samplers against values worked out separately: a picture is painted with a hash
// of each pixel's position, and a small model of the wrap kinds says which pixel a coordinate must
// show. Coordinates are 16.16 fixed point with pixel centres at one half, so the tests take off
// half a pixel, or one and a half for 4 by 4 blocks, before splitting position from fraction. The
// fixture supplies a fresh 500 by 260 picture whose wrap fields the first tests change; the later
// tests build tiny pictures whose blends can be done by hand.
constexpr int kW = 500, kH = 260; // two column seams, one row seam

// Rounds towards minus infinity for a positive n, where plain division rounds towards zero.
// floor_div(-1, 500) is -((1 + 499) / 500) = -1, so the copy left of the picture gets number -1
// and not 0.
int floor_div(int v, int n) {
    return v >= 0 ? v / n : -((-v + n - 1) / n);
}
// The remainder is in 0..n-1 even for negative v: pos_mod(-300, 500) = -300 + 500 = 200.
int pos_mod(int v, int n) {
    return v - floor_div(v, n) * n;
}

// The picture repeated without end by its wrap kind, or its nearest pixel when it does not wrap.
struct endless {
    // When this is 0, kind and shift are ignored and coordinates are clamped to the edges.
    uint8_t wrap_on;
    // 1 repeats the picture plainly, 2 shifts each further row of copies sideways, and other
    // values shift each further column of copies vertically.
    int16_t kind;
    int shift;
    // For kind 2 the copy number comes from y and moves x: with shift 30, (0, -1) lies in copy row
    // -1, so it shows pixel (470, 259). For kind 3 the roles swap: with shift 20, (500, 259) lies
    // in copy column 1 and shows (0, 279 - 260 = 19).
    void map(int x, int y, int& px, int& py) const {
        if (!wrap_on) {
            px = std::clamp(x, 0, kW - 1);
            py = std::clamp(y, 0, kH - 1);
        } else if (kind == 1) {
            px = pos_mod(x, kW);
            py = pos_mod(y, kH);
        } else if (kind == 2) {
            int r = floor_div(y, kH);
            py = y - r * kH;
            px = pos_mod(x + shift * r, kW);
        } else {
            int k = floor_div(x, kW);
            px = x - k * kW;
            py = pos_mod(y + shift * k, kH);
        }
    }
};

// Depends on the coordinates alone, so an expected pixel can be computed without reading the plane
// under test. Neighbouring pixels get unrelated values, which makes a wrong row or column show up.
uint32_t value(int x, int y) {
    return hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 99);
}

class Sampling : public ::testing::Test {
  protected:
    // The tables are built before any sampling, and a failure there stops the test body from
    // running. make_layer takes rows before columns, while paint takes the width first.
    void SetUp() override {
        ASSERT_TRUE(build_resample_tables());
        pic = make_layer(kH, kW, 0, 0);
        paint(slot_database(pic->image_plane), kW, kH, value);
    }
    void TearDown() override { dispose_layer(pic); }
    picture* pic = nullptr;
};

// Runs each wrap mode over coordinates crowded around the seams at 240 and 480 and around the
// picture's edges, with some far outside so that more than one copy is crossed.
TEST_F(Sampling, NeighbourhoodMatchesEndlessPlaneAtSeamsAndEdges) {
    const endless modes[] = {{0, 1, 0}, {1, 1, 0}, {1, 2, 30}, {1, 3, 20}};
    const int cols[] = {-300, -2, -1, 0, 1, 238, 239, 240, 241, 479, 480, 498, 499, 500, 501, 1234};
    const int rows[] = {-2, -1, 0, 1, 238, 239, 240, 258, 259, 260, 261, 900};
    const int32_t fractions[] = {0, 0x4000, 0x8000, 0x8001, 0xFFFF};
    for (const auto& m : modes) {
        pic->wrap_on = m.wrap_on;
        pic->wrap_kind = m.kind;
        pic->brick_shift = static_cast<uint16_t>(m.shift);
        for (int cx : cols)
            for (int cy : rows)
                for (int32_t f : fractions) {
                    // The y fraction is the complement of the x fraction, so swapping the two axes
                    // is noticed: 0x4000 in x goes with 0xC000 in y. The remainder keeps a
                    // fraction of 0 at 0 instead of carrying into the next row.
                    const int32_t x = cx * 65536 + f, y = cy * 65536 + (0x10000 - f) % 0x10000;
                    uint32_t up[2], lo[2];
                    int32_t fx, fy;
                    fetch_plane_neighbourhood(pic, plane_image, x, y, up, lo, &fx, &fy, nullptr, 0);
                    // Taking off half a pixel gives the upper-left pixel of the four. At x = 240.0
                    // this leaves 239.5, so columns 239 and 240 are fetched, one from each side of
                    // the seam.
                    int64_t sx = static_cast<int64_t>(x) - 0x8000, sy = static_cast<int64_t>(y) - 0x8000;
                    if (!m.wrap_on) {
                        // The upper limit is one unit short of the last column, so the pair px, px
                        // + 1 stays inside the picture. Far to the right px is 498 and the
                        // fraction 0xFFFF, which puts nearly all the weight on column 499.
                        sx = std::clamp<int64_t>(sx, 0, (kW - 1) * 65536LL - 1);
                        sy = std::clamp<int64_t>(sy, 0, (kH - 1) * 65536LL - 1);
                    }
                    // The shift rounds down for negative values as well: -0x8000 gives pixel -1
                    // with fraction 0x8000.
                    const int px = static_cast<int>(sx >> 16), py = static_cast<int>(sy >> 16);
                    // Fractions come back in 15 bits, where 32768 would be a whole pixel; half a
                    // pixel, 0x8000, is returned as 0x4000.
                    ASSERT_EQ(fx, static_cast<int32_t>((sx & 0xFFFF) >> 1));
                    ASSERT_EQ(fy, static_cast<int32_t>((sy & 0xFFFF) >> 1));
                    // Offsets in the order of got: upper left, upper right, lower left, lower
                    // right.
                    const int dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
                    const uint32_t got[4] = {up[0], up[1], lo[0], lo[1]};
                    for (int i = 0; i < 4; ++i) {
                        int qx, qy;
                        m.map(px + dx[i], py + dy[i], qx, qy);
                        ASSERT_EQ(got[i], value(qx, qy))
                            << "wrap " << int(m.wrap_on) << " kind " << m.kind << " at " << cx << "," << cy
                            << " frac " << f << " value " << i;
                    }
                }
    }
}

// The same comparison for the 4 by 4 block that surrounds a point, with the coordinate lists
// widened to two pixels around the seams because the block reaches further.
TEST_F(Sampling, BlockOfSixteenMatchesEndlessPlane) {
    const endless modes[] = {{0, 1, 0}, {1, 1, 0}, {1, 2, 30}, {1, 3, 20}};
    const int cols[] = {-5, 0, 1, 2, 237, 238, 239, 240, 241, 242, 477, 478, 497, 498, 499, 500, 777};
    const int rows[] = {-1, 0, 1, 2, 237, 238, 239, 240, 256, 257, 258, 259, 300};
    for (const auto& m : modes) {
        pic->wrap_on = m.wrap_on;
        pic->wrap_kind = m.kind;
        pic->brick_shift = static_cast<uint16_t>(m.shift);
        for (int cx : cols)
            for (int cy : rows)
                for (int32_t f : {0, 0x7FFF, 0xC000}) {
                    const int32_t x = cx * 65536 + f, y = cy * 65536 + f;
                    uint32_t block[4][4];
                    int32_t fx, fy;
                    fetch_plane_block4x4(pic, plane_image, x, y, block, &fx, &fy, nullptr, 0);
                    // One and a half pixels come off: half for the pixel centre and one for the
                    // column before it. At x = 241.0 this leaves 239.5, so the block covers
                    // columns 239 to 242.
                    int64_t sx = static_cast<int64_t>(x) - 0x18000, sy = static_cast<int64_t>(y) - 0x18000;
                    if (!m.wrap_on) {
                        // The limit keeps all four columns inside: the largest px is 496, and the
                        // block then ends at column 499.
                        sx = std::clamp<int64_t>(sx, 0, (kW - 3) * 65536LL - 1);
                        sy = std::clamp<int64_t>(sy, 0, (kH - 3) * 65536LL - 1);
                    }
                    const int px = static_cast<int>(sx >> 16), py = static_cast<int>(sy >> 16);
                    // This fetch returns the full 16 bits of the fraction, unlike the 15 bits of
                    // the two by two fetch.
                    ASSERT_EQ(fx, static_cast<int32_t>(sx & 0xFFFF));
                    ASSERT_EQ(fy, static_cast<int32_t>(sy & 0xFFFF));
                    for (int i = 0; i < 4; ++i)
                        for (int j = 0; j < 4; ++j) {
                            int qx, qy;
                            // The first index of the block is the row and the second the column,
                            // hence j goes with x and i with y.
                            m.map(px + j, py + i, qx, qy);
                            ASSERT_EQ(block[i][j], value(qx, qy)) << "kind " << m.kind << " at " << cx << ","
                                                                  << cy << " value " << i << "," << j;
                        }
                }
    }
}

// The uneven steps land on many different fractions across the picture. Dividing a fine sample by
// 16 must bring it within 2 of the coarse byte.
TEST_F(Sampling, FineSamplesAreSixteenTimesTheBilinearOne) {
    for (int y = 3; y < kH * 65536; y += 1234567)
        for (int x = 5; x < kW * 65536; x += 2345671) {
            uint16_t argb[4], rgb[3];
            sample_picture_argb_fine(pic, x, y, argb);
            sample_picture_rgb_fine(pic, x, y, rgb);
            // The coarse blend floors twice; the fine one keeps four more bits.
            const uint32_t b = sample_picture_bilinear(pic, x, y);
            // Shifts in the order of the fine outputs: the three colour bytes from high to low,
            // then the top byte in slot 3. The rgb variant has only the first three slots.
            const int shifts[4] = {16, 8, 0, 24};
            for (int c = 0; c < 4; ++c) {
                const int coarse = static_cast<int>((b >> shifts[c]) & 0xFF);
                ASSERT_NEAR(argb[c] / 16.0, coarse, 2.0) << x << "," << y;
                if (c < 3) {
                    ASSERT_NEAR(rgb[c] / 16.0, coarse, 2.0) << x << "," << y;
                }
            }
        }
    // At a pixel centre both fractions are 0, so no rounding is involved and the result must be
    // exactly 16 times the byte, at most 255 x 16 = 4080.
    uint16_t at_centre[4];
    sample_picture_argb_fine(pic, 10 * 65536 + 0x8000, 20 * 65536 + 0x8000, at_centre);
    const uint32_t p = value(10, 20);
    EXPECT_EQ(at_centre[0], ((p >> 16) & 0xFF) * 16);
    EXPECT_EQ(at_centre[3], (p >> 24) * 16);
}

// At a centre the cubic weights must leave just the pixel itself. Column and row 1 are the lowest
// tried because the block starts one pixel earlier; at 0 it would be clamped and no longer lie
// around the point.
TEST_F(Sampling, CubicSamplesAtCentresAndOfConstants) {
    for (int x : {1, 239, 240, 300})
        for (int y : {1, 239, 240})
            EXPECT_EQ(sample_picture_argb(pic, x * 65536 + 0x8000, y * 65536 + 0x8000), value(x, y));
    picture* flat = make_layer(20, 20, 0, 0);
    paint(slot_database(flat->image_plane), 20, 20, [](int, int) { return 0x80402010u; });
    // In a constant picture the result shows whether the weights add up to one at an arbitrary
    // fraction. The four bytes differ, so exchanged channels would show too.
    EXPECT_EQ(sample_picture_argb(flat, 7 * 65536 + 0x1234, 9 * 65536 + 0xABCD), 0x80402010u);
    // An integer plane holding 10 and a float plane holding 0.25 give back their constants.
    picture_database holder{};
    // The test allocates this block and the float one itself, each with a count of 1, and disposes
    // of them by hand below.
    auto* block = new database_block{RIP_instance().CreatePictureDatabase(20, 20, 10, tdt_integers, 0, 0), 1};
    holder.block = block;
    flat->extra_plane = holder;
    EXPECT_EQ(sample_extra_plane(flat, 5 * 65536 + 0x3333, 6 * 65536 + 0x7777), 10u);
    float quarter = 0.25f;
    uint32_t bits;
    // The database is filled with 32-bit values, so the float's bit pattern is copied in here and
    // copied back out of the sample; a numeric conversion of 0.25 would give 0.
    std::memcpy(&bits, &quarter, sizeof bits);
    auto* fblock =
        new database_block{RIP_instance().CreatePictureDatabase(20, 20, bits, tdt_floats, 0, 0), 1};
    flat->wet_plane.block = fblock;
    uint32_t got_bits = sample_wet_plane(flat, 5 * 65536 + 0x3333, 6 * 65536 + 0x7777);
    float got;
    std::memcpy(&got, &got_bits, sizeof got);
    EXPECT_NEAR(got, 0.25f, 1e-6f);
    EXPECT_EQ(sample_aux_plane(flat, 0, 0), 0u); // no aux plane
    block->db->dispose_database();
    fblock->db->dispose_database();
    delete block;
    delete fblock;
    // The layer still points to the two deleted blocks, so both pointers are cleared before
    // dispose_layer sees them.
    flat->extra_plane.block = nullptr;
    flat->wet_plane.block = nullptr;
    dispose_layer(flat);
}

TEST_F(Sampling, CentresReturnThePixelAndHalfWayFloors) {
    // Inside the picture; its last column and row are sampled from the clamped neighbourhood.
    for (int x : {0, 100, 239, 240, 498})
        for (int y : {0, 239, 240, 258})
            EXPECT_EQ(sample_picture_bilinear(pic, x * 65536 + 0x8000, y * 65536 + 0x8000), value(x, y));
    const uint32_t up[2] = {0x00000000u, 0xFF0000FFu}, lo[2] = {0x00000000u, 0xFF0000FFu};
    EXPECT_EQ(blend_pixels_bilinear(up, lo, 16384, 0), 0x7F00007Fu); // 255 x 16384 / 32768 = 127.5
    // With an x fraction of 0 only the left column counts, and it is 0 in both rows, whatever the
    // y fraction.
    EXPECT_EQ(blend_pixels_bilinear(up, lo, 0, 32767), 0u);
}

TEST_F(Sampling, BeyondTheRightEdgeIsWithinOneOfTheLastColumn) {
    // The position is clamped to column 498 with fraction 32767 of 32768, so column 498 keeps a
    // tiny share and flooring can cost one step. The y coordinate is a centre and adds no error.
    const uint32_t got = sample_picture_bilinear(pic, (kW + 5) * 65536, 100 * 65536 + 0x8000);
    EXPECT_LE(colour_distance(got, value(kW - 1, 100)), 1);
}

TEST_F(Sampling, MissingPlanesGiveZero) {
    // The outputs start non-zero, so zeros afterwards prove that the fetch wrote them for the
    // absent plane.
    uint32_t up[2] = {1, 1}, lo[2] = {1, 1};
    int32_t fx = 5, fy = 5;
    fetch_plane_neighbourhood(pic, plane_extra, 0x8000, 0x8000, up, lo, &fx, &fy, nullptr, 0);
    EXPECT_EQ(up[0] | up[1] | lo[0] | lo[1], 0u);
    EXPECT_EQ(sample_picture_bilinear(nullptr, 0, 0), 0u);
}

// The kind field decides how the same 32 bits are blended. Each case fills the four pixels and
// samples their common corner, where every pixel weighs a quarter.
TEST(SamplingTyped, ByKindField) {
    picture* pic = make_layer(2, 2, 0, 0);
    IPictureDatabase* db = slot_database(pic->image_plane);
    auto put = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        uint32_t r0[2] = {a, b}, r1[2] = {c, d};
        db->pb_put(0, 0, 2, r0);
        db->pb_put(1, 0, 2, r1);
    };
    const int32_t mid = 65536; // half way between all four
    pic->kind = 2;
    put(10, 10, 10, 10);
    EXPECT_EQ(sample_picture_typed(pic, mid, mid), 10u);
    // The values must be blended as signed: -10 and 10 average to 0, while as unsigned numbers
    // they would average to 0x80000000.
    put(static_cast<uint32_t>(-10), 10, static_cast<uint32_t>(-10), 10);
    EXPECT_EQ(static_cast<int32_t>(sample_picture_typed(pic, mid, mid)), 0);
    pic->kind = 3;
    float f[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    uint32_t b[4];
    std::memcpy(b, f, sizeof b);
    put(b[0], b[1], b[2], b[3]);
    uint32_t bits = sample_picture_typed(pic, mid, mid);
    float got;
    std::memcpy(&got, &bits, sizeof got);
    EXPECT_NEAR(got, 2.5f, 1e-6f);
    // Kind 1 blends two 16-bit halves separately. Each half is 0xFFFF in two of the four pixels,
    // so each gives 65535 / 2, floored to 0x7FFF, with no carry between them.
    pic->kind = 1;
    put(0x00000000u, 0xFFFF0000u, 0x0000FFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(sample_picture_typed(pic, mid, mid), 0x7FFF7FFFu);
    // Kind 5 holds three 10-bit fields. Each is full in one pixel of the four: 1023 / 4 = 255.75,
    // floored to 0xFF.
    pic->kind = 5;
    put(0, 0x3FFu << 20, 0x3FFu, 0x3FFu << 10);
    EXPECT_EQ(sample_picture_typed(pic, mid, mid), (0xFFu << 20) | (0xFFu << 10) | 0xFFu);
    // Four pixels with top byte 0xFF and no colour give 0 for kind 0, not the 0xFF000000 that a
    // plain blend would return.
    pic->kind = 0;
    put(0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(sample_picture_typed(pic, mid, mid), 0u);
    dispose_layer(pic);
}

// Pixels whose top byte is 0xFF count as empty here: their colour is left out, but their top byte
// still takes part. A quarter of the way across, 255 x 0.75 = 191.25 gives 0xBF; at three
// quarters, 63.75 gives 0x3F.
TEST(SamplingCovered, LeavesTheColourOfEmptyPixelsOut) {
    picture* pic = make_layer(2, 2, 0, 0);
    IPictureDatabase* db = slot_database(pic->image_plane);
    struct row {
        uint32_t ul, ur, ll, lr;
        int32_t x, y;
        uint32_t want;
    } rows[] = {
        // The upper-left pixel empty: the right column's colour, the top byte still blended.
        {0xFF123456u, 0x00ABCDEFu, 0xFF123456u, 0x00ABCDEFu, 0x8000 + 0x4000, 0x8000, 0xBFABCDEFu},
        {0xFF123456u, 0x00ABCDEFu, 0xFF123456u, 0x00ABCDEFu, 0x8000 + 0xC000, 0x8000, 0x3FABCDEFu},
        // All four empty: colour 0, top byte E (255).
        {0xFF123456u, 0xFF654321u, 0xFFABCDEFu, 0xFF000000u, 0x10000, 0x10000, 0xFF000000u},
        // Only the lower pixel of a column empty: that column takes the upper colour.
        {0x00102030u, 0x00102030u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x8000, 0x10000, 0x7F102030u},
    };
    for (const auto& r : rows) {
        uint32_t r0[2] = {r.ul, r.ur}, r1[2] = {r.ll, r.lr};
        db->pb_put(0, 0, 2, r0);
        db->pb_put(1, 0, 2, r1);
        EXPECT_EQ(sample_picture_covered(pic, r.x, r.y), r.want) << std::hex << r.ul;
    }
    // With preserve transparency on a tile-aligned picture, top byte 0 is the empty value.
    pic->tile_aligned = 1;
    pic->preserve_transparency = 1;
    uint32_t r0[2] = {0x00000000u, 0x00000000u};
    db->pb_put(0, 0, 2, r0);
    db->pb_put(1, 0, 2, r0);
    EXPECT_EQ(sample_picture_covered(pic, 0x10000, 0x10000), 0u);
    dispose_layer(pic);
}

TEST(SamplingCovered, FinePrecisionForPickUpLayers) {
    picture* pic = make_layer(2, 2, 0, 0);
    IPictureDatabase* db = slot_database(pic->image_plane);
    const uint32_t r0[2] = {0xFF123456u, 0x00ABCDEFu}, r1[2] = {0xFF123456u, 0x00ABCDEFu};
    db->pb_put(0, 0, 2, r0);
    db->pb_put(1, 0, 2, r1);
    // The outputs start at 7 so that a slot left unwritten would be noticed.
    uint16_t out[4] = {7, 7, 7, 7};
    pic->tile_aligned = 1;
    pic->pick_up_color = 1;
    sample_picture_covered_fine(pic, 0x8000 + 0x4000, 0x8000, out);
    EXPECT_EQ(out[0], 0xAB * 16); // the only colour, unblended
    EXPECT_EQ(out[1], 0xCD * 16);
    EXPECT_EQ(out[2], 0xEF * 16);
    EXPECT_NEAR(out[3] / 16.0, 191.25, 1.0);
    // Without pick-up colour the argb fine sample, which blends the empty pixel's colour too.
    pic->pick_up_color = 0;
    sample_picture_covered_fine(pic, 0x8000 + 0x4000, 0x8000, out);
    EXPECT_NEAR(out[0] / 16.0, 0x12 + (0xAB - 0x12) * 0.25, 1.0);
    // A missing plane leaves the outputs as they were.
    picture_database saved = pic->image_plane;
    // Only the block pointer is taken off; the saved copy is put back before dispose_layer so that
    // the layer is disposed of with its plane attached.
    pic->image_plane.block = nullptr;
    uint16_t untouched[4] = {1, 2, 3, 4};
    sample_picture_argb_fine(pic, 0x8000, 0x8000, untouched);
    EXPECT_EQ(untouched[3], 4);
    pic->image_plane = saved;
    dispose_layer(pic);
}

TEST(SamplingAveraged, FivePointsByRadius) {
    picture* pic = make_layer(20, 20, 0, 0);
    IPictureDatabase* db = slot_database(pic->image_plane);
    // Around (10, 10) the values are 110, 100, 120, 109 and 111. They sum to 550 at spacing one,
    // and opposite points cancel at spacing three as well, so both radii expect 110.
    paint(db, 20, 20, [](int x, int y) { return static_cast<uint32_t>(x * 10 + y) | 0xAB000000u; });
    EXPECT_EQ(get_picture_pixel_averaged(pic, 10, 10, 0x17FFF), 0xAB000000u | 110u); // one pixel, top kept
    // Radius 1.5: points one apart; 5.0: three apart. Blue channel: (sum + 3) / 5, top byte 0.
    EXPECT_EQ(get_picture_pixel_averaged(pic, 10, 10, 0x18000), (110u * 5 + 3) / 5);
    EXPECT_EQ(get_picture_pixel_averaged(pic, 10, 10, 0x50000), (110u * 5 + 3) / 5);
    struct row {
        uint32_t blue[5];
        // Sums 4, 2 and 1 give (4 + 3) / 5 = 1, (2 + 3) / 5 = 1 and (1 + 3) / 5 = 0, so the
        // average rounds up from two fifths.
        uint32_t want;
    } rows[] = {{{1, 1, 1, 1, 0}, 1}, {{1, 1, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 0}};
    for (const auto& r : rows) {
        // The centre and its four direct neighbours, which are the points read at radius 1.5.
        const int pts[5][2] = {{5, 5}, {4, 5}, {6, 5}, {5, 4}, {5, 6}};
        for (int i = 0; i < 5; ++i)
            put_plane_pixel(pic, plane_image, static_cast<int16_t>(pts[i][0]),
                            static_cast<int16_t>(pts[i][1]), r.blue[i] << 16);
        EXPECT_EQ(get_picture_pixel_averaged(pic, 5, 5, 0x18000), r.want << 16);
    }
    dispose_layer(pic);
}

} // namespace
