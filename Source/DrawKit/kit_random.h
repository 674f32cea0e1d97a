#pragma once
// The drawing kit's random numbers: generator objects with a table of small jitter values, and one
// global generator from which the dissolve compositing draws. Both step the Park-Miller minimal standard
// generator, so a seed always lies in 1 ... 2^31 - 2.
#include <cstdint>

constexpr int32_t kKitRandomFallbackSeed = 19088743; // 0x1234567, when the tick count gives no seed
constexpr int kKitJitterCount = 191;

class CRandom {
  public:
    // Seeds from the tick count and fills the jitter table with the first 191 draws.
    CRandom();

    // One step of the generator; the new seed is also the result.
    int32_t Next();
    // A value of 0 or less seeds with the fallback seed.
    void SetSeed(int32_t value);

    int32_t seed;
    int16_t table_position;              // where callers are in the jitter table; the kit only sets it to 0
    float scale;                         // 2^-31: a draw times the scale lies in [0, 1)
    float jitter_table[kKitJitterCount]; // about -1/3 to 1/3
};

// The kit's global generator: all zero until the first draw seeds it.
struct KitRandomState {
    int32_t seed;
    float scale;
    uint8_t seeded;
};
extern KitRandomState kit_random_state;

// Seeds the global generator on first use (tick count, else the fallback seed), then steps it once and
// returns the new seed.
int32_t kit_random_next();
// kit_random_next, then the seed times the scale.
float kit_random_unit();
