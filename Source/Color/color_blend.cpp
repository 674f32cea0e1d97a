#include "Color/color_blend.h"

#include <emmintrin.h>

#include "Base/app_globals.h"

// Pixels are 32-bit, top byte, red, green, blue; each byte mixes on its own, the top byte as a channel.

uint32_t blend_argb_plain(uint32_t a, uint32_t b, uint32_t w) {
    const int32_t c = static_cast<int32_t>((w & 0xFFFF) >> 1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t x = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t y = static_cast<int32_t>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>((x + ((c * (y - x) + 16383) >> 15)) & 0xFF) << shift;
    }
    return out;
}

// One pixel in the low four 16-bit lanes of an SSE2 register, the arithmetic of the 64-bit MMX form lane
// for lane: the difference scaled by 128 still fits a signed lane (±32640), pmulhw keeps the high half,
// and the rounding constant 31 is added before the arithmetic shift by 6.
uint32_t blend_argb_lanes(uint32_t a, uint32_t b, uint32_t w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i x = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero);
    const __m128i y = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero);
    const __m128i c = _mm_set1_epi16(static_cast<int16_t>((w & 0xFFFF) >> 1));
    const __m128i d = _mm_slli_epi16(_mm_sub_epi16(y, x), 7);
    const __m128i t = _mm_mulhi_epi16(d, c);
    const __m128i step = _mm_srai_epi16(_mm_add_epi16(t, _mm_set1_epi16(31)), 6);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(x, step), zero)));
}

uint32_t blend_rgb(uint32_t a, uint32_t b, uint32_t w) {
    return (g_app.mmx_flag ? blend_argb_lanes(a, b, w) : blend_argb_plain(a, b, w)) & 0x00FFFFFFu;
}

uint32_t blend_argb(uint32_t a, uint32_t b, uint32_t w) {
    return g_app.mmx_flag ? blend_argb_lanes(a, b, w) : blend_argb_plain(a, b, w);
}
