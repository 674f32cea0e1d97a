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

// How a picture point lands in its canvas's window; the document windows, which own the view, install it.
using rotate_outline_mapping = Point (*)(const canvas* c, FixedPoint picture);
void set_rotate_outline_mapping(rotate_outline_mapping map);

// Makes the canvas's window the current port and draws the outline there by inverting: a 5 by 5 square
// around each corner and the closed outline through the four. Drawing it again takes it away. Nothing
// without a window or a mapping.
void draw_rotate_outline(canvas* c, const rotate_outline_point outline[4]);
