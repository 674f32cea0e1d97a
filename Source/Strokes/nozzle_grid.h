#pragma once
// The grid of an image hose picture: nearly square, a little wider than high, with room for every item.
#include <cstdint>

// rows x columns cells for count items (count below 1 counts as 1): the largest divisor d of m not above
// isqrt(m), growing m from count until m / (d x d) is below 3; columns = m / d.
void nozzle_grid(int32_t count, int32_t* rows, int32_t* columns);
