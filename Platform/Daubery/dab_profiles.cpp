// Dab profiles: radial fall-offs and the shaped profiles of flat and rake brushes.
#include "Platform/Daubery/dab_profiles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTableEntries = 2048;
// Bristles of the two rake profiles across the dab.
constexpr int kRakeBristles = 7;

float clamp01(float x) {
    return std::min(1.0f, std::max(0.0f, x));
}

// Rake bristles: kRakeBristles soft stripes along the dab, spread evenly across it.
float rake_stripes(float v) {
    float pos = (v + 1.0f) * 0.5f * kRakeBristles; // 0..bristles across
    float frac = pos - std::floor(pos);
    float dist = std::fabs(frac - 0.5f) * 2.0f; // 0 at a bristle's middle, 1 between bristles
    return clamp01((1.0f - dist) * 1.6f);
}

} // namespace

bool profile_is_radial(uint32_t profile) {
    return profile >= 1 && profile <= 7;
}

float radial_profile(uint32_t profile, float d) {
    if (d >= 1.0f) return 0.0f;
    float e = 1.0f - d;
    switch (profile) {
    case 1: // Cusp: a sharp peak, most paint at the centre
        return e * e * e * e;
    case 2: // Cubic: smooth shoulder and tail
        return 1.0f - d * d * (3.0f - 2.0f * d);
    case 3: // Linear: a cone
        return e;
    case 4: // Rounded: a dome
        return std::sqrt(std::max(0.0f, 1.0f - d * d));
    case 5: // WaterColor: light inside, darker rim
        return 0.6f + 0.4f * d * d * d * d;
    case 6: // Trapezoid: flat top over half the radius, then a straight fall
        return d <= 0.5f ? 1.0f : (1.0f - d) * 2.0f;
    case 7: { // SoftRound: a bell
        float s = 1.0f - d * d;
        return s * s;
    }
    default:
        return 1.0f;
    }
}

float profile_coverage(uint32_t profile, float u, float v) {
    float d_sq = u * u + v * v;
    if (d_sq >= 1.0f) return 0.0f;
    if (profile_is_radial(profile)) return radial_profile(profile, std::sqrt(d_sq));
    switch (profile) {
    case 8: // PointedRake: bristles whose length falls towards the dab's sides
        return rake_stripes(v) * clamp01((std::sqrt(std::max(0.0f, 1.0f - v * v)) - std::fabs(u)) * 4.0f);
    case 9: // FlatRake: bristles of one length
        return rake_stripes(v);
    case 11: // Chisel: hard sides along the dab, soft ends
        return clamp01((1.0f - std::fabs(u)) * 3.0f);
    case 12: // Wedge: paint thickening from one side of the dab to the other
        return (v + 1.0f) * 0.5f;
    default: // Flat and anything unknown: the whole dab
        return 1.0f;
    }
}

void RadialTable::build(uint32_t profile_id, float band) {
    if (profile_id == profile && band == half_band && !values.empty()) return;
    profile = profile_id;
    half_band = band;
    float limit = 1.0f + band;
    limit_sq = limit * limit;
    index_scale = static_cast<float>(kTableEntries) / limit_sq;
    values.assign(kTableEntries + 2, 0.0f);
    // Box-filter the profile over [d - band, d + band]: sixteen samples are plenty for one pixel.
    constexpr int kTaps = 16;
    for (int i = 0; i <= kTableEntries; ++i) {
        float d = std::sqrt(static_cast<float>(i) / index_scale);
        float sum = 0;
        for (int k = 0; k < kTaps; ++k) {
            float s = d - band + (2.0f * band) * (static_cast<float>(k) + 0.5f) / kTaps;
            sum += radial_profile(profile_id, std::fabs(s));
        }
        values[i] = sum / kTaps;
    }
    values[kTableEntries + 1] = 0.0f;
}
