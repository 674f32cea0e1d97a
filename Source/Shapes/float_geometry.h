#pragma once
// Float geometry shared by shapes and text: the float affine matrix, float rectangles and the
// transform parameter block that placements build their matrix from.
#include <cstdint>

struct LongRect;

// x' = a x + c y + tx, y' = b x + d y + ty.
struct float_affine {
    float a, b, c, d, tx, ty;
};

// Empty when x0 > x1 or y0 > y1.
struct float_rect {
    float x0, y0, x1, y1;
};

struct float_point {
    float x, y;
};

// Flip bytes, then horizontal scale, vertical scale, skew, uniform scale, angle (radians), origin.
struct transform_params {
    uint8_t flip_x, flip_y;
    double sx, sy, skew, scale, angle, origin_x, origin_y;
};

constexpr float_affine identity_float_affine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
constexpr float_rect empty_float_rect{1e38f, 1e38f, -1e38f, -1e38f};

void apply_float_affine(const float_affine& m, float_point& p);
void translate_float_affine(float_affine& m, float dx, float dy);
// The square root of a d - b c, with no absolute value taken.
float float_affine_scale(const float_affine& m);
void params_to_matrix(const transform_params& p, float_affine& m);

bool float_rect_is_empty(const float_rect& r);
// Extends r by other; an empty other leaves r as it was.
void union_float_rect(float_rect& r, const float_rect& other);
// Adds the offset to a rectangle that is not empty.
void offset_float_rect(float_rect& r, float dx, float dy);
// Moves the sides of a non-empty rectangle inwards by dx and dy (negative values grow it).
void inset_float_rect(float_rect& r, float dx, float dy);
// Left and top rounded down, right and bottom rounded up, each kept to 16 bits.
void float_rect_to_long_rect(const float_rect& r, LongRect& out);
// A non-empty rectangle becomes the bounds of its four mapped corners.
void map_float_rect(const float_affine& m, float_rect& r);
