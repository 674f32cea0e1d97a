// The 16-bit row compositors: the normal and multiply methods against the plain per-pixel rules on seeded
// random rows, the direct paths at full amount, and rows left alone under other methods.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DrawKit/composite_pixel.h"
#include "DrawKit/row_compositors.h"
#include "composite_reference.h"

using namespace composite_ref;

namespace {

// Runs each tabled compositor on random rows and compares the result with pixels worked out one at
// a time here. The expected pixel comes from reference16 with the weight from weight16, except for
// the normal method at an amount of exactly 0x10000, where full_normal16 models the direct path.
// The compositors write the destination in place, so the expected pixels and the copy used in
// messages must be taken before run is called. A pixel is three 5-bit channels with a flag in bit
// 15, and the flag follows rules of its own, apart from the channels.
int32_t ch5(uint32_t p, int index) { // 2 red, 1 green, 0 blue
    return static_cast<int32_t>((p >> (5 * index)) & 31);
}

// Each channel is cut to 5 bits, so a value outside 0 to 31 wraps silently (32 becomes 0); callers
// must pass channels already in range.
uint16_t pixel16(bool flag, int32_t r, int32_t g, int32_t b) {
    return static_cast<uint16_t>((flag ? 0x8000 : 0) | (r & 31) << 10 | (g & 31) << 5 | (b & 31));
}

// The weight t is 16.16 and is halved to 15 bits, with 16384 added to round to nearest. Channel 0
// towards 31 at t = 0x8000: k = 16384, (31 * 16384 + 16384) / 32768 = 16. A partial weight keeps
// the destination's flag; a weight of 65536 or more returns x whole, flag included.
uint16_t blend16(uint16_t d, uint16_t x, int32_t t) {
    if (t >= 65536) return x;
    if (t <= 0) return d;
    const int64_t k = t / 2;
    int32_t c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int32_t>(ch5(d, i) + floor_div((ch5(x, i) - ch5(d, i)) * k + 16384, 32768));
    return pixel16((d & 0x8000) != 0, c[2], c[1], c[0]);
}

// Any method but normal is treated as multiply, so callers may pass just those two. Products are
// divided by 32 and the fraction dropped: 16 * 16 / 32 = 8. The source's flag travels in x and so
// reaches the result at full weight alone.
uint16_t reference16(int16_t method, uint16_t d, uint16_t s, int32_t t) {
    if (method == kCompositeNormal) return blend16(d, s, t);
    const uint16_t x = pixel16((s & 0x8000) != 0, ch5(d, 2) * ch5(s, 2) / 32, ch5(d, 1) * ch5(s, 1) / 32,
                               ch5(d, 0) * ch5(s, 0) / 32);
    return blend16(d, x, t);
}

// The first part of a name tells where the source comes from, a row of pixels or one colour; the
// rest tells what sets the weight of each pixel.
enum class Kind {
    pixels_fixed,
    pixels_coverage,
    pixels_flag,
    color_mask_flag,
    color_fixed,
    color_coverage,
    color_inverse,
    color
};

// Both looping tests walk this table, so an entry added here is covered by them once run, weight16
// and full_normal16 handle its kind. The name serves the failure messages.
const struct {
    const char* name;
    Kind kind;
} kCompositors16[] = {
    {"composite_pixels16_fixed_coverage_row", Kind::pixels_fixed},
    {"composite_pixels16_coverage_row", Kind::pixels_coverage},
    {"composite_pixels16_flag_row", Kind::pixels_flag},
    {"composite_color16_mask_flag_row", Kind::color_mask_flag},
    {"composite_color16_fixed_coverage_row", Kind::color_fixed},
    {"composite_color16_coverage_row", Kind::color_coverage},
    {"composite_color16_inverse_coverage_row", Kind::color_inverse},
    {"composite_color16_row", Kind::color},
};

// Holds the operands of all the kinds at once; a kind reads the ones it needs. The tests fill it
// by position, so the order of the members matters, and the vectors must be of equal length.
struct Rows16 {
    std::vector<uint16_t> dst, src, mask;
    std::vector<int32_t> fixed;
    std::vector<uint8_t> bytes;
    uint16_t colour = 0;
};

// About one pixel in five is drawn from the corner values, so that black, full channels and both
// flag states turn up often; 0x4210 has all three channels at 16 and the flag clear.
std::vector<uint16_t> random_pixels16(std::mt19937& gen, size_t n) {
    static const uint16_t corners[] = {0x0000, 0xFFFF, 0x7FFF, 0x8000, 0x7C00, 0x03E0, 0x001F, 0x4210};
    std::vector<uint16_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = gen() % 5 == 0 ? corners[gen() % std::size(corners)] : static_cast<uint16_t>(gen());
    return out;
}

// Passes n on unchanged, zero and negative counts included, so a test can see how the compositor
// itself treats them. A positive n must not exceed the length of the vectors.
void run(Kind kind, int16_t method, int32_t amount, Rows16& r, int16_t n) {
    switch (kind) {
    case Kind::pixels_fixed:
        return composite_pixels16_fixed_coverage_row(method, amount, r.dst.data(), r.src.data(),
                                                     r.fixed.data(), n);
    case Kind::pixels_coverage:
        return composite_pixels16_coverage_row(method, amount, r.dst.data(), r.src.data(), r.bytes.data(), n);
    case Kind::pixels_flag:
        return composite_pixels16_flag_row(method, amount, r.dst.data(), r.src.data(), n);
    case Kind::color_mask_flag:
        return composite_color16_mask_flag_row(method, amount, r.dst.data(), r.mask.data(), n, r.colour);
    case Kind::color_fixed:
        return composite_color16_fixed_coverage_row(method, amount, r.dst.data(), r.colour, r.fixed.data(),
                                                    n);
    case Kind::color_coverage:
        return composite_color16_coverage_row(method, amount, r.dst.data(), r.colour, r.bytes.data(), n);
    case Kind::color_inverse:
        return composite_color16_inverse_coverage_row(method, amount, r.dst.data(), r.colour, r.bytes.data(),
                                                      n);
    case Kind::color:
        return composite_color16_row(method, amount, r.dst.data(), r.colour, n);
    }
}

bool from_row(Kind kind) {
    return kind == Kind::pixels_fixed || kind == Kind::pixels_coverage || kind == Kind::pixels_flag;
}

// The flag kinds are all or nothing: the whole amount where bit 15 is set, otherwise 0.
// pixels_flag reads that bit from the source pixel itself, color_mask_flag from the separate mask
// row.
int32_t weight16(Kind kind, int32_t a, const Rows16& r, size_t i) {
    switch (kind) {
    case Kind::pixels_fixed:
    case Kind::color_fixed:
        return fixed_weight(a, r.fixed[i]);
    case Kind::pixels_coverage:
    case Kind::color_coverage:
        return byte_weight(a, r.bytes[i]);
    case Kind::color_inverse:
        return inverse_weight(a, r.bytes[i]);
    case Kind::pixels_flag:
        return (r.src[i] & 0x8000) ? a : 0;
    case Kind::color_mask_flag:
        return (r.mask[i] & 0x8000) ? a : 0;
    case Kind::color:
        return a;
    }
    return 0;
}

// The direct paths of the normal method at exactly full amount.
uint16_t full_normal16(Kind kind, const Rows16& r, size_t i, uint16_t d) {
    const uint16_t s = from_row(kind) ? r.src[i] : r.colour;
    switch (kind) {
    case Kind::pixels_fixed:
        // With the amount at one, the coverage is itself the weight and needs no product.
        return r.fixed[i] >= 65536 ? s : r.fixed[i] > 0 ? blend16(d, s, r.fixed[i]) : d;
    case Kind::pixels_coverage:
        // 257 * byte spreads 0 to 255 over 0 to 65535. A byte of 255 would still fall one short of
        // 65536 and be blended, so it is tested first.
        return r.bytes[i] == 255 ? s : r.bytes[i] > 0 ? blend16(d, s, 257 * r.bytes[i]) : d;
    case Kind::pixels_flag:
        return (s & 0x8000) ? s : d;
    case Kind::color_mask_flag:
        return (r.mask[i] & 0x8000) ? s : d;
    case Kind::color_fixed: {
        const int32_t q = r.fixed[i];
        if (q <= 0) return d;
        if (q >= 65536) return s;
        const int64_t k = q / 2;
        int32_t c[3];
        // No half is added here, unlike blend16: 0 towards 31 at q = 0x8000 gives 15, where
        // blend16 gives 16. Colour 0 subtracts a rounded-down share instead, so 31 becomes 31 - 15
        // = 16. The test is on the whole word, so 0x8000 does not take the black branch.
        for (int j = 0; j < 3; ++j)
            c[j] = static_cast<int32_t>(s == 0 ? ch5(d, j) - floor_div(ch5(d, j) * k, 32768)
                                               : ch5(d, j) + floor_div((ch5(s, j) - ch5(d, j)) * k, 32768));
        return pixel16((d & 0x8000) != 0, c[2], c[1], c[0]);
    }
    case Kind::color_coverage:
        // Full coverage takes the channels alone and leaves the destination's flag, whereas
        // color_fixed and color_inverse store the colour whole at their full end.
        if (r.bytes[i] == 255) return static_cast<uint16_t>((s & 0x7FFF) | (d & 0x8000));
        return r.bytes[i] > 0 ? blend16(d, s, 257 * r.bytes[i]) : d;
    case Kind::color_inverse:
        if (r.bytes[i] == 0) return s;
        // The weight runs backwards: byte 1 gives 65278, byte 254 gives 257, and 255 leaves the
        // destination.
        return r.bytes[i] < 255 ? blend16(d, s, 65535 - 257 * r.bytes[i]) : d;
    case Kind::color:
        return s;
    }
    return d;
}

TEST(RowCompositors16, NormalAndMultiplyFollowThePerPixelRules) {
    std::mt19937 gen(616);
    for (const auto& c : kCompositors16) {
        for (int16_t method : {kCompositeNormal, kCompositeMultiply}) {
            // 0xFFFF is the largest amount below one and must still blend. 0x14000 is above one,
            // so it is held to reference16 and not to the direct path.
            for (int32_t amount : {0x10000, 0xFFFF, 0x8000, 0x1234, 0x14000}) {
                // Colour 0 has a path of its own at full amount.
                for (bool black : {false, true}) {
                    SCOPED_TRACE(testing::Message() << c.name << " method " << method << " amount 0x"
                                                    << std::hex << amount << (black ? " colour 0" : ""));
                    const size_t n = 180;
                    // Braced initialisers are evaluated from left to right, so the draws come in a
                    // fixed order and a failure can be repeated. One generator serves all the
                    // combinations, so adding one changes the rows of those after it.
                    Rows16 r{random_pixels16(gen, n), random_pixels16(gen, n),
                             random_pixels16(gen, n), random_fixed(gen, n),
                             random_bytes(gen, n),    black ? uint16_t{0} : static_cast<uint16_t>(gen())};
                    std::vector<uint16_t> expected(n);
                    for (size_t i = 0; i < n; ++i) {
                        const uint16_t d = r.dst[i];
                        expected[i] = method == kCompositeNormal && amount == 0x10000
                                          ? full_normal16(c.kind, r, i, d)
                                          : reference16(method, d, from_row(c.kind) ? r.src[i] : r.colour,
                                                        weight16(c.kind, amount, r, i));
                    }
                    const std::vector<uint16_t> before = r.dst;
                    run(c.kind, method, amount, r, static_cast<int16_t>(n));
                    int failures = 0;
                    // Stops after three bad pixels, so that one broken combination does not flood
                    // the log.
                    for (size_t i = 0; i < n && failures < 3; ++i)
                        if (r.dst[i] != expected[i]) {
                            ++failures;
                            ADD_FAILURE() << "pixel " << i << ": destination " << hex(before[i]) << " gives "
                                          << hex(r.dst[i]) << ", expected " << hex(expected[i]);
                        }
                }
            }
        }
    }
}

TEST(RowCompositors16, OtherMethodsNoAmountAndNoPixelsLeaveTheRow) {
    std::mt19937 gen(17);
    for (const auto& c : kCompositors16) {
        // The list runs from -1 to 18 without 0 and 6.
        for (int16_t method : {-1, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
            Rows16 r{random_pixels16(gen, 6),          std::vector<uint16_t>(6, 0xFFFF),
                     std::vector<uint16_t>(6, 0xFFFF), std::vector<int32_t>(6, 0x10000),
                     std::vector<uint8_t>(6, 255),     0x7C1F};
            const std::vector<uint16_t> before = r.dst;
            run(c.kind, method, 0x10000, r, 6);
            EXPECT_EQ(r.dst, before) << c.name << " method " << method;
        }
        Rows16 r{random_pixels16(gen, 6),          std::vector<uint16_t>(6, 0xFFFF),
                 std::vector<uint16_t>(6, 0xFFFF), std::vector<int32_t>(6, 0x10000),
                 std::vector<uint8_t>(6, 255),     0x7C1F};
        const std::vector<uint16_t> before = r.dst;
        // The three calls share one row, since each must leave it as it was: no amount, no pixels,
        // then a negative count.
        run(c.kind, kCompositeNormal, 0, r, 6);
        run(c.kind, kCompositeNormal, 0x10000, r, 0);
        run(c.kind, kCompositeMultiply, 0x10000, r, -1);
        EXPECT_EQ(r.dst, before) << c.name;
    }
}

TEST(RowCompositors16, WorkedValues) {
    // Multiply of 31 by 31 is 30; the flag comes from the colour at full weight.
    uint16_t row = pixel16(false, 31, 31, 31);
    composite_color16_row(kCompositeMultiply, 0x10000, &row, pixel16(true, 31, 16, 0), 1);
    EXPECT_EQ(hex(row), hex(pixel16(true, 30, 15, 0)));
    // Below full weight the destination keeps its flag.
    row = pixel16(false, 0, 0, 0);
    // Each channel goes from 0 halfway to 31: 15.5 rounds up to 16.
    composite_color16_row(kCompositeNormal, 0x8000, &row, pixel16(true, 31, 31, 31), 1);
    EXPECT_EQ(hex(row), hex(pixel16(false, 16, 16, 16)));
    EXPECT_EQ(hex(blend_pixel16(0x8000, 0x7FFF, 0x8000)), hex(pixel16(true, 16, 16, 16)));
    // A full coverage byte stores the colour's channels under the destination's flag.
    const uint8_t full = 255;
    row = pixel16(true, 1, 2, 3);
    composite_color16_coverage_row(kCompositeNormal, 0x10000, &row, pixel16(false, 9, 9, 9), &full, 1);
    EXPECT_EQ(hex(row), hex(pixel16(true, 9, 9, 9)));
}

} // namespace
