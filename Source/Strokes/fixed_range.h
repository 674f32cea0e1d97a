#pragma once
// Pen values held to the 16.16 range. Points reach the stroke code from tablet packets, played scripts and
// kept strokes; one at or beyond the edge of the range gives the nearest value that fits, never a signed
// overflow or an undefined conversion.
#include <cmath>
#include <cstdint>

// A 16.16 value computed in double precision, held to the 32-bit range; not a number gives 0.
inline int32_t saturate_fixed(double scaled) {
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

// A 16.16 position rounded to whole pixels, (v + 0x8000) >> 16, the sum held to the 16.16 range: positions
// from 32767.5 on give 32767.
inline int16_t round_fixed_to_pixel(int32_t v) {
    return static_cast<int16_t>(saturate_fixed(static_cast<double>(v) + 0x8000) >> 16);
}
