#pragma once
// The brush tracking values that shape the pen's pressure response, 16.16: raw pressures at or above
// pressure_scale (a fraction of the tablet's range) give full pressure, and pressure_power is the exponent
// of the curve below it.
#include <cstdint>

extern int32_t pressure_scale; // 1.0 by default
extern int32_t pressure_power; // 2.0 by default
