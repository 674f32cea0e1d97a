#pragma once
// The cubic Lagrange weights through the points -1, 0, 1, 2 at e = i / 4096, for i in 0..4095: four
// floats per entry, built once on first use.
#include <cstdint>

constexpr int kCubicWeightEntries = 4096;

// The table, built on first use; null only when its 65536 bytes could not be had.
const float (*cubic_weight_table())[4];
