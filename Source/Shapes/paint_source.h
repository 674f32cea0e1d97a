#pragma once
// What a fill or stroke is painted with: one colour, or a pixel map repeated as tiles (kind 1) or
// stretched over a rectangle (any other non-zero kind), sampled pixel by pixel or along a row, with its
// compact big-endian byte form. The source owns its pixels.
#include <cstdint>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct paint_source {
    int16_t kind = 0;
    uint32_t colour = 0; // kind 0: the pixel value 0xTTRRGGBB
    Rect bounds{};       // pixel kinds: top, left, bottom, right
    uint32_t* pixels = nullptr;
    // Kind 2: left, top, right, bottom, in the sampled points' coordinates less the bounds' left and top.
    LongRect stretch_target{};

    paint_source() = default;
    ~paint_source();
    paint_source(const paint_source&) = delete;
    paint_source& operator=(const paint_source&) = delete;
};

// Walks one row of a source: sample_paint_row samples (x + offset, row).
struct paint_row_sampler {
    const paint_source* source = nullptr;
    int16_t offset = 0;
    int16_t row = 0;
};

// The largest pixel map a source holds: its stream size must fit 31 bits.
constexpr int64_t kMaxPaintPixels = (INT32_MAX - 9) / 4;

void init_paint_source(paint_source& s);
void destroy_paint_source(paint_source& s);
// Kind 0 with the colour top.red.green.blue; any pixels are freed.
paint_source& init_paint_color(paint_source& s, uint8_t top, uint8_t red, uint8_t green, uint8_t blue);
// Frees the old pixels, keeps the bounds and allocates their width by height pixels (one retry after
// asking for memory); false, with no pixels, when there are none to make (a width or height of 0 or
// less, or more than kMaxPaintPixels) or memory is short.
bool alloc_paint_pixels(paint_source& s, Rect bounds);
bool alloc_paint_pixels_size(paint_source& s, int16_t height, int16_t width);
void free_paint_pixels(paint_source& s);
void set_paint_stretch_rect(paint_source& s, const LongRect& target);
// Moves the bounds up and left by half their size, so the old top-left corner becomes the centre.
void center_paint_bounds(paint_source& s);
// This source becomes a copy of other (not its stretch target); false, leaving a kind 0 source, when the
// pixels cannot be allocated.
bool copy_paint_source(paint_source& s, const paint_source& other);
// The pixel at (h, v): the colour, the tile there, or the stretched map's pixel there (points outside the
// target repeat the edge pixels; a target without width or height gives the first pixel). A pixel
// kind without pixels gives its colour.
uint32_t sample_paint_source(const paint_source& s, int16_t h, int16_t v);
// 5 for kind 0, else 9 + 4 x width x height (no pixels for an empty rectangle).
int32_t paint_source_stream_size(const paint_source& s);
// Writes the byte form at pos, which must have paint_source_stream_size bytes of room, and advances it.
void write_paint_source(const paint_source& s, uint8_t*& pos);
// Reads the byte form from pos, never past end, and advances it; false, with pos and the source
// unchanged, when the bytes end early, a pixel map has no width or height or is larger than
// kMaxPaintPixels, or its pixels cannot be allocated. A colour leaves the bounds, pixels and stretch
// target alone; a pixel map keeps the stretch target.
bool read_paint_source(paint_source& s, const uint8_t*& pos, const uint8_t* end);

void init_paint_row_sampler(paint_row_sampler& r, const paint_source& s);
void set_paint_row(paint_row_sampler& r, int16_t offset, int16_t row);
uint32_t sample_paint_row(const paint_row_sampler& r, int16_t x);
