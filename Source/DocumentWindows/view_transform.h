#pragma once
// The view of a document: two 16.16 affine transforms (window to picture and back) built from the
// canvas's zoom, rotation, view centre and anchor, and every mapping between window pixels, picture
// pixels and the scroll space of the document window.
//
// Spaces: window (pixels of the document window's port, Point {v, h} or 16.16); picture (pixels of the
// canvas, x = column, y = row); scroll space (the whole zoomed and rotated picture, origin at the top-left
// of its bounding box, view_height by view_width). 16-bit results are (value + 15) >> 16 of the 16.16
// result; a 16.16 point here is FixedPoint with h = x and v = y.
#include <cstdint>

#include "Base/fixed_affine_record.h"
#include "Base/fixed_point.h"
#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct layer_window;

struct view_transform {
    FixedAffine window_to_picture;
    FixedAffine picture_to_window;
};

// A window position in 16.16 units (65536 per pixel), unrounded.
struct DoublePoint {
    double x, y;
};

// rotation: m0..m3 = cos, sin, -sin, cos of the view angle, 16.16.
void build_view_transform(view_transform* view, FixedPoint centre, FixedPoint anchor, Fixed zoom,
                          const int32_t rotation[4]);
// Rebuilds the canvas's view from its view_centre, view_anchor, zoom and view_rotation.
void rebuild_canvas_view(canvas* c);

// Window to picture.
FixedPoint map_window_to_picture(const canvas* c, Point window);
Point map_window_to_picture_short(const canvas* c, Point window);
FixedPoint map_window_to_picture_fixed(const canvas* c, FixedPoint window);
FixedPoint map_window_vector_to_picture(const canvas* c, FixedPoint vector);
Rect map_window_rect_to_picture(const canvas* c, const Rect& window);
Rect map_window_rect_to_picture(const view_transform& view, const Rect& window);

// Picture to window.
Point map_picture_to_window(const canvas* c, FixedPoint picture);
Point map_picture_to_window_short(const canvas* c, Point picture);
FixedPoint map_picture_to_window_fixed(const canvas* c, FixedPoint picture);
FixedPoint map_picture_point_to_window_fixed(const canvas* c, Point picture);
DoublePoint map_picture_to_window_double(const canvas* c, FixedPoint picture);
Rect map_picture_rect_to_window(const canvas* c, const Rect& picture);
Rect map_picture_rect_to_window(const view_transform& view, const Rect& picture);
// Corners in the order (top, left), (top, right), (bottom, left), (bottom, right), as window 16.16.
void map_picture_rect_to_window_quad(const canvas* c, const Rect& picture, FixedPoint quad[4]);
// picture null: the whole picture. The result is clipped to content_rect.
Rect picture_rect_to_window_rect(const canvas* c, const Rect* picture);

// Scroll space. picture_rect_to_scroll_rect of null takes the whole picture.
LongPoint picture_to_scroll_point(const canvas* c, FixedPoint picture);
LongRect picture_rect_to_scroll_rect(const canvas* c, const Rect* picture);

// Lengths and zoom factors.
void window_lengths_to_picture(const canvas* c, Fixed* first, Fixed* second);
void picture_lengths_to_window(const canvas* c, int16_t* first, int16_t* second);
Fixed get_inverse_zoom(const canvas* c);
Fixed get_zoom_out_factor(const canvas* c);
