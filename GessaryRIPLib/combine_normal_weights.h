/*
 * Turns the top bytes of a source and a destination pixel into a 16-bit blend weight, with no
 * state of its own. A factor struct first maps s and t to a number from 0 to 65535, and a wrapper
 * (Full or Scaled) then applies the opacity; OpacityFlat and OpacityOnly handle the cases where
 * the opacity itself is the weight. Since s is inverted coverage, 255 means an empty source pixel
 * and 0 an opaque one. Each factor is written twice, as a scalar formula and as a lane expression,
 * so a change to one must be made to the other or the weights will differ with the lane width.
 */
#pragma once
// The weight rules of the normal method's integer procs, for the row loops of combine_normal_rows.h:
// one rule per variant, each in a scalar form and lane forms that give the same weights. Internal to
// the library (tests run the row loops with them directly).
#include "GessaryRIPLib/combine_normal_rows.h"

namespace normal_weights {

#if GESSARY_RIP_SSE2
// Lane helpers: bytes and 16-bit values held in 32-bit lanes.
// 257 x
inline __m128i scaled(__m128i x) {
    // For a byte the shifted copy shares no bits with x, so OR acts as addition: 0x80 gives 0x8080
    // = 32896 = 257 x 128. A lane above 255 would break this.
    return _mm_or_si128(x, _mm_slli_epi32(x, 8));
}
inline __m128i inverse_scaled(__m128i x) {
    // The scaled value is at most 0xFFFF, so flipping its low 16 bits subtracts it from 65535
    // without a borrow, and the upper half of the lane stays 0.
    return _mm_xor_si128(scaled(x), _mm_set1_epi32(0xFFFF));
}
inline __m128i inverse_byte(__m128i x) {
    return _mm_sub_epi32(_mm_set1_epi32(255), x);
}
// Of bytes, so no overflow.
inline __m128i product(__m128i a, __m128i b) {
    // The largest product, 255 x 255 = 65025, still fits the low 16 bits. The upper halves are 0 x
    // 0, so the 32-bit lane holds the exact product.
    return _mm_mullo_epi16(a, b);
}
// (a x b) >> 16 of 16-bit values.
inline __m128i high_product(__m128i a, __m128i b) {
    // The multiply must be the unsigned one, as both operands can exceed 32767. A zero upper half
    // in either operand keeps the upper half of the result 0.
    return _mm_mulhi_epu16(a, b);
}
inline __m128i is_zero(__m128i x) {
    return _mm_cmpeq_epi32(x, _mm_setzero_si128());
}
inline __m128i select(__m128i mask, __m128i a, __m128i b) {
    return normal_rows::select(mask, a, b);
}
// Defines factor4 from an expression in the parameter names s and t. The helpers are overloaded on
// the vector type, so the same expression compiles at every width; the void casts cover rules that
// use only one of the two.
#define GESSARY_LANES4(expr)                                                                                 \
    static __m128i factor4(__m128i s, __m128i t) {                                                           \
        (void)s;                                                                                             \
        (void)t;                                                                                             \
        return expr;                                                                                         \
    }
#else
// Without the instruction set the macro expands to nothing, so the factor structs need no
// conditions of their own and simply lack that lane form.
#define GESSARY_LANES4(expr)
#endif

#if GESSARY_RIP_AVX2
// The same helpers eight lanes wide.
GESSARY_AVX2_FN inline __m256i scaled(__m256i x) {
    return _mm256_or_si256(x, _mm256_slli_epi32(x, 8));
}
GESSARY_AVX2_FN inline __m256i inverse_scaled(__m256i x) {
    return _mm256_xor_si256(scaled(x), _mm256_set1_epi32(0xFFFF));
}
GESSARY_AVX2_FN inline __m256i inverse_byte(__m256i x) {
    return _mm256_sub_epi32(_mm256_set1_epi32(255), x);
}
GESSARY_AVX2_FN inline __m256i product(__m256i a, __m256i b) {
    return _mm256_mullo_epi16(a, b);
}
GESSARY_AVX2_FN inline __m256i high_product(__m256i a, __m256i b) {
    return _mm256_mulhi_epu16(a, b);
}
GESSARY_AVX2_FN inline __m256i is_zero(__m256i x) {
    return _mm256_cmpeq_epi32(x, _mm256_setzero_si256());
}
GESSARY_AVX2_FN inline __m256i select(__m256i mask, __m256i a, __m256i b) {
    return normal_rows::select8(mask, a, b);
}
#define GESSARY_LANES8(expr)                                                                                 \
    GESSARY_AVX2_FN static __m256i factor8(__m256i s, __m256i t) {                                           \
        (void)s;                                                                                             \
        (void)t;                                                                                             \
        return expr;                                                                                         \
    }
#else
#define GESSARY_LANES8(expr)
#endif

#if GESSARY_RIP_AVX512
// And sixteen lanes wide; a lane mask is a mask register here.
GESSARY_AVX512_FN inline __m512i scaled(__m512i x) {
    return _mm512_or_si512(x, _mm512_maskz_slli_epi32(normal_rows::kAllLanes, x, 8));
}
GESSARY_AVX512_FN inline __m512i inverse_scaled(__m512i x) {
    return _mm512_xor_si512(scaled(x), _mm512_set1_epi32(0xFFFF));
}
GESSARY_AVX512_FN inline __m512i inverse_byte(__m512i x) {
    return _mm512_sub_epi32(_mm512_set1_epi32(255), x);
}
GESSARY_AVX512_FN inline __m512i product(__m512i a, __m512i b) {
    return _mm512_mullo_epi16(a, b);
}
GESSARY_AVX512_FN inline __m512i high_product(__m512i a, __m512i b) {
    return _mm512_mulhi_epu16(a, b);
}
GESSARY_AVX512_FN inline __mmask16 is_zero(__m512i x) {
    return _mm512_cmpeq_epi32_mask(x, _mm512_setzero_si512());
}
GESSARY_AVX512_FN inline __m512i select(__mmask16 mask, __m512i a, __m512i b) {
    // The blend intrinsic takes its last operand where the mask bit is set, hence b before a: a
    // goes to the set lanes, as in the narrower forms.
    return _mm512_mask_blend_epi32(mask, b, a);
}
#define GESSARY_LANES16(expr)                                                                                \
    GESSARY_AVX512_FN static __m512i factor16(__m512i s, __m512i t) {                                        \
        (void)s;                                                                                             \
        (void)t;                                                                                             \
        return expr;                                                                                         \
    }
#else
#define GESSARY_LANES16(expr)
#endif

// Undefined again after the last factor struct, so a new factor has to be declared above that
// point.
#define GESSARY_LANES(expr) GESSARY_LANES4(expr) GESSARY_LANES8(expr) GESSARY_LANES16(expr)

// The variants' weights before the opacity, from the source's and the destination's top bytes.
struct InvScaledS {
    // With s = 255 the factor is 65535 - 65535 = 0, and with s = 0 it is 65535.
    static constexpr bool kEmptyWeighsNothing = true, kOpaqueWeighsAll = true;
    static uint32_t factor(uint32_t s, uint32_t) { return 65535u - 257u * s; }
    GESSARY_LANES(inverse_scaled(s))
#if GESSARY_RIP_AVX2
    // Of whole pixels: the top byte copied into all four bytes is 257 s in both halves, its complement
    // 65535 - 257 s, halved in each.
    GESSARY_AVX2_FN static __m256i half_pairs8(__m256i s, __m256i) {
        // The byte shuffle works within each 128-bit half, so the same four indices (3, 7, 11, 15,
        // the top bytes of four pixels) appear twice.
        const __m256i tops = _mm256_setr_epi32(0x03030303, 0x07070707, 0x0B0B0B0B, 0x0F0F0F0F, 0x03030303,
                                               0x07070707, 0x0B0B0B0B, 0x0F0F0F0F);
        const __m256i scaled_both = _mm256_shuffle_epi8(s, tops);
        // Halving brings the range down to 0..32767, which fits a signed 16-bit value. For a top
        // byte of 0x80: 0x8080 is flipped to 0x7F7F = 32639 and halved to 16319, the odd bit being
        // dropped.
        return _mm256_srli_epi16(_mm256_xor_si256(scaled_both, _mm256_set1_epi32(-1)), 1);
    }
#endif
#if GESSARY_RIP_AVX512
    // half_pairs8 on sixteen pixels.
    GESSARY_AVX512_FN static __m512i half_pairs16(__m512i s) {
        // The arguments run from the highest element to the lowest, the reverse of the order in
        // half_pairs8; the indices reach the same pixels.
        const __m512i tops = _mm512_set4_epi32(0x0F0F0F0F, 0x0B0B0B0B, 0x07070707, 0x03030303);
        const __m512i scaled_both = _mm512_maskz_shuffle_epi8(normal_rows::kAllBytes, s, tops);
        return _mm512_maskz_srli_epi16(normal_rows::kAllWords,
                                       _mm512_xor_si512(scaled_both, _mm512_set1_epi32(-1)), 1);
    }
#endif
};
// Peaks at 255 x 255 = 65025 rather than 65535, so even an opaque source with t = 255 falls short
// of the full weight.
struct InvSTimesT {
    static uint32_t factor(uint32_t s, uint32_t t) { return (255u - s) * t; }
    GESSARY_LANES(product(inverse_byte(s), t))
};
// Zero as soon as either byte is 255; the peak of 65025 needs both at 0.
struct InvSTimesInvT {
    static uint32_t factor(uint32_t s, uint32_t t) { return (255u - s) * (255u - t); }
    GESSARY_LANES(product(inverse_byte(s), inverse_byte(t)))
};
// The reverse of InvScaledS: an empty source pixel (s = 255) gets 65535 and an opaque one 0.
struct ScaledS {
    static uint32_t factor(uint32_t s, uint32_t) { return 257u * s; }
    GESSARY_LANES(scaled(s))
};
struct STimesT {
    static uint32_t factor(uint32_t s, uint32_t t) { return s * t; }
    GESSARY_LANES(product(s, t))
};
// The source counts where it is empty and the destination's top byte is low: s = 200 and t = 55
// give 200 x 200 = 40000.
struct STimesInvT {
    static uint32_t factor(uint32_t s, uint32_t t) { return s * (255u - t); }
    GESSARY_LANES(product(s, inverse_byte(t)))
};
// The source's top byte plays no part, so an empty source pixel weighs as much as an opaque one.
struct ScaledT {
    static uint32_t factor(uint32_t, uint32_t t) { return 257u * t; }
    GESSARY_LANES(scaled(t))
};
struct InvScaledT {
    static uint32_t factor(uint32_t, uint32_t t) { return 65535u - 257u * t; }
    GESSARY_LANES(inverse_scaled(t))
};
#undef GESSARY_LANES
#undef GESSARY_LANES4
#undef GESSARY_LANES8
#undef GESSARY_LANES16

// Full opacity: the factor is the weight.
template <class F, bool kSkip = false, bool kCopy = false> struct Full {
    // The two switches do not alter the weight; they are constants for the code that uses this
    // rule.
    static constexpr bool kSkipEmpty = kSkip;
    static constexpr bool kCopyOpaque = kCopy;
    static constexpr bool kEmptyWeighsNothing = normal_rows::empty_weighs_nothing<F>();
    static constexpr bool kOpaqueWeighsAll = normal_rows::opaque_weighs_all<F>();
    // The opacity is left out rather than multiplied in, because (65535 x f) >> 16 is f - 1 for
    // any f above 0: a factor of 65535 would come out as 65534.
    static uint32_t weight(uint32_t, uint32_t s, uint32_t t) { return F::factor(s, t); }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i, __m128i s, __m128i t) {
        return F::factor4(s, t);
    }
#endif
#if GESSARY_RIP_AVX2
    GESSARY_AVX2_FN static __m256i weight8(__m256i, __m256i s, __m256i t) {
        return F::factor8(s, t);
    }
    // From whole pixels, where the factor has the shorter way.
    GESSARY_AVX2_FN static __m256i half_pairs8(__m256i, __m256i s, __m256i d)
        requires requires(__m256i v) { F::half_pairs8(v, v); }
    {
        return F::half_pairs8(s, d);
    }
#endif
#if GESSARY_RIP_AVX512
    GESSARY_AVX512_FN static __m512i weight16(__m512i, __m512i s, __m512i t) {
        return F::factor16(s, t);
    }
    // The same for sixteen pixels.
    GESSARY_AVX512_FN static __m512i half_pairs16(__m512i s)
        requires requires(__m512i v) { F::half_pairs16(v); }
    {
        return F::half_pairs16(s);
    }
#endif
};

// Any other opacity: (op x factor) >> 16.
template <class F> struct Scaled {
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    // Both operands are at most 65535, so the product stays below 2^32 and needs no wider type.
    // The shift truncates: op = 32768 with a factor of 65535 gives 32767.
    static uint32_t weight(uint32_t op, uint32_t s, uint32_t t) { return (op * F::factor(s, t)) >> 16; }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i s, __m128i t) {
        return high_product(op, F::factor4(s, t));
    }
#endif
#if GESSARY_RIP_AVX2
    GESSARY_AVX2_FN static __m256i weight8(__m256i op, __m256i s, __m256i t) {
        return high_product(op, F::factor8(s, t));
    }
#endif
#if GESSARY_RIP_AVX512
    GESSARY_AVX512_FN static __m512i weight16(__m512i op, __m512i s, __m512i t) {
        return high_product(op, F::factor16(s, t));
    }
#endif
};

// mask_flat below full opacity: an empty source pixel stays, an opaque one blends by the opacity itself
// (not by (op x 65535) >> 16).
struct OpacityFlat {
    static constexpr bool kSkipEmpty = true;
    static constexpr bool kCopyOpaque = false;
    static constexpr bool kEmptyWeighsNothing = true;
    static uint32_t weight(uint32_t op, uint32_t s, uint32_t t) {
        // Without the special case, op = 32768 over an opaque pixel would give 32767. At s = 1 the
        // product applies again: (32768 x 65278) >> 16 = 32639.
        return s == 0 ? op : Scaled<InvScaledS>::weight(op, s, t);
    }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i s, __m128i t) {
        // Here op itself becomes the result, so its lanes must hold the 16-bit opacity with a zero
        // upper half to match the scalar weight.
        return select(is_zero(s), op, Scaled<InvScaledS>::weight4(op, s, t));
    }
#endif
#if GESSARY_RIP_AVX2
    GESSARY_AVX2_FN static __m256i weight8(__m256i op, __m256i s, __m256i t) {
        return select(is_zero(s), op, Scaled<InvScaledS>::weight8(op, s, t));
    }
#endif
#if GESSARY_RIP_AVX512
    GESSARY_AVX512_FN static __m512i weight16(__m512i op, __m512i s, __m512i t) {
        return select(is_zero(s), op, Scaled<InvScaledS>::weight16(op, s, t));
    }
#endif
};

// nomask_flat below full opacity: every pixel by the opacity.
struct OpacityOnly {
    // Empty source pixels may not be skipped, since their colour is blended in by the same weight
    // as any other.
    static constexpr bool kSkipEmpty = false;
    static constexpr bool kCopyOpaque = false;
    static uint32_t weight(uint32_t op, uint32_t, uint32_t) { return op; }
#if GESSARY_RIP_SSE2
    static __m128i weight4(__m128i op, __m128i, __m128i) {
        return op;
    }
#endif
#if GESSARY_RIP_AVX2
    GESSARY_AVX2_FN static __m256i weight8(__m256i op, __m256i, __m256i) {
        return op;
    }
#endif
#if GESSARY_RIP_AVX512
    GESSARY_AVX512_FN static __m512i weight16(__m512i op, __m512i, __m512i) {
        return op;
    }
#endif
};

} // namespace normal_weights
