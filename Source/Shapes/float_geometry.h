#pragma once
// Float geometry shared by shapes and text: points, rectangles and affine transforms in 32-bit floats,
// the transform parameter block that placements build their matrix from, and the conversions to and
// from 16.16 (h / 65536 one way; value x 65536 + 0.5 truncated toward zero the other).
#include <cstdint>

#include "Base/fixed_point.h"

struct FixedAffine;
struct LongRect;

// x' = a x + c y + tx, y' = b x + d y + ty.
struct float_affine {
    float a, b, c, d, tx, ty;
};

// Empty when x0 > x1 or y0 > y1; a single point is not empty.
struct float_rect {
    float x0, y0, x1, y1;
};

struct float_point {
    float x, y;
};

// Flip bytes, then horizontal scale, vertical scale, skew, uniform scale, angle (radians), and the image
// of the origin.
struct transform_params {
    uint8_t flip_h, flip_v;
    double sx, sy, skew, scale, angle, origin_x, origin_y;
};

constexpr float_affine identity_float_affine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
// The accumulator bounds are gathered into: growing it by a rectangle or a point gives that one.
constexpr float_rect empty_float_rect{1e38f, 1e38f, -1e38f, -1e38f};

void set_float_affine(float_affine& m, float a, float b, float c, float d, float tx, float ty);
void set_float_affine_identity(float_affine& m);
void get_float_affine(const float_affine& m, float* a, float* b, float* c, float* d, float* tx, float* ty);
// The origin of the fixed transform is folded into the translation, so both map every point alike.
void float_affine_from_fixed(float_affine& m, const FixedAffine& f);
// a, b, c, d, tx, ty, each converted to 16.16.
void float_affine_to_fixed(const float_affine& m, int32_t out[6]);
void translate_float_affine(float_affine& m, float_point v);
void translate_float_affine_fixed(float_affine& m, FixedPoint v);
float_point& apply_float_affine(const float_affine& m, float_point& p);
// Through the inverse matrix; a singular transform maps every point to (0, 0).
float_point& apply_float_affine_inverse(const float_affine& m, float_point& p);
// Directions and sizes: the translation is left out.
float_point& apply_float_affine_linear(const float_affine& m, float_point& v);
float_point& apply_float_affine_inverse_linear(const float_affine& m, float_point& v);
void apply_float_affine_fixed(const float_affine& m, FixedPoint& p);
void apply_float_affine_inverse_fixed(const float_affine& m, FixedPoint& p);
// The factor lengths are scaled by: sqrt(|a d - b c|), so a mirrored transform gives its size too.
float float_affine_scale(const float_affine& m);
// A non-empty rectangle becomes the bounds of its four mapped corners.
void transform_float_rect(const float_affine& m, float_rect& r);
void transform_float_rect_inverse(const float_affine& m, float_rect& r);
// The transform followed by a scaling by f about p; returns p.
float_point& scale_float_affine_about(float_affine& m, float f, float_point& p);
void scale_float_affine_about_fixed(float_affine& m, Fixed f, FixedPoint p);
// m becomes the mapping through other first and m second.
void concat_float_affine(float_affine& m, const float_affine& other);

void init_transform_params(transform_params& p, uint8_t flip_h, uint8_t flip_v, double sx, double sy,
                           double skew, double scale, double angle, float_point translation);
// The matrix the parts stand for: rotation by the angle of the scaled, skewed axes, columns negated by
// their flips, translated.
void params_to_matrix(const transform_params& p, float_affine& m);

bool float_rect_is_empty(const float_rect& r);
void union_float_rect(float_rect& r, const float_rect& other);
void union_float_rect_fixed_point(float_rect& r, FixedPoint p);
// The result may be empty.
void intersect_float_rect(float_rect& r, const float_rect& other);
// Adds v to both corners of a rectangle that is not empty.
void offset_float_rect(float_rect& r, float_point v);
// Moves the sides of a non-empty rectangle inwards by dx and dy (negative values grow it).
void inset_float_rect(float_rect& r, float dx, float dy);
void inset_float_rect_fixed(float_rect& r, Fixed dx, Fixed dy);
// 0 for an empty rectangle.
float float_rect_width(const float_rect& r);
float float_rect_height(const float_rect& r);
// Left and top rounded down, right and bottom rounded up, each kept to 16 bits.
void float_rect_to_long_rect(const float_rect& r, LongRect& out);
// The empty accumulator when right < left or bottom < top.
void float_rect_from_long_rect(float_rect& r, const LongRect& in);
float_point& float_rect_top_left(const float_rect& r, float_point& out);
float_point& float_rect_top_right(const float_rect& r, float_point& out);
float_point& float_rect_bottom_right(const float_rect& r, float_point& out);
float_point& float_rect_bottom_left(const float_rect& r, float_point& out);
// Top-left, top-right, bottom-right, bottom-left.
void float_rect_corners(const float_rect& r, float_point out[4]);
void float_rect_top_left_fixed(const float_rect& r, FixedPoint& out);
void float_rect_top_right_fixed(const float_rect& r, FixedPoint& out);
void float_rect_bottom_right_fixed(const float_rect& r, FixedPoint& out);
void float_rect_bottom_left_fixed(const float_rect& r, FixedPoint& out);
void float_rect_corners_fixed(const float_rect& r, FixedPoint out[4]);
void set_float_rect_top_right(float_rect& r, float_point p);
void set_float_rect_bottom_right(float_rect& r, float_point p);
void set_float_rect_bottom_left(float_rect& r, float_point p);
void set_float_rect_top_right_fixed(float_rect& r, FixedPoint p);
void set_float_rect_bottom_right_fixed(float_rect& r, FixedPoint p);
void set_float_rect_bottom_left_fixed(float_rect& r, FixedPoint p);
void copy_float_point(float_point& p, const float_point& from);
// (a + b) / 2, halved before the sum so that large coordinates do not overflow. Inline: flattening
// takes six of them for every piece it halves.
inline float_point float_midpoint(float_point a, float_point b) {
    return {a.x * 0.5f + b.x * 0.5f, a.y * 0.5f + b.y * 0.5f};
}
void float_point_from_fixed(float_point& p, FixedPoint from);
