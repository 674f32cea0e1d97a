#pragma once
// The pass schedule of the kit's multi-scale blurs, and how far a blur reaches beyond what it blurs.
#include <cstdint>

// L = log2(size / 65536) as 16.16 at the nearest step (ties to even): passes is its integer part
// (negative below one pixel) and fraction its low 16 bits, the mix of the last pass.
struct BlurSchedule {
    int32_t passes;
    int32_t fraction;
};
BlurSchedule blur_schedule(int32_t size);
// The spacing of pass i, 2^i as a 16-bit number.
int16_t blur_spacing(int32_t i);

// Pixels a map grows by on each side before a blur of the 16.16 radius: 0 for 0, else
// ((R + (R >> 2)) >> 16) + 1.
int16_t blur_margin(int32_t radius);
// Horizontal and vertical growth before a directional blur of the 16.16 length at the 16.16 angle
// (radians): with x = L + (L >> 2), each is (|round(cos or sin × x / 65536)| >> 16) + 1, both 0 for L = 0.
void directional_blur_margins(int32_t length, int32_t angle, int16_t& horizontal, int16_t& vertical);
// cos and sin of a 16.16 angle in radians as 16.16, nearest with ties to even.
int32_t fixed_cosine(int32_t angle);
int32_t fixed_sine(int32_t angle);
