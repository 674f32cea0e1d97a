#pragma once
// Impasto depth combining and surface lighting: the depth procs that lay a layer's depth over the
// depth below, and the lighting that turns depths into normals and lit colours.
//
// Depth pixels: top byte the lighting amount (0 none, 255 full), low 24 bits the depth. Depth planes
// hold 0..0xFFFF per pixel, 0x8000 flat.
#include <cstdint>

struct picture;

struct SurfaceLighting {
    float light_x, light_y, light_z; // direction towards the light, normalised on use
    float brightness;                // diffuse strength
    float ambient;                   // light reaching every pixel
    float shine;                     // specular strength
    float depth_scale;               // how steep one depth unit makes the surface
    int16_t light_count;             // 0: no lights
};

// Gives a picture an impasto depth plane of its size (integers, 0x8000 flat) unless it has a valid
// one; false when it cannot be made.
bool ensure_depth_database(picture* pic);

// A lighting record with one light from the upper left.
SurfaceLighting* new_surface_lighting();
void delete_surface_lighting(SurfaceLighting* lighting);

// (dest depth row, source depth row, coverage row or null, 16.16 factor, count)
using depth_combine_proc = void (*)(uint32_t* dest, const uint32_t* source, const uint32_t* coverage,
                                    int32_t factor, int32_t count);

// Mode 1: adds each source value, biased by 0x8000, to the 24-bit depth of the destination pixel,
// clamped to 0..0xFFFFFF, keeping the destination's top byte.
void add_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* coverage, int32_t factor,
                   int32_t count);
// The proc of a layer's depth mode: 1 adds, 2 raises to the layer's depth where it covers, 3 carves
// (subtracts); 0 and other modes change nothing.
depth_combine_proc select_depth_combine_proc(const picture* layer);

// Normals of a row of depths from the differences to the left and upper neighbours; left_value stands
// for the left neighbour of the first pixel. Normals pack (dx, dy) as two signed 16-bit halves.
void compute_depth_normals(const SurfaceLighting* lighting, const uint32_t* row, const uint32_t* above,
                           uint32_t* normals, uint32_t left_value, int32_t count);
// The lit colour of each pixel (top byte kept) from its colour and normal.
void shade_impasto_row(const SurfaceLighting* lighting, const uint32_t* colours, const uint32_t* normals,
                       uint32_t* out, int32_t count);
