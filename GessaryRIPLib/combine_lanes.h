#pragma once
// Lanes of 32-bit values for the per-pixel arithmetic of the combine row loops, written once with the
// compiler's generic vector types and always inlined into the row loops of combine_normal_rows.h, which
// are compiled for SSE2 (4 lanes), AVX2 (8) or AVX-512 (16): the arithmetic takes the instructions of
// the loop it lands in. Lane routines take and give their vectors by reference, never by value, so that
// no signature carries a vector wider than the baseline's registers. Comparisons give -1 (all ones) or
// 0 per lane, and `mask ? a : b` chooses per lane. Internal to the library.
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

// num / den truncated toward zero, as the integer division does, for |num| < 2^24 and 0 < den < 2^24:
// both convert exactly, and the correctly rounded float quotient of such integers never reaches the
// next integer when the true quotient is not one. Lanes where den is 0 give 0.
template <int N> GESSARY_LANES_FN void divide(ivec<N>& q, const ivec<N>& num, const ivec<N>& den) {
    const ivec<N> zero = den == 0;
    const ivec<N> safe = zero ? 1 : den;
    const fvec<N> f = __builtin_convertvector(num, fvec<N>) / __builtin_convertvector(safe, fvec<N>);
    q = zero ? 0 : __builtin_convertvector(f, ivec<N>);
}

} // namespace lanes
