#pragma once
// What a fill or stroke is painted with: one colour, or a pixel map repeated as tiles (kind 1) or
// stretched over a rectangle (any other non-zero kind), with its compact big-endian byte form. The
// source owns its pixels.
#include <cstdint>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct paint_source {
    int16_t kind = 0;
    uint32_t colour = 0; // kind 0: the pixel value 0xTTRRGGBB
    Rect bounds{};       // pixel kinds: top, left, bottom, right
    uint32_t* pixels = nullptr;
    LongRect stretch_target{};

    paint_source() = default;
    ~paint_source();
    paint_source(const paint_source&) = delete;
    paint_source& operator=(const paint_source&) = delete;
};

// Frees the old pixels, keeps the bounds and allocates their width by height pixels (one retry after
// asking for memory); false when there are no pixels.
bool alloc_paint_pixels(paint_source& s, Rect bounds);
void free_paint_pixels(paint_source& s);
// 5 for kind 0, else 9 + 4 x width x height (no pixels for an empty rectangle).
int32_t paint_source_stream_size(const paint_source& s);
// Writes the byte form at pos, which must have paint_source_stream_size bytes of room, and advances it.
void write_paint_source(const paint_source& s, uint8_t*& pos);
// Reads the byte form from pos, never past end, and advances it; false, with pos unchanged, when the
// bytes end early or the pixels cannot be allocated.
bool read_paint_source(paint_source& s, const uint8_t*& pos, const uint8_t* end);
