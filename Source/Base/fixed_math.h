#pragma once
// The program's own 16.16 and 2.30 arithmetic with the rounding its callers rely on, the length of a vector
// without floating point, and the rounding of reals to 16-bit integers for dialogs and controls. These
// differ on purpose from the window layer's fixed_mul and fixed_div (Platform/DAR32_14/dar_math.h).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// (a * b + 0x8000) >> 16 over a 64-bit product: halves toward plus infinity; a result beyond the 16.16
// range wraps (the low 32 bits are kept).
int32_t fix_mul_round(int32_t a, int32_t b);
// a + b + c pinned to the 16.16 range (as the window layer's fixed_mul pins its products): values from a
// script or a file may be anywhere in the range, and a sum past an end stays there rather than wrapping.
Fixed pinned_fixed_sum(int64_t a, int64_t b, int64_t c = 0);
// (a * 65536) / b over a 64-bit dividend, truncated toward zero. b must not be 0 and the quotient must fit
// in 32 bits (every caller keeps to that).
int32_t fix_div(int32_t a, int32_t b);
// Length of (a, b), both in one unit (integers or 16.16), never less than the larger component; a component
// below 8 next to the other is ignored.
int32_t fast_distance(int32_t a, int32_t b);
// Nearest integer after a nudge of 2^-23 away from zero in single precision, low 16 bits signed: exact
// halves go away from zero below 2 and to even from 2 on.
int16_t rint_float_to_short(float x);
// The same nudge kept in double precision: halves go away from zero.
int16_t rint_double_to_short(double x);
