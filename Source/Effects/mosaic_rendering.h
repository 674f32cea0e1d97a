#pragma once
// Painting the mosaic into a canvas's image plane: grout everywhere outside the tiles, each tile filled
// with its colour and its edges blended towards the grout. Tiles are scan-converted one at a time into
// the coverage plane (the canvas's fifth slot, spare_plane: top byte 255 where not covered, 0 where
// covered, all 0xff000000 between tiles). Painting changes red, green and blue, never the top byte.
#include <cstdint>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct mosaic_tile;

// Makes the coverage plane when the canvas has none and sets every pixel of it to 0xff000000; false
// (and no plane) when a buffer or the database cannot be had.
bool ensure_coverage_plane(canvas* c);

// Paints one tile of the current document inside the clip (pixels: top, left, bottom, right). Skipped
// when the document has no coverage plane or the rasteriser is not ready for it.
void render_tile(mosaic_tile* tile, Rect clip);
// The same for any canvas: 1 with the pixel rectangle the outline covered (also where the clip left
// nothing of it), 0 when nothing could be drawn (off the canvas, no plane or rasteriser), -1 when the row
// buffers could not be had (the coverage is still cleared).
int paint_mosaic_tile(canvas* c, mosaic_tile* tile, Rect clip, Rect* painted);
// Makes the canvas's coverage plane and the rasteriser for it where either is missing; false when
// memory is short.
bool mosaic_ready(canvas* c);

// The pixel rectangle (top, left, bottom, right) of a 16.16 area on the canvas: top and left are the
// area's whole parts, bottom and right rounded up, all cut to the canvas. False when the area lies
// wholly off the canvas (bottom or right at or below 0, top or left at or beyond the canvas's end).
bool mosaic_pixel_rect(const canvas* c, const LongRect* area, Rect* out);

// Repaints a 16.16 area: grout first, then every tile whose bounds touch it, in laying order; then the
// area is marked for redraw, and without progress drawn at once. With progress a progress display
// follows the tiles.
void rerender_mosaic_rect(canvas* c, const LongRect* area, bool progress);

// Outlines every selected tile of the canvas in red in its document window (after the view is drawn).
void draw_selected_tile_outlines(canvas* c);

// The progress of tile i (from 0) of count as the display takes it: the 16.16 ratio, at most 65535.
uint16_t mosaic_progress_ratio(int32_t i, int32_t count);

// The repaint as the undo manager asks for it after a mosaic step.
void redraw_mosaic(canvas* c, const LongRect* area, bool progress);
