// Scaling a tiling byte map: every sample of the result against cubic Lagrange interpolation of the map
// taken as periodic (computed here in doubles), exact samples where the result lands on the source, and
// the maps refused: an unchanged size, a new side outside 1..32767, a header that does not fit its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "EditOps/byte_map_scaler.h"
#include "EditOps/cubic_weights.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/engine_test_setup.h"

namespace byte_map_scaler_test {

// The tests put a byte map into a handle, pass it to scale_byte_map and read the result back at
// raw byte offsets. make_map writes the header fields and samples and header_of reads the fields
// out again; map_header just carries them and does not match the block's layout. Expected samples
// come from reference, which resamples the source vector in doubles with weights from lagrange.
// The scratch tile library and the resample tables are prepared once, before the first test of the
// suite.
struct map_header {
    int16_t columns, rows;
    int32_t first; // the samples' offset
};

// The header fills 22 bytes, with the columns at 2, the rows at 4 and the samples' offset at 18.
// Left at -1, size becomes just enough for header and samples, so 60 samples give an 82-byte
// block. The arguments are not checked against each other, which is how the refused maps are made.
Handle make_map(int16_t columns, int16_t rows, const std::vector<uint8_t>& samples, int32_t first = 22,
                int32_t size = -1) {
    if (size < 0) size = first + int32_t(samples.size());
    Handle h = NewHandleClear(size);
    // The offset field ends at byte 22, so a shorter block comes back all zero with no header
    // written into it.
    if (size < 22) return h;
    std::memcpy(*h + 2, &columns, 2);
    std::memcpy(*h + 4, &rows, 2);
    std::memcpy(*h + 18, &first, 4);
    // Samples that would not fit are left out while the header still names their offset. An offset
    // of 4000 in a 200-byte block therefore writes nothing outside the block here.
    if (first >= 0 && first + int32_t(samples.size()) <= size)
        std::memcpy(*h + first, samples.data(), samples.size());
    return h;
}

map_header header_of(Handle h) {
    map_header m{};
    std::memcpy(&m.columns, *h + 2, 2);
    std::memcpy(&m.rows, *h + 4, 2);
    std::memcpy(&m.first, *h + 18, 4);
    return m;
}

// A smooth texture of the map's own period, with some fine grain.
std::vector<uint8_t> texture(int columns, int rows) {
    // The two waves add at most 90 and 30 to 128, so the values stay within 8 to 248 and the cast
    // to a byte cannot wrap.
    std::vector<uint8_t> v(size_t(columns) * size_t(rows));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            v[size_t(y * columns + x)] = uint8_t(
                std::lround(128 + 90 * std::sin(2 * M_PI * x / columns) * std::cos(2 * M_PI * y / rows) +
                            30 * std::sin(2 * M_PI * (x + 2 * y) / std::max(columns, rows))));
    return v;
}

// Weights for samples at -1, 0, 1 and 2, with t measured from sample 0. They add up to 1; t = 0
// gives 0, 1, 0, 0 and t = 0.5 gives -0.0625, 0.5625, 0.5625, -0.0625.
void lagrange(double t, double w[4]) {
    w[0] = -t * (t - 1) * (t - 2) / 6;
    w[1] = (t + 1) * (t - 1) * (t - 2) / 2;
    w[2] = -(t + 1) * t * (t - 2) / 2;
    w[3] = (t + 1) * t * (t - 1) / 6;
}

// The sample at output (i, j): the map taken as periodic, sampled at (i × columns / new columns, j × rows /
// new rows) by the four-point cubic through the neighbours -1 .. 2 in each direction.
double reference(const std::vector<uint8_t>& v, int columns, int rows, int new_columns, int new_rows, int i,
                 int j) {
    // The step is the ratio of the two sizes, not the factor asked for, so the rounded new width
    // still spans exactly one period. From 20 to 27 columns it is 20/27.
    const double px = double(i) * columns / new_columns, py = double(j) * rows / new_rows;
    const int x = int(std::floor(px)), y = int(std::floor(py));
    double wx[4], wy[4];
    lagrange(px - x, wx);
    lagrange(py - y, wy);
    double sum = 0;
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
            // The remainder of a negative number is negative in C++, hence the added columns and
            // second remainder: with 16 columns, -1 becomes 15. A one-column map wraps every
            // neighbour to column 0.
            const int sx = ((x + a - 1) % columns + columns) % columns;
            const int sy = ((y + b - 1) % rows + rows) % rows;
            sum += wy[b] * wx[a] * v[size_t(sy * columns + sx)];
        }
    // Negative weights can carry the sum out of byte range: neighbours 255, 0, 0, 255 at t = 0.5
    // give about -32, which becomes 0.
    return std::clamp(sum, 0.0, 255.0);
}

class ByteMapScaler : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("bytemap"));
        ASSERT_TRUE(build_resample_tables());
    }
    // An assertion can end a test early, so the countdown is cleared here as well, or later tests
    // would inherit the refused allocations.
    void TearDown() override { set_memory_fail_countdown(0); }
};

TEST_F(ByteMapScaler, EverySampleFollowsThePeriodicCubic) {
    struct scale_case {
        const char* what;
        int16_t columns, rows;
        double factor;
        bool checker; // sharp edges: the overshoot is clamped
    } cases[] = {
        {"doubled", 16, 12, 2.0, false},
        {"reduced", 37, 23, 0.6, false},
        {"enlarged by an odd factor", 20, 18, 1.37, false},
        {"one row", 24, 1, 1.5, false},
        {"two rows", 24, 2, 2.5, false},
        {"one sample", 1, 1, 5.0, false},
        {"a checkerboard doubled", 8, 8, 2.0, true},
    };
    for (const scale_case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> v = texture(k.columns, k.rows);
        if (k.checker)
            for (int y = 0; y < k.rows; ++y)
                for (int x = 0; x < k.columns; ++x)
                    v[size_t(y * k.columns + x)] = ((x + y) & 1) ? 255 : 0;
        Handle map = make_map(k.columns, k.rows, v);
        // The factor is 16.16 fixed point, so 2.0 is 0x20000 and 1.37 becomes 89784.
        const auto factor = int32_t(std::lround(k.factor * 65536));
        Handle out = scale_byte_map(map, factor);
        ASSERT_NE(out, nullptr);
        const map_header h = header_of(out);
        // Sizes round to the nearest whole sample with halves going up: 20 columns at 1.37 give
        // 27, and the single row at 1.5 gives 2.
        EXPECT_EQ(h.columns, (k.columns * factor + 0x8000) >> 16);
        EXPECT_EQ(h.rows, (k.rows * factor + 0x8000) >> 16);
        EXPECT_EQ(h.first, 22);
        ASSERT_EQ(get_handle_size(out), 22 + h.columns * h.rows);
        const auto* got = reinterpret_cast<const uint8_t*>(*out + 22);
        double worst = 0;
        for (int j = 0; j < h.rows; ++j)
            for (int i = 0; i < h.columns; ++i)
                worst = std::max(worst, std::abs(got[j * h.columns + i] -
                                                 reference(v, k.columns, k.rows, h.columns, h.rows, i, j)));
        // The reference is not rounded, so a correctly rounded byte may already differ by 0.5; the
        // rest of the limit leaves room for small arithmetic differences.
        EXPECT_LE(worst, 1.0);
        EXPECT_EQ(std::memcmp(*map + 22, v.data(), v.size()), 0) << "the map given was changed";
        free_handle(out);
        free_handle(map);
    }
}

TEST_F(ByteMapScaler, DoublingKeepsTheSourceSamplesExactly) {
    const int16_t columns = 13, rows = 9;
    std::vector<uint8_t> v(size_t(columns * rows));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = uint8_t((i * 97 + 31) & 0xFF);
    Handle map = make_map(columns, rows, v);
    Handle out = scale_byte_map(map, 0x20000);
    ASSERT_NE(out, nullptr);
    const auto* got = reinterpret_cast<const uint8_t*>(*out + 22);
    // Output column 2x of 26 falls at 2x * 13 / 26 = x, where the weights are 0, 1, 0, 0, so no
    // rounding difference is allowed at even positions.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            EXPECT_EQ(got[(2 * y) * (2 * columns) + 2 * x], v[size_t(y * columns + x)]) << x << ", " << y;
    free_handle(out);
    free_handle(map);
}

TEST_F(ByteMapScaler, MapsThatCannotBeScaledGiveNothing) {
    const std::vector<uint8_t> small = texture(10, 6), wide(20000, 7);
    // Each row spoils one condition. For example, 0x10400 takes 10 by 6 to 10.16 by 6.09, which
    // rounds back to 10 by 6, and 10 by 7 claims 70 samples where the block holds 60.
    struct refused_case {
        const char* what;
        int16_t columns, rows;
        const std::vector<uint8_t>* samples;
        int32_t first, size; // size -1: the samples' end
        int32_t factor;
        int32_t fail_after; // an allocation refused from now on (0: none)
    } cases[] = {
        {"the same size", 10, 6, &small, 22, -1, 0x10000, 0},
        {"a factor that rounds to the same size", 10, 6, &small, 22, -1, 0x10400, 0},
        {"a factor of 0", 10, 6, &small, 22, -1, 0, 0},
        {"a negative factor", 10, 6, &small, 22, -1, -0x20000, 0},
        {"a new width past 32767", 20000, 1, &wide, 22, -1, 0x20000, 0},
        {"no columns", 0, 6, &small, 22, -1, 0x20000, 0},
        {"negative rows", 10, -6, &small, 22, -1, 0x20000, 0},
        {"samples past the block", 10, 7, &small, 22, -1, 0x20000, 0},
        {"a sample offset past the block", 10, 6, &small, 4000, 200, 0x20000, 0},
        {"a negative sample offset", 10, 6, &small, -30, 200, 0x20000, 0},
        {"a block shorter than its header", 10, 6, &small, 22, 12, 0x20000, 0},
        {"no memory for the result", 10, 6, &small, 22, -1, 0x20000, 1},
    };
    for (const refused_case& k : cases) {
        SCOPED_TRACE(k.what);
        Handle map = make_map(k.columns, k.rows, *k.samples, k.first, k.size);
        // Set after make_map so that the source map gets its memory and the refusal falls inside
        // scale_byte_map; it is cleared before anything else runs.
        set_memory_fail_countdown(k.fail_after);
        Handle out = scale_byte_map(map, k.factor);
        set_memory_fail_countdown(0);
        EXPECT_EQ(out, nullptr);
        free_handle(out);
        free_handle(map);
    }
}

} // namespace byte_map_scaler_test
