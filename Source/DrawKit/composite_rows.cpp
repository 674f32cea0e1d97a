// The 32-bit row compositors with all eighteen methods.
//
// Pixels: top byte, red, green, blue; the top byte is inverse coverage where a row carries coverage.
// Each compositor is a weight source (its coverage rule) and a blend source (a row of pixels, or one
// colour whose conversions are made once per row); the method is chosen once per row and has a loop of its
// own, and the normal method at full amount takes the direct paths of each compositor.
#include "DrawKit/row_compositors.h"

#include <cstring>
#include <initializer_list>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "DrawKit/color_blend.h"
#include "DrawKit/composite_pixel.h"
#include "DrawKit/kit_random.h"
#include "GessaryRIPLib/RIPCombine.h"

namespace {

constexpr uint32_t kTopByte = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

// ---- weight sources: t of pixel i -------------------------------------------------------------------

struct FixedWeights {
    int32_t amount;
    const int32_t* coverage;
    int32_t at(int i) const { return fixed_coverage_weight(amount, coverage[i]); }
};
struct ByteWeights {
    int32_t amount;
    const uint8_t* coverage;
    int32_t at(int i) const { return byte_coverage_weight(amount, coverage[i]); }
};
struct InverseByteWeights {
    int32_t amount;
    const uint8_t* inverse;
    int32_t at(int i) const { return inverse_coverage_weight(amount, inverse[i]); }
};
// The inverse coverage in the top bytes of a 32-bit row (the source's own pixels, or a mask row).
struct TopByteWeights {
    int32_t amount;
    const uint32_t* pixels;
    int32_t at(int i) const { return inverse_coverage_weight(amount, pixels[i] >> 24); }
};
struct FlatWeight {
    int32_t amount;
    int32_t at(int) const { return amount; }
};
// Pixels the pattern stops weigh nothing.
struct PatternWeights {
    int32_t amount;
    const int32_t* coverage;
    const uint8_t* pattern;
    uint32_t length, phase;
    int32_t at(int i) const {
        return pattern[(phase + static_cast<uint32_t>(i)) % length]
                   ? fixed_coverage_weight(amount, coverage[i])
                   : 0;
    }
};

// ---- blend sources ----------------------------------------------------------------------------------

struct RowSource {
    static constexpr bool kOneColour = false;
    const uint32_t* pixels;
    uint32_t at(int i) const { return pixels[i]; }
};
struct ColourSource {
    static constexpr bool kOneColour = true;
    uint32_t colour;
    uint32_t at(int) const { return colour; }
};

// ---- methods ----------------------------------------------------------------------------------------
// Each method prepares what it needs of a source pixel (once per row for a colour) in Prep, may refuse a
// source that changes nothing (skips), and gives the new pixel for a weight t above 0 (apply).

int32_t ch(uint32_t p, int shift) {
    return static_cast<int32_t>((p >> shift) & 0xFF);
}

int32_t luminance(uint32_t p) {
    return 30 * ch(p, 16) + 59 * ch(p, 8) + 11 * ch(p, 0);
}

// Methods whose X is worked channel by channel and carries s's top byte.
template <class F> struct ChannelMethod {
    using Prep = uint32_t;
    static Prep prepare(uint32_t s) { return s; }
    static bool skips(Prep) { return false; }
    static uint32_t apply(uint32_t d, Prep s, int32_t t) {
        uint32_t x = s & kTopByte;
        for (int shift : {16, 8, 0})
            x |= static_cast<uint32_t>(F::channel(ch(d, shift), ch(s, shift))) << shift;
        return blend_pixel(d, x, t);
    }
};
struct MultiplyChannel {
    static int32_t channel(int32_t d, int32_t s) { return (d * s) >> 8; }
};
struct ScreenChannel {
    static int32_t channel(int32_t d, int32_t s) { return 255 - (255 - d) * (255 - s) / 255; }
};
struct OverlayChannel {
    static int32_t channel(int32_t d, int32_t s) {
        return d < 128 ? 2 * d * s / 255 : 255 - (511 - 2 * d) * (255 - s) / 255;
    }
};
struct SoftLightChannel {
    static int32_t channel(int32_t d, int32_t s) {
        return s < 128 ? d - (128 - s) * d / 510 : d + (s - 128) * (255 - d) / 510;
    }
};
struct HardLightChannel {
    static int32_t channel(int32_t d, int32_t s) {
        return s < 128 ? 2 * d * s / 255 : 255 - (255 - d) * (511 - 2 * s) / 255;
    }
};
struct DarkenChannel {
    static int32_t channel(int32_t d, int32_t s) { return d < s ? d : s; }
};
struct LightenChannel {
    static int32_t channel(int32_t d, int32_t s) { return d > s ? d : s; }
};

struct Normal {
    using Prep = uint32_t;
    static Prep prepare(uint32_t s) { return s; }
    static bool skips(Prep) { return false; }
    static uint32_t apply(uint32_t d, Prep s, int32_t t) { return blend_pixel(d, s, t); }
};

struct HslColour {
    using Prep = uint32_t; // hue and saturation bytes of s's packed HSL
    static Prep prepare(uint32_t s) { return kit_rgb_to_hsl(s) & 0xFFFF0000u; }
    static bool skips(Prep) { return false; }
    static uint32_t apply(uint32_t d, Prep p, int32_t t) {
        return blend_pixel(d, kit_hsl_to_rgb(p | (kit_rgb_to_hsl(d) & 0x0000FFFFu)), t);
    }
};

struct Invert {
    using Prep = uint32_t;
    static Prep prepare(uint32_t) { return 0; }
    static bool skips(Prep) { return false; }
    static uint32_t apply(uint32_t d, Prep, int32_t t) { return blend_pixel(d, ~d, t); }
};

struct Brighter {
    struct Prep {
        uint32_t s;
        int32_t luminance;
    };
    static Prep prepare(uint32_t s) { return {s, luminance(s)}; }
    static bool skips(const Prep&) { return false; }
    static uint32_t apply(uint32_t d, const Prep& p, int32_t t) {
        return p.luminance > luminance(d) ? blend_pixel(d, p.s, t) : d;
    }
};

struct LightnessToHue {
    using Prep = uint32_t; // s's lightness byte moved to the hue byte
    static Prep prepare(uint32_t s) { return (kit_rgb_to_hsl(s) & 0x0000FF00u) << 16; }
    static bool skips(Prep) { return false; }
    static uint32_t apply(uint32_t d, Prep p, int32_t t) {
        return blend_pixel(d, kit_hsl_to_rgb((kit_rgb_to_hsl(d) & 0x00FFFFFFu) | p), t);
    }
};

struct Difference {
    using Prep = uint32_t;
    static Prep prepare(uint32_t s) { return s; }
    static bool skips(Prep) { return false; }
    // The weight scales the source before the difference; from 0x10000 up the source counts whole.
    static uint32_t apply(uint32_t d, Prep s, int32_t t) {
        const int32_t w = t < kFullAmount ? t : kFullAmount;
        uint32_t out = d & kTopByte;
        for (int shift : {16, 8, 0}) {
            const int32_t scaled = (ch(s, shift) * w + 0x8000) >> 16;
            const int32_t diff = ch(d, shift) - scaled;
            out |= static_cast<uint32_t>(diff < 0 ? -diff : diff) << shift;
        }
        return out;
    }
};

// d's packed HSV with the bytes of kTaken replaced by s's.
template <uint32_t kTaken> struct HsvReplace {
    using Prep = uint32_t;
    static Prep prepare(uint32_t s) { return rgb_to_hsv(s) & kTaken; }
    static bool skips(Prep) { return false; }
    static uint32_t apply(uint32_t d, Prep p, int32_t t) {
        return blend_pixel(d, hsv_to_rgb((rgb_to_hsv(d) & ~kTaken) | p), t);
    }
};
// A grey source has no saturation to give.
struct HsvSaturation : HsvReplace<0x00FF0000u> {
    static bool skips(Prep p) { return p == 0; }
};

// ---- row loops --------------------------------------------------------------------------------------

template <class M, class W, class S> void blend_row(uint32_t* dst, const W& w, const S& src, int n) {
    if constexpr (S::kOneColour) {
        const typename M::Prep p = M::prepare(src.colour);
        if (M::skips(p)) return;
        for (int i = 0; i < n; ++i) {
            const int32_t t = w.at(i);
            if (t > 0) dst[i] = M::apply(dst[i], p, t);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const int32_t t = w.at(i);
            if (t <= 0) continue;
            const typename M::Prep p = M::prepare(src.at(i));
            if (!M::skips(p)) dst[i] = M::apply(dst[i], p, t);
        }
    }
}

// One draw for every pixel, covered or not. kKeepTop: the pixel takes the source's colour bits only.
template <bool kKeepTop, class W, class S> void dissolve_row(uint32_t* dst, const W& w, const S& src, int n) {
    for (int i = 0; i < n; ++i) {
        const int32_t r = (kit_random_next() >> 12) & 0xFFFF;
        if (r > w.at(i)) continue;
        dst[i] = kKeepTop ? (src.at(i) & kColourBits) | (dst[i] & kTopByte) : src.at(i);
    }
}

template <bool kDissolveKeepsTop = false, class W, class S>
void composite_by_method(int16_t method, uint32_t* dst, const W& w, const S& src, int n) {
    switch (method) {
    case kCompositeNormal:
        return blend_row<Normal>(dst, w, src, n);
    case kCompositeHslColor:
        return blend_row<HslColour>(dst, w, src, n);
    case kCompositeInvert:
        return blend_row<Invert>(dst, w, src, n);
    case kCompositeBrighter:
        return blend_row<Brighter>(dst, w, src, n);
    case kCompositeLightnessToHue:
        return blend_row<LightnessToHue>(dst, w, src, n);
    case kCompositeDissolve:
        return dissolve_row<kDissolveKeepsTop>(dst, w, src, n);
    case kCompositeMultiply:
        return blend_row<ChannelMethod<MultiplyChannel>>(dst, w, src, n);
    case kCompositeScreen:
        return blend_row<ChannelMethod<ScreenChannel>>(dst, w, src, n);
    case kCompositeOverlay:
        return blend_row<ChannelMethod<OverlayChannel>>(dst, w, src, n);
    case kCompositeSoftLight:
        return blend_row<ChannelMethod<SoftLightChannel>>(dst, w, src, n);
    case kCompositeHardLight:
        return blend_row<ChannelMethod<HardLightChannel>>(dst, w, src, n);
    case kCompositeDarken:
        return blend_row<ChannelMethod<DarkenChannel>>(dst, w, src, n);
    case kCompositeLighten:
        return blend_row<ChannelMethod<LightenChannel>>(dst, w, src, n);
    case kCompositeDifference:
        return blend_row<Difference>(dst, w, src, n);
    case kCompositeHue:
        return blend_row<HsvReplace<0xFF000000u>>(dst, w, src, n);
    case kCompositeSaturation:
        return blend_row<HsvSaturation>(dst, w, src, n);
    case kCompositeColor:
        return blend_row<HsvReplace<0xFFFF0000u>>(dst, w, src, n);
    case kCompositeValue:
        return blend_row<HsvReplace<0x0000FF00u>>(dst, w, src, n);
    default:
        return;
    }
}

bool does_nothing(int32_t amount, int16_t count) {
    return amount == 0 || count <= 0;
}

// ---- direct paths of the normal method at full amount -----------------------------------------------

// Inverse coverage k (k_of(i)): whole at 0, blended between, untouched at 255.
template <class S, class K> void full_normal_inverse(uint32_t* dst, const S& src, K k_of, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t k = k_of(i);
        if (k == 0)
            dst[i] = src.at(i);
        else if (k < 255)
            dst[i] = blend_pixel(dst[i], src.at(i), static_cast<int32_t>(65535 - 257 * k));
    }
}

// The colour through 16.16 coverage without the rounding term. The colour 0 has its own form, which
// rounds the other way: d - ((d k) >> 15) rather than d + ((-d k) >> 15).
template <bool kBlack> inline void colour_fixed_pixel(uint32_t* dst, uint32_t colour, int32_t q, int i) {
    if (q <= 0) return;
    if (q >= kFullAmount) {
        dst[i] = colour;
        return;
    }
    const int32_t k = q >> 1;
    const uint32_t d = dst[i];
    uint32_t out = d & kTopByte;
    for (int shift : {16, 8, 0}) {
        const int32_t dc = ch(d, shift);
        const int32_t c = kBlack ? dc - ((dc * k) >> 15) : dc + (((ch(colour, shift) - dc) * k) >> 15);
        out |= static_cast<uint32_t>(c) << shift;
    }
    dst[i] = out;
}

void full_normal_colour_fixed(uint32_t* dst, uint32_t colour, int32_t q, int i) {
    if (colour == 0)
        colour_fixed_pixel<true>(dst, colour, q, i);
    else
        colour_fixed_pixel<false>(dst, colour, q, i);
}

} // namespace

// A row of them, the colour's form chosen once for the row.
void full_normal_colour_fixed_row_scalar(uint32_t* dst, uint32_t colour, const int32_t* coverage, int count) {
    if (colour == 0) {
        for (int i = 0; i < count; ++i)
            colour_fixed_pixel<true>(dst, colour, coverage[i], i);
    } else {
        for (int i = 0; i < count; ++i)
            colour_fixed_pixel<false>(dst, colour, coverage[i], i);
    }
}

#ifdef __SSE2__
namespace {

// Four pixels at a time, each byte a 16-bit lane. With e the channel's step (x - d, or d for black) and
// k = q >> 1 below 2^15, (e k) >> 15 rounded down is the high half of (2 e) k, 2 e fitting 16 bits. The
// top byte's lane gets k = 0 and stays; pixels of no coverage keep d and full ones take the colour whole,
// chosen by masks after the blend. A figure's rows are mostly runs of no or of full coverage: four
// pixels of either are passed over or stored without the blend.
template <bool kBlack> void colour_fixed_row_sse2(uint32_t* dst, uint32_t colour, const int32_t* coverage, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour_lanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(colour)), zero);
    const __m128i colour_pixels = _mm_set1_epi32(static_cast<int32_t>(colour));
    const __m128i no_top = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i below_full = _mm_set1_epi32(kFullAmount - 1);
    const auto blend_two = [&](__m128i d, __m128i k) {
        if constexpr (kBlack) return _mm_sub_epi16(d, _mm_mulhi_epi16(_mm_add_epi16(d, d), k));
        const __m128i e = _mm_sub_epi16(colour_lanes, d);
        return _mm_add_epi16(d, _mm_mulhi_epi16(_mm_add_epi16(e, e), k));
    };
    const auto blend_four = [&](__m128i d, __m128i q, __m128i covered, __m128i full) {
        // k of each pixel, saturated to 15 bits (those outside are replaced below), spread over its four lanes.
        const __m128i k32 = _mm_srli_epi32(q, 1);
        const __m128i k16 = _mm_packs_epi32(k32, k32);
        const __m128i k_pairs = _mm_unpacklo_epi16(k16, k16);
        const __m128i k_low = _mm_and_si128(_mm_unpacklo_epi32(k_pairs, k_pairs), no_top);
        const __m128i k_high = _mm_and_si128(_mm_unpackhi_epi32(k_pairs, k_pairs), no_top);
        const __m128i low = blend_two(_mm_unpacklo_epi8(d, zero), k_low);
        const __m128i high = blend_two(_mm_unpackhi_epi8(d, zero), k_high);
        __m128i out = _mm_packus_epi16(low, high);
        out = _mm_or_si128(_mm_and_si128(full, colour_pixels), _mm_andnot_si128(full, out));
        return _mm_or_si128(_mm_and_si128(covered, out), _mm_andnot_si128(covered, d));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + i));
        const __m128i covered = _mm_cmpgt_epi32(q, zero);
        if (_mm_movemask_epi8(covered) == 0) continue;
        const __m128i full = _mm_cmpgt_epi32(q, below_full);
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(full) == 0xFFFF)
            _mm_storeu_si128(at, colour_pixels);
        else
            _mm_storeu_si128(at, blend_four(_mm_loadu_si128(at), q, covered, full));
    }
    if (i == count) return;
    const int rest = count - i;
    if (count >= 4) {
        // The last four pixels again, those already done given no coverage so that they stay.
        const int from = count - 4;
        const __m128i not_done = _mm_cmpgt_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(3 - rest));
        const __m128i q = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + from)), not_done);
        auto* at = reinterpret_cast<__m128i*>(dst + from);
        _mm_storeu_si128(at, blend_four(_mm_loadu_si128(at), q, _mm_cmpgt_epi32(q, zero), _mm_cmpgt_epi32(q, below_full)));
        return;
    }
    // A row of one to three pixels through the same blend, the lanes past the row without coverage.
    const auto lane = [&](const auto* row, int j) { return j < rest ? static_cast<int32_t>(row[i + j]) : 0; };
    const __m128i d = _mm_set_epi32(0, lane(dst, 2), lane(dst, 1), lane(dst, 0));
    const __m128i q = _mm_set_epi32(0, lane(coverage, 2), lane(coverage, 1), lane(coverage, 0));
    __m128i out = blend_four(d, q, _mm_cmpgt_epi32(q, zero), _mm_cmpgt_epi32(q, below_full));
    for (int j = 0; j < rest; ++j, out = _mm_srli_si128(out, 4))
        dst[i + j] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
}

} // namespace
#endif

void full_normal_colour_fixed_row(uint32_t* dst, uint32_t colour, const int32_t* coverage, int count) {
#ifdef __SSE2__
    if (colour == 0)
        colour_fixed_row_sse2<true>(dst, colour, coverage, count);
    else
        colour_fixed_row_sse2<false>(dst, colour, coverage, count);
#else
    full_normal_colour_fixed_row_scalar(dst, colour, coverage, count);
#endif
}

uint32_t blend_pixel_float(uint32_t d, uint32_t x, float w) {
    if (w >= 1.0f) return x;
    if (!(w > 0.0f)) return d;
    const int32_t k = static_cast<int32_t>(w * 65536 + 0.5) >> 1;
    uint32_t out = d & kTopByte;
    for (int shift : {16, 8, 0}) {
        int32_t c = blend_channel(ch(d, shift), ch(x, shift), k);
        c = c < 0 ? 0 : c > 255 ? 255 : c;
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

void composite_pixels_fixed_coverage_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* src,
                                         const int32_t* coverage, int16_t count) {
    if (does_nothing(amount, count)) return;
    if (full_normal(method, amount)) {
        for (int i = 0; i < count; ++i)
            dst[i] = blend_pixel(dst[i], src[i], coverage[i]);
        return;
    }
    composite_by_method(method, dst, FixedWeights{amount, coverage}, RowSource{src}, count);
}

void composite_pixels_coverage_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* src,
                                   const uint8_t* coverage, int16_t count) {
    if (does_nothing(amount, count)) return;
    if (full_normal(method, amount)) {
        for (int i = 0; i < count; ++i) {
            const uint32_t b = coverage[i];
            if (b == 255)
                dst[i] = src[i];
            else if (b > 0)
                dst[i] = blend_pixel(dst[i], src[i], static_cast<int32_t>(257 * b));
        }
        return;
    }
    composite_by_method(method, dst, ByteWeights{amount, coverage}, RowSource{src}, count);
}

void composite_pixels_alpha_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* src,
                                int16_t count) {
    if (does_nothing(amount, count)) return;
    if (full_normal(method, amount)) {
        full_normal_inverse(
            dst, RowSource{src}, [src](int i) { return src[i] >> 24; }, count);
        return;
    }
    composite_by_method(method, dst, TopByteWeights{amount, src}, RowSource{src}, count);
}

void composite_color_mask_alpha_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* mask,
                                    int16_t count, uint32_t color) {
    if (does_nothing(amount, count)) return;
    if (full_normal(method, amount)) {
        full_normal_inverse(
            dst, ColourSource{color}, [mask](int i) { return mask[i] >> 24; }, count);
        return;
    }
    composite_by_method(method, dst, TopByteWeights{amount, mask}, ColourSource{color}, count);
}

void composite_color_fixed_coverage_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color,
                                        const int32_t* coverage, int16_t count) {
    if (does_nothing(amount, count)) return;
    if (full_normal(method, amount)) {
        full_normal_colour_fixed_row(dst, color, coverage, count);
        return;
    }
    composite_by_method(method, dst, FixedWeights{amount, coverage}, ColourSource{color}, count);
}

void composite_color_coverage_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color,
                                  const uint8_t* coverage, int16_t count) {
    composite_color_coverage_rows(method, amount, reinterpret_cast<uint8_t*>(dst), 0, color, coverage, 0,
                                  count, 1);
}

void composite_color_coverage_rows(int16_t method, int32_t amount, uint8_t* dst, intptr_t dst_step,
                                   uint32_t color, const uint8_t* coverage, intptr_t coverage_step,
                                   int16_t count, int32_t rows) {
    if (does_nothing(amount, count)) return;
    const bool direct = full_normal(method, amount);
    for (int32_t y = 0; y < rows; ++y, dst += dst_step, coverage += coverage_step) {
        auto* row = reinterpret_cast<uint32_t*>(dst);
        if (direct)
            full_normal_colour_bytes(row, color, coverage, count);
        else
            composite_by_method<true>(method, row, ByteWeights{amount, coverage}, ColourSource{color}, count);
    }
}

void composite_color_inverse_coverage_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color,
                                          const uint8_t* inverse_coverage, int16_t count) {
    if (does_nothing(amount, count)) return;
    if (full_normal(method, amount)) {
        full_normal_inverse(
            dst, ColourSource{color}, [inverse_coverage](int i) { return uint32_t{inverse_coverage[i]}; },
            count);
        return;
    }
    composite_by_method(method, dst, InverseByteWeights{amount, inverse_coverage}, ColourSource{color},
                        count);
}

void composite_color_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color, int16_t count) {
    if (does_nothing(amount, count)) return;
    if (full_normal(method, amount)) {
        for (int i = 0; i < count; ++i)
            dst[i] = color;
        return;
    }
    composite_by_method(method, dst, FlatWeight{amount}, ColourSource{color}, count);
}

void composite_color_pattern_row(int32_t amount, uint32_t* dst, uint32_t color, const int32_t* coverage,
                                 int16_t count, const uint8_t* pattern, uint16_t length, uint16_t phase) {
    if (does_nothing(amount, count) || length == 0) return;
    if (amount == kFullAmount) {
        for (int i = 0; i < count; ++i)
            if (pattern[(uint32_t{phase} + static_cast<uint32_t>(i)) % length])
                full_normal_colour_fixed(dst, color, coverage[i], i);
        return;
    }
    blend_row<Normal>(dst, PatternWeights{amount, coverage, pattern, length, phase}, ColourSource{color},
                      count);
}

// One form serves every coverage byte without a branch on it: b = 0 gives k = 0, which keeps the
// channel, and b = 255 gives k = 32767, which lands on the colour's channel exactly (|x - d| < 2^14, so
// the rounding takes the whole step), as the direct path's copy of the colour bits does.
void full_normal_colour_bytes_scalar(uint32_t* dst, uint32_t color, const uint8_t* coverage, int count) {
    const auto r = static_cast<int32_t>((color >> 16) & 0xFF);
    const auto g = static_cast<int32_t>((color >> 8) & 0xFF);
    const auto b = static_cast<int32_t>(color & 0xFF);
    for (int i = 0; i < count; ++i) {
        const int32_t k = (257 * static_cast<int32_t>(coverage[i])) >> 1;
        const uint32_t d = dst[i];
        const auto dr = static_cast<int32_t>((d >> 16) & 0xFF);
        const auto dg = static_cast<int32_t>((d >> 8) & 0xFF);
        const auto db = static_cast<int32_t>(d & 0xFF);
        dst[i] = (d & kTopByte) | static_cast<uint32_t>(dr + (((r - dr) * k + 0x4000) >> 15)) << 16 |
                 static_cast<uint32_t>(dg + (((g - dg) * k + 0x4000) >> 15)) << 8 |
                 static_cast<uint32_t>(db + (((b - db) * k + 0x4000) >> 15));
    }
}

void full_normal_colour_bytes(uint32_t* dst, uint32_t color, const uint8_t* coverage, int count) {
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time, each byte a 16-bit lane: with e = 2 (x - d) (within 16 bits), (e k + 2^15) >>
    // 16 is the high half of e k plus the top bit of its low half, which is ((x - d) k + 2^14) >> 15. The
    // top byte's lane gets k = 0 and stays.
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(color)), zero);
    const __m128i no_top = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto blend_two = [&](__m128i d, __m128i k) {
        const __m128i e = _mm_slli_epi16(_mm_sub_epi16(colour, d), 1);
        const __m128i step = _mm_add_epi16(_mm_mulhi_epi16(e, k), _mm_srli_epi16(_mm_mullo_epi16(e, k), 15));
        return _mm_add_epi16(d, step);
    };
    // Four pixels in a register and their four coverage bytes in an integer, blended.
    auto blend_four = [&](__m128i d, int32_t four) {
        const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
        // k = 257 b / 2 per pixel, then spread over its four lanes.
        const __m128i k = _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(bytes, 8), bytes), 1);
        const __m128i k_pairs = _mm_unpacklo_epi16(k, k);
        const __m128i k_low = _mm_and_si128(_mm_unpacklo_epi32(k_pairs, k_pairs), no_top);
        const __m128i k_high = _mm_and_si128(_mm_unpackhi_epi32(k_pairs, k_pairs), no_top);
        const __m128i low = blend_two(_mm_unpacklo_epi8(d, zero), k_low);
        const __m128i high = blend_two(_mm_unpackhi_epi8(d, zero), k_high);
        return _mm_packus_epi16(low, high);
    };
    for (; i + 4 <= count; i += 4) {
        int32_t four = 0;
        std::memcpy(&four, coverage + i, 4);
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(at, blend_four(_mm_loadu_si128(at), four));
    }
    // Glyph rows are a few pixels wide: the last one to three are gathered into a register, the rest of
    // it without coverage, and put back one by one.
    if (i < count) {
        const int rest = count - i;
        const auto lane = [&](int j) { return j < rest ? static_cast<int32_t>(dst[i + j]) : 0; };
        const auto byte = [&](int j) { return j < rest ? uint32_t{coverage[i + j]} << (8 * j) : 0u; };
        const __m128i d = _mm_set_epi32(0, lane(2), lane(1), lane(0));
        __m128i out = blend_four(d, static_cast<int32_t>(byte(0) | byte(1) | byte(2)));
        for (int j = 0; j < rest; ++j, out = _mm_srli_si128(out, 4))
            dst[i + j] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        return;
    }
#endif
    full_normal_colour_bytes_scalar(dst + i, color, coverage + i, count - i);
}
