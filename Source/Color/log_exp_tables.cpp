/*
 * Builds scaled logarithm and exponential tables once, on first use, so that multiply_level can
 * multiply colour levels by adding logarithms.
 */
#include "Color/log_exp_tables.h"

#include <algorithm>
#include <cmath>

namespace {

log_exp_tables build() {
    log_exp_tables t{};
    t.log[0] = kLogOfZero;
    for (int v = 1; v < 256; ++v)
        t.log[v] = std::min<int32_t>(kLogOfZero, int32_t(std::lround(-kLogScale * std::log(v / 255.0))));
    for (int32_t x = 0; x < kExpEntries; ++x)
        t.exp[x] = uint8_t(std::lround(255.0 * std::exp(-double(x) / kLogScale)));
    return t;
}

} // namespace

const log_exp_tables& colour_log_exp_tables() {
    static const log_exp_tables tables = build();
    return tables;
}

uint8_t multiply_level(const log_exp_tables& t, uint32_t h, uint32_t i, int32_t k) {
    // k is a fraction with 0x8000 as one, and 0x4000 rounds the product; k = 0 leaves h's
    // logarithm alone.
    const int32_t sum = t.log[h & 0xFF] + ((k * t.log[i & 0xFF] + 0x4000) >> 15);
    return t.exp[std::clamp<int32_t>(sum, 0, kExpEntries - 1)];
}
