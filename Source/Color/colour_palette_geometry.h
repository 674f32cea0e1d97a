#pragma once
// Where the Colors palette's hue ring, hue strip and saturation-lightness triangle put a colour, and where
// their markers stand: pure geometry over the widgets' rectangles and pixel maps.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The hue (0..255, yellow 128 at the top, blue 0 at the bottom, falling counter-clockwise) of a point of the
// ring in r.
uint8_t hue_at_ring_point(const Rect& r, Point mouse);
// The ring marker's rectangle (marker_width x marker_height) for a hue.
Rect hue_ring_marker_rect(const Rect& r, uint8_t hue, int16_t marker_width, int16_t marker_height);
// The hue strip: vertical when taller than wide; the hue of a point, and the marker for a hue.
uint8_t hue_at_strip_point(const Rect& r, Point mouse);
Rect hue_strip_marker_rect(const Rect& r, uint8_t hue, int16_t marker_width, int16_t marker_height);
// The triangle of rows x columns pixels for a hue: the grey edge on the left (white at the top), the full
// hue at the middle of the right side; pixels right of each row's end are kept. row_stride in pixels.
void render_color_triangle_pixels(uint32_t* pixels, int16_t rows, int16_t columns, int32_t row_stride,
                                  uint8_t hue);
// Saturation and lightness (0..255) of the point (x, y) of the triangle's map, points outside projected on
// the nearest edge.
void triangle_saturation_lightness(int16_t rows, int16_t columns, int32_t x, int32_t y, uint8_t* saturation,
                                   uint8_t* lightness);
// The point of the triangle's map that shows a saturation and lightness.
Point triangle_marker_point(int16_t rows, int16_t columns, uint8_t saturation, uint8_t lightness);
