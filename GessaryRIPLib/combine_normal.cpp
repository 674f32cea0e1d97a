// The normal composite method (numbers 0 and 8): the destination's colour moves towards the source's.
// Two sets of procs: one at full opacity, which leaves the opacity multiply out and copies exactly
// where the source is opaque, and one for every other opacity. The integer procs share the row loops
// of combine_normal_rows.h; each is given by its weight rule.
#include "GessaryRIPLib/combine_normal_rows.h"
#include "GessaryRIPLib/combine_variants.h"

namespace {

struct Normal {
    // Premultiplied floats 0..1: source over destination.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        return float_channels(d, s, op,
                              [](const FloatPair& p, int c) { return p.S[c] + (1.0f - p.as) * p.D[c]; });
    }
};

#if GESSARY_RIP_SSE2
// Lane helpers: bytes and 16-bit values held in 32-bit lanes.
inline __m128i scaled(__m128i x) {
    return _mm_or_si128(x, _mm_slli_epi32(x, 8));
} // 257 x
inline __m128i inverse_scaled(__m128i x) {
    return _mm_xor_si128(scaled(x), _mm_set1_epi32(0xFFFF));
}
inline __m128i inverse_byte(__m128i x) {
    return _mm_sub_epi32(_mm_set1_epi32(255), x);
}
inline __m128i product(__m128i a, __m128i b) {
    return _mm_mullo_epi16(a, b);
} // bytes, so no overflow
#define GESSARY_LANES(expr)                                                                                  \
    static __m128i factor4(__m128i s, __m128i t) {                                                           \
        (void)s;                                                                                             \
        (void)t;                                                                                             \
        return expr;                                                                                         \
    }
#else
#define GESSARY_LANES(expr)
#endif

// The variants' weights before the opacity, from the source's and the destination's top bytes.
struct InvScaledS {
    static uint32_t factor(uint32_t s, uint32_t) { return 65535u - 257u * s; }
    GESSARY_LANES(inverse_scaled(s))
};
struct InvSTimesT {
    static uint32_t factor(uint32_t s, uint32_t t) { return (255u - s) * t; }
    GESSARY_LANES(product(inverse_byte(s), t))
};
struct InvSTimesInvT {
    static uint32_t factor(uint32_t s, uint32_t t) { return (255u - s) * (255u - t); }
    GESSARY_LANES(product(inverse_byte(s), inverse_byte(t)))
};
struct ScaledS {
    static uint32_t factor(uint32_t s, uint32_t) { return 257u * s; }
    GESSARY_LANES(scaled(s))
};
struct STimesT {
    static uint32_t factor(uint32_t s, uint32_t t) { return s * t; }
    GESSARY_LANES(product(s, t))
};
struct STimesInvT {
    static uint32_t factor(uint32_t s, uint32_t t) { return s * (255u - t); }
    GESSARY_LANES(product(s, inverse_byte(t)))
};
struct ScaledT {
    static uint32_t factor(uint32_t, uint32_t t) { return 257u * t; }
    GESSARY_LANES(scaled(t))
};
struct InvScaledT {
    static uint32_t factor(uint32_t, uint32_t t) { return 65535u - 257u * t; }
    GESSARY_LANES(inverse_scaled(t))
};
#undef GESSARY_LANES

// Full opacity: the factor is the weight.
template <class F, bool kSkip = false, bool kCopy = false> struct Full {
    static constexpr bool kSkipEmpty = kSkip;
    static constexpr bool kCopyOpaque = kCopy;
    static uint32_t weight(uint32_t, uint32_t s, uint32_t t) { return F::factor(s, t); }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i, __m128i s, __m128i t) {
        return F::factor4(s, t);
    }
#endif
};

// Any other opacity: (op x factor) >> 16.
template <class F> struct Scaled {
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t op, uint32_t s, uint32_t t) { return (op * F::factor(s, t)) >> 16; }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i s, __m128i t) {
        return _mm_mulhi_epu16(op, F::factor4(s, t));
    }
#endif
};

// mask_flat below full opacity: an empty source pixel stays, an opaque one blends by the opacity itself
// (not by (op x 65535) >> 16).
struct OpacityFlat {
    static constexpr bool kSkipEmpty = true;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t op, uint32_t s, uint32_t t) {
        return s == 0 ? op : Scaled<InvScaledS>::weight(op, s, t);
    }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i s, __m128i t) {
        const __m128i opaque = _mm_cmpeq_epi32(s, _mm_setzero_si128());
        return normal_rows::select(opaque, op, Scaled<InvScaledS>::weight4(op, s, t));
    }
#endif
};

// nomask_flat below full opacity: every pixel by the opacity.
struct OpacityOnly {
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t op, uint32_t, uint32_t) { return op; }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i, __m128i) {
        return op;
    }
#endif
};

template <class W> void full_proc(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<W>(dst, src, count, 0xFFFF);
}

template <class W> void opacity_proc(uint32_t* dst, uint32_t* src, short count) {
    normal_rows::row<W>(dst, src, count, current_combine_opacity());
}

// 32-bit pixels; the source's colour replaces the destination's, top byte kept.
void normal_full_copy(uint32_t* dst, uint32_t* src, short count) {
    for (int i = 0; i < count; ++i)
        dst[i] = (dst[i] & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
}

} // namespace

// Empty source pixels stay, opaque ones are copied, the rest blend by 65535 - 257 s.
void RIP_fc_max_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    full_proc<Full<InvScaledS, true, true>>(dst, src, count);
}

// Weighted by (255 - s) x t: a full selection under an opaque source gives 65025, not 65535.
void RIP_fc_max_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    full_proc<Full<InvSTimesT>>(dst, src, count);
}

void RIP_fc_max_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    full_proc<Full<InvSTimesInvT>>(dst, src, count);
}

// The same weights scaled by the opacity read now.
void RIP_fc_opacity_mask_flat(uint32_t* dst, uint32_t* src, short count) {
    opacity_proc<OpacityFlat>(dst, src, count);
}

void RIP_fc_opacity_mask_norm(uint32_t* dst, uint32_t* src, short count) {
    opacity_proc<Scaled<InvSTimesT>>(dst, src, count);
}

void RIP_fc_opacity_mask_inv(uint32_t* dst, uint32_t* src, short count) {
    opacity_proc<Scaled<InvSTimesInvT>>(dst, src, count);
}

const MethodProcs kNormalOpacityProcs = {{
    RIP_fc_opacity_mask_flat,
    float_proc<Normal>,
    RIP_fc_opacity_mask_norm,
    RIP_fc_opacity_mask_inv,
    opacity_proc<Scaled<ScaledS>>,
    opacity_proc<Scaled<STimesT>>,
    opacity_proc<Scaled<STimesInvT>>,
    opacity_proc<OpacityOnly>,
    opacity_proc<Scaled<ScaledT>>,
    opacity_proc<Scaled<InvScaledT>>,
}};

const MethodProcs kNormalFullProcs = {{
    RIP_fc_max_mask_flat,
    float_proc<Normal>,
    RIP_fc_max_mask_norm,
    RIP_fc_max_mask_inv,
    full_proc<Full<ScaledS>>,
    full_proc<Full<STimesT>>,
    full_proc<Full<STimesInvT>>,
    [](uint32_t* dst, uint32_t* src, short count) {
        if (count > 0) normal_full_copy(dst, src, count);
    },
    full_proc<Full<ScaledT>>,
    full_proc<Full<InvScaledT>>,
}};
