#pragma once
// Dab profiles: the coverage of a dab at a point inside it. Positions are dab-local and measured in
// radii: u runs along the dab (its angle), v across it (after the squeeze), so the dab's edge is the
// unit circle. Radial profiles depend only on the distance d = sqrt(u^2 + v^2).
#include <cstdint>
#include <vector>

// Coverage 0..1 of a profile at (u, v); 0 outside the unit circle. An unknown profile paints like
// "Flat" (a hard-edged full dab).
float profile_coverage(uint32_t profile, float u, float v);
// Radial profiles, by distance alone (d >= 0).
float radial_profile(uint32_t profile, float d);
bool profile_is_radial(uint32_t profile);

// A radial profile tabled by squared distance and smoothed over a band of +-half_band (in radii) so
// that a hard edge falls off over about one pixel instead of stepping. Looked up by d^2, linearly
// interpolated between entries.
struct RadialTable {
    uint32_t profile = 0;
    float half_band = -1;
    float limit_sq = 0; // d^2 beyond which coverage is 0
    float index_scale = 0;
    std::vector<float> values;

    void build(uint32_t profile_id, float band);
    float at(float d_sq) const {
        if (d_sq >= limit_sq) return 0.0f;
        float f = d_sq * index_scale;
        int i = static_cast<int>(f);
        float t = f - static_cast<float>(i);
        return values[i] + (values[i + 1] - values[i]) * t;
    }
};
