#pragma once
// Draws a whole document, as it looks on screen, reduced by a whole factor that divides 240 into a
// small 32-bit pixel map: the canvas (or a checkerboard when the canvas is hidden) with its wet paint,
// every visible layer laid over it, and the impasto lighting while it is shown. Serves the thumbnails stored
// on saving and the previews of script sessions.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct pixmap32;

// The factor of a 16.16 scale (reduced size / canvas size): 1 at 1.0 or more, else the smallest of
// 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 24, 30, 40, 60, 80, 120, 240 that is at least 1 / scale.
int16_t reduction_factor(int32_t scale);

// Draws into dest inside dest_rect (clipped to the map's bounds). With dest_rect's top-left at 0, 0 the
// reduced canvas is centred in it, otherwise drawn at its top-left. Pixels are written 0x00RRGGBB.
// Answers 0; without work buffers nothing is drawn.
int16_t render_canvas_reduced(canvas* c, const Rect& dest_rect, pixmap32* dest, int32_t scale);
