#include "DrawKit/kit_random.h"

#include "Base/random_generator.h"
#include "Platform/Tollix/tollix_platform.h"

KitRandomState kit_random_state = {0, 0.0f, 0};

namespace {
constexpr float kDrawScale = 1.0f / 2147483648.0f; // 2^-31

// The tick count read as a signed number; a seed only when it is positive.
int32_t seed_from_ticks() {
    const int32_t ticks = static_cast<int32_t>(TQXPlatformUtilities::TickCount());
    return ticks > 0 ? ticks : kKitRandomFallbackSeed;
}
} // namespace

CRandom::CRandom() : seed(seed_from_ticks()), table_position(0), scale(kDrawScale) {
    // The product is formed in double precision and only the sum is stored as a float, as the table has
    // always been built; the two constants are the doubles nearest 0.6666667 and -0.3333333.
    for (float& entry : jitter_table)
        entry = static_cast<float>(static_cast<double>(Next()) * static_cast<double>(scale) * 0.6666667 +
                                   (-0.3333333));
}

int32_t CRandom::Next() {
    seed = random_step(seed);
    return seed;
}

void CRandom::SetSeed(int32_t value) {
    seed = value > 0 ? value : kKitRandomFallbackSeed;
}

int32_t kit_random_next() {
    if (!kit_random_state.seeded) {
        kit_random_state.seed = seed_from_ticks();
        kit_random_state.scale = kDrawScale;
        kit_random_state.seeded = 1;
    }
    kit_random_state.seed = random_step(kit_random_state.seed);
    return kit_random_state.seed;
}

float kit_random_unit() {
    kit_random_next();
    return static_cast<float>(kit_random_state.seed) * kit_random_state.scale;
}
