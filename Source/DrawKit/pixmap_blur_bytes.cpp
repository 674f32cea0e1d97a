// The isotropic blur's inner loops on plain bytes: an 8-bit map and a 32-bit map (whose four bytes blur
// alone) are both rows of independent byte lanes. With SSE2, sixteen lanes at a time by arithmetic that
// gives exactly the per-lane results: (a + 2b + c) >> 2 is the floor average of b with the floor average
// of a and c, and the mix's floor((v - b) f / 65536) is the high half of the signed 16-bit product, the
// fraction taken as a signed 16-bit number and the product corrected by v - b when it went negative.
#include "DrawKit/pixmap_blur_lanes.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
__m128i load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// floor((x + y) / 2) per byte.
__m128i floor_average(__m128i x, __m128i y) {
    return _mm_sub_epi8(_mm_avg_epu8(x, y), _mm_and_si128(_mm_xor_si128(x, y), _mm_set1_epi8(1)));
}

__m128i combine16(const uint8_t* a, const uint8_t* b, const uint8_t* c) {
    return floor_average(floor_average(load16(a), load16(c)), load16(b));
}

// b + floor((v - b) f / 65536) on eight 16-bit lanes; f_signed is f as a signed 16-bit number.
__m128i mix8(__m128i b, __m128i v, __m128i f_signed, bool f_high) {
    const __m128i d = _mm_sub_epi16(v, b);
    __m128i h = _mm_mulhi_epi16(d, f_signed);
    if (f_high) h = _mm_add_epi16(h, d);
    return _mm_add_epi16(b, h);
}
#endif

uint8_t combine_lane(uint8_t a, uint8_t b, uint8_t c) {
    return static_cast<uint8_t>((a + 2 * b + c) >> 2);
}

} // namespace

void blur_combine_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n) {
    int32_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), combine16(a + i, b + i, c + i));
#endif
    for (; i < n; ++i)
        out[i] = combine_lane(a[i], b[i], c[i]);
}

void blur_combine_mix_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n,
                            int32_t f) {
    int32_t i = 0;
#ifdef __SSE2__
    if (f >= 0 && f < 0x10000) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i f_signed = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(f)));
        const bool f_high = f >= 0x8000;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = combine16(a + i, b + i, c + i);
            const __m128i old = load16(out + i);
            const __m128i low =
                mix8(_mm_unpacklo_epi8(old, zero), _mm_unpacklo_epi8(v, zero), f_signed, f_high);
            const __m128i high =
                mix8(_mm_unpackhi_epi8(old, zero), _mm_unpackhi_epi8(v, zero), f_signed, f_high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < n; ++i)
        out[i] = static_cast<uint8_t>(blur_mix_lane(out[i], combine_lane(a[i], b[i], c[i]), f));
}
