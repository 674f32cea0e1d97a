#pragma once
// The four-point cubic Lagrange weights through the points -1, 0, 1, 2, made once at start-up and kept for
// the life of the program: the resampler and the 8-bit map scaler take the 16-bit table, sub-pixel sampling
// of pictures the float one.
#include <cstdint>

constexpr int kCubicWeightEntries = 4096;

// Builds the float table, then the 16-bit one; a table that exists is left in place. True when both exist.
[[nodiscard]] bool build_resample_tables();
// At x = i / 4096 for i in 0..4095, four floats per entry, not scaled; null before build_resample_tables.
const float (*cubic_weights_float())[4];
// At x = i / 256 for i in 0..255, as 16-bit values summing to 8192 (the first three truncated, the fourth
// the rest); null before build_resample_tables.
const int16_t (*cubic_weights())[4];
