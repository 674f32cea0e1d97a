#pragma once
// Brightness and contrast: two 16.16 values make one tone curve (a gamma of e^-brightness, then an S-curve
// about one half of exponent e^contrast), loaded into all four channel look-up tables and written into the
// current target (Color/tone_curves.h, PixelPasses/channel_lut_pass.h). The dialog's two sliders preview the
// curve in the document window; the "brightness_contrast" token plays it again.
#include <cstdint>

#include "Base/effect_declaration.h"

struct brightness_contrast_params {
    int32_t brightness = 0; // 16.16; the sliders run from -90832 to 90832 (about -1.386 to 1.386)
    int32_t contrast = 0;
};

// The values the tables follow: the dialog's while it is open, 0 and 0 otherwise.
extern brightness_contrast_params brightness_contrast_values;
// The values of the last run, which Last Effect runs again.
extern brightness_contrast_params brightness_contrast_kept;

extern const effect_declaration brightness_contrast_effect;

// The menu command (from_script false: the pointers are not read; from Last Effect the dialog starts from
// the kept values, else from 0 and 0) or a played token's two values.
void run_brightness_contrast(bool from_script, const int32_t* brightness, const int32_t* contrast);
// The tables from the current values, and the document window's operation area redrawn through them.
void build_brightness_contrast_luts();
// Both values back to 0 (the open dialog's sliders with them) and the tables identity again.
void reset_brightness_contrast();
// The 16-byte token of the two values, to every recorder.
void record_brightness_contrast(int32_t brightness, int32_t contrast);
