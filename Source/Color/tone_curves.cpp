/*
 * Fills the channel look-up tables in two independent ways. Per-channel records are shaped in
 * floating point by build_tone_curve and then composed by build_channel_luts_from_curves, so a
 * record must be built before the tables are. The brightness and contrast path works in 16.16 and
 * writes one curve to all four tables. Both write the same channel_luts, so the later call wins
 * for the entries it covers.
 */
#include "Color/tone_curves.h"

#include <cmath>

#include "Base/current_document.h"
#include "Base/fixed_exp_log.h"
#include "Base/fixed_power.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Platform/DAR32_14/dar_math.h"

tone_curve* tone_curves[4] = {};

namespace {
constexpr int32_t kOne = 0x10000, kHalf = 0x8000;
// About ln 4 / 50: fifty steps from neutral multiply or divide an exponent by about 4.
constexpr double kCurveStep = 0.02772;
constexpr double kInputStep = 0.00392156862745098; // 1 / 255
} // namespace

void reset_tone_curve(tone_curve* curve) {
    for (int i = 0; i < 256; ++i) {
        curve->byte_curve[i] = static_cast<int16_t>(i);
        curve->curve[i] = fixed_ratio(static_cast<int16_t>(i), 255);
    }
    curve->brightness = 50;
    curve->contrast = 50;
}

void reset_tone_curves() {
    if (current_canvas == nullptr) return;
    for (tone_curve* curve : tone_curves)
        if (curve != nullptr) reset_tone_curve(curve);
    // Only the flag is set; the table entries are not rewritten here.
    channel_luts.identity = true;
}

void build_tone_curve(tone_curve* curve) {
    const int b = curve->brightness - 50, c = curve->contrast - 50;
    if (b == 0 && c == 0) {
        const int16_t brightness = curve->brightness, contrast = curve->contrast;
        reset_tone_curve(curve);
        curve->brightness = brightness;
        curve->contrast = contrast;
        return;
    }
    // Brightness 100 gives a bias of about 0.25, which lifts a middle input of 0.5 to about 0.84;
    // brightness 0 gives about 4 and darkens. Contrast 100 gives a gain of about 4.
    const double bias = std::exp(-kCurveStep * b), gain = std::exp(kCurveStep * c);
    double x = 0.0;
    for (int i = 0; i < 256; ++i) {
        const double a = std::pow(x, bias);
        // The two halves mirror each other and meet at 0.5. With a gain of 4, 0.25 falls to
        // 0.03125 and 0.75 rises to 0.96875.
        const double y =
            a < 0.5 ? 0.5 * std::pow(2.0 * a, gain) : 1.0 - 0.5 * std::pow(2.0 * (1.0 - a), gain);
        curve->curve[i] = static_cast<int32_t>(y * 65536.0 + 0.5);
        curve->byte_curve[i] = static_cast<int16_t>(y * 255.0 + 0.5);
        x += kInputStep;
    }
}

void build_channel_luts_from_curves(int first, int last) {
    if (current_canvas == nullptr) return;
    // All four records are checked before the first write, so a missing one never leaves the
    // tables half filled.
    for (const tone_curve* curve : tone_curves)
        if (curve == nullptr) return;
    // The byte curves are bytes whatever a record was given: an index never leaves its table.
    auto at = [](const tone_curve* curve, int k) {
        return static_cast<uint8_t>(curve->byte_curve[k & 0xFF]);
    };
    const tone_curve* master = tone_curves[tone_curve_master];
    for (int k = first < 0 ? 0 : first; k <= last && k < 256; ++k) {
        // If red maps 100 to 120 and the master maps 120 to 140, red[100] becomes 140, while
        // top[100] is the master's own value for 100.
        channel_luts.red[k] = at(master, at(tone_curves[tone_curve_red], k));
        channel_luts.green[k] = at(master, at(tone_curves[tone_curve_green], k));
        channel_luts.blue[k] = at(master, at(tone_curves[tone_curve_blue], k));
        channel_luts.top[k] = at(master, k);
    }
}

int32_t brightness_contrast_curve(int32_t x, int32_t a, int32_t b, int32_t ab) {
    const int32_t p = fixed_pow(x, b);
    // A tiny p would lose the curve's foot to rounding before the contrast power: the two powers taken at
    // once give the same lower branch.
    if (x > 0 && p < 2000 && b > kOne) return fixed_mul(fixed_pow(2 * kOne, a - kOne), fixed_pow(x, ab));
    // With a = 2.0, p = 0.25 gives 0.125, and p = 0.75 gives 0.875 through the mirrored branch
    // below.
    if (p < kHalf) return fixed_pow(2 * p, a) / 2;
    return kOne - fixed_pow(2 * kOne - 2 * p, a) / 2;
}

void brightness_contrast_luts(int32_t brightness, int32_t contrast) {
    if (brightness == 0 && contrast == 0) {
        reset_channel_luts();
        return;
    }
    const int32_t a = fixed_exp(contrast), b = fixed_exp(-brightness), ab = fixed_mul(b, a);
    channel_luts.identity = false;
    channel_luts.top[0] = 0;
    channel_luts.top[255] = 255;
    for (int i = 1; i < 255; ++i) {
        // Multiplying by 257 spreads the bytes over 16.16, 255 reaching 65535, just short of 1.0;
        // entries 0 and 255 are therefore set by hand above.
        const int32_t y = fixed_mul(255 * kOne, brightness_contrast_curve(i * 257, a, b, ab));
        const int32_t v = (y + 0x8000) >> 16;
        channel_luts.top[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    for (int i = 0; i < 256; ++i)
        channel_luts.red[i] = channel_luts.green[i] = channel_luts.blue[i] = channel_luts.top[i];
}
