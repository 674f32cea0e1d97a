#pragma once
// Values of the brush controls that other subsystems read while painting and compositing.
#include <cstdint>

// The current variant's wet fringe, 16.16, rounded; handed to the wet-paint calls of single pixels.
extern int32_t g_wet_fringe_amount;
