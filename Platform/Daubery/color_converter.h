#pragma once
// The brush engine's colour converter tables for mixing like paint: absorbances by 8-bit channel
// value, and channel values by absorbance (sums of two absorbances included).
#include <cstdint>

class ColorConverter {
  public:
    static constexpr int kAbsorbanceMax = 1023;                    // units of 1/1024
    static constexpr int kDensityEntries = 2 * kAbsorbanceMax + 1; // 0..2046
    // -log of the channel value's reflectance, scaled so that 0 absorbs everything (1023) and 255
    // nothing (0).
    static int16_t m_atab[256];
    // The channel value reflecting an absorbance; the inverse of m_atab wherever m_atab is one to one.
    static uint8_t m_dtab[kDensityEntries];
};
