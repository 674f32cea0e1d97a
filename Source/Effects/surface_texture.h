#pragma once
// The surface texture engine: a height field taken from the paper grain, the picture's luminance or a
// channel (optionally softened by a box blur), turned into surface normals and lit through the surface
// lighting model (Strokes/surface_lighting.h) with the effect's own lights. Each run either shades the
// picture itself (with progress and stop) or the open effect preview. The command, its dialog and its
// tokens (Effects/surface_texture_command.h) set the parameters.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct SurfaceLighting;
struct surface_params;

// The height sources of `using_source`: the paper grain, the luminance, and from 4 on the channel entry
// (using_source - 3) of the current canvas. A source without its channel reads as the paper grain.
constexpr int16_t kSurfaceFromGrain = 1, kSurfaceFromLuminance = 2, kSurfaceFromChannel = 3;

struct surface_texture_params {
    int16_t using_source = kSurfaceFromGrain; // the script's `using`
    int16_t amount = 100;                     // relief strength in percent, 0..200
    int16_t picture = 1638;                   // 4096-based weight of the highlight term
    int16_t shine = 2457;                     // 4096-based weight of the diffuse term
    int16_t refl = 0;                         // 4096-based weight of the clone source's reflection
    int32_t soften = 0;                       // 16.16 radius of the heights' blur, 0..50
    uint8_t inv = 0;                          // heights inverted
    float zscale = 0;                         // mean gradient of the last preview; 0: measured by the run
};

extern surface_texture_params surface_texture_kept;

// The effect's own lighting record (not the canvas's impasto lighting), made on first use; null while
// memory refuses it.
SurfaceLighting* surface_texture_lighting();
// The surface record shading uses: the defaults with the three weights of the parameters.
surface_params surface_settings_of(const surface_texture_params& p);

// Fills count heights of the pixels (row, column .. column + count - 1), leaving the image pixels of
// the run in the engine's pixel row. Nothing while the engine's buffers are not had.
void read_height_row(picture* pic, int32_t row, int32_t column, int32_t count, int16_t source,
                     int16_t* heights, bool invert);
float row_gradient_sum(const int16_t* current, const int16_t* previous, int32_t length);
// 32-bit pixels, top byte kept (coverage or selection), then red, green, blue.
void shade_height_row(float scale, const int16_t* current, const int16_t* previous, uint32_t* pixels,
                      int32_t length);
// destination[n/2 + k] = the mean of source[k .. k + n - 1] for the positions that have a whole window.
void box_filter_run(const int32_t* source, int32_t* destination, int32_t length, int32_t n);

// The engine without softening; zscale_in (may be null) gives the mean gradient when it is not 0.
// Returns the mean gradient used, 0 on failure or a stop (the rows shaded so far stay changed).
float surface_texture_render(picture* pic, const Rect& area, int16_t amount, int16_t source, bool masked,
                             bool preview, const float* zscale_in, bool invert);
// The engine with the heights softened by a blur of radius soften (16.16, above 0).
float soft_surface_texture_render(picture* pic, const Rect& area, int16_t amount, int16_t source, bool masked,
                                  bool preview, const float* zscale_in, int32_t soften, bool invert);
