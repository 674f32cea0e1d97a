#pragma once
// Conversions from floating point to integers as the kit's drawing code makes them, with the exact
// rounding callers depend on. "Nearest" is the processor's default rounding, ties to even; a value the
// 32-bit conversion cannot hold (NaN, infinities, beyond the int32 range) gives 0x80000000, as the
// processor's conversion does, and the 16-bit forms keep the low 16 bits of the 32-bit result.
#include <cstdint>

// The 32-bit conversion at nearest, ties to even; 0x80000000 for what it cannot hold. Inline, and
// without a call to nearbyint: every edge end the scan converter takes goes through it. Adding and
// taking away 1.5 x 2^52 leaves a value within the int32 range rounded to an integer in the default
// rounding mode (the one the program runs in), as nearbyint rounds it there.
inline int32_t round_to_int32(double x) {
    // The comparison is false for NaN, so it too takes the out-of-range value.
    if (!(x >= -2147483648.5 && x < 2147483647.5)) return INT32_MIN;
    constexpr double kToInteger = 6755399441055744.0;
    return static_cast<int32_t>((x + kToInteger) - kToInteger);
}

// x nudged by 2^-23 toward its sign in single precision, then nearest: halves go away from zero below 2
// (0.5 gives 1, -0.5 gives -1, 1.5 gives 2) and to the even neighbour from 2 up (2.5 gives 2).
int16_t float_to_short_nearest(float x);
int32_t float_to_int_nearest(float x);

// Nearest to x + 0.49999988 (the float 0.5 - 2^-23): the ceiling, except within about 1e-7 of an integer.
int32_t float_ceil_int(float x);
// Nearest to x - 0.49999988: the floor, except within about 1e-7 of an integer.
int32_t float_floor_int(float x);
int16_t float_ceil_short(float x);
int16_t floor_float_to_short(float x);
int32_t double_ceil_int(double x);
int32_t double_floor_int(double x);
