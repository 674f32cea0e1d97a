#pragma once
// Feathering of 8-bit values (the selection in a canvas's top bytes, a layer's coverage, a mask channel)
// by separable moving-sum box passes along rows and then columns: one pass of half-width f for a radius
// of f < 3 whole pixels, else two passes of half-width 71 f / 100. Each pass blurs the rows of the area
// grown so far and the columns of the area grown once more; values outside the picture repeat its edge.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;

// The passes of a radius (16.16): the area grown by f, then by each pass's half-width.
struct feather_geometry {
    int32_t f;      // whole pixels of the radius, at most 181 (a box of 257 keeps its sum in 16 bits)
    int32_t g, q;   // half-widths of the first and second pass (q = 0: no second pass)
    Rect r1, r2, r3; // the area grown by f, then by g, then by q
};
feather_geometry feather_geometry_of(const Rect& area, int32_t radius);

// One box pass of width w (odd) over the top bytes of a run of n elements, from src into dst: the first
// and last w / 2 positions and the three low bytes of every element keep their values.
void box_blur_run(const uint32_t* src, uint32_t* dst, int32_t n, int32_t w);

// Feathers the top bytes of the picture's image plane, or of its fourth plane, over the area; on return
// area is the region that may have changed (the area grown by the passes, clipped to the picture).
// update_bounds has a layer's bounds follow its new coverage. Without its buffers: error 11, nothing
// changed, false. A stop by the user ends the passes where they are (the abort latch stays set).
bool feather_mask(Rect* area, int32_t radius, picture* target, int16_t fourth_plane, bool update_bounds);
// The same over the canvas's current channel when it is a mask (stored mask or layer mask); nothing for
// other channels.
bool feather_mask_channel(canvas* c, Rect* area, int32_t radius);
// Gives the selection renderer this feather (start-up; tests that render feathered friskets).
void install_mask_feather();
