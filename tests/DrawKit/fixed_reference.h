#pragma once
// Exact references for the kit's 16.16 rounding, computed in long double (whose 64-bit significand holds
// any product of two int32 and any sum of two such products exactly), and seeded operands for them.
#include <cmath>
#include <cstdint>

#include "DrawKit/kit_random.h"

// rne(n / 65536) of an integer held exactly, kept to its low 32 bits.
inline int32_t reference_round(long double n) {
    const long double q = std::nearbyint(n / 65536.0L);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(q))));
}

inline int32_t reference_product(int32_t a, int32_t b) {
    return reference_round(static_cast<long double>(a) * b);
}

inline int32_t reference_product_sum(int32_t a, int32_t b, int32_t c, int32_t d) {
    return reference_round(static_cast<long double>(a) * b + static_cast<long double>(c) * d);
}

inline int32_t wrapped_sum(int64_t a, int64_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a + b)));
}

// Operands of every kind from a seeded generator: small values, whole and half pixels (whose products
// land on ties), and values anywhere in 32 bits.
class Operands {
  public:
    explicit Operands(int32_t seed) { random_.SetSeed(seed); }

    int32_t next() {
        const uint32_t bits =
            static_cast<uint32_t>(random_.Next()) << 1 ^ static_cast<uint32_t>(random_.Next());
        switch (random_.Next() % 4) {
        case 0:
            return static_cast<int32_t>(bits % 2001) - 1000;
        case 1:
            return static_cast<int32_t>((bits % 4001) - 2000) * 0x8000;
        case 2:
            return static_cast<int32_t>(bits % 0x2000001) - 0x1000000;
        default:
            return static_cast<int32_t>(bits);
        }
    }

    // Values up to about limit in magnitude.
    int32_t within(int32_t limit) {
        return static_cast<int32_t>(static_cast<int64_t>(random_.Next()) % (2 * int64_t(limit) + 1) - limit);
    }

  private:
    CRandom random_;
};
