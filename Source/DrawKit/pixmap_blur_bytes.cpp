// The isotropic blur's inner loops on plain bytes: an 8-bit map and a 32-bit map (whose four bytes blur
// alone) are both rows of independent byte lanes. With SSE2, sixteen lanes at a time by arithmetic that
// gives exactly the per-lane results: (a + 2b + c) >> 2 is the floor average of b with the floor average
// of a and c, and the mix's floor((v - b) f / 65536) is the high half of the signed 16-bit product, the
// fraction taken as a signed 16-bit number and the product corrected by v - b when it went negative. The
// rounded forms: with u the floor average of a and c and f that of u and b, (a + 2b + c) / 4 to nearest,
// halves to even, is f, plus one when u + b is odd and either a + c was odd (past the half) or f is odd
// (a half, to even); the rounded mix adds the low half's top bit.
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

template <bool kRound> __m128i combine16(const uint8_t* a, const uint8_t* b, const uint8_t* c) {
    const __m128i x = load16(a), y = load16(c), mid = load16(b);
    const __m128i outer = floor_average(x, y), f = floor_average(outer, mid);
    if (!kRound) return f;
    const __m128i up = _mm_and_si128(
        _mm_and_si128(_mm_xor_si128(outer, mid), _mm_or_si128(_mm_xor_si128(x, y), f)), _mm_set1_epi8(1));
    return _mm_add_epi8(f, up);
}

// b + floor((v - b) f / 65536), or rounded, on eight 16-bit lanes; f_signed is f as a signed 16-bit number.
template <bool kRound> __m128i mix8(__m128i b, __m128i v, __m128i f_signed, bool f_high) {
    const __m128i d = _mm_sub_epi16(v, b);
    __m128i h = _mm_mulhi_epi16(d, f_signed);
    if (f_high) h = _mm_add_epi16(h, d);
    if (kRound) h = _mm_add_epi16(h, _mm_srli_epi16(_mm_mullo_epi16(d, f_signed), 15));
    return _mm_add_epi16(b, h);
}
#endif

template <bool kRound> uint8_t combine_lane(uint8_t a, uint8_t b, uint8_t c) {
    const uint32_t sum = uint32_t{a} + 2u * b + c;
    return static_cast<uint8_t>(kRound ? blur_quarter_rounded(sum) : sum >> 2);
}

template <bool kRound> int32_t mix_lane(int32_t b, int32_t v, int32_t f) {
    return kRound ? blur_mix_lane_rounded(b, v, f) : blur_mix_lane(b, v, f);
}

template <bool kRound>
void combine_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n) {
    int32_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), combine16<kRound>(a + i, b + i, c + i));
#endif
    for (; i < n; ++i)
        out[i] = combine_lane<kRound>(a[i], b[i], c[i]);
}

template <bool kRound>
void combine_mix_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n,
                       int32_t f) {
    int32_t i = 0;
#ifdef __SSE2__
    if (f >= 0 && f < 0x10000) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i f_signed = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(f)));
        const bool f_high = f >= 0x8000;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = combine16<kRound>(a + i, b + i, c + i);
            const __m128i old = load16(out + i);
            const __m128i low =
                mix8<kRound>(_mm_unpacklo_epi8(old, zero), _mm_unpacklo_epi8(v, zero), f_signed, f_high);
            const __m128i high =
                mix8<kRound>(_mm_unpackhi_epi8(old, zero), _mm_unpackhi_epi8(v, zero), f_signed, f_high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < n; ++i)
        out[i] = static_cast<uint8_t>(mix_lane<kRound>(out[i], combine_lane<kRound>(a[i], b[i], c[i]), f));
}

} // namespace

void blur_combine_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n) {
    combine_bytes<false>(a, b, c, out, n);
}

void blur_combine_mix_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n,
                            int32_t f) {
    combine_mix_bytes<false>(a, b, c, out, n, f);
}

void blur_round_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n) {
    combine_bytes<true>(a, b, c, out, n);
}

void blur_round_mix_bytes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n,
                          int32_t f) {
    combine_mix_bytes<true>(a, b, c, out, n, f);
}
