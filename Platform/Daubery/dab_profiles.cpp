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
    return clamp01((0.6f - dist) * 4.0f);
}

constexpr int kIntegralSteps = 8192;

// Running integral of a radial profile along a line through the centre, F(s) for s in 0..1 (the
// profile is 0 beyond the rim), one table per profile.
const std::vector<float>& profile_integral(uint32_t profile) {
    static std::vector<float> tables[16];
    std::vector<float>& t = tables[profile < 16 ? profile : 0];
    if (!t.empty()) return t;
    t.assign(kIntegralSteps + 1, 0.0f);
    double sum = 0;
    for (int i = 0; i < kIntegralSteps; ++i) {
        sum += radial_profile(profile, (static_cast<float>(i) + 0.5f) / kIntegralSteps) / kIntegralSteps;
        t[i + 1] = static_cast<float>(sum);
    }
    return t;
}

// F(s) for any s: odd about 0, constant beyond the rim.
float integral_at(const std::vector<float>& t, float s) {
    float a = std::fabs(s);
    float v;
    if (a >= 1.0f) {
        v = t[kIntegralSteps];
    } else {
        float f = a * kIntegralSteps;
        int i = static_cast<int>(f);
        v = t[i] + (t[i + 1] - t[i]) * (f - static_cast<float>(i));
    }
    return s < 0 ? -v : v;
}

// The paint of a sharp profile over the unit disc in units of its full area, once per profile.
double sharp_area(uint32_t profile) {
    static double areas[16] = {};
    double& a = areas[profile < 16 ? profile : 0];
    if (a > 0) return a;
    constexpr int kSteps = 8192;
    double sum = 0;
    for (int i = 0; i < kSteps; ++i)
        sum += radial_profile(profile, std::sqrt((static_cast<float>(i) + 0.5f) / kSteps)) / kSteps;
    a = sum;
    return a;
}

} // namespace

bool profile_is_radial(uint32_t profile) {
    // Flat and unknown profiles are the full dab, radial as well.
    return profile != 8 && profile != 9 && profile != 11 && profile != 12;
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
    // Box-filter the profile over [d - band, d + band] through its running integral, so that the
    // smoothed rim is exact rather than a few samples.
    const std::vector<float>& integral = profile_integral(profile_id);
    for (int i = 0; i <= kTableEntries; ++i) {
        float d = std::sqrt(static_cast<float>(i) / index_scale);
        values[i] = band > 0
                        ? (integral_at(integral, d + band) - integral_at(integral, d - band)) / (2.0f * band)
                        : radial_profile(profile_id, d);
    }
    values[kTableEntries + 1] = 0.0f;
    // Smoothing a rim spreads paint outwards, where the circle is longer: shrink the table so the
    // dab keeps the paint of its sharp profile.
    double smoothed = 0;
    double step = 1.0 / index_scale;
    for (int i = 0; i < kTableEntries; ++i)
        smoothed += 0.5 * (values[i] + values[i + 1]) * step;
    double sharp = sharp_area(profile_id);
    if (smoothed > 0 && sharp > 0) {
        float s = static_cast<float>(smoothed / sharp);
        index_scale *= s;
        limit_sq /= s;
    }
}
