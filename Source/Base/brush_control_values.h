#pragma once
// Values of the brush controls that other subsystems read while painting, compositing and drying; the
// brush controls set them. They live here, below every reader, so that the pictures and the pixel passes
// read them without reaching up.
#include <cstdint>

// The wet fringe slider's value ("wet_fringe_slider"), 16.16, rounded; handed to the wet-paint calls of
// single pixels and to the drying of wet paint.
extern int32_t g_wet_fringe_amount;
