#pragma once
// Painting the grown fill region of the fill engine (fill_region.h) with the fill source: with a soft
// edge, at full strength or scaled by the existing top byte; and the source rows every fill paints.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The source pixels of a row: the fill colour, the current gradient laid over the prepared fill, or a row
// of the clone source at the canvas position (canvas_y, canvas_x); the weave paints the fill colour until
// its rows exist. Top bytes are 0.
void make_fill_source_row(int16_t source, int32_t canvas_y, int32_t canvas_x, int32_t count, uint32_t* out);
// Before a fill of the rectangle (the fill target's coordinates): the gradient source is laid over it, its
// centre the rectangle's; the other sources need nothing.
void prepare_fill_source(int16_t source, const Rect& target_rect);
// The same before painting the grown region: the gradient runs over its marked pixels within the filled
// bounds, its centre the bounds'.
void prepare_fill_source_for_region(int16_t source);
// The same before a fill through the canvas's selection over the rectangle (the fill target's
// coordinates): the gradient runs over the selected pixels (a selection byte below 0xFF) alone; with no
// memory for their map, over the rectangle.
void prepare_fill_source_through_selection(int16_t source, const Rect& target_rect);

// The plain painting's step over a row run where a tile holds it: pixels[i] takes colour (whose kept
// bits are 0), keeping the bits of keep, where pixel first + i is marked in bits (a bit a pixel, the first
// the most significant); a byte of the bits at a time, in one AVX2 vector where the processor has it,
// else in two SSE2 ones.
void paint_marked_colour(const uint8_t* bits, int32_t first, int32_t count, uint32_t keep, uint32_t colour,
                         uint32_t* pixels);
// The two roads it chooses between, held to the same pixels by a test; the wide one to be called only
// where paint_marked_wide_available says so (a build without AVX2 makes it the narrow road).
void paint_marked_colour_narrow(const uint8_t* bits, int32_t first, int32_t count, uint32_t keep,
                                uint32_t colour, uint32_t* pixels);
void paint_marked_colour_wide(const uint8_t* bits, int32_t first, int32_t count, uint32_t keep,
                              uint32_t colour, uint32_t* pixels);
bool paint_marked_wide_available();

// Widens the region by one pixel inside the limit (each set bit gains its four edge neighbours) and the
// filled bounds by two; without memory nothing changes.
void dilate_fill_region();
// Each returns false, with nothing painted and no undo step opened, when its row buffer is refused.
// With weights by colour distance (feather, antialias): colour only, or whole pixels by coverage.
[[nodiscard]] bool paint_region_soft();
// At full strength; into the current mask in mask channel mode.
[[nodiscard]] bool paint_region_plain();
// The source darkened by the existing top byte (the fill by threshold).
[[nodiscard]] bool paint_region_by_mask();
