#pragma once
// The log/exp table pair that multiplies colour levels by adding: log maps a level 0..255 to
// -kLogScale * ln(level / 255) (0 for 255, kLogOfZero for 0), exp maps such a sum back to a level. A
// multiply blend of h by i at weight k/32768 is exp[log[h] + ((k * log[i] + 0x4000) >> 15)].
#include <cstdint>

constexpr int32_t kLogScale = 512;
// The log of level 0: far enough that twice it still reads as black.
constexpr int32_t kLogOfZero = 4096;
// Entries of the exp table: every sum of two logs.
constexpr int32_t kExpEntries = 2 * kLogOfZero + 1;

struct log_exp_tables {
    int32_t log[256];
    uint8_t exp[kExpEntries];
};
// Filled on first use.
const log_exp_tables& colour_log_exp_tables();
// h multiplied by i to the weight k (0..32768, 32768 a full multiply), through the table pair.
uint8_t multiply_level(const log_exp_tables& t, uint32_t h, uint32_t i, int32_t k);
