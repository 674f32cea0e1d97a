// The 16-bit row compositors: the normal and multiply methods only.
//
// Pixels: 1-5-5-5, bit 15 the presence flag, then red, green and blue of 5 bits each. A blend keeps the
// destination's flag unless the weight reaches 0x10000, when the blend colour replaces the pixel whole.
#include <initializer_list>

#include "DrawKit/composite_pixel.h"
#include "DrawKit/row_compositors.h"

namespace {

constexpr uint16_t kFlag = 0x8000;
constexpr uint16_t kColourBits16 = 0x7FFF;

// Signed on purpose: callers subtract channels, and a darker colour gives a negative difference.
int32_t ch5(uint32_t p, int shift) {
    return static_cast<int32_t>((p >> shift) & 31);
}

struct Normal16 {
    // The destination plays no part here; the mixing by weight is left to blend_pixel16.
    static uint16_t blend_colour(uint16_t, uint16_t s) { return s; }
};
// Each channel (d s) >> 5, so 31 by 31 gives 30; the flag is the source's.
struct Multiply16 {
    // The source's flag only shows when the weight reaches 0x10000; below that the blend keeps the
    // destination's.
    static uint16_t blend_colour(uint16_t d, uint16_t s) {
        uint32_t x = s & kFlag;
        // With d 20 and s 16 a channel gives 320 >> 5 = 10. A source channel of 31 still darkens:
        // 20 becomes 620 >> 5 = 19.
        for (int shift : {10, 5, 0})
            x |= static_cast<uint32_t>((ch5(d, shift) * ch5(s, shift)) >> 5) << shift;
        return static_cast<uint16_t>(x);
    }
};

// weight_of(i) gives t, source_of(i) the source pixel or colour.
template <class M, class W, class S> void blend_row16(uint16_t* dst, W weight_of, S source_of, int n) {
    for (int i = 0; i < n; ++i) {
        const int32_t t = weight_of(i);
        // A weight of zero or less leaves the pixel unwritten, and source_of is not called for it.
        if (t > 0) dst[i] = blend_pixel16(dst[i], M::blend_colour(dst[i], source_of(i)), t);
    }
}

template <class W, class S>
void composite_by_method16(int16_t method, uint16_t* dst, W weight_of, S source_of, int n) {
    // The method is chosen once per row, so the pixel loop carries no test of it. Another method
    // writes nothing.
    if (method == kCompositeNormal)
        blend_row16<Normal16>(dst, weight_of, source_of, n);
    else if (method == kCompositeMultiply)
        blend_row16<Multiply16>(dst, weight_of, source_of, n);
}

bool does_nothing(int16_t method, int32_t amount, int16_t count) {
    // Only an amount of exactly zero stops here; where the amount itself is the weight,
    // blend_row16 skips a negative one.
    return amount == 0 || count <= 0 || (method != kCompositeNormal && method != kCompositeMultiply);
}

// Inverse coverage k from a full-amount normal blend: whole at 0, blended between, untouched at 255.
uint16_t full_normal_inverse16(uint16_t d, uint16_t s, uint32_t k) {
    // Taken apart because the formula below would give 65535, one short of 0x10000, and the
    // destination's flag would stay instead of the source's.
    if (k == 0) return s;
    // 257 stretches a byte over 16 bits: k 128 gives 65535 - 32896 = 32639, and k 254 gives 257.
    return k < 255 ? blend_pixel16(d, s, static_cast<int32_t>(65535 - 257 * k)) : d;
}

} // namespace

void composite_pixels16_fixed_coverage_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* src,
                                           const int32_t* coverage, int16_t count) {
    if (does_nothing(method, amount, count)) return;
    if (full_normal(method, amount)) {
        // The coverage is the weight as it stands, and zero coverage goes through the blend too.
        for (int i = 0; i < count; ++i)
            dst[i] = blend_pixel16(dst[i], src[i], coverage[i]);
        return;
    }
    composite_by_method16(
        method, dst, [&](int i) { return fixed_coverage_weight(amount, coverage[i]); },
        [src](int i) { return src[i]; }, count);
}

void composite_pixels16_coverage_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* src,
                                     const uint8_t* coverage, int16_t count) {
    if (does_nothing(method, amount, count)) return;
    if (full_normal(method, amount)) {
        for (int i = 0; i < count; ++i) {
            const uint32_t b = coverage[i];
            // 257 * 255 is 65535, which would still blend, so full coverage copies the source with
            // its flag. Zero coverage leaves the pixel alone.
            if (b == 255)
                dst[i] = src[i];
            else if (b > 0)
                dst[i] = blend_pixel16(dst[i], src[i], static_cast<int32_t>(257 * b));
        }
        return;
    }
    composite_by_method16(
        method, dst, [&](int i) { return byte_coverage_weight(amount, coverage[i]); },
        [src](int i) { return src[i]; }, count);
}

void composite_pixels16_flag_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* src,
                                 int16_t count) {
    if (does_nothing(method, amount, count)) return;
    // The source's flag works as an all-or-nothing mask: a pixel without it gets weight 0 and
    // leaves the destination as it was.
    composite_by_method16(
        method, dst, [&](int i) { return (src[i] & kFlag) ? amount : 0; }, [src](int i) { return src[i]; },
        count);
}

void composite_color16_mask_flag_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* mask,
                                     int16_t count, uint16_t color) {
    if (does_nothing(method, amount, count)) return;
    // Only bit 15 of the mask counts; its colour bits are ignored, and so is the flag of the
    // colour when the weight is picked.
    composite_by_method16(
        method, dst, [&](int i) { return (mask[i] & kFlag) ? amount : 0; }, [color](int) { return color; },
        count);
}

void composite_color16_fixed_coverage_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color,
                                          const int32_t* coverage, int16_t count) {
    if (does_nothing(method, amount, count)) return;
    if (full_normal(method, amount)) {
        // Without the rounding term; the colour 0 rounds the other way, as the 32-bit form does.
        for (int i = 0; i < count; ++i) {
            const int32_t q = coverage[i];
            if (q <= 0) continue;
            // Full coverage writes the colour with its own flag; partial coverage below keeps the
            // destination's.
            if (q >= kFullAmount) {
                dst[i] = color;
                continue;
            }
            // Halved to match the shift by 15 below: q 0x8000 gives k 0x4000, taking a channel
            // from 10 towards 20 to 10 + 5 = 15. A q of 1 gives k 0 and changes nothing.
            const int32_t k = q >> 1;
            const uint16_t d = dst[i];
            uint32_t out = d & kFlag;
            for (int shift : {10, 5, 0}) {
                const int32_t dc = ch5(d, shift);
                // Half coverage of 31 by colour 0 gives 31 - 15 = 16, where the other form shifts
                // -15.5 down to -16 and gives 15. The test is on all 16 bits, so 0x8000, black
                // with its flag, takes the other form.
                const int32_t c =
                    color == 0 ? dc - ((dc * k) >> 15) : dc + (((ch5(color, shift) - dc) * k) >> 15);
                out |= static_cast<uint32_t>(c) << shift;
            }
            dst[i] = static_cast<uint16_t>(out);
        }
        return;
    }
    composite_by_method16(
        method, dst, [&](int i) { return fixed_coverage_weight(amount, coverage[i]); },
        [color](int) { return color; }, count);
}

void composite_color16_coverage_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color,
                                    const uint8_t* coverage, int16_t count) {
    if (does_nothing(method, amount, count)) return;
    if (full_normal(method, amount)) {
        for (int i = 0; i < count; ++i) {
            const uint32_t b = coverage[i];
            // Unlike the pixel row above, full coverage keeps the destination's flag: colour
            // 0x001F over 0x8000 gives 0x801F.
            if (b == 255)
                dst[i] = static_cast<uint16_t>((color & kColourBits16) | (dst[i] & kFlag));
            else if (b > 0)
                dst[i] = blend_pixel16(dst[i], color, static_cast<int32_t>(257 * b));
        }
        return;
    }
    composite_by_method16(
        method, dst, [&](int i) { return byte_coverage_weight(amount, coverage[i]); },
        [color](int) { return color; }, count);
}

void composite_color16_inverse_coverage_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color,
                                            const uint8_t* inverse_coverage, int16_t count) {
    if (does_nothing(method, amount, count)) return;
    if (full_normal(method, amount)) {
        // An inverse coverage of 0 writes the colour whole, flag included, where full coverage in
        // composite_color16_coverage_row keeps the destination's.
        for (int i = 0; i < count; ++i)
            dst[i] = full_normal_inverse16(dst[i], color, inverse_coverage[i]);
        return;
    }
    composite_by_method16(
        method, dst, [&](int i) { return inverse_coverage_weight(amount, inverse_coverage[i]); },
        [color](int) { return color; }, count);
}

void composite_color16_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color, int16_t count) {
    if (does_nothing(method, amount, count)) return;
    // The amount is the weight of every pixel, so a normal row at 0x10000 becomes a plain fill
    // with the colour and its flag.
    composite_by_method16(
        method, dst, [amount](int) { return amount; }, [color](int) { return color; }, count);
}
