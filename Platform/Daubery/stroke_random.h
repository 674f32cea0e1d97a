#pragma once
// The stroke's own random numbers: a small generator whose whole state is one word, so that a stroke
// seeded the same way lays the same dabs wherever it is replayed.
#include <cmath>
#include <cstdint>

struct StrokeRandom {
    uint32_t state = 0x9E3779B9u;

    void seed(uint32_t s) { state = s ? s : 0x9E3779B9u; }
    // xorshift32: never reaches 0 from a non-zero state.
    uint32_t next() {
        uint32_t x = state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state = x;
        return x;
    }
    // 0 <= value < 1, 24 bits.
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // -1 <= value < 1.
    float centred() { return unit() * 2.0f - 1.0f; }
    // A point uniformly inside the unit disc.
    void disc(float* dx, float* dy) {
        float r = std::sqrt(unit());
        float a = unit() * 6.28318530718f;
        *dx = r * std::cos(a);
        *dy = r * std::sin(a);
    }
};

// Mixes a few words into one seed (the stroke's first sample decides its random sequence).
inline uint32_t stroke_seed_mix(uint32_t h, uint32_t v) {
    h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}
