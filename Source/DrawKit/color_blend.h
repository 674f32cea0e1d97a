#pragma once
// The kit's colour mix and its packed hue, saturation and lightness form of a 32-bit pixel. Colours are
// 0x00RRGGBB; a pixel carries its top byte (inverse coverage) above red.
//
// Packed HSL: hue in bits 24-31 (a fraction of a turn times 256), saturation in bits 16-23 and lightness in
// bits 8-15 (each times 255), and the pixel's top byte in bits 0-7, so that a conversion there and back
// keeps the coverage. The hue circle starts at blue: blue 0, magenta 43, red 85, yellow 128, green 171,
// cyan 213 (the usual hue plus a third of a turn), the same circle as the compositors' packed HSV.
#include <cstdint>

// a moved toward b by fraction / 65536 (65535 is all but 1/32768 of b), each channel rounded to nearest
// with halves upward; the result's top byte is 0.
uint32_t blend_colors(uint32_t a, uint32_t b, uint16_t fraction);

// The packed HSL of a pixel, worked in double precision and rounded as the kit's float conversions round.
uint32_t kit_rgb_to_hsl(uint32_t pixel);
// The pixel of a packed HSL value; its top byte is the value's low byte.
uint32_t kit_hsl_to_rgb(uint32_t hsl);
