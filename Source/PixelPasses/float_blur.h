#pragma once
// The float pyramid blur: a rectangle of a float plane (a picture database whose 32-bit cells an effect has
// filled with single-precision floats, such as a lightness plane) smoothed in place by dilated 1-2-1 passes,
// down the columns into a scratch plane of the same coordinates and along the rows back, at spacings 1, 2,
// 4 ... and a last level at the next spacing blended in by the fraction the amount leaves. The high-pass
// form keeps the values before blurring in a third plane and ends with unblurred + strength (0.5 - blurred).
//
// Planes go in by value and come back released on every way out; a caller hands over
// acquire_database_ref(slot). Progress of one job runs through one module state (blur_progress_*), which
// the neighbour passes (float_neighbour_passes.h) relay through as the last blur left it; one blur runs at
// a time, and a callback's answer never stops it.
#include <cstdint>

#include "PixelPasses/smoothing_pass_context.h"

struct blur_context {
    float* row_buffer;        // a column or row of the area as read
    float* spare_row_buffer;  // the filtered column or row
    picture_database working; // blurred in place
    picture_database scratch; // the column results; empty for the neighbour passes
    Rect area;                // rows top .. bottom - 1, columns left .. right - 1
};

extern pass_progress_proc blur_progress_callback;
extern float blur_progress_scale; // the share of the whole job one level or phase takes
extern float blur_progress_base;  // the share done before the current level or phase

// Calls the callback, when there is one, with scale x fraction + base; 0 without one.
int32_t blur_progress(float fraction);

// No buffers, empty planes; the area is left as it is. Returns the context.
blur_context* blur_context_init(blur_context* context);
// Frees both buffers, then drops the scratch and the working plane. Safe twice over; also the clean-up when
// a caller leaves early.
void blur_context_free(blur_context* context);

// Takes both planes (their references go to the context, replacing what it held) and the area clipped to
// the working plane's tiles, and makes both buffers of max(width, height) cells. False, no buffers held,
// when the working plane is missing, the clipped area is empty or memory is short.
[[nodiscard]] bool blur_context_setup(blur_context* context, picture_database working,
                                      picture_database scratch, Rect area);

// One level at the spacing: each cell becomes (2 centre + the cells spacing away on both sides) x 0.25,
// first down the columns into the scratch plane, then along the rows back, the end cells of a line standing
// in for cells beyond it. The blend mixes the level into the working values: previous + (level - previous)
// x fraction (0 leaves them as they are). Nothing happens without buffers or both planes, or for a spacing
// below 1. Progress, when given, hears the share of the width + height lines done before each step, from
// 0: the column half in height steps of width / height lines each, then one step a row.
void blur_pass(blur_context* context, int32_t spacing, pass_progress_proc progress);
void blur_pass_blend(blur_context* context, int32_t spacing, float fraction, pass_progress_proc progress);

// The whole blur: whole levels at 1, 2 ... 2^(L-1) for L = the integer part of log2(amount), no more than
// half the area's shorter side allows, then the level at 2^L blended by log2(amount) - L (beyond 1 where
// the area cut the levels: it then extrapolates). An amount that is 0, not a positive finite number, or an
// area under 2 cells on a side changes nothing. Progress in L + 1 equal shares.
void blur_picture(blur_context* context, picture_database working, picture_database scratch, const Rect* area,
                  float amount, pass_progress_proc progress);
// The high pass: the area copied into unblurred, blurred as blur_picture does, then combined. Progress in
// L + 3 equal shares (the copy and the combine besides the levels). Without the unblurred plane nothing
// changes.
void blur_high_pass(blur_context* context, picture_database working, picture_database scratch,
                    picture_database unblurred, const Rect* area, float amount, float strength,
                    pass_progress_proc progress);

// The levels L and the blend fraction of an amount over an area of that width and height; false when the
// blur changes nothing (see blur_picture).
bool blur_levels(float amount, int width, int height, int* levels, float* fraction);
