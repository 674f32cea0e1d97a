/*
 * Keeps the info mode in a variable of its own and the slider model in the shared paint_colors.
 */
#include "Color/color_display_modes.h"

#include "Color/current_colors.h"

namespace {
int16_t g_info_mode = 0;
} // namespace

int16_t color_info_mode() {
    return g_info_mode;
}

void set_color_info_mode(int16_t mode) {
    // A value outside 0 to 2 is ignored and the earlier mode stays.
    if (mode >= 0 && mode <= 2) g_info_mode = mode;
}

bool color_sliders_hsv() {
    return paint_colors.hsv_sliders != 0;
}

void set_color_sliders_hsv(bool hsv) {
    paint_colors.hsv_sliders = hsv ? 1 : 0;
}
