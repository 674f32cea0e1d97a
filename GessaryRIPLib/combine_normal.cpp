// The normal composite method (numbers 0 and 8): the destination's colour moves towards the source's.
// Two sets of procs: one at full opacity, which leaves the opacity multiply out and copies exactly
// where the source is opaque, and one for every other opacity.
#include "GessaryRIPLib/combine_normal_rows.h"
#include "GessaryRIPLib/combine_variants.h"

namespace {

struct Normal {
    static constexpr bool kDither = true;

    // 32-bit pixels, colour bytes 0..255: towards the source's colour by w.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring& ring) {
        return dither_mix(d, s, w, ring.next());
    }

    // Premultiplied source over destination.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        return float_channels(d, s, op,
                              [](const FloatPair& p, int c) { return p.S[c] + (1.0f - p.as) * p.D[c]; });
    }
};

// The weights of the full-opacity set: the variant's weight with the opacity left out.
template <Variant V> inline uint32_t full_weight(uint32_t s, uint32_t t) {
    if constexpr (V == Variant::mask_flat) return 65535u - 257u * s;
    if constexpr (V == Variant::mask_norm) return (255u - s) * t;
    if constexpr (V == Variant::mask_inv) return (255u - s) * (255u - t);
    if constexpr (V == Variant::invmask_flat) return 257u * s;
    if constexpr (V == Variant::invmask_norm) return s * t;
    if constexpr (V == Variant::invmask_inv) return s * (255u - t);
    if constexpr (V == Variant::nomask_norm) return 257u * t;
    if constexpr (V == Variant::nomask_inv) return 65535u - 257u * t;
}

// 32-bit pixels, top byte kept; colour bytes 0..255 moved by a full-opacity weight.
template <Variant V> void normal_full_proc(uint32_t* dst, uint32_t* src, short count) {
    if (count <= 0) return;
    DitherRing ring;
    for (int i = 0; i < count; ++i) {
        const uint32_t d = dst[i];
        const uint32_t s = src[i];
        const uint32_t w = full_weight<V>(s >> 24, d >> 24);
        dst[i] = (d & 0xFF000000u) | dither_mix(d, s, w, ring.next());
    }
}

// 32-bit pixels; the source's colour replaces the destination's, top byte kept.
void normal_full_copy(uint32_t* dst, uint32_t* src, short count) {
    for (int i = 0; i < count; ++i)
        dst[i] = (dst[i] & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
}

// Weight rules of the exported procs, in scalar and four-lane form (see combine_normal_rows.h).
#if GESSARY_RIP_SSE2
// (a x b) >> 16 of 16-bit values held in 32-bit lanes.
inline __m128i mul_shift16(__m128i a, __m128i b) {
    return _mm_mulhi_epu16(a, b);
}
// 65535 - 257 x s, that is the byte s scaled to 16 bits and inverted.
inline __m128i inverse_scaled(__m128i s) {
    return _mm_xor_si128(_mm_or_si128(s, _mm_slli_epi32(s, 8)), _mm_set1_epi32(0xFFFF));
}
inline __m128i inverse_byte(__m128i x) {
    return _mm_sub_epi32(_mm_set1_epi32(255), x);
}
#endif

struct FullFlat {
    static constexpr bool kSkipEmpty = true;
    static constexpr bool kCopyOpaque = true;
    static uint32_t weight(uint32_t, uint32_t s, uint32_t) { return 65535u - 257u * s; }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i, __m128i s, __m128i) {
        return inverse_scaled(s);
    }
#endif
};

struct FullNorm {
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t, uint32_t s, uint32_t t) { return (255u - s) * t; }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i, __m128i s, __m128i t) {
        return _mm_mullo_epi16(inverse_byte(s), t);
    }
#endif
};

struct FullInv {
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t, uint32_t s, uint32_t t) { return (255u - s) * (255u - t); }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i, __m128i s, __m128i t) {
        return _mm_mullo_epi16(inverse_byte(s), inverse_byte(t));
    }
#endif
};

// An opaque source pixel blends by the opacity itself, not by (op x 65535) >> 16.
struct OpacityFlat {
    static constexpr bool kSkipEmpty = true;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t op, uint32_t s, uint32_t) {
        return s == 0 ? op : (op * (65535u - 257u * s)) >> 16;
    }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i s, __m128i) {
        const __m128i opaque = _mm_cmpeq_epi32(s, _mm_setzero_si128());
        return normal_rows::select(opaque, op, mul_shift16(op, inverse_scaled(s)));
    }
#endif
};

struct OpacityNorm {
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t op, uint32_t s, uint32_t t) { return (op * ((255u - s) * t)) >> 16; }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i s, __m128i t) {
        return mul_shift16(op, FullNorm::weight4(op, s, t));
    }
#endif
};

struct OpacityInv {
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t op, uint32_t s, uint32_t t) {
        return (op * ((255u - s) * (255u - t))) >> 16;
    }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i s, __m128i t) {
        return mul_shift16(op, FullInv::weight4(op, s, t));
    }
#endif
};

} // namespace

// 32-bit pixels, source top byte is inverted coverage: empty pixels stay, opaque ones are copied,
// the rest blend by 65535 - 257 s.
void RIP_fc_max_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<FullFlat>(dst, src, count, 0xFFFF);
}

// Weighted by (255 - s) x t: a full selection under an opaque source gives 65025, not 65535.
void RIP_fc_max_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<FullNorm>(dst, src, count, 0xFFFF);
}

void RIP_fc_max_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<FullInv>(dst, src, count, 0xFFFF);
}

// The same weights scaled by the opacity read now.
void RIP_fc_opacity_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<OpacityFlat>(dst, src, count, current_combine_opacity());
}

void RIP_fc_opacity_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<OpacityNorm>(dst, src, count, current_combine_opacity());
}

void RIP_fc_opacity_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<OpacityInv>(dst, src, count, current_combine_opacity());
}

const MethodProcs kNormalOpacityProcs = {{
    RIP_fc_opacity_mask_flat,
    float_proc<Normal>,
    RIP_fc_opacity_mask_norm,
    RIP_fc_opacity_mask_inv,
    integer_proc<Normal, Variant::invmask_flat>,
    integer_proc<Normal, Variant::invmask_norm>,
    integer_proc<Normal, Variant::invmask_inv>,
    integer_proc<Normal, Variant::nomask_flat>,
    integer_proc<Normal, Variant::nomask_norm>,
    integer_proc<Normal, Variant::nomask_inv>,
}};

const MethodProcs kNormalFullProcs = {{
    RIP_fc_max_mask_flat,
    float_proc<Normal>,
    RIP_fc_max_mask_norm,
    RIP_fc_max_mask_inv,
    normal_full_proc<Variant::invmask_flat>,
    normal_full_proc<Variant::invmask_norm>,
    normal_full_proc<Variant::invmask_inv>,
    [](uint32_t* dst, uint32_t* src, short count) {
        if (count > 0) normal_full_copy(dst, src, count);
    },
    normal_full_proc<Variant::nomask_norm>,
    normal_full_proc<Variant::nomask_inv>,
}};
