// The "behind" compositors: paint under what a 32-bit destination holds, coverage merged, against the plain
// rule on seeded random rows and the worked merge.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DrawKit/row_compositors.h"
#include "composite_reference.h"

using namespace composite_ref;

namespace {

// n_full: the new coverage at full amount.
uint32_t reference_behind(int32_t amount, uint32_t d, uint32_t s, int32_t n_full) {
    // The top byte is inverted coverage: 0 is fully covered, 255 is empty.
    const int32_t top = channel(d, 3);
    if (top == 0) return d;
    // Full amount skips the scaling. Otherwise the product rounds down: 255 at 0x8000 becomes 127,
    // and at 0xFFFF it becomes 254.
    int64_t n = amount == 0x10000 ? n_full : floor_div(int64_t{n_full} * amount, 65536);
    // Amounts above 0x10000 can overshoot: 255 at 0x18000 gives 382, cut to 255.
    n = std::min<int64_t>(n, 255);
    if (n <= 0) return d;
    // Nothing is there to mix with, so the paint's colour is taken whole and its own top byte is
    // dropped.
    if (top == 255) return (s & 0xFFFFFFu) | static_cast<uint32_t>(255 - n) << 24;
    // Full paint fills whatever was uncovered, so the top byte becomes 0. The general merge below
    // cannot serve here: with cd = 127 its rounding gives 256, and 255 - 256 would wrap the top
    // byte to 0xFF, which means empty.
    if (n == 255) return blend(d, s, 257 * top) & 0xFFFFFFu;
    const int64_t cd = 255 - top;
    // Union of two coverages, n + cd - n * cd / 255, with 257 / 65536 standing in for 1 / 255. For
    // n = 100 and cd = 55 the product term is 21 and merged is 134.
    const int64_t merged = n + cd - floor_div(n * cd * 257, 65536);
    // The paint's weight is the share of the merged coverage that it adds: (134 - 55) * 65536 /
    // 134 = 38636. The divisor cannot be zero, since n is at least 1 here and the product term
    // stays below cd.
    const auto weight = static_cast<int32_t>((merged - cd) * 65536 / merged);
    return (blend(d, s, weight) & 0xFFFFFFu) | static_cast<uint32_t>(255 - merged) << 24;
}

// Names where paint and coverage come from: a row of pixels or one colour, with a coverage row,
// the pixels' own inverted top byte, or full coverage throughout.
enum class Kind { pixels_coverage, pixels_alpha, color_coverage, color };

const struct {
    const char* name;
    Kind kind;
} kBehind[] = {
    {"composite_behind_pixels_coverage_row", Kind::pixels_coverage},
    {"composite_behind_pixels_alpha_row", Kind::pixels_alpha},
    {"composite_behind_color_coverage_row", Kind::color_coverage},
    {"composite_behind_color_row", Kind::color},
};

// Destination top bytes of every kind: covered, empty and partly covered.
std::vector<uint32_t> random_destination(std::mt19937& gen, size_t n) {
    std::vector<uint32_t> out = random_pixels(gen, n);
    const std::vector<uint8_t> tops = random_bytes(gen, n);
    // random_pixels alone would seldom give a top byte of exactly 0 or 255; taking the tops from
    // random_bytes makes each about a third of the row, so every branch of the rule is reached.
    for (size_t i = 0; i < n; ++i)
        out[i] = (out[i] & 0xFFFFFFu) | uint32_t{tops[i]} << 24;
    return out;
}

TEST(BehindCompositors, EveryCompositorFollowsTheMergeRule) {
    std::mt19937 gen(2024);
    for (const auto& c : kBehind) {
        // 0x0101 sits just below the first visible step: 255 * 257 = 65535 rounds down to 0, so
        // even full coverage must leave the row unchanged. 0x18000 reaches the cap.
        for (int32_t amount : {0x10000, 0xFFFF, 0x8000, 0x0101, 0x18000, 0}) {
            SCOPED_TRACE(testing::Message() << c.name << " amount 0x" << std::hex << amount);
            const size_t n = 240;
            std::vector<uint32_t> dst = random_destination(gen, n), src = random_pixels(gen, n);
            const std::vector<uint8_t> coverage = random_bytes(gen, n), tops = random_bytes(gen, n);
            for (size_t i = 0; i < n; ++i)
                src[i] = (src[i] & 0xFFFFFFu) | uint32_t{tops[i]} << 24;
            // The colour's top byte is random too, so a compositor that let it through into the
            // destination would show up.
            const uint32_t colour = static_cast<uint32_t>(gen());
            // Worked out before the compositor runs, because the row is overwritten in place.
            std::vector<uint32_t> expected(n);
            for (size_t i = 0; i < n; ++i) {
                switch (c.kind) {
                case Kind::pixels_coverage:
                    expected[i] = reference_behind(amount, dst[i], src[i], coverage[i]);
                    break;
                case Kind::pixels_alpha:
                    expected[i] = reference_behind(amount, dst[i], src[i], 255 - channel(src[i], 3));
                    break;
                case Kind::color_coverage:
                    expected[i] = reference_behind(amount, dst[i], colour, coverage[i]);
                    break;
                case Kind::color:
                    expected[i] = reference_behind(amount, dst[i], colour, 255);
                    break;
                }
            }
            const std::vector<uint32_t> before = dst;
            const auto count = static_cast<int16_t>(n);
            switch (c.kind) {
            case Kind::pixels_coverage:
                composite_behind_pixels_coverage_row(amount, dst.data(), src.data(), coverage.data(), count);
                break;
            case Kind::pixels_alpha:
                composite_behind_pixels_alpha_row(amount, dst.data(), src.data(), count);
                break;
            case Kind::color_coverage:
                composite_behind_color_coverage_row(amount, dst.data(), colour, coverage.data(), count);
                break;
            case Kind::color:
                composite_behind_color_row(amount, dst.data(), colour, count);
                break;
            }
            // Reports at most three pixels per compositor and amount, which keeps one broken rule
            // from flooding the log.
            int failures = 0;
            for (size_t i = 0; i < n && failures < 3; ++i)
                if (dst[i] != expected[i]) {
                    ++failures;
                    ADD_FAILURE() << "pixel " << i << ": destination " << hex(before[i]) << " gives "
                                  << hex(dst[i]) << ", expected " << hex(expected[i]);
                }
        }
    }
}

TEST(BehindCompositors, WorkedMergeAndTheCoveredAndEmptyEnds) {
    const uint32_t white = 0x00FFFFFFu;
    const struct {
        const char* what;
        uint32_t d;
        uint8_t coverage;
        uint32_t expected;
    } cases[] = {
        // Cd = 127, D = 128 + 127 - 63 = 192, weight (65 << 16) / 192 = 0x56AA, top byte 255 - 192.
        {"half under half", pixel(128, 0, 0, 0), 128, pixel(63, 86, 86, 86)},
        {"fully covered never changes", pixel(0, 1, 2, 3), 255, pixel(0, 1, 2, 3)},
        {"empty takes the paint", pixel(255, 1, 2, 3), 100, pixel(155, 255, 255, 255)},
        // The paint shows through the 127 of 255 left uncovered: weight 257 * 128.
        {"full paint under half", pixel(128, 0, 0, 0), 255, pixel(0, 128, 128, 128)},
        {"no paint", pixel(128, 0, 0, 0), 0, pixel(128, 0, 0, 0)},
    };
    // Each case is a row of one pixel at full amount, so the coverage byte is used unscaled.
    for (const auto& c : cases) {
        uint32_t row = c.d;
        composite_behind_color_coverage_row(0x10000, &row, white, &c.coverage, 1);
        EXPECT_EQ(hex(row), hex(c.expected)) << c.what;
    }
    // Top byte 40 means 215 of 255 is covered; paint without a coverage row counts as 255 and
    // closes the remaining gap.
    uint32_t row = pixel(40, 10, 10, 10);
    composite_behind_color_row(0x10000, &row, white, 1);
    EXPECT_EQ(row >> 24, 0u) << "full paint under a partly covered pixel leaves it covered";
}

} // namespace
