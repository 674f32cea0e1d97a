#pragma once
// The program-wide mix of two colours by a 16-bit weight: compositing rows, fills, gradients, previews,
// selections and effects all mix through it. 0RGB in, 0RGB out (blend_rgb), or all four bytes (blend_argb).
// A weight of 0 gives a, 65535 gives b.
#include <cstdint>

// Chooses the path by the processor flag of the application globals (g_app.mmx_flag): the lane path when it
// is set, the plain path otherwise. The two may differ by one step in a channel.
uint32_t blend_rgb(uint32_t a, uint32_t b, uint32_t w);
uint32_t blend_argb(uint32_t a, uint32_t b, uint32_t w);

// Plain path, all four bytes: x + ((c (y - x) + 16383) >> 15) with c = w >> 1.
uint32_t blend_argb_plain(uint32_t a, uint32_t b, uint32_t w);
// Lane path, all four bytes in 16-bit lanes: t = ((y - x) 128 c) >> 16 (the signed high half),
// x + ((t + 31) >> 6) saturated to 0..255.
uint32_t blend_argb_lanes(uint32_t a, uint32_t b, uint32_t w);
