#pragma once
// Row loops of the normal method's exported procs, in a scalar form and an SSE2 form that gives the
// same bytes (four pixels at a time, the ring read in the same order). Internal to the library.
//
// A weight rule W supplies, for the source's and the destination's top bytes s and t:
//   scalar: static uint32_t weight(uint32_t op, uint32_t s, uint32_t t) and the lane form
//   static __m128i weight4(__m128i op, __m128i s, __m128i t) (32-bit lanes, weights 0..65535);
//   static constexpr bool kSkipEmpty: s = 255 leaves the pixel and takes no ring value;
//   static constexpr bool kCopyOpaque: s = 0 copies the source's colour and takes no ring value.
#include <cstdint>

#include "GessaryRIPLib/dither_ring.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define GESSARY_RIP_SSE2 1
#endif

namespace normal_rows {

// 32-bit pixels, top byte kept; colour bytes 0..255 moved towards the source's by W's weight.
template <class W>
void scalar_row(uint32_t* dst, const uint32_t* src, int count, uint32_t op, DitherRing& ring) {
    for (int i = 0; i < count; ++i) {
        const uint32_t d = dst[i];
        const uint32_t s = src[i];
        const uint32_t top = s >> 24;
        if constexpr (W::kSkipEmpty) {
            if (top == 255) continue;
        }
        if constexpr (W::kCopyOpaque) {
            if (top == 0) {
                dst[i] = (d & 0xFF000000u) | (s & 0x00FFFFFFu);
                continue;
            }
        }
        dst[i] = (d & 0xFF000000u) | dither_mix(d, s, W::weight(op, top, d >> 24), ring.next());
    }
}

#if GESSARY_RIP_SSE2

// The ring laid out flat with four values of overlap, so that a group of four pixels reads its
// values without wrapping.
struct RingWindow {
    int32_t values[RIPRandomData::kRingSize + 4];
    int size;
    int pos;

    explicit RingWindow(const DitherRing& ring) {
        size = static_cast<int>(ring.end() - ring.start());
        pos = static_cast<int>(ring.cursor() - ring.start());
        for (int i = 0; i < size + 4; ++i)
            values[i] = ring.start()[i % size];
    }
    void advance(int n) {
        pos += n;
        while (pos >= size)
            pos -= size;
    }
};

// For a mask of lanes that take no ring value: each lane's offset among the lanes that do, and their
// count.
struct LaneOffsets {
    uint8_t offset[16][4];
    uint8_t taken[16];
    constexpr LaneOffsets() : offset(), taken() {
        for (int m = 0; m < 16; ++m) {
            int n = 0;
            for (int lane = 0; lane < 4; ++lane) {
                offset[m][lane] = static_cast<uint8_t>(n);
                if (!(m & (1 << lane))) ++n;
            }
            taken[m] = static_cast<uint8_t>(n);
        }
    }
};
inline constexpr LaneOffsets kLaneOffsets{};

// Four 32-bit pixels: d + ((r + (w >> 1) x (t - d)) >> 15) per colour byte, as pairs of 16-bit
// products summed by madd; hr holds (w >> 1) | r << 16 per pixel. The top byte lane is garbage.
inline __m128i blend4(__m128i d, __m128i t, __m128i hr) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i d_lo = _mm_unpacklo_epi8(d, zero);
    const __m128i d_hi = _mm_unpackhi_epi8(d, zero);
    const __m128i diff_lo = _mm_sub_epi16(_mm_unpacklo_epi8(t, zero), d_lo);
    const __m128i diff_hi = _mm_sub_epi16(_mm_unpackhi_epi8(t, zero), d_hi);
    const __m128i m0 =
        _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(diff_lo, one), _mm_shuffle_epi32(hr, 0x00)), 15);
    const __m128i m1 =
        _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(diff_lo, one), _mm_shuffle_epi32(hr, 0x55)), 15);
    const __m128i m2 =
        _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(diff_hi, one), _mm_shuffle_epi32(hr, 0xAA)), 15);
    const __m128i m3 =
        _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(diff_hi, one), _mm_shuffle_epi32(hr, 0xFF)), 15);
    const __m128i lo = _mm_add_epi16(d_lo, _mm_packs_epi32(m0, m1));
    const __m128i hi = _mm_add_epi16(d_hi, _mm_packs_epi32(m2, m3));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// 32-bit pixels, four at a time, then the scalar form for the rest; the same bytes and ring order as
// scalar_row.
template <class W>
void vector_row(uint32_t* dst, const uint32_t* src, int count, uint32_t op, DitherRing& ring) {
    RingWindow window(ring);
    const __m128i op4 = _mm_set1_epi32(static_cast<int>(op));
    const __m128i top_mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i byte = _mm_set1_epi32(255);
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i s_top = _mm_srli_epi32(s, 24);
        const __m128i t_top = _mm_srli_epi32(d, 24);
        __m128i keep = zero; // lanes left as they are
        __m128i copy = zero; // lanes that take the source's colour
        if constexpr (W::kSkipEmpty) keep = _mm_cmpeq_epi32(s_top, byte);
        if constexpr (W::kCopyOpaque) copy = _mm_cmpeq_epi32(s_top, zero);
        const int no_ring = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(keep, copy)));
        const int32_t* r = window.values + window.pos;
        __m128i r4;
        if (no_ring == 0) {
            r4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
        } else {
            const uint8_t* off = kLaneOffsets.offset[no_ring];
            r4 = _mm_setr_epi32(r[off[0]], r[off[1]], r[off[2]], r[off[3]]);
        }
        window.advance(kLaneOffsets.taken[no_ring]);
        const __m128i w = W::weight4(op4, s_top, t_top);
        const __m128i hr = _mm_or_si128(_mm_srli_epi32(w, 1), _mm_slli_epi32(r4, 16));
        __m128i colour = blend4(d, s, hr);
        if constexpr (W::kCopyOpaque) colour = select(copy, s, colour);
        colour = select(top_mask, d, colour);
        if constexpr (W::kSkipEmpty) colour = select(keep, d, colour);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), colour);
    }
    ring.set_cursor(ring.start() + window.pos);
    scalar_row<W>(dst + i, src + i, count - i, op, ring);
}

// Below this many pixels laying the ring out costs more than the vector loop saves.
constexpr int kVectorMinimum = 32;

#endif

template <class W> void row(uint32_t* dst, const uint32_t* src, short count, uint32_t op) {
    if (count <= 0) return;
    DitherRing ring;
#if GESSARY_RIP_SSE2
    if (count >= kVectorMinimum) {
        vector_row<W>(dst, src, count, op, ring);
        return;
    }
#endif
    scalar_row<W>(dst, src, count, op, ring);
}

} // namespace normal_rows
