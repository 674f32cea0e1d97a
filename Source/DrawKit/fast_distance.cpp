#include "DrawKit/fast_distance.h"

#include <cstdlib>

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {
constexpr int32_t kRatioSteps = 4096; // the ratio of the smaller to the larger component, in 1/4096
constexpr int32_t kAngleSteps = 8192; // an eighth of a turn, in 1/65536 of a turn
constexpr Fixed kFullTurn = 411776;   // 2 pi in 16.16
constexpr Fixed kEighthTurn = 51472;  // pi / 4 in 16.16

// Built on first use and kept until the program ends.
uint16_t* ratio_table = nullptr;  // ratio -> angle, as a fraction of a full turn times 65536
uint16_t* secant_table = nullptr; // angle -> 1 / cos(angle) - 1, as 16.16

uint16_t* alloc_table(int32_t entries) {
    return reinterpret_cast<uint16_t*>(alloc_ptr(entries * static_cast<int32_t>(sizeof(uint16_t))));
}

bool have_ratio_table() {
    if (ratio_table != nullptr) return true;
    uint16_t* t = alloc_table(kRatioSteps + 1);
    if (t == nullptr) return false;
    for (int32_t i = 0; i <= kRatioSteps; ++i)
        t[i] = static_cast<uint16_t>(fixed_div(fixed_atan2(0x10000, i * 16), kFullTurn));
    ratio_table = t;
    return true;
}

bool have_secant_table() {
    if (secant_table != nullptr) return true;
    uint16_t* t = alloc_table(kAngleSteps + 1);
    if (t == nullptr) return false;
    for (int32_t j = 0; j <= kAngleSteps; ++j)
        t[j] = static_cast<uint16_t>(fixed_div(0x40000000, frac_cos((j * kEighthTurn) >> 13)) - 0x10000);
    secant_table = t;
    return true;
}
} // namespace

uint32_t fast_distance_fixed(int16_t dx, int16_t dy) {
    if (!have_ratio_table()) return 0;
    // The magnitudes are taken in 32 bits: a component of -32768 has the magnitude 32768, which 16 bits
    // would read back as negative and send the table index far out of range.
    const int32_t a = std::abs(static_cast<int32_t>(dx));
    const int32_t b = std::abs(static_cast<int32_t>(dy));
    const int32_t hi = a > b ? a : b;
    const int32_t lo = a > b ? b : a;
    if (hi == 0) return 0;
    const uint16_t angle = ratio_table[lo * kRatioSteps / hi];
    if (!have_secant_table()) return 0;
    // hi * sec(angle): at most 32768 * 1.4143 in 16.16, which needs all 32 bits unsigned.
    return static_cast<uint32_t>(hi) * (static_cast<uint32_t>(secant_table[angle]) + 0x10000u);
}
