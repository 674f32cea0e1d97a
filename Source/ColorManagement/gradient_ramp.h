#pragma once
// The current gradient's colour ramp: 256 colours (0x00RRGGBB) from the gradient's start to its end.
#include <cstdint>

constexpr int kGradientRampSize = 256;
extern uint32_t gradient_ramp[kGradientRampSize];

// Fills the ramp from the current gradient; without a gradient library, the two current colours.
void build_gradient_ramp();
