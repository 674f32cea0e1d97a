// The "behind" row compositors: new paint goes under what a 32-bit destination already holds.
//
// Pixels: top byte T is inverse coverage (0 fully covered, 255 empty), then red, green, blue. The new
// paint's coverage n (0..255) merges with the destination's Cd = 255 - T as D = n + Cd - n Cd / 255 (the
// division as (x * 257) >> 16), and the colour moves toward the paint by the share of D that is new.
#include "DrawKit/composite_pixel.h"
#include "DrawKit/row_compositors.h"

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFFu;

// n_of(i): the new coverage at full amount; source_of(i): the paint.
template <class N, class S>
void behind_row(int32_t amount, uint32_t* dst, N n_of, S source_of, int16_t count) {
    if (amount == 0 || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const uint32_t d = dst[i];
        const int32_t top = static_cast<int32_t>(d >> 24);
        if (top == 0) continue;
        int32_t n = n_of(i);
        if (amount != kFullAmount) n = wrapping_product(n, amount) >> 16;
        // Above full amount the coverage can pass 255; it is held there so the top bytes stay bytes.
        if (n > 255) n = 255;
        if (n <= 0) continue;
        const uint32_t s = source_of(i);
        if (top == 255) {
            dst[i] = (s & kColourBits) | static_cast<uint32_t>(255 - n) << 24;
        } else if (n == 255) {
            dst[i] = blend_pixel(d, s, 257 * top) & kColourBits;
        } else {
            const int32_t cd = 255 - top;
            const int32_t merged = n + cd - ((n * cd * 257) >> 16);
            const int32_t weight = ((merged - cd) << 16) / merged;
            dst[i] = (blend_pixel(d, s, weight) & kColourBits) | static_cast<uint32_t>(255 - merged) << 24;
        }
    }
}

} // namespace

void composite_behind_pixels_coverage_row(int32_t amount, uint32_t* dst, const uint32_t* src,
                                          const uint8_t* coverage, int16_t count) {
    behind_row(
        amount, dst, [coverage](int i) { return int32_t{coverage[i]}; }, [src](int i) { return src[i]; },
        count);
}

void composite_behind_pixels_alpha_row(int32_t amount, uint32_t* dst, const uint32_t* src, int16_t count) {
    behind_row(
        amount, dst, [src](int i) { return 255 - static_cast<int32_t>(src[i] >> 24); },
        [src](int i) { return src[i]; }, count);
}

void composite_behind_color_coverage_row(int32_t amount, uint32_t* dst, uint32_t color,
                                         const uint8_t* coverage, int16_t count) {
    behind_row(
        amount, dst, [coverage](int i) { return int32_t{coverage[i]}; }, [color](int) { return color; },
        count);
}

void composite_behind_color_row(int32_t amount, uint32_t* dst, uint32_t color, int16_t count) {
    behind_row(
        amount, dst, [](int) { return 255; }, [color](int) { return color; }, count);
}
