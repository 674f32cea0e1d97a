#pragma once
// The texts brush control sliders show for their 16.16 values, chosen by the display style of the slider's
// definition: degrees, the brush diameter, decimals, whole numbers, percentages and exponentials.
#include <cstdint>

#include "Controls/custom_slider.h"

// The formatter of display style 1 to 11; null for any other style.
slider_value_formatter brush_value_formatter(int16_t style);
