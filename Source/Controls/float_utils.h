#pragma once
// Float points and rectangles of the dialog code (the float types of Shapes/float_geometry.h: a
// rectangle is left x0, top y0, right x1, bottom y1), colours as floats, and points between a port and
// the screen.
#include <cstdint>

#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Shapes/float_geometry.h"

// Both coordinate differences within plus or minus 0.00001.
bool points_equal(const float_point& a, const float_point& b);
// v divided by its length; a vector of length 0 stays as it is.
float_point normalize_vector(const float_point& v);
// Red, green and blue of 0x00RRGGBB, each byte / 255.
void color_to_floats(uint32_t colour, float* red, float* green, float* blue);
// 0x00RRGGBB, each component times 255, truncated and kept to 0..255.
uint32_t floats_to_color(float red, float green, float blue);
void float_rect_include(float_rect& rect, const float_point& point);
float_rect float_rect_from_rect(const Rect& rect);
// Each value truncated toward zero (and kept to the 16-bit range).
Rect rect_from_float_rect(const float_rect& rect);
float_point float_rect_center(const float_rect& rect);
// True unless one lies wholly left, right, above or below the other; touching counts as overlap.
bool float_rects_overlap(const float_rect& a, const float_rect& b);
bool float_rect_inverted(const float_rect& rect);
Rect offset_rect_by_point(const Rect& rect, Point by);
// A point of the current port in screen coordinates (unless keep is set: then as it is).
void port_to_screen_point(int16_t v, int16_t h, int16_t* out_v, int16_t* out_h, bool keep);
// Where the port's local (0, 0) lies on the screen.
void port_origin_on_screen(GrafPtr port, int16_t* h, int16_t* v);
