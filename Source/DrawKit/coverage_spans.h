#pragma once
// The span procedures through which the kit's figures reach their pixel maps: the scan converter hands
// each of them one row's 16.16 coverage (0x10000 a fully covered pixel; 0 or less none, 0x10000 or more
// full) and they write it with a colour, into a mask, or into the top bytes of 32-bit pixels.
//
// Pixels: 32-bit 0xTTRRGGBB with T the inverted coverage (255 - T covers); 16-bit 1-5-5-5 with bit 15 the
// top bit of T; 8-bit masks hold coverage, 255 full.
#include <cstdint>

#include "Base/long_rect.h"
#include "DrawKit/pixmap.h"

// The context of write_span_argb and write_span_rgb555.
struct ColorSpanContext {
    CPixmap* view;
    uint32_t color;   // 32-bit, or the 16-bit form for 16-bit maps
    int32_t opacity;  // 16.16; 0 draws nothing
    int16_t method;   // composite method
    int32_t extra[3]; // the further values the callers pass, read by no span procedure
};

// The context of write_span_mask8 and write_span_top_byte.
struct MaskSpanContext {
    CPixmap* view;
    int32_t amount; // 16.16; 0 draws nothing
};

// The context of write_span_mixed: the fill colour moved toward a second colour, and within the mask
// rectangle the fill colour laid over that through the mask, then the row composited through the coverage.
struct MixedSpanContext {
    CPixmap* view;
    uint32_t fill_color;
    int32_t fill_opacity;
    int16_t method;
    const CPixmap* mask; // 8-bit
    LongRect mask_rect;  // where the mask's top-left pixel lies, relative to the view
    uint32_t second_color;
    int32_t mix; // 16.16
    int16_t mask_method;
    uint32_t* row_buffer; // room for a row of the view
};

// Where a span procedure finds row y of a view: the memory row is y, or y + 1 - height for bottom-up
// rows, times the signed row step with its low bits cleared to the pixel size. In line: it is asked once
// for every span.
inline uint8_t* span_row_address(const CPixmap& view, int32_t y) {
    const int32_t memory_row = view.top_down ? y : y + 1 - view.height;
    int32_t step = view.row_step;
    if (view.bytes_per_pixel == 2) step &= ~1;
    if (view.bytes_per_pixel == 4) step &= ~3;
    return static_cast<uint8_t*>(view.data) + intptr_t(memory_row) * step;
}

void write_span_argb(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);
void write_span_rgb555(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);
void write_span_mask8(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);
void write_span_top_byte(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);
void write_span_mixed(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);

// m raised toward full by the 16.16 coverage c: 255 from 0x10000, m from 0 down.
uint8_t union_coverage8(uint8_t m, int32_t c);
// Each mask value united with its coverage at the amount.
void union_mask_row(uint8_t* mask, const int32_t* coverage, int32_t count, int32_t amount);
// The same on the inverted coverage in the top byte of each pixel.
void union_inverted_row(uint32_t* pixels, const int32_t* coverage, int32_t count, int32_t amount);

// The 1-5-5-5 form of a 32-bit colour: the top bit of T, then the top five bits of red, green and blue.
uint16_t color_to_rgb555(uint32_t color);

// pixel moved toward a colour whose top byte is its transparency (0xff clear), by the amount (0 to
// 0x10000), the colour first laid over white; the result's top byte is the new inverted coverage.
uint32_t blend_pixel_with_transparency(uint32_t pixel, uint32_t color, int32_t amount);
