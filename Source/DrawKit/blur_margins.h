#pragma once
// How far a blur reaches beyond what it blurs, in whole pixels.
#include <cstdint>

// 0 for a 16.16 radius of 0, else ((R + R / 4) >> 16) + 1.
int16_t blur_margin(int32_t radius);
// Horizontal and vertical reach of a directional blur of 16.16 length L at the 16.16 angle T (radians).
void motion_margins(int32_t length, int32_t angle, int16_t& horizontal, int16_t& vertical);
