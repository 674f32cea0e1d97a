#pragma once
// Gradient choices from the gradient palette's controls, and the printable colours effect.
#include <cstdint>

// The gradient choices of the palette's controls are gradient_library.h's.
#include "ColorManagement/gradient_library.h"

// The printable colours effect (flag 0: with its dialog). Its separation tables are not built yet: the
// document stays as it is.
void printable_colors_effect(int16_t flag);
