/*
 * Fills a 256-entry ramp by blending each channel of the primary colour towards the secondary one.
 */
#include "ColorManagement/gradient_ramp.h"

#include "Color/current_colors.h"

uint32_t gradient_ramp[kGradientRampSize] = {};

void build_gradient_ramp() {
    const uint32_t a = primary_color(), b = secondary_color();
    for (int i = 0; i < kGradientRampSize; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
            // Half the divisor is added for rounding: from 0 to 100, entry 128 gets (12800 + 127)
            // / 255 = 50.
            const int c = ca + ((cb - ca) * i + (kGradientRampSize - 1) / 2) / (kGradientRampSize - 1);
            out |= static_cast<uint32_t>(c) << shift;
        }
        gradient_ramp[i] = out;
    }
}
