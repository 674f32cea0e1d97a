#include "DrawKit/float_rounding.h"

#include <algorithm>
#include <cmath>

int16_t float_to_short_nearest(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::clamp(std::round(v), -32768.0f, 32767.0f));
}
