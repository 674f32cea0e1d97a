#include "Color/color_display_modes.h"

namespace {
int16_t g_info_mode = 0;
bool g_sliders_hsv = false;
} // namespace

int16_t color_info_mode() {
    return g_info_mode;
}

void set_color_info_mode(int16_t mode) {
    if (mode >= 0 && mode <= 2) g_info_mode = mode;
}

bool color_sliders_hsv() {
    return g_sliders_hsv;
}

void set_color_sliders_hsv(bool hsv) {
    g_sliders_hsv = hsv;
}
