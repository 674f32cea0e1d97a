#pragma once
// Drawing one part of a shape (its fill or its stroke) anti-aliased into rows of 32-bit pixels: the
// outline goes to the kit's scan converter as straight edges (the fill's own path, or the outline the
// kit's stroker makes with the shape's width, caps, joins and miter limit) and a span writer blends the
// part's colour through the coverage. Pixels keep the inverted coverage in their top byte (0 covered).
#include <cstdint>

struct FixedAffine;
struct Point;
struct Rect;
struct shape_layer;
class CPixmap;

constexpr int16_t kShapeFillPart = 0;
constexpr int16_t kShapeStrokePart = 1;
// Pixels of the shared row buffer through which spans are blended by a composite method.
constexpr int32_t kShapeRenderBufferPixels = 2048;

// The shared row buffer (8192 bytes), made once; false when memory is short.
[[nodiscard]] bool alloc_shape_render_buffer();

// What the span writer needs: the destination view (already clipped), the part's colour and how to
// write it.
struct shape_span_record {
    CPixmap* view;
    uint32_t color;        // 0x00RRGGBB
    uint8_t direct;        // colour and inverted coverage written as they are
    uint8_t coverage_only; // only the top byte, and only toward more coverage
    uint32_t* row_buffer;  // the shared buffer
    int16_t row_buffer_length; // entries already holding the colour
    int16_t method;            // the part's composite method (0-25)
    int32_t opacity;           // 16.16, 0x10000 full
    // Row 0 of the view and the bytes from one row to the next (negative for rows bottom-up), worked out
    // once rather than for every span.
    uint8_t* first_row;
    intptr_t row_bytes;
};
void shape_span_writer(void* record, int32_t row, int32_t x, int32_t count, const int32_t* coverage);

// Draws a part into pixels (rows of width pixels; rows may be negative, its size counts). Shape point
// (h, v) lands at column (h - origin.h) / scale + destination.left, row (v - origin.v) / scale +
// destination.top; nothing outside destination is touched. Direct writes colour and coverage; coverage
// only raises the coverage in the top bytes; otherwise the part's composite method and opacity blend it.
// The shape's outline bounds must be current (compute_shape_bounds).
void render_shape(shape_layer* shape, Point origin, int16_t scale, uint32_t* pixels, int16_t rows,
                  int16_t width, const Rect& destination, int16_t part, bool direct, bool coverage_only);
// The same through any affine from shape coordinates to the pixels, moved by the destination's top-left.
void render_shape_transformed(shape_layer* shape, const FixedAffine& affine, uint32_t* pixels, int16_t rows,
                              int16_t width, const Rect& destination, int16_t part);

