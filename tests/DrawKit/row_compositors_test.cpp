// The 32-bit row compositors: every compositor under every method and several amounts against the plain
// per-pixel rules on seeded random rows (coverage none, full and partial), the direct paths of the normal
// method at full amount, and the worked values of the rules.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DrawKit/color_blend.h"
#include "DrawKit/composite_pixel.h"
#include "DrawKit/kit_random.h"
#include "DrawKit/row_compositors.h"
#include "GessaryRIPLib/RIPCombine.h"
#include "composite_reference.h"

using namespace composite_ref;

namespace {

// ---- the reference ----------------------------------------------------------------------------------

int32_t luminance(uint32_t p) {
    // Channel 2 is red, 1 green and 0 blue. The weights add up to 100 and the sum is not divided,
    // so values run to 25500 and small differences between colours are not rounded away.
    return 30 * channel(p, 2) + 59 * channel(p, 1) + 11 * channel(p, 0);
}

// X per channel from d and s, with s's top byte.
template <class F> uint32_t per_channel(uint32_t d, uint32_t s, F f) {
    // The function receives the destination channel first and the source channel second, which
    // matters for the methods that are not symmetric. At full weight the source's top byte ends up
    // in the pixel.
    return pixel(channel(s, 3), f(channel(d, 2), channel(s, 2)), f(channel(d, 1), channel(s, 1)),
                 f(channel(d, 0), channel(s, 0)));
}

// The packed form holds hue, saturation and value from the top byte down. The mask names the bytes
// that come from the source, and the rest, including the lowest byte, stay the destination's.
uint32_t hsv_with(uint32_t d, uint32_t s, uint32_t taken) {
    return composite_ref::hsv_to_rgb((composite_ref::rgb_to_hsv(d) & ~taken) |
                                     (composite_ref::rgb_to_hsv(s) & taken));
}

// The new pixel under method m with weight t; r is the dissolve draw, keep_top its colour-coverage form.
uint32_t reference_method(int m, uint32_t d, uint32_t s, int32_t t, int32_t r, bool keep_top) {
    // The case numbers are the method numbers passed to the compositors, so they have to stay in
    // step with the kComposite constants. An unknown method leaves the destination as it is.
    switch (m) {
    case 0:
        return blend(d, s, t);
    case 1:
        return blend(d, kit_hsl_to_rgb((kit_rgb_to_hsl(s) & 0xFFFF0000u) | (kit_rgb_to_hsl(d) & 0xFFFFu)), t);
    case 2:
        // The source plays no part here, and the top byte is inverted along with the colour.
        return blend(
            d, pixel(255 - channel(d, 3), 255 - channel(d, 2), 255 - channel(d, 1), 255 - channel(d, 0)), t);
    case 3:
        // Strictly greater: at equal luminance the destination stays, even if the two colours
        // differ.
        return luminance(s) > luminance(d) ? blend(d, s, t) : d;
    case 4: {
        const uint32_t lightness = (kit_rgb_to_hsl(s) >> 8) & 0xFF;
        return blend(d, kit_hsl_to_rgb((kit_rgb_to_hsl(d) & 0x00FFFFFFu) | lightness << 24), t);
    }
    case 5:
        // The draw lies in 0 to 65535 and a pixel is replaced when it is not above the weight.
        // Full weight, 65536, therefore replaces every pixel, while weight 0 still replaces on a
        // draw of 0.
        if (r > t) return d;
        return keep_top ? (s & 0xFFFFFFu) | (d & 0xFF000000u) : s;
    case 6:
        // Dividing by 256 instead of 255 darkens slightly: 255 * 255 / 256 = 254, so white times
        // white is not white.
        return blend(d, per_channel(d, s, [](int32_t a, int32_t b) { return a * b / 256; }), t);
    case 7:
        return blend(
            d, per_channel(d, s, [](int32_t a, int32_t b) { return 255 - (255 - a) * (255 - b) / 255; }), t);
    case 8:
        // The destination picks the branch. For a = 200 and b = 100 it is 255 - 111 * 155 / 255 =
        // 255 - 67 = 188, and for a = 100 and b = 200 it is 40000 / 255 = 156.
        return blend(d,
                     per_channel(d, s,
                                 [](int32_t a, int32_t b) {
                                     return a < 128 ? 2 * a * b / 255 : 255 - (511 - 2 * a) * (255 - b) / 255;
                                 }),
                     t);
    case 9:
        // The source moves the destination by at most about a quarter of the distance to black or
        // white. From 100, a source of 0 gives 100 - 128 * 100 / 510 = 75, and 255 gives 100 + 127
        // * 155 / 510 = 138.
        return blend(d,
                     per_channel(d, s,
                                 [](int32_t a, int32_t b) {
                                     return b < 128 ? a - (128 - b) * a / 510
                                                    : a + (b - 128) * (255 - a) / 510;
                                 }),
                     t);
    case 10:
        // The overlay rule with the two roles exchanged, so here the source picks the branch.
        return blend(d,
                     per_channel(d, s,
                                 [](int32_t a, int32_t b) {
                                     return b < 128 ? 2 * a * b / 255 : 255 - (255 - a) * (511 - 2 * b) / 255;
                                 }),
                     t);
    case 11:
        return blend(d, per_channel(d, s, [](int32_t a, int32_t b) { return std::min(a, b); }), t);
    case 12:
        return blend(d, per_channel(d, s, [](int32_t a, int32_t b) { return std::max(a, b); }), t);
    case 13: {
        // Here the weight scales the source before the difference is taken, and the result is not
        // blended with the destination. A weight above 65536 counts as 65536, and the top byte
        // remains the destination's.
        if (t <= 0) return d;
        const int64_t w = std::min(t, 65536);
        int32_t c[3];
        for (int i = 0; i < 3; ++i)
            c[i] =
                std::abs(channel(d, i) - static_cast<int32_t>(floor_div(channel(s, i) * w + 32768, 65536)));
        return pixel(channel(d, 3), c[2], c[1], c[0]);
    }
    case 14:
        return blend(d, hsv_with(d, s, 0xFF000000u), t);
    case 15:
        // A grey source has no saturation to give, and the pixel is left alone instead of being
        // turned grey.
        return (composite_ref::rgb_to_hsv(s) & 0x00FF0000u) == 0 ? d
                                                                 : blend(d, hsv_with(d, s, 0x00FF0000u), t);
    case 16:
        return blend(d, hsv_with(d, s, 0xFFFF0000u), t);
    case 17:
        return blend(d, hsv_with(d, s, 0x0000FF00u), t);
    default:
        return d;
    }
}

// ---- the compositors as one table ---------------------------------------------------------------------

enum class Kind {
    pixels_fixed,
    pixels_coverage,
    pixels_alpha,
    color_mask_alpha,
    color_fixed,
    color_coverage,
    color_inverse,
    color_row,
};

// The name serves only the failure messages; run chooses the function by the kind, so both columns
// have to agree.
struct Compositor {
    const char* name;
    Kind kind;
};

const Compositor kCompositors[] = {
    {"composite_pixels_fixed_coverage_row", Kind::pixels_fixed},
    {"composite_pixels_coverage_row", Kind::pixels_coverage},
    {"composite_pixels_alpha_row", Kind::pixels_alpha},
    {"composite_color_mask_alpha_row", Kind::color_mask_alpha},
    {"composite_color_fixed_coverage_row", Kind::color_fixed},
    {"composite_color_coverage_row", Kind::color_coverage},
    {"composite_color_inverse_coverage_row", Kind::color_inverse},
    {"composite_color_row", Kind::color_row},
};

// One set of buffers feeds all the kinds, each reading only the rows it needs. Only dst is written
// by a compositor.
struct Rows {
    std::vector<uint32_t> dst, src, mask;
    std::vector<int32_t> fixed;
    std::vector<uint8_t> bytes;
    uint32_t colour = 0;
};

// The draws come from the generator in a fixed sequence. Adding or moving one changes all later
// rows of a test, though they remain reproducible for its seed.
Rows random_rows(std::mt19937& gen, size_t n) {
    Rows r;
    r.dst = random_pixels(gen, n);
    r.src = random_pixels(gen, n);
    r.mask = random_pixels(gen, n);
    // Top bytes of the source and mask rows: none, full and partial as often as the other coverage kinds.
    const std::vector<uint8_t> tops = random_bytes(gen, n), mask_tops = random_bytes(gen, n);
    for (size_t i = 0; i < n; ++i) {
        // The alpha kinds read their coverage from these top bytes. Purely random ones would hit
        // exactly 0 or 255 only once in 128 pixels or so, leaving the edge cases thin.
        r.src[i] = (r.src[i] & 0xFFFFFFu) | uint32_t{tops[i]} << 24;
        r.mask[i] = (r.mask[i] & 0xFFFFFFu) | uint32_t{mask_tops[i]} << 24;
    }
    r.fixed = random_fixed(gen, n);
    r.bytes = random_bytes(gen, n);
    r.colour = random_pixels(gen, 1)[0];
    return r;
}

// Changes r.dst in place, so a caller that needs the old pixels must copy them first. The count is
// passed on unchecked, zero and negative values included.
void run(Kind kind, int16_t method, int32_t amount, Rows& r, int16_t n) {
    switch (kind) {
    case Kind::pixels_fixed:
        return composite_pixels_fixed_coverage_row(method, amount, r.dst.data(), r.src.data(), r.fixed.data(),
                                                   n);
    case Kind::pixels_coverage:
        return composite_pixels_coverage_row(method, amount, r.dst.data(), r.src.data(), r.bytes.data(), n);
    case Kind::pixels_alpha:
        return composite_pixels_alpha_row(method, amount, r.dst.data(), r.src.data(), n);
    case Kind::color_mask_alpha:
        return composite_color_mask_alpha_row(method, amount, r.dst.data(), r.mask.data(), n, r.colour);
    case Kind::color_fixed:
        return composite_color_fixed_coverage_row(method, amount, r.dst.data(), r.colour, r.fixed.data(), n);
    case Kind::color_coverage:
        return composite_color_coverage_row(method, amount, r.dst.data(), r.colour, r.bytes.data(), n);
    case Kind::color_inverse:
        return composite_color_inverse_coverage_row(method, amount, r.dst.data(), r.colour, r.bytes.data(),
                                                    n);
    case Kind::color_row:
        return composite_color_row(method, amount, r.dst.data(), r.colour, n);
    }
}

bool is_colour(Kind kind) {
    return kind != Kind::pixels_fixed && kind != Kind::pixels_coverage && kind != Kind::pixels_alpha;
}

// Gives the general weight of pixel i for amount a. The three inverse kinds treat a coverage byte
// of 0 as full and 255 as none; the plain colour row has no coverage and uses the amount itself.
int32_t weight_of(Kind kind, int32_t a, const Rows& r, size_t i) {
    switch (kind) {
    case Kind::pixels_fixed:
    case Kind::color_fixed:
        return fixed_weight(a, r.fixed[i]);
    case Kind::pixels_coverage:
    case Kind::color_coverage:
        return byte_weight(a, r.bytes[i]);
    case Kind::pixels_alpha:
        return inverse_weight(a, channel(r.src[i], 3));
    case Kind::color_mask_alpha:
        return inverse_weight(a, channel(r.mask[i], 3));
    case Kind::color_inverse:
        return inverse_weight(a, r.bytes[i]);
    case Kind::color_row:
        return a;
    }
    return 0;
}

// The colour through 16.16 coverage at full amount, without the rounding term; the colour 0 has its own
// form.
uint32_t colour_fixed_full(uint32_t d, uint32_t colour, int32_t q) {
    if (q <= 0) return d;
    // Full coverage stores the whole word, top byte included, while partial coverage keeps the
    // destination's top byte.
    if (q >= 65536) return colour;
    const int64_t k = q / 2;
    int32_t c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int32_t>(
            colour == 0 ? channel(d, i) - floor_div(channel(d, i) * k, 32768)
                        : channel(d, i) + floor_div((channel(colour, i) - channel(d, i)) * k, 32768));
    return pixel(channel(d, 3), c[2], c[1], c[0]);
}

// Inverse coverage k at full amount: whole at 0, blended between, untouched at 255.
uint32_t inverse_full(uint32_t d, uint32_t s, int32_t k) {
    // Between the ends the weight falls by 257 per step: k = 128 gives 65535 - 32896 = 32639, and
    // k = 254 still leaves 257. The value k = 0 is handled apart because 65535 would fall short of
    // a whole copy.
    if (k == 0) return s;
    return k < 255 ? blend(d, s, 65535 - 257 * k) : d;
}

// The direct paths of the normal method at exactly full amount.
uint32_t full_normal(Kind kind, const Rows& r, size_t i, uint32_t d) {
    // These results differ from the general rule in places: a byte of 255 copies the source whole,
    // where the general weight would stop just short of 65536. Partial bytes scale by 257, so 128
    // becomes 0x8080.
    switch (kind) {
    case Kind::pixels_fixed:
        return r.fixed[i] >= 65536 ? r.src[i] : r.fixed[i] > 0 ? blend(d, r.src[i], r.fixed[i]) : d;
    case Kind::pixels_coverage:
        return r.bytes[i] == 255 ? r.src[i] : r.bytes[i] > 0 ? blend(d, r.src[i], 257 * r.bytes[i]) : d;
    case Kind::pixels_alpha:
        return inverse_full(d, r.src[i], channel(r.src[i], 3));
    case Kind::color_mask_alpha:
        return inverse_full(d, r.colour, channel(r.mask[i], 3));
    case Kind::color_inverse:
        return inverse_full(d, r.colour, r.bytes[i]);
    case Kind::color_coverage:
        // Unlike the other kinds, full coverage here takes only the three colour bytes and keeps
        // the destination's top byte.
        if (r.bytes[i] == 255) return (r.colour & 0xFFFFFFu) | (d & 0xFF000000u);
        return r.bytes[i] > 0 ? blend(d, r.colour, 257 * r.bytes[i]) : d;
    case Kind::color_row:
        return r.colour;
    case Kind::color_fixed:
        return colour_fixed_full(d, r.colour, r.fixed[i]);
    }
    return d;
}

// Seeds the kit's global generator for a dissolve row; the reference follows it from the same state.
int32_t seed_kit_generator(int32_t seed) {
    // All the fields are set, so nothing an earlier test left in the shared generator can
    // influence the draws.
    kit_random_state.seed = seed;
    kit_random_state.scale = 1.0f / 2147483648.0f;
    kit_random_state.seeded = 1;
    return seed;
}

// Only the exact value 0x10000 selects the direct paths. 0xFFFF lies just below it, and 0x14000
// lies above full and must follow the general rule.
constexpr int32_t kAmounts[] = {0x10000, 0xFFFF, 0x8000, 0x1234, 0x14000};

TEST(RowCompositors, EveryCompositorAndMethodFollowsThePerPixelRules) {
    std::mt19937 gen(1234);
    for (const Compositor& c : kCompositors) {
        for (int16_t method = 0; method < kCompositeMethodCount; ++method) {
            for (int32_t amount : kAmounts) {
                SCOPED_TRACE(testing::Message()
                             << c.name << " method " << method << " amount 0x" << std::hex << amount);
                for (int16_t n : {int16_t{1}, int16_t{7}, int16_t{203}}) {
                    Rows r = random_rows(gen, static_cast<size_t>(n));
                    if (n == 7) r.colour = 0; // the colour 0 has paths of its own
                    // The seed is kept in 1 to 2147483646, because a multiplicative generator
                    // started at 0 would stay at 0.
                    int32_t state = seed_kit_generator(static_cast<int32_t>(1 + gen() % 2147483646u));
                    std::vector<uint32_t> expected(r.dst.size());
                    for (size_t i = 0; i < expected.size(); ++i) {
                        const uint32_t d = r.dst[i];
                        const uint32_t s = is_colour(c.kind) ? r.colour : r.src[i];
                        int32_t draw = -1;
                        if (method == kCompositeDissolve) {
                            // The state advances before it is read, and does so for every pixel
                            // whatever its weight, since a skipped draw would shift all the draws
                            // after it. The draw is made of bits 12 to 27.
                            state = park_miller(state);
                            draw = (state >> 12) & 0xFFFF;
                        }
                        // The direct forms apply to the normal method at exactly full amount; any
                        // other pairing goes through the general weight and method. The last
                        // argument marks the one kind whose dissolve keeps the destination's top
                        // byte.
                        expected[i] = method == kCompositeNormal && amount == 0x10000
                                          ? full_normal(c.kind, r, i, d)
                                          : reference_method(method, d, s, weight_of(c.kind, amount, r, i),
                                                             draw, c.kind == Kind::color_coverage);
                    }
                    // Kept for the failure message, as the run overwrites the row.
                    const std::vector<uint32_t> before = r.dst;
                    run(c.kind, method, amount, r, n);
                    int failures = 0;
                    // Three reports per row are enough to see a pattern without flooding the
                    // output with 203 of them.
                    for (size_t i = 0; i < expected.size() && failures < 3; ++i)
                        if (r.dst[i] != expected[i]) {
                            ++failures;
                            ADD_FAILURE() << "pixel " << i << ": destination " << hex(before[i]) << " source "
                                          << hex(is_colour(c.kind) ? r.colour : r.src[i]) << " gives "
                                          << hex(r.dst[i]) << ", expected " << hex(expected[i]);
                        }
                    if (method == kCompositeDissolve) {
                        // Equal final states show that the row used exactly as many draws as it
                        // has pixels, which the pixel values alone might not reveal.
                        EXPECT_EQ(kit_random_state.seed, state) << "one draw for every pixel of the row";
                    }
                }
            }
        }
    }
}

TEST(RowCompositors, ColourThroughBytesVectorFormMatchesItsScalarTwinAndTheRule) {
    // Rows as long as the vector's four pixels give or take one, over every kind of coverage byte (none,
    // full, partial) and colours with and without a top byte.
    std::mt19937 gen(77);
    for (uint32_t colour : {0x00000000u, 0xFFFFFFFFu, 0x00202020u, 0x7F12E4A9u})
        for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 203}) {
            // One pixel more than the count: it serves as a guard behind the row, and it keeps the
            // buffers non-empty when n is 0.
            Rows r = random_rows(gen, static_cast<size_t>(n) + 1);
            r.colour = colour;
            const uint32_t beyond = r.dst[static_cast<size_t>(n)];
            std::vector<uint32_t> vector_row = r.dst, scalar_row = r.dst;
            full_normal_colour_bytes(vector_row.data(), colour, r.bytes.data(), n);
            full_normal_colour_bytes_scalar(scalar_row.data(), colour, r.bytes.data(), n);
            EXPECT_EQ(vector_row, scalar_row) << "colour " << hex(colour) << " count " << n;
            // Agreement of the two forms would not catch an error they share, so the scalar result
            // is also held against the rule.
            for (size_t i = 0; i < static_cast<size_t>(n); ++i)
                EXPECT_EQ(hex(scalar_row[i]), hex(full_normal(Kind::color_coverage, r, i, r.dst[i])))
                    << "byte " << int(r.bytes[i]);
            EXPECT_EQ(vector_row[static_cast<size_t>(n)], beyond) << "nothing past the row";
        }
}

TEST(RowCompositors, ColourThroughFixedCoverageVectorFormMatchesItsScalarTwinAndTheRule) {
    // As above for 16.16 coverage: every kind of value (below 0, 0, partial, full, past full) and the
    // extremes of the range at the front of each row, black (its own rounding) and other colours.
    std::mt19937 gen(78);
    // Weight 1 gives k = 0 and changes nothing. Weight 2 gives k = 1, where a channel going from
    // 200 down to 32 already loses 1 by the floor, while the colour 0 leaves it at 200. The two
    // limits of int32_t count as full and as no coverage.
    const int32_t extremes[] = {1, 0xFFFF, 0x7FFF, 0x8000, INT32_MAX, INT32_MIN, 2, 0x10001};
    for (uint32_t colour : {0x00000000u, 0xFFFFFFFFu, 0x00202020u, 0x7F12E4A9u})
        for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 203}) {
            Rows r = random_rows(gen, static_cast<size_t>(n) + 1);
            r.colour = colour;
            // Short rows take only as many extremes as they have pixels, so the later values are
            // first reached at a count of 8.
            for (size_t i = 0; i < std::size(extremes) && i < static_cast<size_t>(n); ++i)
                r.fixed[i] = extremes[i];
            const uint32_t beyond = r.dst[static_cast<size_t>(n)];
            std::vector<uint32_t> vector_row = r.dst, scalar_row = r.dst;
            full_normal_colour_fixed_row(vector_row.data(), colour, r.fixed.data(), n);
            full_normal_colour_fixed_row_scalar(scalar_row.data(), colour, r.fixed.data(), n);
            EXPECT_EQ(vector_row, scalar_row) << "colour " << hex(colour) << " count " << n;
            for (size_t i = 0; i < static_cast<size_t>(n); ++i)
                EXPECT_EQ(hex(scalar_row[i]), hex(colour_fixed_full(r.dst[i], colour, r.fixed[i])))
                    << "coverage " << r.fixed[i];
            EXPECT_EQ(vector_row[static_cast<size_t>(n)], beyond) << "nothing past the row";
        }
}

TEST(RowCompositors, ColourThroughFixedCoverageKeepsRunsOfNoAndOfFullCoverageAtAnyAlignment) {
    // A figure's rows: runs of no and of full coverage, one to nine long, between partly covered pixels,
    // starting at every offset within four pixels and ending anywhere; the vector form passes over and
    // fills whole runs of four, and does a row's last pixels again, so each run must come out as the rule.
    std::mt19937 gen(79);
    for (uint32_t colour : {0x00000000u, 0x7F12E4A9u})
        for (int lead = 0; lead < 4; ++lead)
            for (int run = 1; run <= 9; ++run) {
                std::vector<int32_t> q;
                // Up to three partly covered pixels, weights 0x4000, 0x5000 and 0x6000, shift the
                // start of the runs against groups of four.
                for (int k = 0; k < lead; ++k)
                    q.push_back(0x4000 + 0x1000 * k);
                // Both forms of no coverage and of full coverage are used: the exact 0 and
                // 0x10000, and values beyond them, which must be treated alike.
                for (int32_t value : {0, 0x10000, -5, 0x10003})
                    for (int k = 0; k < run; ++k)
                        q.push_back(value);
                q.push_back(0x9000);
                const int n = static_cast<int>(q.size());
                // Five consecutive lengths end the row at every position within a group of four.
                // The shortest list has 5 entries, so the count is at least 1.
                for (int count = n - 4; count <= n; ++count) {
                    // One more pixel than there are coverage values, which leaves something to
                    // check behind the row even at the greatest count.
                    std::vector<uint32_t> before = random_pixels(gen, q.size() + 1);
                    std::vector<uint32_t> row = before;
                    full_normal_colour_fixed_row(row.data(), colour, q.data(), count);
                    for (int i = 0; i < count; ++i)
                        EXPECT_EQ(hex(row[size_t(i)]), hex(colour_fixed_full(before[size_t(i)], colour, q[size_t(i)])))
                            << "lead " << lead << " run " << run << " count " << count << " pixel " << i;
                    for (size_t i = size_t(count); i < row.size(); ++i)
                        EXPECT_EQ(row[i], before[i]) << "nothing past the row";
                }
            }
}

TEST(RowCompositors, PatternRowDrawsOnlyWhereThePatternLetsThrough) {
    std::mt19937 gen(77);
    // Only zero or not zero matters: 1, 9, 255 and 3 let the colour through equally and do not
    // scale its coverage.
    const uint8_t pattern[] = {1, 0, 9, 0, 0, 255, 3};
    for (int32_t amount : kAmounts) {
        // Phase 65535 checks that the position is not kept in 16 bits. Pixel 1 stands at 65536,
        // which modulo 7 is entry 2; a sum wrapped to 0 would pick entry 0.
        for (uint16_t phase : {uint16_t{0}, uint16_t{3}, uint16_t{65535}}) {
            SCOPED_TRACE(testing::Message()
                         << "amount 0x" << std::hex << amount << " phase " << std::dec << phase);
            Rows r = random_rows(gen, 150);
            std::vector<uint32_t> expected = r.dst;
            for (size_t i = 0; i < expected.size(); ++i) {
                if (pattern[(phase + i) % std::size(pattern)] == 0) continue;
                // At full amount the truncating colour form applies, with its separate rule for
                // the colour 0; at other amounts the rounding blend does.
                expected[i] = amount == 0x10000 ? colour_fixed_full(r.dst[i], r.colour, r.fixed[i])
                                                : blend(r.dst[i], r.colour, fixed_weight(amount, r.fixed[i]));
            }
            composite_color_pattern_row(amount, r.dst.data(), r.colour, r.fixed.data(), 150, pattern,
                                        static_cast<uint16_t>(std::size(pattern)), phase);
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(hex(r.dst[i]), hex(expected[i])) << "pixel " << i;
        }
    }
    // A pattern of one stopping byte draws nothing, whatever the coverage.
    std::vector<uint32_t> row(4, 0x11223344u);
    // Coverage beyond full is included, so the stop has to be tested ahead of the path that stores
    // the colour whole. Both the direct and the general amount are tried.
    const int32_t full[4] = {0x10000, 0x10000, 0x8000, 0x20000};
    const uint8_t stop = 0;
    composite_color_pattern_row(0x10000, row.data(), 0x00FFFFFFu, full, 4, &stop, 1, 0);
    composite_color_pattern_row(0x8000, row.data(), 0x00FFFFFFu, full, 4, &stop, 1, 0);
    EXPECT_EQ(row, std::vector<uint32_t>(4, 0x11223344u));
}

// The reference knows methods 0 to 17, so 18 is the first number outside them. Method 300 does not
// fit in a byte: cut to its low eight bits it would be 44.
TEST(RowCompositors, NothingHappensForNoAmountNoPixelsOrAnUnknownMethod) {
    const struct {
        const char* why;
        int16_t method;
        int32_t amount;
        int16_t count;
    } cases[] = {
        {"amount 0", 0, 0, 4},         {"count 0", 0, 0x10000, 0},    {"negative count", 6, 0x10000, -3},
        {"method -1", -1, 0x10000, 4}, {"method 18", 18, 0x10000, 4}, {"method 300", 300, 0x8000, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::mt19937 gen(5);
        Rows r = random_rows(gen, 4);
        // Full coverage, so that a compositor which went ahead by mistake would visibly change
        // pixels.
        r.fixed.assign(4, 0x10000);
        r.bytes.assign(4, 255);
        for (const Compositor& comp : kCompositors) {
            const std::vector<uint32_t> before = r.dst;
            run(comp.kind, c.method, c.amount, r, c.count);
            EXPECT_EQ(r.dst, before) << comp.name;
        }
    }
}

// ---- worked values ----------------------------------------------------------------------------------

TEST(CompositeWeights, RulesGiveTheirWorkedValues) {
    // Byte weights are even and stop below full: 255 * 257 = 65535 comes out as 0xFFFE, and
    // inverse 128 as 0x7F7E from 32639. For the amount -1 an eighth rounds to -1, and full
    // coverage multiplies that back to -8.
    const struct {
        const char* rule;
        int32_t got, expected;
    } cases[] = {
        {"fixed, full coverage", fixed_coverage_weight(0x10000, 0x10000), 0x10000},
        {"fixed, half coverage", fixed_coverage_weight(0x10000, 0x8000), 0x8000},
        {"fixed, no coverage", fixed_coverage_weight(0x10000, 0), 0},
        {"fixed, half amount", fixed_coverage_weight(0x8000, 0x10000), 0x8000},
        {"byte 255", byte_coverage_weight(0x10000, 255), 0xFFFE},
        {"byte 128", byte_coverage_weight(0x10000, 128), 0x8080},
        {"byte 0", byte_coverage_weight(0x10000, 0), 0},
        {"inverse 0", inverse_coverage_weight(0x10000, 0), 0xFFFE},
        {"inverse 128", inverse_coverage_weight(0x10000, 128), 0x7F7E},
        {"inverse 255", inverse_coverage_weight(0x10000, 255), 0},
        // Shifts round toward minus infinity: a negative amount's eighth is taken downward.
        {"fixed, amount -1", fixed_coverage_weight(-1, 0x10000), -8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.rule;
}

TEST(CompositeWeights, RulesMatchTheirPlainFormsOverTheirRanges) {
    // All 256 bytes are tried with amounts that include a negative one and one above full, where
    // rounding direction and missing limits would show.
    for (int32_t a : {0x10000, 0xFFFF, 0x8000, 0x1234, 7, 0x14000, -0x8000})
        for (int32_t b = 0; b < 256; ++b) {
            EXPECT_EQ(byte_coverage_weight(a, static_cast<uint32_t>(b)), byte_weight(a, b)) << a << " " << b;
            EXPECT_EQ(inverse_coverage_weight(a, static_cast<uint32_t>(b)), inverse_weight(a, b))
                << a << " " << b;
        }
    std::mt19937 gen(9);
    for (int i = 0; i < 20000; ++i) {
        // The amount runs from -0x8000 to 0x18000 and the coverage from -0x20000 to 0x20000, so
        // both go past none and past full.
        const int32_t a = static_cast<int32_t>(gen() % 0x20001) - 0x8000;
        const int32_t q = static_cast<int32_t>(gen() % 0x40001) - 0x20000;
        ASSERT_EQ(fixed_coverage_weight(a, q), fixed_weight(a, q)) << a << " " << q;
    }
}

// A weight of 0x10000 or more returns the second colour whole, and 0 or less the first. Between
// them the top byte stays the first's and channels round to nearest: halfway from 255 to 0 is
// 127.5 and becomes 128.
TEST(BlendPixel, WorkedValuesAndLimits) {
    const struct {
        uint32_t d, x;
        int32_t t;
        uint32_t expected;
    } cases[] = {
        {pixel(128, 16, 32, 48), pixel(0, 240, 224, 208), 0x8000, pixel(128, 128, 128, 128)},
        {pixel(0, 255, 0, 0), pixel(0, 0, 0, 0), 0x8000, pixel(0, 128, 0, 0)},
        {0x12345678u, 0xFEDCBA98u, 0x10000, 0xFEDCBA98u}, // whole, top byte included
        {0x12345678u, 0xFEDCBA98u, 0x7FFFFFFF, 0xFEDCBA98u},
        {0x12345678u, 0xFEDCBA98u, 0, 0x12345678u},
        {0x12345678u, 0xFEDCBA98u, -5, 0x12345678u},
        {0x12000000u, 0x00FFFFFFu, 0xFFFF, 0x12FFFFFFu}, // k = 0x7FFF: 255 * 32767 rounds up to 255
        {0x12000000u, 0x00FFFFFFu, 1, 0x12000000u},      // k = 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(blend_pixel(c.d, c.x, c.t)), hex(c.expected))
            << hex(c.d) << " " << hex(c.x) << " " << c.t;
    std::mt19937 gen(3);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t d = gen(), x = gen();
        // Covers 0 to 0x10001, so the limits at both ends can come up as well as the partial
        // weights.
        const auto t = static_cast<int32_t>(gen() % 0x10002);
        ASSERT_EQ(hex(blend_pixel(d, x, t)), hex(blend(d, x, t))) << hex(d) << " " << hex(x) << " " << t;
    }
}

// Weights of 1 and above give the second colour and those of 0 and below the first. At 0.5 white
// over black gives 127.5, rounded to 0x80.
TEST(BlendPixel, FloatWeightTakesTheNearestSixteenBitWeight) {
    const struct {
        float w;
        uint32_t expected;
    } cases[] = {
        {1.0f, 0x00FFFFFFu},         {1.5f, 0x00FFFFFFu}, {0.0f, 0x80000000u},
        {-0.25f, 0x80000000u},       {0.5f, 0x80808080u}, // k = 0x4000
        {0.25f, 0x80404040u},                             // k = 0x2000
        {1.0f / 65536, 0x80000000u},                      // (int)(1.5) = 1, k = 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(blend_pixel_float(0x80000000u, 0x00FFFFFFu, c.w)), hex(c.expected)) << c.w;
    std::mt19937 gen(4);
    for (int i = 0; i < 5000; ++i) {
        const uint32_t d = gen(), x = gen();
        const float w = static_cast<float>(gen() % 65536) / 65536.0f;
        // Rebuilds the integer weight: round to 16 bits, then drop the lowest bit, since blending
        // uses only half the weight. For 3 / 65536 that is 3, then k = 1, and t = 2.
        const int32_t t = (static_cast<int32_t>(w * 65536 + 0.5) >> 1) * 2;
        ASSERT_EQ(hex(blend_pixel_float(d, x, w)), hex(w > 0 ? blend(d, x, t) : d)) << w;
    }
}

// Grey destination d and grey colour s at full weight: the blend colour itself, with the colour's top byte.
uint32_t method_of_greys(int16_t method, int32_t d, int32_t s) {
    // Equal channels make one expected number enough for the whole pixel. The top bytes differ,
    // 0x40 and 0x20, so the result also tells which of them was stored.
    uint32_t row = pixel(0x40, d, d, d);
    composite_color_row(method, 0x10000, &row, pixel(0x20, s, s, s), 1);
    return row;
}

// The destination comes first and the colour second, and the pairs 100, 200 and 200, 100 show that
// overlay and hard light mirror each other. Screen of 64 and 128 is 255 - 191 * 127 / 255 = 255 -
// 95 = 160.
TEST(CompositeMethods, ChannelMethodsGiveTheirWorkedValues) {
    const struct {
        const char* what;
        int16_t method;
        int32_t d, s, expected;
    } cases[] = {
        {"multiply shifts by 8", kCompositeMultiply, 255, 255, 254},
        {"multiply of 0", kCompositeMultiply, 0, 200, 0},
        {"screen", kCompositeScreen, 64, 128, 160},
        {"overlay below 128", kCompositeOverlay, 100, 200, 156},
        {"overlay from 128", kCompositeOverlay, 200, 100, 188},
        {"soft light, s 0", kCompositeSoftLight, 100, 0, 75},
        {"soft light, s 255", kCompositeSoftLight, 100, 255, 138},
        {"soft light, s 128", kCompositeSoftLight, 100, 128, 100},
        {"hard light below 128", kCompositeHardLight, 200, 100, 156},
        {"hard light from 128", kCompositeHardLight, 100, 200, 188},
        {"darken", kCompositeDarken, 90, 60, 60},
        {"lighten", kCompositeLighten, 90, 60, 90},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(method_of_greys(c.method, c.d, c.s)),
                  hex(pixel(0x20, c.expected, c.expected, c.expected)))
            << c.what;
}

TEST(CompositeMethods, DifferenceScalesTheSourceAndKeepsTheTopByte) {
    uint32_t row = pixel(64, 16, 32, 48);
    // White at full weight gives 255 - 16 = 239, 255 - 32 = 223 and 255 - 48 = 207. The colour's
    // top byte is 0, so the 64 left in the pixel is the destination's own.
    composite_color_row(kCompositeDifference, 0x10000, &row, 0x00FFFFFFu, 1);
    EXPECT_EQ(hex(row), hex(pixel(64, 239, 223, 207)));
    // At half weight white counts as (255 * 0x8000 + 0x8000) >> 16 = 128.
    row = pixel(64, 16, 200, 128);
    // The three channels lie below, above and exactly at 128, giving 112, 72 and 0, so the
    // difference must be taken without a sign.
    composite_color_row(kCompositeDifference, 0x8000, &row, 0x00FFFFFFu, 1);
    EXPECT_EQ(hex(row), hex(pixel(64, 112, 72, 0)));
}

TEST(CompositeMethods, InvertAtFullWeightInvertsAllFourBytes) {
    uint32_t row = 0x12345678u;
    // The colour is all ones only to fill the argument, as this method does not read it.
    composite_color_row(kCompositeInvert, 0x10000, &row, 0xFFFFFFFFu, 1);
    EXPECT_EQ(hex(row), hex(0xEDCBA987u));
}

TEST(CompositeMethods, BrighterAndSaturationLeaveThePixelWhenTheSourceGivesNothing) {
    // Luminance 30r + 59g + 11b: red 11 and blue 30 both give 330.
    const struct {
        const char* what;
        uint32_t d, colour, expected;
    } brighter[] = {
        {"the same grey", pixel(9, 77, 77, 77), pixel(0, 77, 77, 77), pixel(9, 77, 77, 77)},
        {"equal luminance of different colours", pixel(9, 11, 0, 0), pixel(0, 0, 0, 30), pixel(9, 11, 0, 0)},
        {"brighter by 11", pixel(9, 11, 0, 0), pixel(0, 0, 0, 31), pixel(0, 0, 0, 31)},
        {"darker", pixel(9, 11, 0, 0), pixel(0, 0, 0, 29), pixel(9, 11, 0, 0)},
    };
    // One step of blue decides: 31 * 11 = 341 exceeds 330 and the colour is stored whole, with its
    // top byte 0 in place of 9, while 29 * 11 = 319 leaves the pixel alone.
    for (const auto& c : brighter) {
        uint32_t row = c.d;
        composite_color_row(kCompositeBrighter, 0x10000, &row, c.colour, 1);
        EXPECT_EQ(hex(row), hex(c.expected)) << c.what;
    }

    const uint32_t pixels[2] = {pixel(0, 200, 10, 30), pixel(255, 5, 90, 250)};
    // Black, middle grey and white all have saturation 0, whatever their value and top byte.
    for (uint32_t grey : {pixel(0, 0, 0, 0), pixel(0, 128, 128, 128), pixel(0xFF, 255, 255, 255)}) {
        uint32_t out[2] = {pixels[0], pixels[1]};
        composite_color_row(kCompositeSaturation, 0x10000, out, grey, 2);
        EXPECT_EQ(hex(out[0]), hex(pixels[0]));
        EXPECT_EQ(hex(out[1]), hex(pixels[1]));
        // For this compositor the source's top byte is inverse coverage. The first two greys count
        // as covered and the last, 0xFF, as not covered; the pixel must stay in either case.
        const uint32_t source[2] = {grey, grey};
        composite_pixels_alpha_row(kCompositeSaturation, 0x10000, out, source, 2);
        EXPECT_EQ(hex(out[0]), hex(pixels[0]));
    }
}

// The top byte 0x30 survives full weight because the packed form carries it in its lowest byte,
// which these methods take from the destination. With value, red keeps hue and saturation and only
// drops from 255 to 128.
TEST(CompositeMethods, HsvMethodsTakeTheirBytesFromTheSource) {
    // Destination pure red (hue 85, saturation 255, value 255); source pure green at value 128.
    const uint32_t red = pixel(0x30, 255, 0, 0), green = pixel(0x00, 0, 128, 0);
    const struct {
        int16_t method;
        uint32_t expected;
    } cases[] = {
        {kCompositeHue, pixel(0x30, 0, 255, 0)},        // red's saturation and value, green's hue
        {kCompositeSaturation, pixel(0x30, 255, 0, 0)}, // both saturated
        {kCompositeColor, pixel(0x30, 0, 255, 0)},
        {kCompositeValue, pixel(0x30, 128, 0, 0)},
    };
    for (const auto& c : cases) {
        uint32_t row = red;
        composite_color_row(c.method, 0x10000, &row, green, 1);
        EXPECT_EQ(hex(row), hex(c.expected)) << c.method;
    }
}

TEST(CompositeMethods, PackedHsvOfTheTileLibraryIsTheKitsForm) {
    // The leading colons select the library's functions. The using directive above also brings in
    // the reference's functions of the same names, so an unqualified call would be ambiguous.
    EXPECT_EQ(hex(::rgb_to_hsv(0x00FF0000u)), hex(0x55FFFF00u));
    EXPECT_EQ(hex(::hsv_to_rgb(0x55FFFF00u)), hex(0x00FF0000u));
    EXPECT_EQ(::rgb_to_hsv(0x000000FFu) >> 24, 0u);
    EXPECT_EQ(::rgb_to_hsv(0x0000FF00u) >> 24, 171u);
    for (uint32_t r = 0; r < 256; r += 5)
        for (uint32_t g = 0; g < 256; g += 7)
            for (uint32_t b = 0; b < 256; b += 3) {
                // A non-zero top byte is set so that its passage through the packed form is
                // compared too. The steps of 5 and 3 reach 255 exactly, while green stops at 252.
                const uint32_t p = 0xA5000000u | r << 16 | g << 8 | b;
                ASSERT_EQ(hex(::rgb_to_hsv(p)), hex(composite_ref::rgb_to_hsv(p)));
            }
    // All 256 hues are tried, because the hue decides which channels rise and fall, and the
    // borders between those ranges are where rounding can go astray.
    for (uint32_t h = 0; h < 256; ++h)
        for (uint32_t s = 0; s < 256; s += 7)
            for (uint32_t v = 0; v < 256; v += 5) {
                const uint32_t packed = h << 24 | s << 16 | v << 8 | 0x5A;
                ASSERT_EQ(hex(::hsv_to_rgb(packed)), hex(composite_ref::hsv_to_rgb(packed)));
            }
}

// ---- the direct paths and the top byte -----------------------------------------------------------------

TEST(RowCompositors, FullCoverageAtFullAmountCopiesTheSourceWhole) {
    const uint32_t source = 0x9ABCDEF0u;
    uint32_t row = 0x12345678u;
    const int32_t full = 0x10000;
    composite_pixels_fixed_coverage_row(kCompositeNormal, 0x10000, &row, &source, &full, 1);
    EXPECT_EQ(hex(row), hex(source));
    row = 0x12345678u;
    // A colour through fixed coverage behaves like a source pixel here: its top byte 0x9A replaces
    // 0x12.
    composite_color_fixed_coverage_row(kCompositeNormal, 0x10000, &row, source, &full, 1);
    EXPECT_EQ(hex(row), hex(source));
    const uint8_t all = 255;
    row = 0x12345678u;
    composite_pixels_coverage_row(kCompositeNormal, 0x10000, &row, &source, &all, 1);
    EXPECT_EQ(hex(row), hex(source));
    // The colour through coverage bytes keeps the destination's top byte.
    row = 0x12345678u;
    composite_color_coverage_row(kCompositeNormal, 0x10000, &row, source, &all, 1);
    EXPECT_EQ(hex(row), hex(0x12BCDEF0u));
    // Below full amount the byte rule never reaches 0x10000: the destination's top byte stays.
    row = 0x12345678u;
    composite_pixels_coverage_row(kCompositeNormal, 0xFFFF, &row, &source, &all, 1);
    EXPECT_EQ(row >> 24, 0x12u);
    const uint8_t none_inverse = 0;
    row = 0x12345678u;
    // Only the normal method has direct paths. Multiply goes through the general weight, where
    // inverse coverage 0 gives 0xFFFE, just short of storing the top byte.
    composite_color_inverse_coverage_row(kCompositeMultiply, 0x10000, &row, source, &none_inverse, 1);
    EXPECT_EQ(row >> 24, 0x12u);
}

// Fixed coverage can reach the weight 0x10000 exactly, unlike byte coverage, so the blend colour
// is stored with the top byte 0xEE. For the first channel multiply gives 200 * 128 / 256 = 100 and
// screen 255 - 55 * 127 / 255 = 228.
TEST(RowCompositors, ColourMethodsAtFullWeightStoreTheBlendColourWithTheColoursTopByte) {
    const int32_t full = 0x10000;
    for (int16_t method : {kCompositeMultiply, kCompositeScreen}) {
        uint32_t row = pixel(0x11, 200, 100, 50);
        composite_color_fixed_coverage_row(method, 0x10000, &row, pixel(0xEE, 128, 128, 128), &full, 1);
        const uint32_t expected =
            method == kCompositeMultiply ? pixel(0xEE, 100, 50, 25) : pixel(0xEE, 228, 178, 153);
        EXPECT_EQ(hex(row), hex(expected)) << method;
    }
}

TEST(RowCompositors, ColourThroughFixedCoverageAtFullAmountTruncatesAndTreatsColourZeroApart) {
    const int32_t half = 0x8000;
    // No rounding term: 255 * 0x4000 >> 15 = 127, where blend_pixel would give 128.
    uint32_t row = pixel(0x33, 0, 0, 0);
    composite_color_fixed_coverage_row(kCompositeNormal, 0x10000, &row, pixel(0, 255, 255, 255), &half, 1);
    EXPECT_EQ(hex(row), hex(pixel(0x33, 127, 127, 127)));
    // Toward black the general form floors downward, 255 + floor(-127.5) = 127; the colour 0 takes
    // 255 - floor(127.5) = 128.
    row = pixel(0x33, 255, 255, 255);
    // The special form depends on the whole word being 0, not on the colour being black, so a top
    // byte of 1 is enough to select the general form.
    composite_color_fixed_coverage_row(kCompositeNormal, 0x10000, &row, 0x01000000u, &half, 1);
    EXPECT_EQ(hex(row), hex(pixel(0x33, 127, 127, 127))) << "black with a top byte: the general form";
    row = pixel(0x33, 255, 255, 255);
    composite_color_fixed_coverage_row(kCompositeNormal, 0x10000, &row, 0, &half, 1);
    EXPECT_EQ(hex(row), hex(pixel(0x33, 128, 128, 128))) << "the colour 0";
    const int32_t full = 0x10000;
    // At full coverage the colour 0 is stored whole as well, which clears the top byte 0x33.
    composite_color_fixed_coverage_row(kCompositeNormal, 0x10000, &row, 0, &full, 1);
    EXPECT_EQ(row, 0u);
}

TEST(RowCompositors, DissolveDrawsForEveryPixelAndReplacesWhereTheDrawIsWithinTheWeight) {
    // The state before 1 (16807 * 1407677000 = 1 modulo 2^31 - 1): the first draw is r = 0, which even
    // zero coverage meets.
    seed_kit_generator(1407677000);
    uint32_t row[3] = {0x11111111u, 0x22222222u, 0x33333333u};
    const int32_t none[3] = {0, 0, 0};
    composite_color_fixed_coverage_row(kCompositeDissolve, 0x10000, row, 0xABCDEF01u, none, 3);
    EXPECT_EQ(hex(row[0]), hex(0xABCDEF01u));
    EXPECT_EQ(hex(row[1]), hex(0x22222222u));
    EXPECT_EQ(hex(row[2]), hex(0x33333333u));
    EXPECT_EQ(kit_random_state.seed, park_miller(park_miller(1)));

    // Through coverage bytes the colour takes the destination's top byte.
    seed_kit_generator(1407677000);
    const uint8_t zero = 0;
    composite_color_coverage_row(kCompositeDissolve, 0x10000, row + 1, 0xABCDEF01u, &zero, 1);
    EXPECT_EQ(hex(row[1]), hex(0x22CDEF01u));
}

} // namespace
