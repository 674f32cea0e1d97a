// Reduced copies: the levels' layout for one tile and for a grid of tiles, the pixels of every level
// against an average computed here over the wrapped source, the two averages, the level a sample reads,
// a changed rectangle that misses the tile, and the picture's release taking its copies with it.
#include <gtest/gtest.h>

#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/mip.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "support/engine_test_setup.h"

namespace mip_test {

// Fixture for the tests below that go through real pictures: gtest runs its static set-up once,
// before the first test of the suite, and the tests then share the one scratch tile library it
// starts. Each test makes and releases its own pictures, so they do not depend on one another's
// order.
class MipLevels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mip_levels")); }
};

// Builds a picture by asking colour for each pixel by its coordinates and storing whole rows
// through the picture's slot database. Height comes before width, as in new_picture. Returns null
// when the picture cannot be made; otherwise the caller releases it.
picture* picture_of(int16_t height, int16_t width, uint32_t (*colour)(int x, int y)) {
    picture* p = new_picture(height, width, 0);
    if (!p) return nullptr;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = colour(x, y);
        slot_database(p->image_plane)->pb_put(y, 0, width, row.data());
    }
    return p;
}

uint32_t pixel_at(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
    return v;
}

// Each level's size is half the one before, rounded up, until both sides are 1: 100 gives 50, 25,
// 13, 7, 4, 2, 1. Levels from 1 on are stored one below the other, each with one extra column and
// row, so 100 x 60 needs a width of 50 + 1 = 51 and a height of 61 + 7 = 68.
TEST_F(MipLevels, LevelsHalveUntilOnePixelOrThirteen) {
    struct layout_case {
        const char* what;
        // In a grid the tiles stand side by side in the reduced picture: 2 x 3 tiles of 20 x 12
        // have a first level 10 + 1 wide, and six of them make 66. The height, 18, is that of one
        // tile's stack.
        int16_t height, width, across, down;
        std::vector<int32_t> d, e; // each level's tile size, level 0 first
        // A reduced width of 0 stands for no reduced picture at all, as with a single pixel.
        int32_t reduced_width, reduced_height;
    } cases[] = {
        {"100 x 60, one tile",
         60,
         100,
         1,
         1,
         {100, 50, 25, 13, 7, 4, 2, 1},
         {60, 30, 15, 8, 4, 2, 1, 1},
         51,
         68},
        {"one pixel: nothing to reduce", 1, 1, 1, 1, {1}, {1}, 0, 0},
        {"a grid of 2 x 3 images of 20 x 12",
         36,
         40,
         2,
         3,
         {20, 10, 5, 3, 2, 1},
         {12, 6, 3, 2, 1, 1},
         66,
         18},
        {"a square power of two", 64, 64, 1, 1, {64, 32, 16, 8, 4, 2, 1}, {64, 32, 16, 8, 4, 2, 1}, 33, 69},
        {"a strip keeps halving its width", 1, 9, 1, 1, {9, 5, 3, 2, 1}, {1, 1, 1, 1, 1}, 6, 8},
    };
    for (const layout_case& k : cases) {
        SCOPED_TRACE(k.what);
        picture* source = new_picture(k.height, k.width, 0);
        ASSERT_NE(source, nullptr);
        Mip mip;
        EXPECT_TRUE(mip.Prepare(source, false, k.across, k.down));
        ASSERT_EQ(mip.Levels(), int32_t(k.d.size()));
        EXPECT_EQ(mip.TileWidth(0), k.d[0]);
        EXPECT_EQ(mip.TileHeight(0), k.e[0]);
        int32_t row = 0;
        // Level 0 is the source itself, so it has neither the extra column and row nor a place in
        // the reduced picture; the checks on those start at 1.
        for (int32_t i = 1; i < mip.Levels(); ++i) {
            EXPECT_EQ(mip.TileWidth(i), k.d[size_t(i)] + 1) << i;
            EXPECT_EQ(mip.TileHeight(i), k.e[size_t(i)] + 1) << i;
            EXPECT_EQ(mip.LevelRow(i), row) << i;
            // The tile size is 16.16 fixed point and is halved exactly, unlike the pixel count,
            // which rounds up: at level 3 a width of 100 is 12.5 here but 13 pixels in the layout.
            EXPECT_EQ(mip.TileSizeWidth(i), (k.d[0] << 16) >> i) << i;
            EXPECT_EQ(mip.TileSizeHeight(i), (k.e[0] << 16) >> i) << i;
            // The next level starts below this one and its extra row: for 100 x 60, levels 1, 2
            // and 3 start at rows 0, 31 and 47.
            row += k.e[size_t(i)] + 1;
        }
        if (k.reduced_width == 0) {
            EXPECT_EQ(mip.Reduced(), nullptr);
        } else {
            ASSERT_NE(mip.Reduced(), nullptr);
            EXPECT_EQ(mip.Reduced()->width, k.reduced_width);
            EXPECT_EQ(mip.Reduced()->height, k.reduced_height);
            EXPECT_EQ(pixel_at(mip.Reduced(), 0, 0), 0xFFFFFFFFu) << "made white until built";
        }
        release_picture(source);
    }
}

TEST_F(MipLevels, ALargeSourceStopsAtThirteenLevels) {
    picture* source = new_picture(10000, 10000, 0);
    ASSERT_NE(source, nullptr);
    Mip mip;
    (void)mip.Prepare(source, false, 1, 1);
    ASSERT_EQ(mip.Levels(), 13);
    // Twelve halvings of 10000, rounded up, leave 3, so the cap ends the chain before it reaches
    // one pixel.
    EXPECT_EQ(mip.TileWidth(12), 3 + 1);
    EXPECT_EQ(mip.TileHeight(12), 3 + 1);
    mip.Release();
    EXPECT_EQ(mip.Levels(), 0);
    release_picture(source);
}

// The plain average treats the four bytes of a word as separate lanes and drops the fraction. The
// weighted one averages colour by each pixel's coverage, which is the top byte itself when
// top_is_weight is set and 255 minus it otherwise.
TEST_F(MipLevels, TheAveragesFloorAndWeighByCoverage) {
    struct plain_case {
        uint32_t a, b, c, d, out;
    } plains[] = {
        {0x01010101, 0x01010101, 0x01010101, 0x02020202, 0x01010101}, // 5 / 4 floors
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {0x03000000, 0x03000000, 0x03000000, 0x03000000, 0x03000000}, // low bits carry into their own lane
        {0x00FF0000, 0x00000000, 0x00FF0000, 0x00000000, 0x007F0000},
        {0x80402010, 0x00000000, 0x00000000, 0x00000000, 0x20100804},
    };
    for (const plain_case& k : plains)
        EXPECT_EQ(mip_plain_average(k.a, k.b, k.c, k.d), k.out) << std::hex << k.a;
    struct weighted_case {
        const char* what;
        uint32_t p[4];
        bool top_is_weight;
        uint32_t out;
    } weighted[] = {
        {"four clear pixels stay clear", {0xFF102030, 0xFF405060, 0xFFFFFFFF, 0xFF000000}, false, 0xFF000000},
        {"clear by the other convention", {0x00102030, 0x00405060, 0, 0}, true, 0},
        {"one opaque pixel gives its colour, a quarter covered",
         {0x00C08040, 0xFF000000, 0xFF000000, 0xFF000000},
         false,
         0xC0C08040},
        {"equal opaque pixels keep their colour",
         {0x00123456, 0x00123456, 0x00123456, 0x00123456},
         false,
         0x00123456},
        {"weights by the top byte", {0xFF0000FF, 0x00FF0000, 0x00FF0000, 0x00FF0000}, true, 0x3F0000FF},
    };
    for (const weighted_case& k : weighted)
        EXPECT_EQ(mip_weighted_average(k.p, k.top_is_weight), k.out) << k.what;
}

// The row kernel four outputs at a time and its scalar twin, on rows around the vector width, of bytes at
// 0 and 255 and of mixed bytes: each output the plain average of its block, nothing written past the row.
TEST_F(MipLevels, TheRowOfAveragesAndItsScalarTwinGiveTheSameWords) {
    struct row_case {
        const char* what;
        uint32_t (*word)(int k);
    } rows[] = {
        {"clear and opaque tops, white and black", [](int k) { return k % 3 ? 0xFFFFFFFFu : 0x00000000u; }},
        {"every byte 255 but one in four", [](int k) { return k % 4 ? 0xFFFFFFFFu : 0xFF00FF01u; }},
        {"mixed bytes", [](int k) { return uint32_t(k + 1) * 2654435761u ^ uint32_t(k) << 7; }},
    };
    for (const row_case& r : rows)
        for (int32_t n : {0, 1, 3, 4, 5, 7, 8, 9, 16, 17}) {
            // Each output reads two words from either row. The one word more gives the empty row
            // real storage to point at.
            std::vector<uint32_t> upper(size_t(2 * n) + 1), lower(upper.size());
            for (int k = 0; k < 2 * n; ++k) {
                upper[size_t(k)] = r.word(k);
                // The lower row takes its words from other indices than the upper, so that mixing
                // up the two rows can change the result.
                lower[size_t(k)] = r.word(3 * k + 5);
            }
            constexpr uint32_t kGuard = 0x5A5A5A5A;
            std::vector<uint32_t> vector(size_t(n) + 1, kGuard), scalar(vector);
            mip_plain_average_row(upper.data(), lower.data(), vector.data(), n);
            mip_plain_average_row_scalar(upper.data(), lower.data(), scalar.data(), n);
            for (int32_t u = 0; u < n; ++u) {
                const uint32_t want = mip_plain_average(upper[size_t(2 * u)], upper[size_t(2 * u + 1)],
                                                        lower[size_t(2 * u)], lower[size_t(2 * u + 1)]);
                EXPECT_EQ(vector[size_t(u)], want) << r.what << ", " << n << " wide, output " << u;
                EXPECT_EQ(scalar[size_t(u)], want) << r.what << ", " << n << " wide, output " << u;
            }
            EXPECT_EQ(vector[size_t(n)], kGuard) << r.what << ", " << n << " wide";
            EXPECT_EQ(scalar[size_t(n)], kGuard) << r.what << ", " << n << " wide";
        }
}

// A wrapping source, columns and rows in every channel, so that each level differs from the next.
uint32_t ramp(int x, int y) {
    return uint32_t(0x10 + 3 * y) << 24 | uint32_t(x * 32) << 16 | uint32_t(y * 60 + x) << 8 |
           uint32_t(x * y * 9);
}

TEST_F(MipLevels, EveryLevelAveragesTheWrappedLevelBefore) {
    picture* source = picture_of(4, 8, ramp);
    ASSERT_NE(source, nullptr);
    source->wrap_on = 1;
    source->wrap_kind = 1;
    Mip mip;
    // With false here the levels are compared with the plain average; the grid test passes true
    // and expects the weighted one.
    ASSERT_TRUE(mip.Prepare(source, false, 1, 1));
    ASSERT_EQ(mip.Levels(), 4);
    mip.BuildAll(nullptr);
    // The level before, d x e cells, read modulo its size: the box it wraps in.
    std::vector<uint32_t> before(8 * 4);
    int32_t d = 8, e = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            before[size_t(y * 8 + x)] = ramp(x, y);
    for (int32_t i = 1; i < mip.Levels(); ++i) {
        SCOPED_TRACE(i);
        const int32_t w = mip.TileWidth(i), h = mip.TileHeight(i);
        std::vector<uint32_t> level(size_t(w * h));
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) {
                // The modulo supplies the extra column and row: at level 1, u = 4 reads columns 8
                // and 9, which wrap to 0 and 1, so the last column repeats the first. It also
                // covers a side that is already 1, where both rows read are row 0.
                auto at = [&](int x, int y) { return before[size_t((y % e) * d + x % d)]; };
                const uint32_t want = mip_plain_average(at(2 * u, 2 * v), at(2 * u + 1, 2 * v),
                                                        at(2 * u, 2 * v + 1), at(2 * u + 1, 2 * v + 1));
                // The expected value is carried forward, not the pixel read back, so each level is
                // checked against a chain computed wholly in this test.
                level[size_t(v * w + u)] = want;
                EXPECT_EQ(pixel_at(mip.Reduced(), u, mip.LevelRow(i) + v), want) << u << "," << v;
            }
        // The next level reads this one without its wrap column and row.
        d = w - 1;
        e = h - 1;
        std::vector<uint32_t> kept(size_t(d * e));
        for (int v = 0; v < e; ++v)
            for (int u = 0; u < d; ++u)
                kept[size_t(v * d + u)] = level[size_t(v * w + u)];
        before = kept;
    }

    // A sample rounds its level to the nearest and holds it to the levels there are.
    struct sample_case {
        int32_t level;
        // Red is 32 per column, so level 1 averages columns 0 and 1 to 16, level 2 columns 0 to 3
        // to 48, and level 3 all eight to 112. Level 16 is held to 3 and level -5 to 0.
        int red; // at (0, 0) of the tile
    } samples[] = {{0, 0},        {0x6666, 0},    {0x8000, 16},    {0x10000, 16}, {0x18000, 48},
                   {0x20000, 48}, {0x30000, 112}, {16 << 16, 112}, {-5 << 16, 0}};
    for (const sample_case& k : samples)
        EXPECT_EQ(int((mip.Sample(0, 0, k.level, 0) >> 16) & 0xFF), k.red) << std::hex << k.level;
    release_picture(source);
}

TEST_F(MipLevels, AChangeOutsideTheTileBuildsNothingAndAGridBuildsEachTile) {
    picture* source = picture_of(4, 8, ramp);
    ASSERT_NE(source, nullptr);
    Mip mip;
    ASSERT_TRUE(mip.Prepare(source, true, 2, 1));
    // Rect runs top, left, bottom, right: this one begins at column 8, just past the last column
    // of the source.
    const Rect outside{0, 8, 4, 12};
    mip.BuildAll(&outside);
    // White is what the reduced picture holds before any build, so it shows that nothing was
    // written.
    EXPECT_EQ(pixel_at(mip.Reduced(), 0, 0), 0xFFFFFFFFu);
    // One pixel, at column 5 of row 1. Two tiles across 8 columns are 4 wide each, so it lies in
    // the second.
    const Rect in_second{1, 5, 2, 6};
    mip.BuildAll(&in_second);
    EXPECT_EQ(pixel_at(mip.Reduced(), 0, 0), 0xFFFFFFFFu) << "the first tile is not touched";
    // The second tile's copies begin one level-1 width along, at 2 + 1 = 3.
    EXPECT_NE(pixel_at(mip.Reduced(), mip.TileWidth(1), 0), 0xFFFFFFFFu) << "the whole second tile is made";
    const uint32_t p[4] = {ramp(4, 0), ramp(5, 0), ramp(4, 1), ramp(5, 1)};
    EXPECT_EQ(pixel_at(mip.Reduced(), mip.TileWidth(1), 0), mip_weighted_average(p, false));
    // One pixel a tile: the source is read at every level.
    picture* tiny = picture_of(1, 1, ramp);
    Mip single;
    EXPECT_TRUE(single.Prepare(tiny, false, 1, 1));
    single.BuildAll(nullptr);
    EXPECT_EQ(single.Levels(), 1);
    // The level asked for is held to 0, the only one, so the sample comes from the source pixel.
    EXPECT_EQ(single.Sample(0, 0, 5 << 16, 0), ramp(0, 0));
    release_picture(tiny);
    release_picture(source);
}

TEST_F(MipLevels, ThePicturesReleaseDeletesItsCopies) {
    struct probe : IMip {
        bool* gone;
        explicit probe(bool* g) : gone(g) {}
        ~probe() override { *gone = true; }
        uint32_t Sample(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    };
    bool gone = false;
    picture* pattern = new_picture(4, 4, 0);
    ASSERT_NE(pattern, nullptr);
    // Allocated with new because the picture deletes its copies on release; the test must not
    // delete them itself.
    pattern->mip = new probe(&gone);
    release_picture(pattern);
    EXPECT_TRUE(gone);
    // A real one, reduced picture and all, goes with its picture (the sanitizer sees any leak).
    picture* source = picture_of(4, 8, ramp);
    auto* mip = new Mip;
    ASSERT_TRUE(mip->Prepare(source, false, 1, 1));
    mip->BuildAll(nullptr);
    // From here the picture owns the copies. The other tests keep their Mip on the stack and never
    // attach it, since the release would then delete an object that was not made with new.
    source->mip = mip;
    release_picture(source);
}

} // namespace mip_test
