#include "ColorManagement/printable_colors.h"

#include "ColorManagement/separation_tables.h"

uint8_t printable_colors_on = 0;

void limit_to_printable(uint32_t* pixel) {
    // To inks and back is the nearest colour the inks can print, by the one road of the conversions;
    // with neither the plug-in nor tables both steps leave the pixel as it is.
    if (!printable_colors_on) return;
    rgb_to_cmyk_pixels(pixel, pixel, 1);
    cmyk_to_rgb_pixels(pixel, pixel, 1);
}
