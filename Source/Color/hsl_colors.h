#pragma once
// Packed hue, saturation and lightness: hue in the top byte (0 red, a full turn is 256), then saturation,
// then lightness, with the low byte left for alpha (0 from rgb_to_hsl).
#include <cstdint>

// 0x00RRGGBB to 0xHHSSLL00.
uint32_t rgb_to_hsl(uint32_t colour);
// 0xHHSSLLxx back to 0x00RRGGBB.
uint32_t hsl_to_rgb(uint32_t hsl);
