// Named from this folder: the tile library compiles this file too, without the program's folders on its
// include path.
#include "random_generator.h"

#include <cstdlib>
#include <ctime>

int32_t random_state = 0;
uint8_t random_seeded = 0;

namespace {
constexpr int32_t kMultiplier = 16807;
constexpr int32_t kQuotient = 127773; // 0x7fffffff / 16807
constexpr int32_t kRemainder = 2836;  // 0x7fffffff % 16807
constexpr int32_t kModulus = 0x7fffffff;
constexpr int32_t kFallbackSeed = 0x1234567;

// Milliseconds since an arbitrary start, as the system tick count gives them (wraps at 32 bits).
uint32_t tick_count_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}
} // namespace

int32_t random_step(int32_t state) {
    // Schrage's factorisation keeps every product within 32 bits; division truncates toward zero.
    int32_t x = kMultiplier * (state % kQuotient) - kRemainder * (state / kQuotient);
    if (x <= 0) x += kModulus;
    return x;
}

int32_t random_get_seed() {
    if (random_seeded == 0) {
        uint32_t ticks = tick_count_ms();
        random_state = ticks != 0 ? static_cast<int32_t>(ticks) : kFallbackSeed;
        random_seeded = 1;
    }
    return random_state;
}

void random_next() {
    random_get_seed();
    random_state = random_step(random_state);
}

uint16_t random_word() {
    random_next();
    return static_cast<uint16_t>(static_cast<uint32_t>(random_state) >> 15);
}

int32_t random_mean3_deviation() {
    int32_t a = random_word();
    int32_t b = random_word();
    int32_t c = random_word();
    int32_t mean = (a + b + c) / 3 - 0x8000;
    return 2 * std::abs(mean);
}
