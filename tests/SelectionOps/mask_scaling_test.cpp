// Scaling a mask resamples its plane: an enlargement interpolates by cubic weights keeping flat areas flat and
// the ends in place, a reduction averages; the bounds follow the factors. The resampler under it is checked
// row by row for each filter on small rasters whose results are worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "Base/current_document.h"
#include "EditOps/cubic_weights.h"
#include "EditOps/image_resample.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture_lifecycle.h"
#include "SelectionOps/mask_scaling.h"
#include "Selections/mask_channel.h"
#include "support/engine_test_setup.h"

namespace {

// A raster in memory that the resampler reads and writes row by row.
struct raster {
    // The elements lie row by row in v, so row y begins at y * cols. An input raster is filled
    // beforehand; an output raster states its size but starts with v empty and grows as rows are
    // written.
    int rows = 0, cols = 0;
    std::vector<uint32_t> v;
    // For a reader the index of the next row, for a writer the count of rows taken so far.
    int next = 0;
    // The count is at least 1 when compared, so -1 never matches and the writer runs to the end.
    int stop_after = -1; // the writer asks to stop after this many rows
};

// Rows are handed out strictly from the top down with no way back, so the resampler has to keep
// whatever earlier rows it still needs.
int16_t read_row(void* context, uint32_t* row) {
    auto* r = static_cast<raster*>(context);
    for (int x = 0; x < r->cols; ++x)
        row[x] = r->v[size_t(r->next * r->cols + x)];
    ++r->next;
    return 0;
}

// The row is stored before the stop is signalled, so the row that reaches stop_after is kept. Any
// other row returns 0, which lets the resampling go on.
int16_t write_row(void* context, uint32_t* row) {
    auto* r = static_cast<raster*>(context);
    r->v.insert(r->v.end(), row, row + r->cols);
    ++r->next;
    return r->next == r->stop_after ? 1 : 0;
}

raster make(int rows, int cols, std::vector<uint32_t> v) {
    return raster{rows, cols, std::move(v)};
}

// The element of a float plane.
uint32_t bits(float f) {
    // The bit pattern is copied, not the value converted: 1.0f becomes 0x3f800000, where a cast
    // would give 1.
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

std::vector<uint32_t> float_row(std::initializer_list<float> values) {
    std::vector<uint32_t> v;
    for (float f : values)
        v.push_back(bits(f));
    return v;
}

// Each field must be within 0 to 1023, since nothing is masked off and a larger value would spill
// into its neighbour. The top two bits stay clear: three fields of 1023 give 0x3fffffff.
uint32_t ten_bit(uint32_t r, uint32_t g, uint32_t b) {
    return r << 20 | g << 10 | b;
}

TEST(ImageResample, EachFilterOnSmallRasters) {
    struct row {
        const char* what;
        // With 0 the sizes choose the filter: equal sizes copy, a reduction averages areas and an
        // enlargement is bilinear. With 1 the enlargements below use cubic weights.
        uint8_t cubic;
        int32_t format;
        raster in;
        int out_rows, out_cols;
        // Ends map to ends, so 4 columns made into 7 step by 3 / 6 = 0.5. Halfway points use the
        // cubic weights -1/16, 9/16, 9/16, -1/16. For 0 0 100 100 the second result is -100/16 =
        // -6.25, stored as -6; the fourth is 56.25 - 6.25 = 50; the sixth repeats the edge column
        // and gives 56.25 + 56.25 - 6.25 = 106.25, stored as 106.
        std::vector<uint32_t> expected;
        int32_t result;
        // Bounds for the integer and float formats; the byte and ten-bit rows leave them 0 and are
        // not cut to them. Area averaging and cubic results are held to them, bilinear ones are
        // not: -50 and -100 pass a minimum of -10. For integers the fraction of a bound is
        // dropped, so an average of 15 under a minimum of 16.7 becomes 16.
        double minimum = 0, maximum = 0;
    } rows[] = {
        {"equal sizes copy any format", 0, 3, make(1, 2, {0x12345678u, 0x9abcdef0u}), 1, 2,
         {0x12345678u, 0x9abcdef0u}, kResampleDone},
        {"another size in an unsupported format is refused", 0, 1, make(1, 2, {1, 2}), 1, 3, {}, kResampleRefused},
        {"area averaging halves both ways", 0, kResampleFourChannels,
         make(2, 4, {0, 0, 0xffffffffu, 0xffffffffu, 0, 0, 0xffffffffu, 0xffffffffu}), 1, 2, {0, 0xffffffffu},
         kResampleDone},
        {"area averaging mixes a pair of columns", 0, kResampleMaskByte,
         make(2, 2, {0x00000000u, 0xc8000000u, 0x00000000u, 0xc8000000u}), 1, 1, {0x64000000u}, kResampleDone},
        {"bilinear puts the ends on the ends", 0, kResampleMaskByte, make(1, 2, {0x00000000u, 0xfe000000u}), 1, 3,
         {0x00000000u, 0x7f000000u, 0xfe000000u}, kResampleDone},
        {"bilinear down the rows", 0, kResampleFourChannels, make(2, 1, {0x00000000u, 0x00000064u}), 3, 1,
         {0x00000000u, 0x00000032u, 0x00000064u}, kResampleDone},
        {"cubic keeps a flat raster flat", 1, kResampleFourChannels,
         make(2, 2, {0x80402010u, 0x80402010u, 0x80402010u, 0x80402010u}), 3, 3,
         std::vector<uint32_t>(9, 0x80402010u), kResampleDone},
        {"cubic puts the ends on the ends", 1, kResampleMaskByte, make(1, 2, {0x00000000u, 0xfe000000u}), 1, 3,
         {0x00000000u, 0x7f000000u, 0xfe000000u}, kResampleDone},
        {"area averaging of integers", 0, kResampleIntegers, make(2, 2, {10, 20, 10, 20}), 1, 1, {15}, kResampleDone,
         -100, 100},
        {"area averaging of negative integers", 0, kResampleIntegers,
         make(2, 2, {uint32_t(-10), uint32_t(-20), uint32_t(-10), uint32_t(-20)}), 1, 1, {uint32_t(-15)},
         kResampleDone, -100, 100},
        {"area averaged integers are raised to the minimum", 0, kResampleIntegers, make(2, 2, {10, 20, 10, 20}), 1, 1,
         {16}, kResampleDone, 16.7, 100},
        {"area averaging of floats", 0, kResampleFloats, make(2, 2, float_row({1.5f, 2.5f, 1.5f, 2.5f})), 1, 1,
         float_row({2.0f}), kResampleDone, -10, 10},
        {"area averaging of ten-bit fields leaves the top bits clear", 0, kResampleTenBitChannels,
         make(2, 2, std::vector<uint32_t>(4, 0xffffffffu)), 1, 1, {0x3fffffffu}, kResampleDone},
        {"area averaging mixes ten-bit fields", 0, kResampleTenBitChannels,
         make(2, 2, {ten_bit(0, 1000, 8), ten_bit(1000, 0, 8), ten_bit(0, 1000, 8), ten_bit(1000, 0, 8)}), 1, 1,
         {ten_bit(500, 500, 8)}, kResampleDone},
        {"bilinear integers are not bounded", 0, kResampleIntegers, make(1, 2, {0, uint32_t(-100)}), 1, 3,
         {0, uint32_t(-50), uint32_t(-100)}, kResampleDone, -10, 10},
        {"bilinear floats", 0, kResampleFloats, make(1, 2, float_row({0.0f, 1.0f})), 1, 5,
         float_row({0.0f, 0.25f, 0.5f, 0.75f, 1.0f}), kResampleDone, 0, 1},
        {"bilinear ten-bit fields", 0, kResampleTenBitChannels, make(1, 2, {0, ten_bit(1000, 0, 1000)}), 1, 3,
         {0, ten_bit(500, 0, 500), ten_bit(1000, 0, 1000)}, kResampleDone},
        {"cubic integers overshoot an edge", 1, kResampleIntegers, make(1, 4, {0, 0, 100, 100}), 1, 7,
         {0, uint32_t(-6), 0, 50, 100, 106, 100}, kResampleDone, -1000, 1000},
        {"cubic integers are bounded", 1, kResampleIntegers, make(1, 4, {0, 0, 100, 100}), 1, 7,
         {0, 0, 0, 50, 100, 100, 100}, kResampleDone, 0, 100},
        {"cubic floats overshoot an edge", 1, kResampleFloats, make(1, 4, float_row({0, 0, 1, 1})), 1, 7,
         float_row({0, -0.0625f, 0, 0.5f, 1, 1.0625f, 1}), kResampleDone, -10, 10},
        {"cubic floats are bounded", 1, kResampleFloats, make(1, 4, float_row({0, 0, 1, 1})), 1, 7,
         float_row({0, 0, 0, 0.5f, 1, 1, 1}), kResampleDone, 0, 1},
        {"cubic ten-bit fields are bounded to their range", 1, kResampleTenBitChannels,
         make(1, 4, {0, 0, ten_bit(1023, 1023, 1023), ten_bit(1023, 1023, 1023)}), 1, 7,
         {0, 0, 0, ten_bit(512, 512, 512), ten_bit(1023, 1023, 1023), ten_bit(1023, 1023, 1023),
          ten_bit(1023, 1023, 1023)},
         kResampleDone},
    };
    // Built in each test that resamples, because a test may be run alone or in another order; a
    // repeated call succeeds too.
    ASSERT_TRUE(build_resample_tables());
    for (row& r : rows) {
        SCOPED_TRACE(r.what);
        raster out{r.out_rows, r.out_cols, {}};
        EXPECT_EQ(resample_image(r.cubic, r.in.rows, r.in.cols, r.out_rows, r.out_cols, read_row, &r.in, write_row,
                                 &out, 0, r.format, r.minimum, r.maximum),
                  r.result);
        // Comparing the whole vector checks the number of rows written as well as their values,
        // and for a refused size that nothing was written.
        EXPECT_EQ(out.v, r.expected);
        // An enlargement still needs a row below the last one for its weights; it has to reuse the
        // last row rather than ask the reader for another.
        EXPECT_LE(r.in.next, r.in.rows) << "no row is read past the last";
    }
}

TEST(ImageResample, TheWriterStopsItAndSizesAreBounded) {
    ASSERT_TRUE(build_resample_tables());
    raster in = make(2, 1, {1, 2});
    // Four rows are asked for, and the writer starts at row 0 and asks to stop after 2.
    raster out{4, 1, {}, 0, 2};
    EXPECT_EQ(resample_image(1, 2, 1, 4, 1, read_row, &in, write_row, &out, 0, kResampleFourChannels, 0, 0),
              kResampleStopped);
    EXPECT_EQ(out.v.size(), 2u) << "the rows before the stop stay written";
    raster none{1, 1, {}};
    EXPECT_EQ(resample_image(0, 0, 1, 1, 1, read_row, &in, write_row, &none, 0, kResampleFourChannels, 0, 0),
              kResampleRefused);
    // 32768 is one more than a signed 16-bit size can hold.
    EXPECT_EQ(resample_image(0, 1, 1, 1, 32768, read_row, &in, write_row, &none, 0, kResampleFourChannels, 0, 0),
              kResampleRefused);
    EXPECT_TRUE(none.v.empty());
}

TEST(ImageResample, CubicWeightsSumToTheirScale) {
    ASSERT_TRUE(build_resample_tables());
    ASSERT_TRUE(build_resample_tables()) << "a second call keeps the tables";
    // Entry 0 lies exactly on the second of the four samples, which takes the full weight. Entry
    // 2048 lies halfway to the third, where the outer samples weigh -1/16 and the inner ones 9/16.
    const float(*f)[4] = cubic_weights_float();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0][1], 1.0f);
    EXPECT_EQ(f[2048][0], -0.0625f);
    EXPECT_EQ(f[2048][1], 0.5625f);
    EXPECT_EQ(f[2048][3], -0.0625f);
    const int16_t(*w)[4] = cubic_weights();
    ASSERT_NE(w, nullptr);
    // The integer weights are scaled by 8192, so -512 is -1/16 and 4608 is 9/16. A sum other than
    // 8192 would make a flat area lighter or darker.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(w[i][0] + w[i][1] + w[i][2] + w[i][3], 8192) << i;
    EXPECT_EQ(w[0][1], 8192);
    EXPECT_EQ(w[128][0], -512);
    EXPECT_EQ(w[128][1], 4608);
}

class MaskScaling : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("maskscaling")); }
    void SetUp() override {
        layer = new_picture(kH, kW, 0xFF000000u);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, kH, kW}, 255));
        // A block of 0 in the middle of 255.
        std::vector<uint8_t> row(kW);
        // The block covers columns 4 to 11 and rows 4 to 7. It is wider than high, as the mask is,
        // so factors applied to the wrong axis show up.
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x)
                row[size_t(x)] = (x >= 4 && x < 12 && y >= 4 && y < 8) ? 0 : 255;
            slot_database(layer->layer_mask->plane)->pb_put_mask_packed(short(y), 0, kW, row.data());
        }
    }
    void TearDown() override { dispose_picture(layer); }
    // Takes x before y, while the plane is addressed row first.
    uint8_t at(int x, int y) {
        uint8_t v = 0;
        slot_database(layer->layer_mask->plane)->pb_get_mask_packed(short(y), short(x), 1, &v, false);
        return v;
    }
    static constexpr int16_t kH = 12, kW = 16;
    picture* layer = nullptr;
};

TEST_F(MaskScaling, TheValuesFollowTheFactors) {
    struct row {
        float x, y;
        int16_t width, height;
        // Doubling moves the block to columns 8 to 23 and rows 8 to 15, halving to columns 2 to 5
        // and rows 2 to 3. The points keep clear of the edges, where the filters mix 0 and 255.
        int block_x, block_y; // a point inside the block after scaling
        int out_x, out_y;     // a point well outside it
    } const rows[] = {
        {2.0f, 2.0f, 32, 24, 15, 11, 1, 1},
        {0.5f, 0.5f, 8, 6, 3, 2, 0, 5},
        {2.0f, 0.5f, 32, 6, 15, 3, 30, 0},
    };
    bool first = true;
    for (const row& r : rows) {
        SCOPED_TRACE(r.x);
        // Scaling changes the mask in place, so without this the second row would scale the result
        // of the first. The first row uses the mask that the framework's own SetUp made.
        if (!first) {
            // A fresh mask for each row.
            TearDown();
            SetUp();
        }
        first = false;
        ASSERT_TRUE(scale_mask(layer->layer_mask, r.x, r.y));
        EXPECT_EQ(layer->layer_mask->bounds.right - layer->layer_mask->bounds.left, r.width);
        EXPECT_EQ(layer->layer_mask->bounds.bottom - layer->layer_mask->bounds.top, r.height);
        EXPECT_EQ(at(r.block_x, r.block_y), 0);
        EXPECT_EQ(at(r.out_x, r.out_y), 255);
    }
}

TEST_F(MaskScaling, ASizeOutOfRangeLeavesTheMask) {
    const Rect before = layer->layer_mask->bounds;
    // The mask is 16 wide: 0.01 leaves less than one column, and 4000 would need 64000, more than
    // 16 bits with a sign can hold. As each refusal leaves the mask alone, one mask serves all
    // four factors.
    for (float f : {0.0f, 0.01f, -1.0f, 4000.0f}) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(scale_mask(layer->layer_mask, f, 1.0f));
        EXPECT_EQ(layer->layer_mask->bounds.right, before.right);
        EXPECT_EQ(at(5, 5), 0);
    }
    EXPECT_FALSE(scale_mask(nullptr, 2.0f, 2.0f));
}

} // namespace
