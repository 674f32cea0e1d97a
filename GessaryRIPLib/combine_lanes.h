#pragma once
// Lanes of 32-bit values for the per-pixel arithmetic of the combine row loops, written once with the
// compiler's generic vector types and always inlined into the row loops of combine_normal_rows.h, which
// are compiled for SSE2 (4 lanes), AVX2 (8) or AVX-512 (16): the arithmetic takes the instructions of
// the loop it lands in. Lane routines take and give their vectors by reference, never by value, so that
// no signature carries a vector wider than the baseline's registers. Comparisons give -1 (all ones) or
// 0 per lane, and `mask ? a : b` chooses per lane, but a mask that is used more than once is made by
// the arithmetic helpers below. Internal to the library.
#include <cstdint>

#define GESSARY_LANES_FN __attribute__((always_inline)) inline

namespace lanes {

template <int N> struct Lanes {
    typedef int32_t i __attribute__((vector_size(4 * N)));  // signed: shifts right are arithmetic
    typedef uint32_t u __attribute__((vector_size(4 * N))); // whole pixels, unsigned products
    typedef float f __attribute__((vector_size(4 * N)));
};
template <int N> using ivec = typename Lanes<N>::i;
template <int N> using uvec = typename Lanes<N>::u;
template <int N> using fvec = typename Lanes<N>::f;

// Red, green and blue of each pixel, 0..255.
template <int N> struct Rgb { ivec<N> r, g, b; };

template <int N> GESSARY_LANES_FN void unpack_rgb(Rgb<N>& c, const uvec<N>& pixels) {
    c.r = (ivec<N>)((pixels >> 16) & 0xFFu);
    c.g = (ivec<N>)((pixels >> 8) & 0xFFu);
    c.b = (ivec<N>)(pixels & 0xFFu);
}

// The low byte of each channel packed into the low 24 bits.
template <int N> GESSARY_LANES_FN void pack_rgb(uvec<N>& pixels, const Rgb<N>& c) {
    pixels = ((uvec<N>)c.r & 0xFFu) << 16 | ((uvec<N>)c.g & 0xFFu) << 8 | ((uvec<N>)c.b & 0xFFu);
}

// x / 255, floored, for 0 <= x < 65536.
template <int N> GESSARY_LANES_FN void div255(ivec<N>& q, const ivec<N>& x) {
    q = (ivec<N>)(((uvec<N>)x * 0x8081u) >> 23);
}

// Masks (-1 where true, 0 where false) by arithmetic, for values far inside 32 bits, and the choice
// between two lanes by a mask. A comparison written as one and kept as a value is given its form
// before the row loop's instruction set is known; where that set holds comparisons in mask registers
// (AVX-512), the compiler then spells such a value out lane by lane. Arithmetic masks keep every lane
// together on every set.
template <int N> GESSARY_LANES_FN void less(ivec<N>& mask, const ivec<N>& a, const ivec<N>& b) {
    mask = (a - b) >> 31;
}
template <int N> GESSARY_LANES_FN void equal(ivec<N>& mask, const ivec<N>& a, const ivec<N>& b) {
    mask = ~(((a - b) | (b - a)) >> 31);
}
// mask ? a : b, lane by lane.
template <int N>
GESSARY_LANES_FN void choose(ivec<N>& out, const ivec<N>& mask, const ivec<N>& a, const ivec<N>& b) {
    out = b ^ ((a ^ b) & mask);
}

// num / den truncated toward zero, as the integer division does, for |num| < 2^24 and 0 < den < 2^24:
// both convert exactly, and the correctly rounded float quotient of such integers never reaches the
// next integer when the true quotient is not one. Lanes where den is 0 give 0.
template <int N> GESSARY_LANES_FN void divide(ivec<N>& q, const ivec<N>& num, const ivec<N>& den) {
    ivec<N> zero;
    equal<N>(zero, den, ivec<N>{});
    const fvec<N> f = __builtin_convertvector(num, fvec<N>) / __builtin_convertvector(den - zero, fvec<N>);
    q = __builtin_convertvector(f, ivec<N>) & ~zero;
}

} // namespace lanes
