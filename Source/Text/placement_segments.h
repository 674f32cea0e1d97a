#pragma once
// Straight layout segments bent through a placement (the frame's curve) and a view: followed by halving
// until each piece lies within a quarter of a view unit of its chord at the middle (at most
// kBentEdgeDepthLimit halvings, where the chord is taken), then drawn as thin lines or bounded.
#include <cstdint>

#include "Shapes/placement_mapping.h"

class CPixmap;
class overlay_line_painter;
struct LongRect;

// Draws the pieces in order as lines of width (16.16, 65536 one pixel) and colour 0x00RRGGBB.
void draw_mapped_segment(overlay_line_painter& lines, CPixmap& target, const LongRect& clip, const float p0[2],
                         const float p1[2], const placement_mapper& mapper, const float_affine& affine, int32_t width,
                         uint32_t colour);
// The bounds of the pieces' ends in the affine's space.
void mapped_segment_bounds(const float p0[2], const float p1[2], const placement_mapper& mapper,
                           const float_affine& affine, float_rect& out);
