#pragma once
// A mask's plane following its layer or canvas through flips, mirrors, rotations and scaling: each builds
// a new plane of the mask's values, fills it, and puts it in place of the old one, which is released. The
// mask's bounds keep its content's size; its origin places the content on the canvas.
#include <cstdint>

struct mask_channel;
struct Rect;

// The plane rebuilt at the current canvas's size with every row reversed, or with the rows in reverse order;
// false, the mask as it was, when no new plane can be had.
bool flip_mask_horizontal(mask_channel* mask);
bool flip_mask_vertical(mask_channel* mask);
// The content reversed within its own size, about the vertical line at canvas column twice_axis / 2 (the
// horizontal line at that row): its canvas place is mirrored with it, its size kept; false, the mask as it
// was, when no new plane can be had.
bool mirror_layer_mask(mask_channel* mask, int16_t twice_axis, bool horizontal);
// Reflects the mask about the vertical line at canvas column a (the horizontal line at canvas row a): the
// content grows to twice the larger distance from the axis to its edges, the new part filled with 255.
void mirror_mask_about_column(mask_channel* mask, int16_t a);
void mirror_mask_about_row(mask_channel* mask, int16_t a);
// One row of n values sheared by the real offset x into m values: positions before the offset and after
// the row get fill; a fractional offset blends each value with the one before it.
void shear_mask_row(const uint8_t* source, int n, uint8_t* destination, int m, double x, uint8_t fill);
// Rotates the content (width and height taken from rect) by angle radians with three shears; rect is
// re-centred on the new size. New positions get fill.
void rotate_mask(mask_channel* mask, double angle, Rect* rect, uint8_t fill);
// Where a pixel of a turned picture comes from: for the centre (X, Y) of a destination pixel (its corner
// plus one half) the source point is (xx X + xy Y + x0, yx X + yy Y + y0), in the same continuous
// coordinates.
struct inverse_turn {
    double xx, xy, x0, yx, yy, y0;
};
// The content rebuilt as width by height values, each sampled bilinearly (16-bit weights) at its source
// point of the old content, fill outside it; the bounds become (0, 0, height, width) and the origin
// (origin_h, origin_v). False, the mask as it was, when no new plane can be had.
bool turn_mask_values(mask_channel* mask, int16_t width, int16_t height, int16_t origin_h, int16_t origin_v,
                      const inverse_turn& turn, uint8_t fill);
// Multiplies the mask's horizontal coordinates (bounds and origin) by x and its vertical ones by y,
// rounding.
void scale_mask_rects(mask_channel* mask, float x, float y);
