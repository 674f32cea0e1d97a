#pragma once
// Soft, anti-aliased shading of palette widgets drawn into a pixel block (a Rect followed by its 32-bit
// pixels, alpha_blit.h): glow and shadow rings that fade around a rectangle, and soft bands along a
// rectangle's inner top and left edges. Every shape looks its falloff up in one smooth-step table.
//
// Coordinates of the shapes and of the clip share one space; the block's first pixel lies at the clip's
// top-left corner and its rows are as long as the block's own Rect is wide. Nothing is drawn outside the
// clip or outside the block, and a block that does not hold every pixel of its Rect is left alone.
#include <cstdint>

#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr int kFalloffEntries = 512;
// 1 at the full side of a band, falling smoothly to 0 at its far side.
constexpr int32_t kFalloffFull = 4096;

// Builds the table once; without memory for it there is no table and every shape below draws nothing.
void build_falloff_table();
// The table entry i (0 to 511), or -1 while there is no table or i is out of range.
int32_t falloff_entry(int i);

// One pixel shaded by strength (16.16, 0x10000 full) at falloff f (0 to 4096): darkened towards black,
// or, with lighten, towards white. The top byte becomes 0.
uint32_t shade_pixel(uint32_t pixel, int32_t strength, int32_t falloff, bool lighten);

// A ring of width w shaded around r moved by (dx, dy) and grown by w / 2 on every side: strongest on its
// inner side, fading outwards; the inside of the ring is left as it is.
void draw_soft_frame(Rect r, int16_t dx, int16_t dy, int16_t w, int32_t strength, pixel_handle pixels,
                     Rect clip, bool lighten);
// The rectangle draw_soft_frame touches.
void soft_frame_bounds(Rect r, int16_t dx, int16_t dy, int16_t w, Rect* out);
// A lightened ring at (+dx, +dy) under a darkened one at (-dx, -dy).
void draw_soft_bevel(Rect r, int16_t dx, int16_t dy, int16_t w, int32_t strength, pixel_handle pixels,
                     Rect clip);
// The union of the rectangles both rings of draw_soft_bevel touch.
void soft_pair_bounds(Rect r, int16_t dx, int16_t dy, int16_t w, Rect* out);
// Bands of width w inside r along its top edge (fading downwards) and its left edge (fading rightwards);
// the corner where they meet is shaded twice.
void draw_soft_inner_edges(Rect r, int16_t w, int32_t strength, pixel_handle pixels, Rect clip, bool lighten);
// Darkens all of r, fading from its top edge down over its height, or from its left edge over its width.
void darken_vertical_falloff(Rect r, int32_t strength, pixel_handle pixels, Rect clip);
void darken_horizontal_falloff(Rect r, int32_t strength, pixel_handle pixels, Rect clip);
