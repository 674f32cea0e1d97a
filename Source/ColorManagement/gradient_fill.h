#pragma once
// The current gradient laid over a fill: the geometry of its type (linear along the angle, an angular
// sweep, radial, spiral) over the fill's extent, and the colours of a row of the fill, read from the ramp
// by position, never evaluated per pixel. Canvas coordinates throughout; the centre is the rectangle's.
#include <cstdint>
#include <functional>

#include "Platform/DAR32_14/dar_types.h"

// Builds the ramp and prepares the current type over the rectangle's four corners.
void prepare_gradient_fill(const Rect& rect);
// The same over the runs of set bits of a 1-bit mask (most significant bit first, `stride` bytes a row,
// its first row the rectangle's top, each row's first bit canvas column `first_column`): a linear fill
// runs from the first covered pixel to the last.
void prepare_gradient_fill_for_mask(const Rect& rect, const uint8_t* mask, int32_t stride,
                                    int32_t first_column = 0);
// The same over the runs of pixels whose top byte is not 0xFF (not transparent) in the rows `row` gives:
// `row(y, left, count, out)` reads count pixels of canvas row y from column left.
using gradient_row_reader = std::function<void(int32_t y, int32_t left, int32_t count, uint32_t* out)>;
void prepare_gradient_fill_for_layer(const Rect& rect, const gradient_row_reader& row);
// count colours (0x00RRGGBB) of the prepared fill from canvas point (x, y) rightward; builds the ramp
// first when there is none (black while there is no gradient at all).
void gradient_row(uint32_t* out, int32_t x, int32_t y, int32_t count);
// The angle of the vector (dx, dy) as an unsigned 16-bit turn (0x10000 one turn), clockwise on the screen.
uint16_t vector_angle(int32_t dy, int32_t dx);

// The element fills of "Linear Grad" (the ramp from left to right) and "Current Grad" (the current type
// over a 64 x 64 or 64 x 32 block, nothing on any other size): 0x00RRGGBB pixels, `width` a row. Both
// show the colours as the output will give them while the document's output preview is on.
void draw_gradient_strip(uint32_t* pixels, int32_t width, int32_t height);
void draw_gradient_square(uint32_t* pixels, int32_t width, int32_t height);
// The square as the gradient makes it, never through the output preview: what a library's icon keeps.
void render_gradient_square(uint32_t* pixels, int32_t width, int32_t height);
// Rewrites pixels in place as the output device shows them while the current document's output preview is
// on; false, the pixels as they were, otherwise. The shell installs the road to the colour plug-in; null,
// nothing.
using gradient_output_preview_proc = bool (*)(uint32_t* pixels, int32_t count);
void set_gradient_output_preview(gradient_output_preview_proc proc);
