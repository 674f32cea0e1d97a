/*
 * Weighs pixels by their closeness to a reference colour and turns the weights into mask bytes.
 * rebuild_color_mask_tables scales the settings to 12-bit steps, build_membership_tables fills one
 * shared lookup table per component, and color_mask_byte multiplies the three weights that a pixel
 * looks up. alloc_membership_tables has to succeed before a build, and a build has to come before
 * pixels are read, because new tables hold indeterminate values.
 */
#include "Color/color_mask.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "Color/hsl_colors.h"
#include "Platform/DAR32_14/dar_math.h"

color_mask_params color_mask_settings;
membership_tables color_membership;

namespace {

constexpr int32_t kSteps = 4096;
constexpr int32_t kOne = 0x10000;

int32_t* new_table() {
    return new (std::nothrow) int32_t[kSteps];
}

// One component's weights round its centre m; the hue's distances go round the circle.
void fill_table(int32_t* table, int32_t m, int32_t width, int32_t soft, bool circular) {
    // The weight is 1.0 up to inner, 0 beyond outer and a smooth curve between them. Width 100
    // with softness 20 gives 80 and 120, and distance 100 then lies at t = 20/40, which weighs
    // 0.5.
    const int32_t outer = width + soft, inner = width - soft;
    for (int32_t i = 0; i < kSteps; ++i) {
        int32_t d = i - m;
        if (circular) {
            // The mask wraps the difference, so i = 10 with m = 4090 gives 16 rather than -4080.
            d = (i - m) & 0xFFF;
            if (d > 2048) d -= kSteps;
        }
        const int32_t a = std::abs(d);
        if (a > outer)
            table[i] = 0;
        else if (a < inner || (soft == 0 && a <= width))
            table[i] = kOne;
        else
            table[i] = smooth_falloff(fixed_ratio(int16_t(a - inner), int16_t(2 * soft)));
    }
}

} // namespace

bool alloc_membership_tables() {
    if (color_membership.hue == nullptr) color_membership.hue = new_table();
    if (color_membership.saturation == nullptr) color_membership.saturation = new_table();
    if (color_membership.lightness == nullptr) color_membership.lightness = new_table();
    return color_membership.hue != nullptr && color_membership.saturation != nullptr &&
           color_membership.lightness != nullptr;
}

void free_membership_tables() {
    for (int32_t** t : {&color_membership.hue, &color_membership.saturation, &color_membership.lightness}) {
        delete[] * t;
        *t = nullptr;
    }
}

int32_t smooth_falloff(int32_t t) {
    const int32_t t2 = fixed_mul(t, t);
    return 2 * fixed_mul(t, t2) - 3 * t2 + kOne;
}

void build_membership_tables(uint32_t colour, int32_t hue_width, int32_t hue_soft, int32_t sat_width,
                             int32_t sat_soft, int32_t light_width, int32_t light_soft) {
    if (color_membership.hue == nullptr || color_membership.saturation == nullptr ||
        color_membership.lightness == nullptr)
        return;
    hsl12_color ref{};
    rgb_to_hsl12(colour & 0xFFFFFFu, &ref);
    fill_table(color_membership.hue, ref.hue, hue_width, hue_soft, true);
    fill_table(color_membership.saturation, ref.saturation, sat_width, sat_soft, false);
    fill_table(color_membership.lightness, ref.lightness, light_width, light_soft, false);
}

int32_t color_mask_fixed(double value) {
    return int32_t(value * 65536.0 + 0.5);
}

void rebuild_color_mask_tables(const color_mask_params& p) {
    const auto steps = [](int32_t w) { return int32_t((int64_t(w) * 4095) >> 16); };
    const int32_t w1 = color_mask_fixed(p.hf), w2 = color_mask_fixed(p.he), w3 = color_mask_fixed(p.sf),
                  w4 = color_mask_fixed(p.se), w5 = color_mask_fixed(p.vf), w6 = color_mask_fixed(p.ve);
    // Each softness is scaled by its width first, so softness 1.0 with hue width 0.2 makes both
    // 818 steps: the fade starts at the centre and ends at 1636.
    build_membership_tables(p.colour, steps(w1), steps(fixed_mul(w2, w1)), steps(w3),
                            steps(fixed_mul(w4, w3)), steps(w5), steps(fixed_mul(w6, w5)));
}

uint8_t color_mask_byte(uint32_t pixel, bool invert) {
    if (color_membership.hue == nullptr || color_membership.saturation == nullptr ||
        color_membership.lightness == nullptr)
        return 255;
    hsl12_color hsl{};
    rgb_to_hsl12(pixel & 0xFFFFFFu, &hsl);
    const auto at = [](const int32_t* table, int16_t i) {
        return table[std::clamp<int32_t>(i, 0, kSteps - 1)];
    };
    // A weight of 0 in one component makes the product 0, however well the others match.
    const int32_t w = fixed_mul(
        fixed_mul(at(color_membership.hue, hsl.hue), at(color_membership.saturation, hsl.saturation)),
        at(color_membership.lightness, hsl.lightness));
    // Weight 0 gives 0x10000 here, which shifted by 8 would be 256 and wrap to byte 0, a full
    // selection; the cap makes it 255.
    const int32_t n = std::min(invert ? w : kOne - w, 0xFFFF);
    return uint8_t(std::max(n, 0) >> 8);
}

void color_mask_row_bytes(const uint32_t* pixels, int32_t count, bool invert, bool keep_transparent,
                          uint8_t* bytes) {
    for (int32_t i = 0; i < count; ++i) {
        uint8_t b = color_mask_byte(pixels[i], invert);
        if (keep_transparent) b = std::max<uint8_t>(b, uint8_t(pixels[i] >> 24));
        bytes[i] = b;
    }
}
