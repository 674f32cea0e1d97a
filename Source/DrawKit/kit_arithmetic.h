#pragma once
// The kit's fixed-point quotients and products (16.16 and 2.30), its scaled square root, its word fill
// and its double-click interval.
#include <cstdint>

// a / b as 16.16, nearest with ties to even: the low 32 bits of the double a / b + 1.5 * 2^36.
int32_t fixed_quotient(int32_t a, int32_t b);
int32_t fixed_quotient16(int16_t a, int16_t b);
// a / b as 2.30, and a * b of two 2.30 values, both nearest with ties to even.
int32_t frac_ratio(int32_t a, int32_t b);
int32_t frac_scale(int32_t a, int32_t b);
// sqrt(x) * 32768, nearest.
int32_t sqrt_scaled(uint32_t x);

// Stores value into n consecutive 32-bit words and returns it; n = 0 stores nothing.
uint32_t fill_words32(uint32_t* words, uint16_t n, uint32_t value);

// Ticks (1/60 s) within which a second click at the same place (within 3 pixels) makes a double click
// for the text tools.
constexpr uint32_t double_click_ticks() {
    return 32;
}
