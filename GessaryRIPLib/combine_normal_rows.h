#pragma once
// Row loops of the combine procs that move the destination's colour towards a target by a weight with
// the dither ring: the normal method's (towards the source's colour) and the per-channel and colour-model
// methods' (towards a colour worked out from both pixels). Four forms give the same bytes and take
// ring values in the same order: scalar, SSE2 (four pixels at a time), AVX2 (eight at a time) and
// AVX-512 (sixteen at a time), the last two chosen at run time where the processor has them.
// Internal to the library.
//
// A weight rule W supplies, for the source's and the destination's top bytes s and t:
//   scalar: static uint32_t weight(uint32_t op, uint32_t s, uint32_t t), and the lane forms
//   weight4 (__m128i), weight8 (__m256i) and weight16 (__m512i) of the same (32-bit lanes, weights
//   0..65535);
//   static constexpr bool kSkipEmpty: s = 255 leaves the pixel and takes no ring value;
//   static constexpr bool kCopyOpaque: s = 0 copies the source's colour and takes no ring value;
//   optionally static constexpr bool kEmptyWeighsNothing (the weight is 0 where s = 255) and
//   kOpaqueWeighsAll (65535 where s = 0): the blend itself then leaves or copies those pixels exactly,
//   whatever ring value it is given, and the eight-lane form spares their selects.
//
// A target rule T supplies, for the destination's and the source's pixels d and s:
//   static uint32_t target(uint32_t d, uint32_t s): the colour to move towards, in the low 24 bits;
//   static constexpr bool kSkipsSome, with static bool skips(uint32_t s): a source pixel that leaves
//   the destination and takes no ring value;
//   and their lane forms target_lanes<N> and skip_lanes<N> (combine_lanes.h), for N = 4, 8 and 16.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "GessaryRIPLib/combine_lanes.h"
#include "GessaryRIPLib/dither_ring.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define GESSARY_RIP_SSE2 1
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define GESSARY_RIP_AVX2 1
#define GESSARY_AVX2_FN __attribute__((target("avx2")))
#define GESSARY_RIP_AVX512 1
#define GESSARY_AVX512_FN __attribute__((target("avx2,avx512f,avx512bw")))
#endif
#endif

namespace normal_rows {

// The normal method's target: the source's own colour.
struct SourceColour {
    static constexpr bool kSkipsSome = false;
    static bool skips(uint32_t) { return false; }
    static uint32_t target(uint32_t, uint32_t s) { return s; }
    template <int N>
    GESSARY_LANES_FN static void target_lanes(lanes::uvec<N>& t, const lanes::uvec<N>&,
                                              const lanes::uvec<N>& s) {
        t = s;
    }
    template <int N> GESSARY_LANES_FN static void skip_lanes(lanes::ivec<N>& skip, const lanes::uvec<N>&) {
        skip = lanes::ivec<N>{};
    }
};

// Whether W declares that its weight is 0 for an empty source pixel, or 65535 for an opaque one.
template <class W> constexpr bool empty_weighs_nothing() {
    if constexpr (requires { W::kEmptyWeighsNothing; })
        return W::kEmptyWeighsNothing;
    else
        return false;
}
template <class W> constexpr bool opaque_weighs_all() {
    if constexpr (requires { W::kOpaqueWeighsAll; })
        return W::kOpaqueWeighsAll;
    else
        return false;
}

// 32-bit pixels, top byte kept; colour bytes 0..255 moved towards T's target by W's weight.
template <class W, class T = SourceColour>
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
        if constexpr (T::kSkipsSome) {
            if (T::skips(s)) continue;
        }
        dst[i] = (d & 0xFF000000u) | dither_mix(d, T::target(d, s), W::weight(op, top, d >> 24), ring.next());
    }
}

#if GESSARY_RIP_SSE2

// The ring laid out flat with overlap enough for a batch of eight-pixel groups (kBatchGroups of them)
// or one group of sixteen to read its values without wrapping. The ring never changes once drawn, so the
// layout is made once for the ring it was made from; a row only carries its position.
struct RingWindow {
    static constexpr int kBatchGroups = 16;
    static constexpr int kOverlap = 8 * kBatchGroups + 16;
    int32_t values[RIPRandomData::kRingSize + kOverlap];
    // The same values less one, in both 16-bit halves, as the blends of 16-bit lanes take them.
    int32_t pairs[RIPRandomData::kRingSize + kOverlap];
    const int32_t* source = nullptr;
    int size = 0;

    void lay_out(const DitherRing& ring) {
        size = static_cast<int>(ring.end() - ring.start());
        for (int i = 0; i < size + kOverlap; ++i) {
            values[i] = ring.start()[i % size];
            const uint32_t less = static_cast<uint32_t>(values[i] - 1) & 0xFFFFu;
            pairs[i] = static_cast<int32_t>(less | less << 16);
        }
        source = ring.start();
    }
};

inline const RingWindow& ring_window(const DitherRing& ring) {
    static RingWindow window;
    if (window.source != ring.start()) window.lay_out(ring);
    return window;
}

// The ring position a row starts from, moved on by the groups and put back into the ring at the end.
// The size is held here, not read from the window at each step: the rows' stores might alias it.
struct RingPosition {
    const RingWindow& window;
    const int size;
    int pos;

    explicit RingPosition(const DitherRing& ring)
        : window(ring_window(ring)), size(window.size), pos(static_cast<int>(ring.cursor() - ring.start())) {}
    const int32_t* here() const { return window.values + pos; }
    const int32_t* pairs_here() const { return window.pairs + pos; }
    // One wrap without a branch (the ring is longer than a group); a ring shorter than n wraps again.
    void advance(int n) {
        pos += n;
        wrap();
    }
    // Moves on without wrapping, for a batch of groups that the window's overlap covers; wrap() after.
    void advance_in_batch(int n) { pos += n; }
    void wrap() {
        pos -= pos >= size ? size : 0;
        if (pos >= size) [[unlikely]]
            pos %= size;
    }
    void store(DitherRing& ring) const { ring.set_cursor(ring.start() + pos); }
};

// For a mask of four lanes that take no ring value: each lane's offset among the lanes that do, and
// their count.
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

// One channel in each 16-bit lane (d and t 0..255, h the half weight 0..32767, r1 the ring value less
// one, from the window's pairs): d + ((r + h x (t - d)) >> 15), exactly. The product p = h x (t - d) splits
// into its high half (floored) and its low half lo, so the result is d + 2 high + ((lo + r) >> 15), and the
// rounding average of lo and r - 1 is (lo + r) >> 1 without overflow. The ring's values lie in 5461..27306
// (the fixed half is 16384), so r - 1 is never negative; the result stays within 0..255.
inline __m128i channel4(__m128i d, __m128i t, __m128i h, __m128i r1) {
    const __m128i diff = _mm_sub_epi16(t, d);
    const __m128i high = _mm_mulhi_epi16(diff, h);
    const __m128i carry = _mm_srli_epi16(_mm_avg_epu16(_mm_mullo_epi16(diff, h), r1), 14);
    return _mm_add_epi16(_mm_add_epi16(d, carry), _mm_add_epi16(high, high));
}

// Four 32-bit pixels: d + ((r + (w >> 1) x (t - d)) >> 15) per colour byte, red and blue in one set of
// 16-bit lanes and green (with the top byte) in another; half holds w >> 1 and r1 the ring value's
// pair (RingWindow::pairs) per pixel. The top byte lane is garbage.
inline __m128i blend4(__m128i d, __m128i t, __m128i half, __m128i r1) {
    const __m128i pairs = _mm_set1_epi32(0x00FF00FF);
    const __m128i h = _mm_or_si128(half, _mm_slli_epi32(half, 16));
    const __m128i red_blue = channel4(_mm_and_si128(d, pairs), _mm_and_si128(t, pairs), h, r1);
    const __m128i green = channel4(_mm_and_si128(_mm_srli_epi32(d, 8), pairs),
                                   _mm_and_si128(_mm_srli_epi32(t, 8), pairs), h, r1);
    return _mm_or_si128(red_blue, _mm_slli_epi32(green, 8));
}

inline __m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// 32-bit pixels, four at a time, then the scalar form for the rest; the same bytes and ring order as
// scalar_row. Groups whose every pixel is skipped or copied take the short way.
template <class W, class T = SourceColour>
void vector_row(uint32_t* dst, const uint32_t* src, int count, uint32_t op, DitherRing& ring) {
    RingPosition ring_pos(ring);
    const __m128i op4 = _mm_set1_epi32(static_cast<int>(op));
    const __m128i top_mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i byte = _mm_set1_epi32(255);
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i s_top = _mm_srli_epi32(s, 24);
        __m128i keep = zero; // lanes left as they are
        __m128i copy = zero; // lanes that take the source's colour
        if constexpr (W::kSkipEmpty) keep = _mm_cmpeq_epi32(s_top, byte);
        if constexpr (W::kCopyOpaque) copy = _mm_cmpeq_epi32(s_top, zero);
        if constexpr (T::kSkipsSome) {
            lanes::ivec<4> skip;
            T::template skip_lanes<4>(skip, (lanes::uvec<4>)s);
            keep = _mm_or_si128(keep, (__m128i)skip);
        }
        __m128i r4;
        if constexpr (W::kSkipEmpty || W::kCopyOpaque || T::kSkipsSome) {
            const int no_ring = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(keep, copy)));
            if (no_ring == 0xF) {
                if (_mm_movemask_ps(_mm_castsi128_ps(copy)) == 0) continue;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 select(top_mask, d, select(copy, s, d)));
                continue;
            }
            const int32_t* r = ring_pos.pairs_here();
            if (no_ring == 0) {
                r4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
            } else {
                const uint8_t* off = kLaneOffsets.offset[no_ring];
                r4 = _mm_setr_epi32(r[off[0]], r[off[1]], r[off[2]], r[off[3]]);
            }
            ring_pos.advance(kLaneOffsets.taken[no_ring]);
        } else {
            r4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ring_pos.pairs_here()));
            ring_pos.advance(4);
        }
        const __m128i w = W::weight4(op4, s_top, _mm_srli_epi32(d, 24));
        lanes::uvec<4> target;
        T::template target_lanes<4>(target, (lanes::uvec<4>)d, (lanes::uvec<4>)s);
        __m128i colour = blend4(d, (__m128i)target, _mm_srli_epi32(w, 1), r4);
        if constexpr (W::kCopyOpaque) colour = select(copy, s, colour);
        colour = select(top_mask, d, colour);
        if constexpr (W::kSkipEmpty || T::kSkipsSome) colour = select(keep, d, colour);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), colour);
    }
    ring_pos.store(ring);
    if (i < count) scalar_row<W, T>(dst + i, src + i, count - i, op, ring);
}

#if GESSARY_RIP_AVX2

// For a mask of eight lanes that take no ring value: each lane's offset among the lanes that do (as
// a permutation of eight consecutive ring values), and their count.
struct LaneOffsets8 {
    int32_t offset[256][8];
    uint8_t taken[256];
    constexpr LaneOffsets8() : offset(), taken() {
        for (int m = 0; m < 256; ++m) {
            int n = 0;
            for (int lane = 0; lane < 8; ++lane) {
                offset[m][lane] = n;
                if (!(m & (1 << lane))) ++n;
            }
            taken[m] = static_cast<uint8_t>(n);
        }
    }
};
inline constexpr LaneOffsets8 kLaneOffsets8{};

// channel4 on sixteen 16-bit lanes.
GESSARY_AVX2_FN inline __m256i channel8(__m256i d, __m256i t, __m256i h, __m256i r1) {
    const __m256i diff = _mm256_sub_epi16(t, d);
    const __m256i high = _mm256_mulhi_epi16(diff, h);
    const __m256i carry = _mm256_srli_epi16(_mm256_avg_epu16(_mm256_mullo_epi16(diff, h), r1), 14);
    return _mm256_add_epi16(_mm256_add_epi16(d, carry), _mm256_add_epi16(high, high));
}

// blend4 on eight pixels, d's top byte kept: its lane is blended by a weight of 0, which leaves it exactly
// (d + ((r + 0) >> 15) = d for every ring value), cheaper than selecting it back afterwards.
// h holds the half weight in both 16-bit halves of each pixel's lane.
GESSARY_AVX2_FN inline __m256i blend8(__m256i d, __m256i t, __m256i h, __m256i r1) {
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
    const __m256i red_blue = channel8(_mm256_and_si256(d, pairs), _mm256_and_si256(t, pairs), h, r1);
    // Each 16-bit lane shifted down a byte: green and the top byte, in one step.
    const __m256i green_only = _mm256_and_si256(h, _mm256_set1_epi32(0xFFFF));
    const __m256i green = channel8(_mm256_srli_epi16(d, 8), _mm256_srli_epi16(t, 8), green_only, r1);
    return _mm256_or_si256(red_blue, _mm256_slli_epi32(green, 8));
}

// mask ? a : b, per byte of an all-ones or all-zeros 32-bit lane mask.
GESSARY_AVX2_FN inline __m256i select8(__m256i mask, __m256i a, __m256i b) {
    return _mm256_blendv_epi8(b, a, mask);
}

// The lanes that W and T leave or copy (taking no ring value) of eight source pixels.
template <class W, class T>
GESSARY_AVX2_FN inline void no_ring_lanes8(__m256i s, __m256i& keep, __m256i& copy) {
    const __m256i s_top = _mm256_srli_epi32(s, 24);
    keep = _mm256_setzero_si256();
    copy = _mm256_setzero_si256();
    if constexpr (W::kSkipEmpty) keep = _mm256_cmpeq_epi32(s_top, _mm256_set1_epi32(255));
    if constexpr (W::kCopyOpaque) copy = _mm256_cmpeq_epi32(s_top, _mm256_setzero_si256());
    if constexpr (T::kSkipsSome) {
        lanes::ivec<8> skip;
        T::template skip_lanes<8>(skip, (lanes::uvec<8>)s);
        keep = _mm256_or_si256(keep, (__m256i)skip);
    }
}

// W's half weight (w >> 1) of eight pixels in both 16-bit halves of each lane: from W's half_pairs8 where
// it has one (the same values by a shorter way), else from its weight.
template <class W> GESSARY_AVX2_FN inline __m256i half_pairs8(__m256i op8, __m256i s, __m256i d) {
    if constexpr (requires { W::half_pairs8(op8, s, d); }) {
        return W::half_pairs8(op8, s, d);
    } else {
        const __m256i w = W::weight8(op8, _mm256_srli_epi32(s, 24), _mm256_srli_epi32(d, 24));
        // The half weight's low 16 bits copied into both halves of its lane.
        return _mm256_shuffle_epi8(_mm256_srli_epi32(w, 1),
                                   _mm256_set_epi64x(0x0D0C0D0C09080908, 0x0504050401000100, 0x0D0C0D0C09080908,
                                                     0x0504050401000100));
    }
}

// Eight pixels blended towards T's target by W's weight with the ring value pairs r, colour bytes only.
template <class W, class T>
GESSARY_AVX2_FN inline __m256i blended8(__m256i d, __m256i s, __m256i op8, __m256i r) {
    lanes::uvec<8> target;
    T::template target_lanes<8>(target, (lanes::uvec<8>)d, (lanes::uvec<8>)s);
    return blend8(d, (__m256i)target, half_pairs8<W>(op8, s, d), r);
}

// 32-bit pixels, eight at a time, then the SSE2 form for the rest; the same bytes and ring order as
// scalar_row. Every group takes the one way, a group whose pixels are all left or copied too (it takes
// no ring value): rare in a layer of mixed cover, the branch cost more than it saved. The ring position
// wraps once per batch of groups rather than at every group.
template <class W, class T = SourceColour>
GESSARY_AVX2_FN void vector_row8(uint32_t* dst, const uint32_t* src, int count, uint32_t op,
                                 DitherRing& ring) {
    RingPosition ring_pos(ring);
    const __m256i op8 = _mm256_set1_epi32(static_cast<int>(op));
    const __m256i top_mask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const int whole = count & ~7;
    int i = 0;
    while (i < whole) {
        const int batch_end = std::min(whole, i + 8 * RingWindow::kBatchGroups);
#pragma GCC unroll 2
        for (; i < batch_end; i += 8) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            const __m256i* r = reinterpret_cast<const __m256i*>(ring_pos.pairs_here());
            __m256i keep, copy, r8;
            no_ring_lanes8<W, T>(s, keep, copy);
            if constexpr (W::kSkipEmpty || W::kCopyOpaque || T::kSkipsSome) {
                __m256i left_or_copied;
                if constexpr (W::kSkipEmpty && W::kCopyOpaque && !T::kSkipsSome) {
                    // Top byte 255 or 0 in one signed comparison: adding 0x81 to the top byte takes those
                    // two, and only those, to 0x80 and 0x81, the lowest of the signed order.
                    const __m256i moved =
                        _mm256_add_epi32(s, _mm256_set1_epi32(static_cast<int>(0x81000000u)));
                    left_or_copied =
                        _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(0x82000000u)), moved);
                } else {
                    left_or_copied = _mm256_or_si256(keep, copy);
                }
                const int no_ring = _mm256_movemask_ps(_mm256_castsi256_ps(left_or_copied));
                r8 = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(r),
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneOffsets8.offset[no_ring])));
                ring_pos.advance_in_batch(kLaneOffsets8.taken[no_ring]);
            } else {
                r8 = _mm256_loadu_si256(r);
                ring_pos.advance_in_batch(8);
            }
            __m256i colour = blended8<W, T>(d, s, op8, r8);
            // Left and copied pixels need no select where the blend gives them exactly: an empty source
            // weighs nothing, an opaque one moves all the way to its own colour.
            if constexpr (W::kCopyOpaque && !(opaque_weighs_all<W>() && std::is_same_v<T, SourceColour>))
                colour = select8(copy, select8(top_mask, d, s), colour);
            if constexpr ((W::kSkipEmpty && !empty_weighs_nothing<W>()) || T::kSkipsSome)
                colour = select8(keep, d, colour);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), colour);
        }
        ring_pos.wrap();
    }
    ring_pos.store(ring);
    if (i < count) vector_row<W, T>(dst + i, src + i, count - i, op, ring);
}

#if GESSARY_RIP_AVX512

// Shifts and shuffles are written in their zero-masking forms with every lane chosen: the same
// instructions, but the plain forms in this compiler's headers trip its uninitialised-value warning.
constexpr __mmask16 kAllLanes = 0xFFFF;
constexpr __mmask32 kAllWords = ~__mmask32{0};
constexpr __mmask64 kAllBytes = ~__mmask64{0};

// channel4 on thirty-two 16-bit lanes, those outside `lanes` blended by a weight of 0 (left exactly).
GESSARY_AVX512_FN inline __m512i channel16(__mmask32 lanes, __m512i d, __m512i t, __m512i h, __m512i r1) {
    const __m512i diff = _mm512_sub_epi16(t, d);
    const __m512i high = _mm512_maskz_mulhi_epi16(lanes, diff, h);
    const __m512i carry = _mm512_maskz_srli_epi16(
        kAllWords, _mm512_avg_epu16(_mm512_maskz_mullo_epi16(lanes, diff, h), r1), 14);
    return _mm512_add_epi16(_mm512_add_epi16(d, carry), _mm512_add_epi16(high, high));
}

// blend8 on sixteen pixels, d's top byte kept the same way: its lane is blended by a weight of 0.
GESSARY_AVX512_FN inline __m512i blend16(__m512i d, __m512i t, __m512i h, __m512i r1) {
    const __m512i pairs = _mm512_set1_epi32(0x00FF00FF);
    constexpr __mmask32 kGreenWords = 0x55555555u;
    const __m512i red_blue =
        channel16(kAllWords, _mm512_and_si512(d, pairs), _mm512_and_si512(t, pairs), h, r1);
    // Each 16-bit lane shifted down a byte: green and the top byte, in one step.
    const __m512i green = channel16(kGreenWords, _mm512_maskz_srli_epi16(kAllWords, d, 8),
                                    _mm512_maskz_srli_epi16(kAllWords, t, 8), h, r1);
    return _mm512_or_si512(red_blue, _mm512_maskz_slli_epi16(kAllWords, green, 8));
}

// W's half weight (w >> 1) of sixteen pixels in both 16-bit halves of each lane: from W's half_pairs16
// where it has one (the same values by a shorter way), else from its weight.
template <class W> GESSARY_AVX512_FN inline __m512i half_pairs16(__m512i op16, __m512i s, __m512i d) {
    if constexpr (requires { W::half_pairs16(s); }) {
        return W::half_pairs16(s);
    } else {
        const __m512i w = W::weight16(op16, _mm512_maskz_srli_epi32(kAllLanes, s, 24),
                                      _mm512_maskz_srli_epi32(kAllLanes, d, 24));
        // The half weight's low 16 bits copied into both halves of its lane.
        return _mm512_maskz_shuffle_epi8(kAllBytes, _mm512_maskz_srli_epi32(kAllLanes, w, 1),
                                         _mm512_set4_epi32(0x0D0C0D0C, 0x09080908, 0x05040504, 0x01000100));
    }
}

// 32-bit pixels, sixteen at a time, then the eight-lane form for the rest; the same bytes and ring
// order as scalar_row. The lanes that take ring values get them by an expanding load; the others get
// the fixed half, with which the blend leaves an empty source's pixel and copies an opaque one's colour
// exactly where W's weights are 0 and 65535 there (then their selects are spared, as in vector_row8).
template <class W, class T = SourceColour>
GESSARY_AVX512_FN void vector_row16(uint32_t* dst, const uint32_t* src, int count, uint32_t op,
                                    DitherRing& ring) {
    constexpr bool kSelectCopied =
        W::kCopyOpaque && !(opaque_weighs_all<W>() && std::is_same_v<T, SourceColour>);
    constexpr bool kSelectKept = (W::kSkipEmpty && !empty_weighs_nothing<W>()) || T::kSkipsSome;
    RingPosition ring_pos(ring);
    const __m512i op16 = _mm512_set1_epi32(static_cast<int>(op));
    const __m512i byte = _mm512_set1_epi32(255);
    const __m512i zero = _mm512_setzero_si512();
    // The fixed half's pair, as RingWindow::pairs holds the ring's.
    const __m512i fixed_half_pair = _mm512_set1_epi32((16384 - 1) * 0x10001);
    constexpr __mmask64 kTopBytes = 0x8888888888888888ull;
    // Batches of groups that the window's overlap covers wrap the ring position once each.
    constexpr int kBatchGroups = (RingWindow::kOverlap - 16) / 16;
    const int whole = count & ~15;
    int i = 0;
    while (i < whole) {
        const int batch_end = std::min(whole, i + 16 * kBatchGroups);
        for (; i < batch_end; i += 16) {
            const __m512i d = _mm512_loadu_si512(dst + i);
            const __m512i s = _mm512_loadu_si512(src + i);
            __mmask16 keep = 0;
            __mmask16 copy = 0;
            __mmask16 no_ring = 0;
            if constexpr (W::kSkipEmpty && W::kCopyOpaque && !T::kSkipsSome && !kSelectCopied &&
                          !kSelectKept) {
                // Top byte 255 or 0 in one unsigned comparison: adding 1 to the top byte takes those two,
                // and only those, below 2. Which of the two matters only where none takes a ring value.
                const __m512i moved = _mm512_add_epi32(s, _mm512_set1_epi32(0x01000000));
                no_ring = _mm512_cmplt_epu32_mask(moved, _mm512_set1_epi32(0x02000000));
            } else {
                const __m512i s_top = _mm512_maskz_srli_epi32(kAllLanes, s, 24);
                if constexpr (W::kSkipEmpty) keep = _mm512_cmpeq_epi32_mask(s_top, byte);
                if constexpr (W::kCopyOpaque) copy = _mm512_cmpeq_epi32_mask(s_top, zero);
                if constexpr (T::kSkipsSome) {
                    lanes::ivec<16> skip;
                    T::template skip_lanes<16>(skip, (lanes::uvec<16>)s);
                    const __m512i skip_vector = (__m512i)skip;
                    keep = static_cast<__mmask16>(keep | _mm512_test_epi32_mask(skip_vector, skip_vector));
                }
                no_ring = static_cast<__mmask16>(keep | copy);
            }
            __m512i r16;
            if constexpr (W::kSkipEmpty || W::kCopyOpaque || T::kSkipsSome) {
                if (no_ring == 0xFFFF) {
                    if constexpr (W::kCopyOpaque) {
                        copy = _mm512_cmpeq_epi32_mask(_mm512_maskz_srli_epi32(kAllLanes, s, 24), zero);
                        if (copy != 0)
                            _mm512_storeu_si512(
                                dst + i,
                                _mm512_mask_blend_epi32(copy, d, _mm512_mask_blend_epi8(kTopBytes, s, d)));
                    }
                    continue;
                }
                r16 = _mm512_mask_expandloadu_epi32(fixed_half_pair, static_cast<__mmask16>(~no_ring),
                                                    ring_pos.pairs_here());
                ring_pos.advance_in_batch(16 - __builtin_popcount(no_ring));
            } else {
                r16 = _mm512_loadu_si512(ring_pos.pairs_here());
                ring_pos.advance_in_batch(16);
            }
            lanes::uvec<16> target;
            T::template target_lanes<16>(target, (lanes::uvec<16>)d, (lanes::uvec<16>)s);
            __m512i colour = blend16(d, (__m512i)target, half_pairs16<W>(op16, s, d), r16);
            if constexpr (kSelectCopied)
                colour = _mm512_mask_blend_epi32(copy, colour, _mm512_mask_blend_epi8(kTopBytes, s, d));
            if constexpr (kSelectKept) colour = _mm512_mask_blend_epi32(keep, colour, d);
            _mm512_storeu_si512(dst + i, colour);
        }
        ring_pos.wrap();
    }
    ring_pos.store(ring);
    if (i < count) vector_row8<W, T>(dst + i, src + i, count - i, op, ring);
}

// Whether the sixteen-pixel form may run here; asked once.
inline bool avx512_available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    }();
    return available;
}

#endif

// Whether the eight-pixel form may run here; asked once.
inline bool avx2_available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}

#endif

// Below this many pixels the vector forms save too little to be worth starting.
constexpr int kVectorMinimum = 8;

#endif

template <class W, class T = SourceColour>
void row(uint32_t* dst, const uint32_t* src, short count, uint32_t op) {
    if (count <= 0) return;
    DitherRing ring;
#if GESSARY_RIP_SSE2
    if (count >= kVectorMinimum) {
#if GESSARY_RIP_AVX512
        if (avx512_available()) {
            vector_row16<W, T>(dst, src, count, op, ring);
            return;
        }
#endif
#if GESSARY_RIP_AVX2
        if (avx2_available()) {
            vector_row8<W, T>(dst, src, count, op, ring);
            return;
        }
#endif
        vector_row<W, T>(dst, src, count, op, ring);
        return;
    }
#endif
    scalar_row<W, T>(dst, src, count, op, ring);
}

} // namespace normal_rows
