#pragma once
// The program's fast integer square root: a table look-up on the leading bits and one Newton step.
#include <cstdint>

// 0 for x <= 0; otherwise within about 1 of the root of x (not its floor: isqrt(2) is 2). Arguments are
// below 2^30; at 2^30 and above the answer is not a root.
int16_t isqrt(int32_t x);
