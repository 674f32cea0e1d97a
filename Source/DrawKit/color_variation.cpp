/*
 * Varies a colour in the mode Apply switches on; Apply first copies the input to the result, so
 * every early return leaves the colour unchanged. The HSL and RGB modes pass components through
 * Jitter, the table and ramp modes pick by one Draw. Every draw advances the caller's generator,
 * so the number and order of draws decide what later calls return.
 */
#include "DrawKit/color_variation.h"

#include <cstring>

#include "DrawKit/color_blend.h"
#include "DrawKit/float_rounding.h"
#include "DrawKit/gradient_ramp.h"
#include "DrawKit/kit_memory.h"
#include "DrawKit/kit_random.h"

namespace {

float clamp_unit(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

} // namespace

ColorJitter::ColorJitter(int32_t new_mode, float amount1, float amount2, float amount3, CRandom* generator)
    : mode(new_mode), amounts{amount1, amount2, amount3}, random(generator) {}

ColorJitter::~ColorJitter() {
    FreeColors();
}

void ColorJitter::SetColors(int32_t count, const uint32_t* new_colors) {
    // The old table goes before the copy is made, so new_colors must not point into it; a null
    // pointer or a count of 0 just clears the table.
    FreeColors();
    if (count <= 0 || !new_colors) return;
    colors = static_cast<uint32_t*>(kit_alloc_block(uint32_t(count) * sizeof(uint32_t)));
    if (!colors) return;
    std::memcpy(colors, new_colors, size_t(count) * sizeof(uint32_t));
    color_count = count;
}

void ColorJitter::FreeColors() {
    if (colors) kit_free_block(colors);
    colors = nullptr;
    color_count = 0;
}

float ColorJitter::Draw() {
    return float(random->Next()) * random->scale;
}

float ColorJitter::Jitter(float value, int32_t component) {
    const float amount = amounts[component];
    if (!(amount > 0.0f)) return value;
    // Maps a draw in 0 .. 1 to -1 .. 1: value 0.5, amount 0.2 and draw 0.75 give 0.5 + 0.5 * 0.2 =
    // 0.6.
    return value + (2 * Draw() - 1) * amount;
}

void ColorJitter::Apply(uint32_t color, uint32_t& out) {
    out = color;
    const bool any_amount = amounts[0] > 0.0f || amounts[1] > 0.0f || amounts[2] > 0.0f;
    switch (mode) {
    case kJitterHsl: {
        // Returning here also spares the colour the rounding of a trip through HSL bytes.
        if (!any_amount || !random) return;
        const uint32_t hsl = kit_rgb_to_hsl(color);
        float hue = Jitter(float(hsl >> 24) * one_256th, 0);
        // Hue is circular, so it wraps where the others clamp: 1.05 becomes 0.05. One turn is
        // enough for amounts up to 1.
        if (hue < 0.0f) hue += 1;
        if (hue > 1.0f) hue -= 1;
        const float saturation = clamp_unit(Jitter(float((hsl >> 16) & 0xff) * one_255th, 1));
        const float lightness = clamp_unit(Jitter(float((hsl >> 8) & 0xff) * one_255th, 2));
        const uint32_t packed = uint32_t(uint8_t(float_to_short_nearest(hue * f256))) << 24 |
                                uint32_t(uint8_t(float_to_short_nearest(saturation * f255))) << 16 |
                                uint32_t(uint8_t(float_to_short_nearest(lightness * f255))) << 8 |
                                (hsl & 0xff);
        out = (kit_hsl_to_rgb(packed) & 0x00ffffff) | (color & 0xff000000);
        return;
    }
    case kJitterRgb: {
        if (!any_amount || !random) return;
        uint32_t rgb = 0;
        for (int32_t c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const float v = clamp_unit(Jitter(float((color >> shift) & 0xff) * one_255th, c));
            rgb |= uint32_t(uint8_t(float_to_short_nearest(v * f255))) << shift;
        }
        out = rgb | (color & 0xff000000);
        return;
    }
    case kJitterTable: {
        if (!colors || color_count <= 0 || !random) return;
        const int32_t i = floor_float_to_short(Draw() * float(color_count));
        // A draw of exactly 1 gives i = color_count, which is held to the last colour.
        out = colors[i >= color_count ? color_count - 1 : i < 0 ? 0 : i];
        return;
    }
    case kJitterRamp:
        if (ramp && random) out = ramp->ColorAt(Draw());
        return;
    default:
        return;
    }
}
