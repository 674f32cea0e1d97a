#pragma once
// The kit's row compositors: each combines a row of source pixels, or one colour, into one destination row
// under a per-pixel coverage, an overall amount and a composite method. Every figure, glyph, shape and text
// layer the kit paints passes through them.
//
// Pixels, weights and the blend of two pixels are as in composite_pixel.h. The amount is 16.16 (0x10000
// full); an amount of 0, a count of 0 or less, or a method the compositor does not know leaves the row
// untouched. Pixel i of every input row goes with pixel i of the destination; the caller guarantees count
// entries in each row. Kinds of coverage:
//   16.16 coverage    signed 32-bit, 0x10000 or more full, 0 or less none (the scan converter's spans)
//   coverage bytes    255 full
//   inverse bytes     0 full, 255 none; also the top byte of a 32-bit source or mask row
//   16-bit flags      bit 15 of a 16-bit row: set full, clear none
// Weight t of pixel i from the amount a: fixed rule ((a >> 3) * (q >> 1)) >> 12, byte rule with
// (257 b) >> 1 in place of q >> 1, inverse rule with (65535 - 257 k) >> 1.
//
// The dissolve method steps the kit's global generator (kit_random_next) once for every pixel of the row,
// whatever its coverage, and replaces the pixel whole where bits 12-27 of the new state are at most t.
#include <cstdint>

#include "DrawKit/composite_pixel.h"

// Composite methods. For each pixel the method forms a blend colour X from the destination d and the
// source s and the pixel becomes blend_pixel (d, X, t), except where noted. Channel divisions truncate.
// The packed HSV of methods 14 to 17 is the tile library's rgb_to_hsv and hsv_to_rgb (RIPCombine.h): the
// kit's own circle (blue 0, red 85, green 171) and arithmetic, kept as one implementation.
enum KitCompositeMethod : int16_t {
    kCompositeNormal = 0,         // s
    kCompositeHslColor = 1,       // hue and saturation of s, lightness of d (kit HSL); d's top byte
    kCompositeInvert = 2,         // all four bytes of d inverted; s unused
    kCompositeBrighter = 3,       // s where its luminance 30r + 59g + 11b beats d's, else unchanged
    kCompositeLightnessToHue = 4, // d's kit HSL with its hue byte replaced by s's lightness byte
    kCompositeDissolve = 5,       // s whole by a random draw; no blend
    kCompositeMultiply = 6,       // (d s) >> 8
    kCompositeScreen = 7,         // 255 - (255 - d)(255 - s) / 255
    kCompositeOverlay = 8,        // by d: 2ds / 255, or 255 - (511 - 2d)(255 - s) / 255 from 128
    kCompositeSoftLight = 9,      // by s: d - (128 - s) d / 510, or d + (s - 128)(255 - d) / 510
    kCompositeHardLight = 10,     // by s: 2ds / 255, or 255 - (255 - d)(511 - 2s) / 255 from 128
    kCompositeDarken = 11,        // the smaller
    kCompositeLighten = 12,       // the larger
    kCompositeDifference = 13,    // no blend: |d - ((s t + 0x8000) >> 16)|, top byte unchanged
    kCompositeHue = 14,           // d's packed HSV with s's hue; d's top byte
    kCompositeSaturation = 15,    // ... with s's saturation; a grey s leaves the pixel unchanged
    kCompositeColor = 16,         // ... with s's hue and saturation
    kCompositeValue = 17,         // ... with s's value
};
constexpr int16_t kCompositeMethodCount = 18;

// 32-bit destinations, all eighteen methods. X carries s's top byte for methods 0, 3 and 5 to 12 (it reaches
// the destination only where t reaches 0x10000), d's for 1, 4 and 14 to 17.
void composite_pixels_fixed_coverage_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* src,
                                         const int32_t* coverage, int16_t count);
void composite_pixels_coverage_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* src,
                                   const uint8_t* coverage, int16_t count);
// The weight comes from the inverse coverage in each source pixel's own top byte.
void composite_pixels_alpha_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* src,
                                int16_t count);
// The colour through the inverse coverage in the top bytes of a 32-bit mask row.
void composite_color_mask_alpha_row(int16_t method, int32_t amount, uint32_t* dst, const uint32_t* mask,
                                    int16_t count, uint32_t color);
void composite_color_fixed_coverage_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color,
                                        const int32_t* coverage, int16_t count);
// A full pixel, at full amount under the normal method or by a dissolve draw, takes the colour with the
// destination's top byte.
void composite_color_coverage_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color,
                                  const uint8_t* coverage, int16_t count);
// The same over rows of a block: row y of the 32-bit pixels starts dst_step bytes after row y - 1 (negative
// for rows bottom-up in memory), its coverage coverage_step bytes after the last; the method is chosen once.
void composite_color_coverage_rows(int16_t method, int32_t amount, uint8_t* dst, intptr_t dst_step,
                                   uint32_t color, const uint8_t* coverage, intptr_t coverage_step,
                                   int16_t count, int32_t rows);
// Its direct path: each colour channel moves toward the colour's by 257 b / 2 as blend_pixel does (b the
// coverage byte; 255 takes the colour's channels, 0 keeps the pixel), the top byte kept. The vector form
// (SSE2, four pixels at a time) and its scalar twin give the same pixels.
void full_normal_colour_bytes(uint32_t* dst, uint32_t color, const uint8_t* coverage, int count);
void full_normal_colour_bytes_scalar(uint32_t* dst, uint32_t color, const uint8_t* coverage, int count);
// Whether a row takes the direct paths below: the normal method at the full amount.
inline bool full_normal(int16_t method, int32_t amount) {
    return method == kCompositeNormal && amount == kFullAmount;
}
// The direct path of composite_color_fixed_coverage_row: 16.16 coverage q, nothing at 0 or below, the
// colour whole (top byte too) from 0x10000, between them each colour channel moved toward the colour's by
// (q >> 1) / 32768 rounded down (the colour 0 by d - ((d k) >> 15)), the top byte kept. The vector form
// (SSE2, four pixels at a time) and its scalar twin give the same pixels.
void full_normal_colour_fixed_row(uint32_t* dst, uint32_t colour, const int32_t* coverage, int count);
void full_normal_colour_fixed_row_scalar(uint32_t* dst, uint32_t colour, const int32_t* coverage, int count);
void composite_color_inverse_coverage_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color,
                                          const uint8_t* inverse_coverage, int16_t count);
// t = amount for every pixel.
void composite_color_row(int16_t method, int32_t amount, uint32_t* dst, uint32_t color, int16_t count);
// The normal method only: pixel i is drawn only where pattern byte (phase + i) mod length is not 0 (length
// at least 1), otherwise as composite_color_fixed_coverage_row.
void composite_color_pattern_row(int32_t amount, uint32_t* dst, uint32_t color, const int32_t* coverage,
                                 int16_t count, const uint8_t* pattern, uint16_t length, uint16_t phase);

// Behind: 32-bit destinations whose top bytes are inverse coverage; new paint goes under what is there and
// the coverages merge. The new coverage n is the coverage byte, 255 minus the source's top byte, or 255.
void composite_behind_pixels_coverage_row(int32_t amount, uint32_t* dst, const uint32_t* src,
                                          const uint8_t* coverage, int16_t count);
void composite_behind_pixels_alpha_row(int32_t amount, uint32_t* dst, const uint32_t* src, int16_t count);
void composite_behind_color_coverage_row(int32_t amount, uint32_t* dst, uint32_t color,
                                         const uint8_t* coverage, int16_t count);
void composite_behind_color_row(int32_t amount, uint32_t* dst, uint32_t color, int16_t count);

// 16-bit destinations: the normal and multiply methods only (multiply: each 5-bit channel (d s) >> 5, with
// the source's flag bit).
void composite_pixels16_fixed_coverage_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* src,
                                           const int32_t* coverage, int16_t count);
void composite_pixels16_coverage_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* src,
                                     const uint8_t* coverage, int16_t count);
// t = amount for source pixels whose flag is set; the others are left alone.
void composite_pixels16_flag_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* src,
                                 int16_t count);
// t = amount where the mask pixel's flag is set.
void composite_color16_mask_flag_row(int16_t method, int32_t amount, uint16_t* dst, const uint16_t* mask,
                                     int16_t count, uint16_t color);
void composite_color16_fixed_coverage_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color,
                                          const int32_t* coverage, int16_t count);
void composite_color16_coverage_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color,
                                    const uint8_t* coverage, int16_t count);
void composite_color16_inverse_coverage_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color,
                                            const uint8_t* inverse_coverage, int16_t count);
void composite_color16_row(int16_t method, int32_t amount, uint16_t* dst, uint16_t color, int16_t count);
