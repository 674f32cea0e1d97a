#pragma once
// Impasto: the depth plane of a picture, the procs that lay a layer's depth over the depth below, the
// normals of composite depth rows and their shading with the canvas's surface lighting.
//
// Depth planes hold 0..0xFFFF per pixel, 0x8000 flat. Composite depth pixels: top byte the weight of
// the shaded colour in the display (255 all of it), low 24 bits the depth, 0x080000 flat. Normal
// pixels: top byte x, next byte y, signed, 127 = 1.0.
#include <cstdint>

#include "Strokes/surface_lighting.h"

struct picture;

constexpr uint32_t kCompositeDepthStart = 0xFF080000u;
// The offset layers' depth rows are combined with.
constexpr int32_t kLayerDepthOffset = 0x78000;

// Gives a picture a valid depth plane of its size (integers, 0x8000 where unwritten).
bool ensure_depth_database(picture* pic);

// A canvas's lighting record with its table built; null when it cannot be made.
SurfaceLighting* new_surface_lighting();
void delete_surface_lighting(SurfaceLighting* lighting);

// (destination composite depth row, source depth samples, image row of the layer, offset, count)
using depth_combine_proc = void (*)(uint32_t* dest, const uint32_t* source, const uint32_t* image,
                                    int32_t offset, int32_t count);

void skip_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* image, int32_t offset,
                    int32_t count);
// Adds each sample less 0x8000 to the destination's depth; a sum past either end gives 0xFFFFFF.
void add_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* image, int32_t offset,
                   int32_t count);
void subtract_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* image, int32_t offset,
                        int32_t count);
// Replaces the depth with offset + sample by the image pixel's coverage (its top byte inverted).
void replace_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* image, int32_t offset,
                       int32_t count);

// The proc the composite calls next, set by select_depth_combine_proc.
extern depth_combine_proc current_depth_combine_proc;
// Chooses the proc of the layer's depth mode (0 skip, 1 add, 2 subtract, 3 replace); other modes keep
// the current one. Returns the current proc.
depth_combine_proc select_depth_combine_proc(const picture* layer);

// Normals of one row of composite depths: left_value is the pixel left of the first (the first itself
// at the picture's left edge), above the row above (the row itself on the top row). The low 16 bits
// of each output pixel are kept.
void compute_depth_normals(const SurfaceLighting* lighting, const uint32_t* row, const uint32_t* above,
                           uint32_t* out, uint32_t left_value, int32_t count);
// The lit colour (top byte 0) of each colour pixel at its normal; out may be the normal row. Returns
// count, or 0 when there is nothing to do.
int32_t shade_impasto_row(const SurfaceLighting* lighting, const uint32_t* colours, const uint32_t* normals,
                          uint32_t* out, int32_t count);
