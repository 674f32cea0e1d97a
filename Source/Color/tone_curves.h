#pragma once
// Tone curves and the curves the channel look-up tables (channel_luts.h) are filled from: a bias-and-gain
// curve per channel (red, green, blue and a master curve that acts after each and alone on the top byte),
// and the brightness and contrast curve, one S-curve after a gamma, in the 16.16 arithmetic of the window
// layer.
#include <cstdint>

// One channel's curve: its brightness and contrast (0..100, 50 neutral) and the curve they make, as
// 16.16 values of 0..1.0 and as output bytes.
struct tone_curve {
    int16_t brightness = 50;
    int16_t contrast = 50;
    int32_t curve[256] = {};
    int16_t byte_curve[256] = {};
};

enum tone_curve_channel : int { tone_curve_red, tone_curve_green, tone_curve_blue, tone_curve_master };

// The records in use, in the order red, green, blue, master; null until a caller points them.
extern tone_curve* tone_curves[4];

// The identity: entry i is i, and i / 255 in 16.16; brightness and contrast 50.
void reset_tone_curve(tone_curve* curve);
// With a current document: the four records in use reset, the tables' identity flag set.
void reset_tone_curves();
// Both forms of the curve from its brightness and contrast; both 50 give the identity, the two values
// kept.
void build_tone_curve(tone_curve* curve);
// Entries first..last of the four tables from the four records in use (the master curve after each colour
// curve, and alone for the top byte); nothing without a current document or with a record missing.
void build_channel_luts_from_curves(int first, int last);

// The brightness and contrast curve of two 16.16 values, the same in all four tables: both 0 reset the
// tables to identity; otherwise the identity flag is cleared, entry 0 is 0 and entry 255 is 255.
void brightness_contrast_luts(int32_t brightness, int32_t contrast);
// The curve's value at a 16.16 input of 0..1.0 for the exponents A = e^contrast and B = e^-brightness
// (16.16), A x B given as ab.
int32_t brightness_contrast_curve(int32_t x, int32_t a, int32_t b, int32_t ab);
