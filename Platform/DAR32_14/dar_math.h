#pragma once
// Fixed (16.16) and fraction (2.30) arithmetic of the window layer, and the byte-order helpers for the
// 12-byte extended-precision reals that files and resources carry.
//
// Rounding follows the layer's own rules: products and quotients round to nearest, results that do not
// fit are pinned to 0x7FFFFFFF or 0x80000000, and a division by zero gives the maximum of the sign of
// the dividend (0x7FFFFFFF for a zero or positive dividend).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

Fixed fixed_mul(Fixed a, Fixed b);
Fixed fixed_div(Fixed a, Fixed b);
// numerator / denominator of two integers as a 16.16 value.
Fixed fixed_ratio(int16_t numerator, int16_t denominator);

Fract frac_mul(Fract a, Fract b);
Fract frac_div(Fract a, Fract b);
// Square root of x read as an unsigned 2.30 value (0x80000000 is 2.0, 0xFFFFFFFF just below 4.0); the
// result is a 2.30 value, again read as unsigned (the square root of almost 4.0 gives 0x80000000).
Fract frac_sqrt(Fract x);
// Cosine and sine of a 16.16 angle in radians, as 2.30 values.
Fract frac_cos(Fixed angle);
Fract frac_sin(Fixed angle);
// The angle of the vector (x, y) in radians as 16.16, from -pi to pi; (0, 0) gives 0.
Fixed fixed_atan2(Fixed x, Fixed y);

Fixed long_to_fixed(int32_t n); // n * 65536, pinned
int32_t fixed_round(Fixed f);   // nearest integer, halves toward plus infinity
double fixed_to_double(Fixed f);
Fixed double_to_fixed(double x); // nearest, pinned

// A 12-byte extended real. Stored (files, resources, scripts) it is big-endian: sign and 15-bit exponent
// in bytes 0-1, two zero bytes, the 64-bit significand (explicit integer bit) in bytes 4-11. In memory
// it has the layout of the little-endian processors the program was written for: significand in bytes
// 0-7, sign and exponent in bytes 8-9, two zero bytes.
enum ExtendedDirection : int {
    kExtendedToNative = 0, // stored big-endian form -> memory form
    kExtendedToStored = 1, // memory form -> stored big-endian form
};
void swap_extended(uint8_t* p, int direction);
// Value of a stored (big-endian) extended, and the stored form of a value. Infinities and NaNs keep
// their kind; values beyond the range of long double become infinities.
long double stored_extended_to_long_double(const uint8_t* p);
void long_double_to_stored_extended(long double x, uint8_t* p);

// The layer's conversion of a 4-byte field made of two 16-bit halves: the halves change places.
void swap_word_halves(uint8_t* p);
