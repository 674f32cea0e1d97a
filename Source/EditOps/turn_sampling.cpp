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

} // namespace

void sample_turned_rows(const uint32_t* source, int32_t height, int32_t width, const inverse_turn& m, bool pixels,
                        uint32_t background, int32_t y, int32_t rows, int32_t row_width, uint32_t* out) {
    // A turned row crosses many old rows: blocks of columns keep the old rows they read in the cache.
    constexpr int32_t kBlock = 64;
    for (int32_t x = 0; x < row_width; x += kBlock)
        for (int32_t r = 0; r < rows; ++r)
            sample_span(source, height, width, m, pixels, background, y + r, x, std::min(x + kBlock, row_width),
                        out + size_t(r) * size_t(row_width));
}
