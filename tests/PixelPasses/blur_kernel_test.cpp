// The circular kernel sampler against plain forms of its formulas: extents and weights (the 1.5-pixel
// kernel's 31587, 8189 and 298 among them), row reads with wrap-around and clamped edges (pixels and mask
// values, reads reaching more than a picture width out), and the four reductions, coverage-weighted under
// either convention with the cases no cell or every cell is covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PixelPasses/blur_kernel.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "pass_planes.h"

namespace blur_kernel_test {

// The weights from the fall-off 1 - 3 d^2 + 2 d^3, each kept as a float, normalised by their double sum.
std::vector<int32_t> reference_weights(Fixed radius, const Rect& e) {
    std::vector<float> w;
    double sum = 0;
    const double g = 65536.0 / double(radius);
    for (int i = e.top; i < e.bottom; ++i)
        for (int j = e.left; j < e.right; ++j) {
            const double d2 = (i * g) * (i * g) + (j * g) * (j * g);
            w.push_back(d2 >= 1.0 ? 0.0f : float(1.0 - 3.0 * d2 + 2.0 * d2 * std::sqrt(d2)));
            sum += w.back();
        }
    std::vector<int32_t> out;
    for (float v : w)
        out.push_back(w.size() == 1 ? 65536 : int32_t(double(v) / sum * 65536.0 + 0.5));
    return out;
}

struct kernel_holder {
    blur_kernel k{};
    explicit kernel_holder(Fixed radius) {
        blur_kernel_init(&k, radius);
        EXPECT_TRUE(build_kernel_weights(&k));
    }
    ~kernel_holder() { blur_kernel_free(&k); }
    int cells() const { return (k.extent.bottom - k.extent.top) * (k.extent.right - k.extent.left); }
    std::vector<int32_t> weights() const { return std::vector<int32_t>(k.weights, k.weights + cells()); }
};

TEST(BlurKernelWeights, NamedRadii) {
    struct weight_case {
        Fixed radius;
        int side;
        std::vector<int32_t> weights;
    };
    const int32_t c = 17118, s = 8559, d = 3545;
    for (const weight_case& w : {
             weight_case{0x8000, 1, {65536}},
             weight_case{0x4000, 1, {65536}},
             weight_case{0, 1, {65536}},
             weight_case{0x10000, 3, {0, 0, 0, 0, 65536, 0, 0, 0, 0}},
             weight_case{0x18000, 3, {298, 8189, 298, 8189, 31587, 8189, 298, 8189, 298}},
             weight_case{
                 0x20000, 5, {0, 0, 0, 0, 0, 0, d, s, d, 0, 0, s, c, s, 0, 0, d, s, d, 0, 0, 0, 0, 0, 0}},
         }) {
        kernel_holder h(w.radius);
        const int n = (1 - w.side) / 2;
        EXPECT_EQ(h.k.extent.top, n);
        EXPECT_EQ(h.k.extent.left, n);
        EXPECT_EQ(h.k.extent.bottom, 1 - n);
        EXPECT_EQ(h.k.extent.right, 1 - n);
        EXPECT_EQ(h.weights(), w.weights) << std::hex << w.radius;
    }
}

TEST(BlurKernelWeights, MatchTheFallOffAndSumToOne) {
    for (const Fixed radius : {0x8001, 0xC000, 0x28000, 0x34CCC, 0x70000, 0x1F8000}) {
        kernel_holder h(radius);
        const int n = int((int64_t{0x8000} - radius) >> 16);
        ASSERT_EQ(h.k.extent.top, n);
        ASSERT_EQ(h.k.extent.right, 1 - n);
        const std::vector<int32_t> w = h.weights();
        EXPECT_EQ(w, reference_weights(radius, h.k.extent)) << std::hex << radius;
        int64_t sum = 0;
        for (int32_t v : w)
            sum += v;
        EXPECT_NEAR(double(sum), 65536.0, double(w.size()) / 2) << std::hex << radius;
    }
}

TEST(BlurKernelWeights, RefusedTableAndEmptyExtent) {
    blur_kernel k{};
    blur_kernel_init(&k, 0x30000);
    set_memory_fail_countdown(1);
    EXPECT_FALSE(build_kernel_weights(&k));
    set_memory_fail_countdown(0);
    EXPECT_EQ(k.weights, nullptr);
    blur_kernel_free(&k);
    // A kernel wider than any canvas is held to the largest canvas, whose table no block can hold.
    blur_kernel_init(&k, 0x7FFFFFFF);
    EXPECT_EQ(k.extent.top, -max_canvas_side);
    EXPECT_FALSE(build_kernel_weights(&k));
    EXPECT_EQ(k.weights, nullptr);
    // A negative radius has no cells: every reduction sees an empty extent.
    blur_kernel_init(&k, -0x30000);
    EXPECT_TRUE(build_kernel_weights(&k));
    const uint32_t cell = 0x12345678;
    EXPECT_EQ(apply_kernel_weights(&k, &cell, true, false, false, false), 0xFF000000u);
    EXPECT_EQ(apply_kernel_weights(&k, &cell, false, false, true, false), 0u);
    EXPECT_EQ(apply_kernel_weights(&k, &cell, false, false, false, true), 0u);
    EXPECT_EQ(apply_kernel_weights(&k, &cell, false, false, false, false), 0u);
    blur_kernel_free(&k);
}

constexpr int kHeight = 9, kWidth = 11;

// A slot of a row read as the reads lay it down: the row and column wrapped once with wrap-around, else
// (and where one wrap does not reach) the nearest edge, a clamped column made fully transparent without
// wrap-around.
uint32_t reference_slot(const std::vector<uint32_t>& cells, bool wrap, int row, int column) {
    auto wrapped_once = [&](int i, int n) { return wrap ? (i < 0 ? i + n : i >= n ? i - n : i) : i; };
    const int r = std::clamp(wrapped_once(row, kHeight), 0, kHeight - 1);
    const int c = wrapped_once(column, kWidth);
    const uint32_t v = cells[size_t(r * kWidth + std::clamp(c, 0, kWidth - 1))];
    return c >= 0 && c < kWidth ? v : wrap ? v : v | 0xFF000000u;
}

struct row_case {
    const char* name;
    int row, column, count;
    bool wrap;
};

const row_case kRowCases[] = {
    {"inside", 4, 2, 6, false},
    {"left_clamped", 3, -3, 7, false},
    {"right_clamped", 3, 7, 7, false},
    {"both_sides_clamped", 0, -2, 15, false},
    {"above_clamped", -4, 1, 5, false},
    {"below_clamped", 12, 1, 5, false},
    {"left_wrapped", 3, -3, 7, true},
    {"right_wrapped", 8, 8, 6, true},
    {"both_sides_wrapped", 2, -4, 19, true},
    {"above_wrapped", -2, 0, 11, true},
    {"below_wrapped", 10, 3, 4, true},
    {"beyond_one_width_wrapped", 5, -15, 40, true},
    {"beyond_one_width_clamped", 5, -15, 40, false},
    {"wholly_left_clamped", 1, -20, 6, false},
    {"wholly_right_wrapped", 1, 25, 6, true},
};

std::ostream& operator<<(std::ostream& os, const row_case& c) {
    return os << c.name;
}

class KernelRowRead : public ::testing::TestWithParam<row_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
};

TEST_P(KernelRowRead, PixelsAndMaskValues) {
    const row_case& c = GetParam();
    pass_picture pp(kHeight, kWidth, c.wrap);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.pic->image_plane, 0));
    const std::vector<uint32_t> cells = pp.sample();
    pp.put(pp.pic->image_plane, cells);
    std::vector<uint32_t> got(size_t(c.count) + 1, 0xDEADBEEF);
    read_kernel_row(pp.pic.get(), nullptr, int16_t(c.row), int16_t(c.column), int16_t(c.count), got.data());
    for (int p = 0; p < c.count; ++p)
        ASSERT_EQ(got[size_t(p)], reference_slot(cells, c.wrap, c.row, c.column + p)) << "slot " << p;
    EXPECT_EQ(got.back(), 0xDEADBEEF) << "written past the count";

    // The mask values of a channel land in the low byte of each slot.
    mask_channel mask{};
    ASSERT_NO_FATAL_FAILURE(pp.make_mask(mask.plane, 0));
    std::vector<uint8_t> values(size_t(kHeight * kWidth));
    std::vector<uint32_t> as_cells(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        as_cells[i] = values[i] = uint8_t(i * 23 + 7);
    pp.put_mask(mask.plane, values);
    channel_entry entry{};
    entry.kind = channel_canvas_mask;
    entry.mask = &mask;
    std::fill(got.begin(), got.end(), 0xDEADBEEF);
    read_kernel_row(pp.pic.get(), &entry, int16_t(c.row), int16_t(c.column), int16_t(c.count), got.data());
    for (int p = 0; p < c.count; ++p)
        ASSERT_EQ(got[size_t(p)] & 0xFF, reference_slot(as_cells, c.wrap, c.row, c.column + p) & 0xFF)
            << "mask slot " << p;
    EXPECT_EQ(got.back(), 0xDEADBEEF);
    dispose_database_ref(mask.plane);
    dispose_database_ref(pp.pic->image_plane);
}

INSTANTIATE_TEST_SUITE_P(Rows, KernelRowRead, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reductions written from their formulas; coverage partial means as 64 / total in 16.16, or whole
// where that quotient does not fit.
uint32_t reference_reduce(const std::vector<int32_t>& w, const std::vector<uint32_t>& b, bool coverage,
                          bool in_top, bool low, bool top) {
    if (coverage) {
        int64_t total = 0, sums[3] = {0, 0, 0};
        bool partial = false;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] == 0) continue;
            const int64_t t = b[i] >> 24, cov = in_top ? t : 255 - t;
            if (cov == 0) {
                partial = true;
                continue;
            }
            const int64_t m = cov == 255 ? w[i] * 64 : (w[i] * cov * 257) >> 10;
            partial = partial || cov != 255;
            total += m;
            for (int k = 0; k < 3; ++k)
                sums[k] += int64_t((b[i] >> (16 - 8 * k)) & 0xFF) * m;
        }
        if (total == 0) return in_top ? 0u : 0xFF000000u;
        const int64_t a = ((total * 255 >> 6) + 0x8000) >> 16;
        uint32_t out = uint32_t(in_top ? a : 255 - a) << 24;
        for (int k = 0; k < 3; ++k) {
            int64_t v;
            if (!partial)
                v = ((sums[k] >> 6) + 0x8000) >> 16;
            else if (total > 128)
                v = ((int64_t(fixed_mul(Fixed(sums[k]), fixed_div(64 << 16, Fixed(total)))) >> 6) + 0x8000) >>
                    16;
            else
                v = std::lround(double(sums[k]) / double(total));
            out |= uint32_t(v) << (16 - 8 * k);
        }
        return out;
    }
    auto mean = [&](int shift) {
        int64_t sum = 0;
        for (size_t i = 0; i < w.size(); ++i)
            sum += int64_t(w[i]) * ((b[i] >> shift) & 0xFF);
        return uint32_t((sum + 0x8000) >> 16);
    };
    if (low) return mean(0);
    if (top) return mean(24) << 24;
    return mean(16) << 16 | mean(8) << 8 | mean(0);
}

// The plain weighted mean of a coverage-weighted colour: what the rounding above approximates.
double exact_channel(const std::vector<int32_t>& w, const std::vector<uint32_t>& b, bool in_top, int shift) {
    double total = 0, sum = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const int t = int(b[i] >> 24), cov = in_top ? t : 255 - t;
        total += double(w[i]) * cov;
        sum += double(w[i]) * cov * double((b[i] >> shift) & 0xFF);
    }
    return sum / total;
}

struct reduce_case {
    const char* name;
    Fixed radius;
    bool wrap;
};

const reduce_case kReduceCases[] = {
    {"half_pixel", 0x8000, false}, {"one_and_a_half", 0x18000, false}, {"two_and_a_half", 0x28000, true},
    {"four", 0x40000, false},      {"four_tiled", 0x40000, true},
};

std::ostream& operator<<(std::ostream& os, const reduce_case& c) {
    return os << c.name;
}

class KernelReduce : public ::testing::TestWithParam<reduce_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
};

// Every mode at every pixel of a picture whose rows hold top bytes 0 and 255 among others, the edges
// reached by the larger kernels.
TEST_P(KernelReduce, EveryModeAtEveryPixel) {
    const reduce_case& c = GetParam();
    pass_picture pp(kHeight, kWidth, c.wrap);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.pic->image_plane, 0));
    const std::vector<uint32_t> cells = pp.sample();
    pp.put(pp.pic->image_plane, cells);
    kernel_holder h(c.radius);
    const std::vector<int32_t> w = h.weights();
    std::vector<uint32_t> gathered(w.size());
    const Rect e = h.k.extent;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            gather_kernel_pixels(&h.k, pp.pic.get(), nullptr, int16_t(y), int16_t(x), gathered.data());
            size_t at = 0;
            for (int r = e.top; r < e.bottom; ++r)
                for (int q = e.left; q < e.right; ++q)
                    ASSERT_EQ(gathered[at++], reference_slot(cells, c.wrap, y + r, x + q)) << y << ", " << x;
            struct mode {
                bool coverage, in_top, low, top;
            };
            for (const mode& m : {mode{true, false, false, false}, mode{true, true, false, false},
                                  mode{false, false, true, false}, mode{false, false, false, true},
                                  mode{false, false, false, false}, mode{true, false, true, true}}) {
                const uint32_t got =
                    apply_kernel_weights(&h.k, gathered.data(), m.coverage, m.in_top, m.low, m.top);
                ASSERT_EQ(got, reference_reduce(w, gathered, m.coverage, m.in_top, m.low, m.top))
                    << std::hex << "at " << std::dec << y << ", " << x << " modes " << m.coverage << m.in_top
                    << m.low << m.top;
                if (!m.coverage || (got >> 24) == (m.in_top ? 0u : 255u)) continue;
                for (int shift : {16, 8, 0})
                    ASSERT_NEAR(double((got >> shift) & 0xFF), exact_channel(w, gathered, m.in_top, shift),
                                1.0);
            }
        }
    dispose_database_ref(pp.pic->image_plane);
}

INSTANTIATE_TEST_SUITE_P(Radii, KernelReduce, ::testing::ValuesIn(kReduceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Coverage mode at its ends: every weighted cell fully covered gives the plain weighted mean with full
// coverage; none covered gives no colour and no coverage in either convention; the faintest coverage still
// gives the covered cell's colour (64 / total no longer fits 16.16 there).
TEST(KernelReduceCoverage, Ends) {
    kernel_holder h(0x18000);
    const std::vector<int32_t> w = h.weights();
    std::vector<uint32_t> b(9);
    for (size_t i = 0; i < 9; ++i)
        b[i] = uint32_t(i * 0x1F0D07 + 0x102030) & 0x00FFFFFFu;
    const uint32_t plain = apply_kernel_weights(&h.k, b.data(), false, false, false, false);
    EXPECT_EQ(apply_kernel_weights(&h.k, b.data(), true, false, false, false), plain);
    for (uint32_t& v : b)
        v |= 0xFF000000u;
    EXPECT_EQ(apply_kernel_weights(&h.k, b.data(), true, true, false, false), plain | 0xFF000000u);

    EXPECT_EQ(apply_kernel_weights(&h.k, b.data(), true, false, false, false), 0xFF000000u);
    for (uint32_t& v : b)
        v &= 0x00FFFFFFu;
    EXPECT_EQ(apply_kernel_weights(&h.k, b.data(), true, true, false, false), 0u);

    // Only a corner (weight 298) covered, by 1 of 255: total (298 x 257) >> 10 = 74.
    for (uint32_t& v : b)
        v |= 0xFF000000u;
    b[0] = 0xFE000000u | 0xC86432u;
    EXPECT_EQ(apply_kernel_weights(&h.k, b.data(), true, false, false, false), 0xFFC86432u);
}

// A kernel reaching past the left edge of an opaque picture without wrap-around: the missing cells repeat
// the row's first pixel fully transparent, add no colour and leave the result partly covered; with
// wrap-around they come from the row's right end and the result is fully covered.
TEST(KernelReduceCoverage, LeftEdge) {
    start_pass_tiles();
    for (const bool wrap : {false, true}) {
        pass_picture pp(kHeight, kWidth, wrap);
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.pic->image_plane, 0));
        std::vector<uint32_t> cells = pp.sample();
        for (uint32_t& v : cells)
            v &= 0x00FFFFFFu;
        pp.put(pp.pic->image_plane, cells);
        kernel_holder h(0x28000);
        std::vector<uint32_t> gathered(size_t(h.cells()));
        gather_kernel_pixels(&h.k, pp.pic.get(), nullptr, 4, 0, gathered.data());
        EXPECT_EQ(gathered[0],
                  wrap ? cells[size_t(2 * kWidth + kWidth - 2)] : cells[size_t(2 * kWidth)] | 0xFF000000u);
        const uint32_t got = apply_kernel_weights(&h.k, gathered.data(), true, false, false, false);
        if (wrap) {
            EXPECT_EQ(got >> 24, 0u);
        } else {
            EXPECT_GT(got >> 24, 0u);
        }
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(double((got >> shift) & 0xFF), exact_channel(h.weights(), gathered, false, shift),
                        1.0);
        dispose_database_ref(pp.pic->image_plane);
    }
}

} // namespace blur_kernel_test
