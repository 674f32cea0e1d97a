#pragma once
// Bringing a changed part of a mosaic to the screen.
#include "AppShell/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// The pixel rectangle (top, left, bottom, right) of a 16.16 area on the canvas: top and left are the
// area's whole parts, bottom and right rounded up, all cut to the canvas. False when the area lies
// wholly off the canvas (bottom or right at or below 0, top or left at or beyond the canvas's end).
bool mosaic_pixel_rect(const canvas* c, const LongRect* area, Rect* out);

// Marks the canvas area that a 16.16 rectangle of the mosaic covers for redraw in the document's
// window; without progress (a small change) it is drawn at once. The tiles are not painted anew here:
// their records alone changed, and the image keeps what they last painted.
void redraw_mosaic(canvas* c, const LongRect* area, bool progress);
