#pragma once
// The program's hue-saturation-lightness forms and their integer conversions, shared by the colour
// palette, the colour sets, the brush engine hand-off and the effects.
//
// Packed HSL: hue in bits 24-31 (a circle of 256 steps: blue 0, magenta 42, red 85, yellow 128, green 170,
// cyan 213), saturation in bits 16-23, lightness in bits 8-15, and the pixel's top byte in bits 0-7.
// hsl12_color: the same three on a 0..4095 scale (hue 0 blue, 1365 red, 2731 green; 4096 steps round).
#include <cstdint>

struct hsl12_color {
    int16_t hue;
    int16_t saturation;
    int16_t lightness;
};

// ARGB to packed HSL: the top byte moves to bits 0-7.
uint32_t rgb_to_hsl(uint32_t argb);
// Packed HSL to ARGB: bits 0-7 become the top byte. Pure red comes back as 0xFF0101: the integer form
// does not reach every channel's end.
uint32_t hsl_to_rgb(uint32_t hsl);
// 0RGB (top byte ignored) to the 12-bit form.
void rgb_to_hsl12(uint32_t rgb, hsl12_color* out);
// The 12-bit form to 0RGB. Hue wraps round the circle; saturation and lightness outside 0..4095 are held
// at its ends.
uint32_t hsl12_to_rgb(const hsl12_color& hsl);
// 0RGB with red, green and blue all v.
constexpr uint32_t grey_rgb(uint8_t v) {
    return uint32_t{v} * 0x010101u;
}
