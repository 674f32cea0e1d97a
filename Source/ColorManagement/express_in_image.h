#pragma once
// Express In Image: each pixel's luminance through the current gradient's ramp, shifted along it by a
// bias; and the older form of the command, without bias, which scripts of earlier versions play.
#include <cstdint>

#include "Base/effect_declaration.h"

struct express_in_image_params {
    double bias = 0; // 0..1, a shift along the ramp
};
extern express_in_image_params express_in_image_kept;

// The ramp index a pixel's colour takes: luminance 0..1 of red 30 %, green 59 %, blue 11 %, plus the bias
// (16.16), wrapped, then a 16th; the older form's index of the same luminance over 0..4096.
int32_t express_in_image_index(uint32_t pixel, int32_t bias);
int32_t express_in_image_legacy_index(uint32_t pixel);

extern const effect_declaration express_in_image_effect;
extern const effect_declaration express_in_image_legacy_effect;
