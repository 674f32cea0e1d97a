#pragma once
// The length of a vector of two 16-bit components from two tables, in place of a square root.
#include <cstdint>

// The length of (dx, dy) as 16.16, within 2 parts in 10,000 of the true length (mostly below it); 0 for
// (0, 0), and 0 while the tables cannot be allocated (a later call tries again). Unsigned, because the
// longest vectors of 16-bit components, up to 46341 pixels, pass the int32 range.
uint32_t fast_distance_fixed(int16_t dx, int16_t dy);
