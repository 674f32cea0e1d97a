#include "WetMedia/mixer_pickup.h"

#include <algorithm>

namespace {
uint32_t g_pickup[kMaxPickupColors] = {};
int16_t g_pickup_count = 0;
bool g_pickup_valid = false;
} // namespace

bool mixer_sample_point_set() {
    return false;
}

int16_t get_pickup_colors(uint32_t* colors, int16_t count) {
    if (!colors || count <= 0) return 0;
    const int16_t n = std::min(count, g_pickup_count);
    std::copy(g_pickup, g_pickup + n, colors);
    return n;
}

void put_pickup_colors(const uint32_t* colors, int16_t count) {
    if (!colors || count < 0) return;
    g_pickup_count = std::min(count, kMaxPickupColors);
    std::copy(colors, colors + g_pickup_count, g_pickup);
}

void set_pickup_valid(bool valid) {
    g_pickup_valid = valid;
}
bool pickup_valid() {
    return g_pickup_valid;
}

bool mixer_sample_at(int16_t, int16_t, uint32_t*) {
    return false;
}
