#pragma once
// Rows of a turned plane: each new pixel sampled bilinearly (16-bit weights) at its centre's source point
// in the old plane, the background outside it. Canvas and layer turns build their planes from it, a band of
// rows at a time.
#include <cstdint>

#include "Selections/mask_geometry.h"

// Rows y .. y + rows - 1 (row_width values each, one after another in out) of the turned plane, from the old
// plane held as height by width rows in source. Pixels are blended channel by channel and rounded; numbers
// (pixels false) are blended as values and truncated.
void sample_turned_rows(const uint32_t* source, int32_t height, int32_t width, const inverse_turn& m, bool pixels,
                        uint32_t background, int32_t y, int32_t rows, int32_t row_width, uint32_t* out);
