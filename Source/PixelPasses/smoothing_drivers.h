#pragma once
// Soften, high-pass and sharpen a rectangle of a plane in place by a radius in pixels, through the
// smoothing pass context: whole [1 2 1] passes at spacings 1, 2, 4 ... 2^(n-1) for the integer part of
// log2(radius) (no more than the area's shorter side allows), then one pass at 2^n blended by the rest.
// High pass and sharpen first copy the area into the unblurred plane and end by combining it with the
// smoothed area: high pass clamp(o - s + 128), sharpen clamp(o + (((o - s) g) >> 16)) with g the highlight
// gain where o > s, else the shadow gain (16.16).
//
// The caller makes a context (smoothing_context_init), calls one driver, which sets it up, and frees it
// (smoothing_context_free). Every plane arrives by value and is released on every way out. Nothing changes
// for a radius of 0 (or not a positive finite number), an area under 2 pixels on a side, a missing plane or
// buffers that cannot be had. Progress reaches the callback through scaled_pass_progress in equal shares:
// one per pass for soften (1 / (n + 1)), and the copy and the combine besides for the others (1 / (n + 3)).
// The mask drivers take the canvas as the picture and an 8-bit mask plane as working and unblurred plane.
// On a layer (not the canvas, whose top byte is its selection) the pixel drivers smooth the colours by
// coverage (255 minus the top byte) with the coverage passes, so that clear black pixels lend a soft edge
// no darkness; the top byte keeps its unsmoothed value unless the top-byte flag is set, and a wholly clear
// pixel of high pass, sharpen or soften with the top byte kept stays as it was. soften_pixels then keeps
// the untouched area in a plane of its own (nothing changes when it cannot be had).
#include <cstdint>

#include "PixelPasses/smoothing_pass_context.h"

// How far softening by the radius may spread beyond its area: 0 for 0, else floor(1.25 radius) + 1.
int16_t soften_margin(float radius);

void soften_pixels(smoothing_pass_context* context, ::picture* picture, picture_database working,
                   picture_database scratch, const Rect* area, float radius, pass_progress_proc progress,
                   uint8_t top_byte);
void soften_mask(smoothing_pass_context* context, ::picture* picture, picture_database working,
                 picture_database scratch, const Rect* area, float radius, pass_progress_proc progress);
void soften_transparency(smoothing_pass_context* context, ::picture* picture, picture_database working,
                         picture_database scratch, const Rect* area, float radius,
                         pass_progress_proc progress);
void soften_coverage_weighted(smoothing_pass_context* context, ::picture* picture, picture_database working,
                              picture_database scratch, const Rect* area, float radius,
                              pass_progress_proc progress);

void highpass_pixels(smoothing_pass_context* context, ::picture* picture, picture_database working,
                     picture_database scratch, picture_database unblurred, const Rect* area, float radius,
                     pass_progress_proc progress, uint8_t top_byte);
void highpass_mask(smoothing_pass_context* context, ::picture* picture, picture_database working,
                   picture_database scratch, picture_database unblurred, const Rect* area, float radius,
                   pass_progress_proc progress);
void highpass_transparency(smoothing_pass_context* context, ::picture* picture, picture_database working,
                           picture_database scratch, picture_database unblurred, const Rect* area,
                           float radius, pass_progress_proc progress);

// Only the colour bytes whose enable is non-zero, and the top byte with top_byte set, are sharpened; the
// others keep their unsmoothed values.
void sharpen_pixels(smoothing_pass_context* context, ::picture* picture, picture_database working,
                    picture_database scratch, picture_database unblurred, const Rect* area, float radius,
                    float highlight, float shadow, uint8_t red, uint8_t green, uint8_t blue,
                    pass_progress_proc progress, uint8_t top_byte);
void sharpen_mask(smoothing_pass_context* context, ::picture* picture, picture_database working,
                  picture_database scratch, picture_database unblurred, const Rect* area, float radius,
                  float highlight, float shadow, pass_progress_proc progress);
// Sharpens the top byte alone (a layer's transparency); the colour bytes stay. The saved plane receives
// the untouched area.
void sharpen_top_byte(smoothing_pass_context* context, ::picture* picture, picture_database image,
                      picture_database scratch, picture_database saved, const Rect* area, float amount,
                      float highlight, float shadow, pass_progress_proc progress);
