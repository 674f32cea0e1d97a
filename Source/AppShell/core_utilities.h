#pragma once
// Small shared routines: word fills, rounding of reals, byte swaps of file data, colour splitting and the
// sort predicate of the image hose's elements.
#include <cstdint>

void fill_long_words(uint32_t* dst, uint16_t count, uint32_t value);
uint32_t fill_long_words_fast(uint32_t* dst, int32_t count, uint32_t value);
uint16_t fill_short_words(uint16_t* dst, uint16_t count, uint16_t value);

// Halves go away from zero; the result is the low 16 bits.
int16_t round_float_to_short(float x);
// Exact halves go toward zero: 2.5 gives 2, -2.5 gives -2.
int32_t round_double_to_int(double x);

void swap_bytes16(void* p);
void swap_bytes32(void* p);

// 16-bit colour components of a 0x00RRGGBB colour (each byte times 257).
struct rgb_color16 {
    uint16_t red, green, blue;
};
void rgb_from_long(rgb_color16* out, uint32_t rgb);

// Sort predicate over 20-byte element records whose second field is a 32-bit float key.
int32_t element_key_less(const void* a, const void* b);
