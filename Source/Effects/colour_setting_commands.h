#pragma once
// Script commands of colour effects that keep their settings only (no engine applies them): playing one
// stores its values, changing no picture. "spot_color" (one colour found by a weighted L*a*b* distance
// and replaced by another), "color_overlay" (the current colour laid over the picture) and
// "adjust_selected_colors" (a hue, saturation and value shift limited to the colours near a reference
// colour, with the widths and softnesses of colour mask, Color/color_mask.h).
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

// The spot colour's reals as the token carries them (32-bit floats).
struct spot_color_settings {
    float edge = 0;           // 0..100: softness of the replaced region's edge
    float threshold = 0;      // 0..3: how far from colour1, as a share of the four weightings' sum
    float dist_weighting = 0; // 0..1 each: the whole distance, hue, chroma and lightness differences
    float hue_weighting = 0;
    float sat_weighting = 0;
    float lum_weighting = 0;
    uint32_t colour1 = 0; // the colour found, 0x00RRGGBB
    uint32_t colour2 = 0; // the colour put in its place
};
extern spot_color_settings g_spot_color;

struct color_overlay_settings {
    double opacity = 0;       // 0..1: the strength of the current colour laid over
    int16_t using_choice = 1; // 1 uniform, 2 paper grain, 3 the picture's luminance, 4 the clone source's,
                              // 5 + n mask channel n
    int16_t model = 0;        // 0 mixes like dye, 1 covers like paint
};
extern color_overlay_settings g_color_overlay;

struct adjust_selected_colors_settings {
    double h = 0, s = 0, v = 0; // the shifts, as adjust colours takes them
    double hf = 0.2, he = 0.1;  // hue width 0..2 and softness 0..1
    double sf = 1.0, se = 0.5;  // saturation
    double vf = 1.0, ve = 0.5;  // value
    uint32_t colour = 0;        // the reference colour, 0x00RRGGBB
    int16_t using_choice = 1;   // an item of menu 121
};
extern adjust_selected_colors_settings g_adjust_selected_colors;

std::span<const script_command_handler> colour_setting_script_handlers();
