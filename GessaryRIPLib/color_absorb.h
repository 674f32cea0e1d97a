#pragma once
// The caller's absorbance and density tables for the absorb and wet_absorb methods. Internal.
#include <cstdint>

// A: 256 absorbances (0..1023, units of 1/1024) by channel value; Dn: channel value by absorbance sum
// (0..2046). Set once at start-up; the library neither copies nor frees them.
extern const int16_t* rip_absorbance_table;
extern const uint8_t* rip_density_table;
