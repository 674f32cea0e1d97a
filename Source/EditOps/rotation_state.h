#pragma once
// What the rotation commands share: the angle of "rotate" and "canvas_rotate" and the recording of the
// rotation token with it, the centre and matrix shape points turn by, and the outline shown over the
// canvas while a rotation is being set up.
#include <cstdint>

#include "Base/fixed_point.h"

struct canvas;

// Degrees; the rotations read it and record_rotate_token records it.
extern float rotate_angle;
// The 16.16 picture point shapes turn about.
extern FixedPoint rotate_pivot;
// cos a, -sin a, sin a, cos a as 2.30 fractions, in that order, for shape points.
extern int32_t rotate_shape_matrix[4];

// One corner of the outline, picture coordinates.
struct rotate_outline_point {
    double x, y;
};
// The corners in the order the outline joins them, clockwise from the top left.
extern rotate_outline_point rotate_outline[4];

// Records "canvas_rotate" (canvas_rotate non-zero) or "rotate" with rotate_angle as a 32-bit float.
void record_rotate_token(uint8_t canvas_rotate);

// Turns a 16.16 point in place about rotate_pivot by rotate_shape_matrix.
void rotate_shape_point(FixedPoint* point);

// How a picture point lands in its canvas's window and a window point in the picture; the document
// windows, which own the view, install them.
using rotate_outline_mapping = Point (*)(const canvas* c, FixedPoint picture);
using rotate_outline_inverse = FixedPoint (*)(const canvas* c, Point window);
void set_rotate_outline_mapping(rotate_outline_mapping to_window, rotate_outline_inverse to_picture);

// The corners of a rectangle of picture pixels: (left, top), (right - 1, top), (right - 1, bottom - 1),
// (left, bottom - 1).
void outline_from_rect(const Rect& r, rotate_outline_point outline[4]);
// The corners turned by degrees about their mean point, positive counter-clockwise on the screen as the
// rotations turn.
void rotate_outline_corners(rotate_outline_point outline[4], double degrees);
// The corner (0..3) whose window place lies within 2 pixels before to 3 after the window point, or -1;
// -1 without a mapping.
int hit_rotate_handle(const canvas* c, const rotate_outline_point outline[4], Point window);
// The direction in degrees of a window point about the outline's mean point, in picture coordinates
// (increasing clockwise on the screen); false without a mapping back into the picture.
bool rotate_handle_direction(const canvas* c, const rotate_outline_point outline[4], Point window, double* degrees);

// Makes the canvas's window the current port and draws the outline there by inverting: a 5 by 5 square
// around each corner and the closed outline through the four. Drawing it again takes it away. Nothing
// without a window or a mapping.
void draw_rotate_outline(canvas* c, const rotate_outline_point outline[4]);
