#pragma once
// The drop shadow's blur: a uniform average of the top bytes of a picture area over an elliptical kernel,
// computed in place row by row, the colour bits of every pixel kept. Each output row starts from the
// kernel rows' window sums at its first column and steps right by the bytes entering and leaving the
// windows, so a pixel costs one byte step per kernel row, not one per kernel pixel.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;

// Radii beyond this are refused (the script command's own limit).
constexpr float kMaxShadowRadius = 1000.0f;

// The kernel's bounding rectangle: top = first kept row, left = smallest start, bottom = last kept row + 1,
// right = largest end + 1 (top and left at most 0, bottom and right at least 1). A kernel without pixels
// (radius below 0 or above the limit, thinness 0 or beyond 1, not a number) gives the single pixel (0, 0) and
// false.
bool shadow_kernel_bounds(float radius, float angle, float thinness, Rect* out);
// The number of pixels of the kernel the blur uses (its rows built from single-precision terms); 0 for a
// kernel without pixels.
int64_t shadow_kernel_area(float radius, float angle, float thinness);

// Blurs the top bytes of the area of the picture in place. False with the picture unchanged for a kernel
// without pixels (no message) or memory refused (message 11); false after a cancel in the progress bar,
// with the rows written so far blurred.
[[nodiscard]] bool elliptic_alpha_blur(picture* pic, const Rect& area, float radius, float angle,
                                       float thinness);

// Reads count pixels of a picture row from column on: a row above the picture reads its first row, one
// below it its last; columns beside the picture read 0xFF000000 (transparent).
void read_shadow_source_row(picture* pic, int32_t row, int32_t column, int32_t count, uint32_t* buffer);

// The steps of a row of kernel windows: steps[j] += the sum over kernel rows i of plus[i][j] - minus[i][j]
// (the top bytes entering and leaving row i's window between columns j and j + 1), for j below count. The
// vector form (SSE2, 32 columns at a time) and its scalar twin give the same steps.
void add_window_steps(const uint8_t* const* plus, const uint8_t* const* minus, int32_t rows, int32_t count,
                      int32_t* steps);
void add_window_steps_scalar(const uint8_t* const* plus, const uint8_t* const* minus, int32_t rows,
                             int32_t count, int32_t* steps);
