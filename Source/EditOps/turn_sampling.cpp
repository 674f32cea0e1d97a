#include "EditOps/turn_sampling.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// llround for the magnitudes a plane coordinate in 16.16 reaches (well inside 2^53): the fractional part of a
// double is exact, so halves round away from zero as llround does, without the library call.
inline int64_t round_half_away(double v) {
    const int64_t t = int64_t(v);
    const double f = v - double(t);
    return t + int64_t(f >= 0.5) - int64_t(f <= -0.5);
}

// The four channels of the bilinear blend, exactly as (top (65536 - wv) + bottom wv + 2^31) >> 32 with
// top = p00 (65536 - wu) + p01 wu per channel: the first blend fits 32 bits, the second is done in 64.
inline uint32_t blend_four(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wu, uint32_t wv) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight_u = _mm_set1_epi16(int16_t(uint16_t(wu)));
    // a (65536 - wu) + b wu = (a << 16) - a wu + b wu, the 16 x 16 products taken whole.
    const auto across = [&](uint32_t a, uint32_t b) {
        const __m128i ab = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int32_t(b), int32_t(a)), zero);
        const __m128i lo = _mm_mullo_epi16(ab, weight_u), hi = _mm_mulhi_epu16(ab, weight_u);
        const __m128i a_wu = _mm_unpacklo_epi16(lo, hi), b_wu = _mm_unpackhi_epi16(lo, hi);
        const __m128i a32 = _mm_unpacklo_epi16(ab, zero);
        return _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(a32, 16), a_wu), b_wu);
    };
    const __m128i top = across(p00, p01), bottom = across(p10, p11);
    const __m128i keep = _mm_set_epi32(0, int32_t(65536 - wv), 0, int32_t(65536 - wv));
    const __m128i take = _mm_set_epi32(0, int32_t(wv), 0, int32_t(wv));
    const __m128i half = _mm_set_epi32(0, int32_t(0x80000000u), 0, int32_t(0x80000000u));
    const auto down = [&](__m128i t, __m128i b) {
        return _mm_srli_epi64(_mm_add_epi64(_mm_add_epi64(_mm_mul_epu32(t, keep), _mm_mul_epu32(b, take)), half), 32);
    };
    const __m128i even = down(top, bottom); // channels 0 and 2
    const __m128i odd = down(_mm_srli_epi64(top, 32), _mm_srli_epi64(bottom, 32));
    const __m128i four = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(four, zero), zero)));
}

// Two pixels blended at once, their four channels in the 16-bit lanes of a register (the first pixel low):
// exactly blend_four's (top (65536 - wv) + bottom wv + 2^31) >> 32 of each. With d = b - a signed and w an
// unsigned 16-bit weight, d w is the low half of the product and the signed high half plus d where w's top
// bit is set. top = a 65536 + (b - a) wu stays below 2^24, so it is held as a high and a low half; with
// bottom - top split the same way (dh 65536 + dl), the blend is (top + dh wv + ((dl wv) >> 16) + 32768) >> 16,
// its low halves summed with their carries.
inline __m128i blend_pair(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128i wu, __m128i wv) {
    const __m128i top_u = _mm_srai_epi16(wu, 15), top_v = _mm_srai_epi16(wv, 15);
    const auto across = [&](__m128i a, __m128i b, __m128i& hi, __m128i& lo) {
        const __m128i d = _mm_sub_epi16(b, a);
        lo = _mm_mullo_epi16(d, wu);
        hi = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epi16(d, wu), _mm_and_si128(d, top_u)), a);
    };
    __m128i t_hi, t_lo, b_hi, b_lo;
    across(p00, p01, t_hi, t_lo);
    across(p10, p11, b_hi, b_lo);
    const __m128i sign = _mm_set1_epi16(int16_t(-0x8000));
    const __m128i dl = _mm_sub_epi16(b_lo, t_lo);
    const __m128i borrow = _mm_cmpgt_epi16(_mm_xor_si128(t_lo, sign), _mm_xor_si128(b_lo, sign)); // -1 where b_lo < t_lo
    const __m128i dh = _mm_add_epi16(_mm_sub_epi16(b_hi, t_hi), borrow);
    const __m128i e_lo = _mm_mullo_epi16(dh, wv);
    const __m128i e_hi = _mm_add_epi16(_mm_mulhi_epi16(dh, wv), _mm_and_si128(dh, top_v));
    const __m128i h = _mm_mulhi_epu16(dl, wv);
    // The low halves t_lo + e_lo + h + 32768: each carry out of 16 bits adds one to the high half. The
    // masks are -1 where an addition did not carry.
    const __m128i s1 = _mm_add_epi16(t_lo, e_lo), no_carry1 = _mm_cmpeq_epi16(_mm_adds_epu16(t_lo, e_lo), s1);
    const __m128i s2 = _mm_add_epi16(s1, h), no_carry2 = _mm_cmpeq_epi16(_mm_adds_epu16(s1, h), s2);
    const __m128i carries = _mm_add_epi16(_mm_add_epi16(no_carry1, no_carry2), _mm_srli_epi16(s2, 15));
    return _mm_add_epi16(_mm_add_epi16(t_hi, e_hi), _mm_add_epi16(carries, _mm_set1_epi16(2)));
}

// Columns x_begin .. x_end - 1 of row y.
void sample_span(const uint32_t* source, int32_t height, int32_t width, const inverse_turn& m, bool pixels,
                 uint32_t background, int32_t y, int32_t x_begin, int32_t x_end, uint32_t* row) {
    const auto at = [&](int64_t u, int64_t v) -> uint32_t {
        return u >= 0 && v >= 0 && u < width && v < height ? source[size_t(v) * size_t(width) + size_t(u)]
                                                           : background;
    };
    const double cy = y + 0.5, across_u = m.xy * cy, across_v = m.yy * cy;
    // Both coordinates at once, each lane the same operations in the same order as one alone.
    const __m128d along = _mm_set_pd(m.yx, m.xx), across = _mm_set_pd(across_v, across_u),
                  offset = _mm_set_pd(m.y0, m.x0), half = _mm_set1_pd(0.5), minus_half = _mm_set1_pd(-0.5),
                  unit = _mm_set1_pd(65536.0), limit = _mm_set1_pd(2147483647.0), no_sign = _mm_set1_pd(-0.0);
    for (int32_t x = x_begin; x < x_end; ++x) {
        const double cx = x + 0.5;
        // Rounded to the 16-bit weights first, so that a point on a pixel centre reads that pixel exactly.
        const __m128d point = _mm_mul_pd(
            _mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(along, _mm_set1_pd(cx)), across), offset), half), unit);
        int64_t u, v;
        if (_mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(no_sign, point), limit)) == 3) {
            // In the 32-bit range: truncated, then moved by one where the part left over is a half or more.
            const __m128i whole = _mm_cvttpd_epi32(point);
            const __m128d rest = _mm_sub_pd(point, _mm_cvtepi32_pd(whole));
            const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpge_pd(rest, half)), _MM_SHUFFLE(3, 3, 2, 0));
            const __m128i down =
                _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmple_pd(rest, minus_half)), _MM_SHUFFLE(3, 3, 2, 0));
            const __m128i rounded = _mm_add_epi32(_mm_sub_epi32(whole, up), down);
            u = _mm_cvtsi128_si32(rounded);
            v = _mm_cvtsi128_si32(_mm_shuffle_epi32(rounded, _MM_SHUFFLE(1, 1, 1, 1)));
        } else {
            u = round_half_away((m.xx * cx + across_u + m.x0 - 0.5) * 65536.0);
            v = round_half_away((m.yx * cx + across_v + m.y0 - 0.5) * 65536.0);
        }
        const int64_t u0 = u >> 16, v0 = v >> 16;
        const uint32_t wu = uint32_t(u & 0xFFFF), wv = uint32_t(v & 0xFFFF);
        uint32_t p00, p01, p10, p11;
        if (u0 >= 0 && v0 >= 0 && u0 + 1 < width && v0 + 1 < height) {
            const uint32_t* q = source + size_t(v0) * size_t(width) + size_t(u0);
            p00 = q[0];
            p01 = q[1];
            p10 = q[width];
            p11 = q[width + 1];
        } else {
            p00 = at(u0, v0);
            p01 = at(u0 + 1, v0);
            p10 = at(u0, v0 + 1);
            p11 = at(u0 + 1, v0 + 1);
        }
        if (pixels) {
            row[size_t(x)] = blend_four(p00, p01, p10, p11, wu, wv);
        } else {
            const double top = p00 + (double(p01) - p00) * (wu / 65536.0);
            const double bottom = p10 + (double(p11) - p10) * (wu / 65536.0);
            row[size_t(x)] = uint32_t(std::trunc(top + (bottom - top) * (wv / 65536.0)));
        }
    }
}


// Columns x_begin .. x_end - 1 of row y of a plane of pixels, two at a time: the same points, weights and
// blends as sample_span's, the two points' coordinates side by side in the lanes of a register.
void sample_pixel_span(const uint32_t* source, int32_t height, int32_t width, const inverse_turn& m,
                       uint32_t background, int32_t y, int32_t x_begin, int32_t x_end, uint32_t* row) {
    const auto at = [&](int32_t u, int32_t v) -> uint32_t {
        return u >= 0 && v >= 0 && u < width && v < height ? source[size_t(v) * size_t(width) + size_t(u)]
                                                           : background;
    };
    const double cy = y + 0.5, across_u = m.xy * cy, across_v = m.yy * cy;
    const __m128d xx = _mm_set1_pd(m.xx), yx = _mm_set1_pd(m.yx), au = _mm_set1_pd(across_u),
                  av = _mm_set1_pd(across_v), x0 = _mm_set1_pd(m.x0), y0 = _mm_set1_pd(m.y0),
                  half = _mm_set1_pd(0.5), minus_half = _mm_set1_pd(-0.5), unit = _mm_set1_pd(65536.0),
                  limit = _mm_set1_pd(2147483647.0), no_sign = _mm_set1_pd(-0.0), two = _mm_set1_pd(2.0);
    // In the 32-bit range: truncated, then moved by one where the part left over is a half or more.
    const auto rounded = [&](__m128d point) {
        const __m128i whole = _mm_cvttpd_epi32(point);
        const __m128d rest = _mm_sub_pd(point, _mm_cvtepi32_pd(whole));
        const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpge_pd(rest, half)), _MM_SHUFFLE(3, 3, 2, 0));
        const __m128i down = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmple_pd(rest, minus_half)), _MM_SHUFFLE(3, 3, 2, 0));
        return _mm_add_epi32(_mm_sub_epi32(whole, up), down); // lanes 0 and 1
    };
    const __m128i zero = _mm_setzero_si128(), low_half = _mm_set1_epi32(0xFFFF);
    // Both points' four pixels inside the plane: u0 in 0 .. width - 2 and v0 in 0 .. height - 2.
    const __m128i inside_limit = _mm_set_epi32(height - 1, height - 1, width - 1, width - 1);
    const __m128i minus_one = _mm_set1_epi32(-1);
    __m128d cx = _mm_set_pd(x_begin + 1.5, x_begin + 0.5);
    constexpr double kAhead = 24.0; // pixels
    const __m128d lead_u = _mm_set1_pd(m.xx * kAhead * 65536.0), lead_v = _mm_set1_pd(m.yx * kAhead * 65536.0);
    for (int32_t x = x_begin; x < x_end; x += 2, cx = _mm_add_pd(cx, two)) {
        // Rounded to the 16-bit weights first, so that a point on a pixel centre reads that pixel exactly.
        const __m128d pu = _mm_mul_pd(_mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(xx, cx), au), x0), half), unit);
        const __m128d pv = _mm_mul_pd(_mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(yx, cx), av), y0), half), unit);
        {
            // The lower of the two rows a point some pixels on will read: reading the old plane down a
            // slant, its rows are seldom in the cache when first met.
            const __m128d lu = _mm_add_pd(pu, lead_u), lv = _mm_add_pd(pv, lead_v);
            const int32_t pu0 = std::clamp(_mm_cvtsi128_si32(_mm_cvttpd_epi32(lu)) >> 16, 0, width - 1);
            const int32_t pv0 = std::clamp((_mm_cvtsi128_si32(_mm_cvttpd_epi32(lv)) >> 16) + 1, 0, height - 1);
            _mm_prefetch(reinterpret_cast<const char*>(source + size_t(pv0) * size_t(width) + size_t(pu0)), _MM_HINT_T0);
        }
        __m128i uv; // u of both points, then v of both
        if (_mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(no_sign, pu), limit),
                                       _mm_cmplt_pd(_mm_andnot_pd(no_sign, pv), limit))) == 3) {
            uv = _mm_unpacklo_epi64(rounded(pu), rounded(pv));
        } else {
            // Far outside the 32-bit range: the pixels one at a time in whole 64-bit numbers.
            sample_span(source, height, width, m, true, background, y, x, std::min(x + 2, x_end), row);
            continue;
        }
        const __m128i corner = _mm_srai_epi32(uv, 16); // u0 u0 v0 v0
        // The weights, each copied to its pixel's four lanes.
        const __m128i weights = _mm_and_si128(uv, low_half);
        alignas(16) int32_t c[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(c), corner);
        // Both points with all four pixels outside the plane (a turned plane's corners are): the blend of
        // four backgrounds is the background.
        const int outside = _mm_movemask_ps(_mm_castsi128_ps(
            _mm_or_si128(_mm_cmplt_epi32(corner, minus_one), _mm_cmpgt_epi32(corner, inside_limit))));
        if ((outside & 0x5) != 0 && (outside & 0xA) != 0) {
            row[size_t(x)] = background;
            if (x + 1 < x_end) row[size_t(x) + 1] = background;
            continue;
        }
        __m128i p00, p01, p10, p11; // each the two points' pixels, four channels apiece
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi32(corner, zero),
                                           _mm_cmpgt_epi32(_mm_add_epi32(corner, _mm_set1_epi32(1)), inside_limit))) == 0) {
            // A pixel and its right-hand neighbour in one load.
            const uint32_t* a = source + size_t(c[2]) * size_t(width) + size_t(c[0]);
            const uint32_t* b = source + size_t(c[3]) * size_t(width) + size_t(c[1]);
            const auto two = [](const uint32_t* q) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)); };
            const __m128i upper = _mm_unpacklo_epi32(two(a), two(b)); // a00 b00 a01 b01
            const __m128i lower = _mm_unpacklo_epi32(two(a + width), two(b + width));
            p00 = _mm_unpacklo_epi8(upper, zero);
            p01 = _mm_unpackhi_epi8(upper, zero);
            p10 = _mm_unpacklo_epi8(lower, zero);
            p11 = _mm_unpackhi_epi8(lower, zero);
        } else {
            const auto pair = [&](int32_t du, int32_t dv) {
                return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(at(c[0] + du, c[2] + dv))),
                                                            _mm_cvtsi32_si128(int32_t(at(c[1] + du, c[3] + dv)))),
                                         zero);
            };
            p00 = pair(0, 0);
            p01 = pair(1, 0);
            p10 = pair(0, 1);
            p11 = pair(1, 1);
        }
        // 16-bit weights: lanes 0 and 2 of the u and v halves, each spread over four lanes.
        const __m128i spread = _mm_unpacklo_epi16(weights, weights); // wu0 wu0 . . wu1 wu1 . .
        const __m128i wu = _mm_shuffle_epi32(spread, _MM_SHUFFLE(2, 2, 0, 0));
        const __m128i wv = _mm_shuffle_epi32(_mm_unpackhi_epi16(weights, weights), _MM_SHUFFLE(2, 2, 0, 0));
        const __m128i two_pixels = blend_pair(p00, p01, p10, p11, wu, wv);
        const __m128i bytes = _mm_packus_epi16(two_pixels, two_pixels);
        if (x + 1 < x_end)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), bytes);
        else
            row[size_t(x)] = uint32_t(_mm_cvtsi128_si32(bytes));
    }
}

} // namespace

void sample_turned_rows(const uint32_t* source, int32_t height, int32_t width, const inverse_turn& m, bool pixels,
                        uint32_t background, int32_t y, int32_t rows, int32_t row_width, uint32_t* out) {
    // A turned row crosses many old rows: blocks of columns keep the old rows they read in the cache.
    constexpr int32_t kBlock = 64;
    for (int32_t x = 0; x < row_width; x += kBlock)
        for (int32_t r = 0; r < rows; ++r)
            if (pixels)
                sample_pixel_span(source, height, width, m, background, y + r, x, std::min(x + kBlock, row_width),
                                  out + size_t(r) * size_t(row_width));
            else
                sample_span(source, height, width, m, pixels, background, y + r, x, std::min(x + kBlock, row_width),
                        out + size_t(r) * size_t(row_width));
}
