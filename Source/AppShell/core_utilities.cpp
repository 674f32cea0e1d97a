/*
 * Fills memory, rounds reals, swaps bytes in place, widens colours and compares sort keys, with no
 * shared state between the routines.
 */
#include "AppShell/core_utilities.h"

#include <cmath>
#include <cstring>

void fill_long_words(uint32_t* dst, uint16_t count, uint32_t value) {
    for (uint16_t i = 0; i < count; ++i) dst[i] = value;
}

// A count of 11 goes 11, 6, 1: two rounds of five, then a single word. Zero or a negative count
// writes nothing.
uint32_t fill_long_words_fast(uint32_t* dst, int32_t count, uint32_t value) {
    // Five words per round while at least six remain, then one at a time.
    while (count >= 6) {
        dst[0] = dst[1] = dst[2] = dst[3] = dst[4] = value;
        dst += 5;
        count -= 5;
    }
    while (count > 0) {
        *dst++ = value;
        --count;
    }
    return value;
}

uint16_t fill_short_words(uint16_t* dst, uint16_t count, uint16_t value) {
    uint32_t n = count;
    while (n >= 6) {
        dst[0] = dst[1] = dst[2] = dst[3] = dst[4] = value;
        dst += 5;
        n -= 5;
    }
    while (n > 0) {
        *dst++ = value;
        --n;
    }
    return value;
}

int16_t round_float_to_short(float x) {
    // The cast truncates, so the half is added away from zero first: -2.5 becomes -3.0 and gives
    // -3.
    float y = x >= 0.0f ? x + 0.5f : x - 0.5f;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(y)));
}

int32_t round_double_to_int(double x) {
    int32_t b = static_cast<int32_t>(x);
    // Truncation is corrected by one when more than half was cut off: 2.7 gives b = 2, and 2.2 > 2
    // returns 3.
    if (x - 0.5 > b) return b + 1;
    if (b > x + 0.5) return b - 1;
    return b;
}

void swap_bytes16(void* p) {
    auto* b = static_cast<uint8_t*>(p);
    uint8_t t = b[0];
    b[0] = b[1];
    b[1] = t;
}

void swap_bytes32(void* p) {
    auto* b = static_cast<uint8_t*>(p);
    uint8_t t0 = b[0], t1 = b[1];
    b[0] = b[3];
    b[1] = b[2];
    b[2] = t1;
    b[3] = t0;
}

void rgb_from_long(rgb_color16* out, uint32_t rgb) {
    // Times 257 repeats the byte in both halves, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    out->red = static_cast<uint16_t>(((rgb >> 16) & 0xff) * 257);
    out->green = static_cast<uint16_t>(((rgb >> 8) & 0xff) * 257);
    out->blue = static_cast<uint16_t>((rgb & 0xff) * 257);
}

int32_t element_key_less(const void* a, const void* b) {
    float ka, kb;
    std::memcpy(&ka, static_cast<const uint8_t*>(a) + 4, sizeof ka);
    std::memcpy(&kb, static_cast<const uint8_t*>(b) + 4, sizeof kb);
    return ka < kb ? 1 : 0;
}
