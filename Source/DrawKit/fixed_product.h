#pragma once
// The rounding of the kit's 16.16 geometry: a product (or a sum of two products) of 16.16 values over
// 65536, rounded to nearest with ties to even and kept in 32 bits. The products are formed exactly in
// integers, which gives the double-precision rule wherever a double holds the product exactly (every
// product below 2^53, so every one whose result fits in 32 bits), and the true rounding beyond it.
#include <cstdint>

__extension__ using kit_int128 = __int128;

// n / 65536 to nearest, ties to even; the low 32 bits of the result.
inline int32_t round_over_65536(int64_t n) {
    int64_t q = n >> 16; // rounded down
    const int32_t rest = static_cast<int32_t>(n & 0xffff);
    if (rest > 0x8000 || (rest == 0x8000 && (q & 1) != 0)) ++q;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(q)));
}

inline int32_t round_over_65536(kit_int128 n) {
    kit_int128 q = n >> 16;
    const int32_t rest = static_cast<int32_t>(n & 0xffff);
    if (rest > 0x8000 || (rest == 0x8000 && (q & 1) != 0)) ++q;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(q)));
}

// rne(a * b / 65536).
inline int32_t fixed_product(int32_t a, int32_t b) {
    return round_over_65536(static_cast<int64_t>(a) * b);
}

// rne((a * b + c * d) / 65536), the sum formed before the one rounding.
inline int32_t fixed_product_sum(int32_t a, int32_t b, int32_t c, int32_t d) {
    return round_over_65536(static_cast<kit_int128>(static_cast<int64_t>(a) * b) +
                            static_cast<int64_t>(c) * d);
}

// 32-bit adds and subtracts of coordinates wrap as machine words do.
inline int32_t wrap_add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrap_sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
