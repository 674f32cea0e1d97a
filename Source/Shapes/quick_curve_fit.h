#pragma once
// Fitting cubic Bezier segments to a hand-drawn stroke: the sampled pen positions are thinned, given
// smoothed tangents and turn measures, cut into spans at inflections and axis extremes (anchors at least
// 20 pixels apart), and each span gets one segment whose middle passes nearest an inner sample, or is split
// in two when the span turns too much or no sample gives a segment close enough. The result is a free path
// (type 100) of the canvas, linked after its last layer.
#include <cstdint>

#include "Base/fixed_point.h"

struct canvas;
struct shape_layer;

// One sample of the fit: position and pressure in pixels, the straightness and turn at the sample and its
// unit tangents (computed in single precision).
struct fit_sample {
    double x, y, pressure;
    double weight; // (cos of the turn to the next sample)^32, 0 past a right angle; then smoothed
    double sine;   // signed sine of that turn; then smoothed
    double in_tangent[2], out_tangent[2];
};

// Samples closer to the next than 1/16 pixel in both directions, then the middle of every three exactly
// collinear ones (in 16.16 arithmetic), are removed in place from both arrays; the new count.
int16_t thin_curve_samples(FixedPoint* points, int32_t* pressures, int16_t n);

// The fitted shape of n records (the array holds n + 1: a closed curve's last is a copy of record 0) for
// the canvas, linked after its last layer, with bounds computed; open curves get the open flag, closed
// ones the clockwise winding. Null, with nothing linked, when fewer than two samples are given or memory
// for the shape or for any of its points is short.
shape_layer* build_fitted_curve(canvas* c, fit_sample* records, int16_t n, bool closed);
// Appends the segments that fit samples a to b (b = 0 with a closed curve: the span back to sample 0);
// false when the point block could not grow.
bool fit_curve_segment(shape_layer* shape, const fit_sample* records, int16_t n, int16_t a, int16_t b);
// Appends the last anchor of an open curve at sample a; false when the block could not grow.
bool add_curve_end_point(shape_layer* shape, const fit_sample* records, int16_t a);

// Thins the samples, decides from inverse_zoom (16.16 picture length of a window pixel) whether the
// stroke closes on itself (its ends under four window pixels apart in both directions) and builds the
// fitted shape. Null when memory is short or the stroke keeps fewer than two distinct samples (a click).
shape_layer* fit_curve_samples(canvas* c, Fixed inverse_zoom, FixedPoint* points, int32_t* pressures, int16_t n);
