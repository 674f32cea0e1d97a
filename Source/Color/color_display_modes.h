#pragma once
// How the colour palettes show colours: the colour square's info mode and the sliders' colour model.
#include <cstdint>

// 0, 1 or 2; 1 and 2 show the HSV square.
int16_t color_info_mode();
void set_color_info_mode(int16_t mode);
// True while the colour sliders work in HSV, false for RGB.
bool color_sliders_hsv();
void set_color_sliders_hsv(bool hsv);
