#pragma once
// Float shape trees and quadrilaterals scan-converted into pixel maps: glyphs, their shadows and masks,
// the text frame's bands and handle squares. Geometry is placed through a placement mapper (text along
// its frame curve) and then carried by a float affine to target pixels; its edges go to the kit's scan
// converter and the coverage spans are composited into the target within a clip rectangle (target
// pixels, right and bottom outside).
//
// Targets: 32-bit pixels (top byte inverted coverage, then red, green, blue) or 8-bit masks (255 full).
// Colours are 0x00RRGGBB; amounts are floats 0..1, held to that range and turned into 16.16 amounts.
#include <cstdint>

#include "Base/long_rect.h"
#include "Shapes/float_geometry.h"
#include "Shapes/placement_mapping.h"

class CPixmap;
class CScanConverterBase;
struct coverage_edges;
struct float_bezier_flattener;
struct float_shape;
struct float_shape_point;

// A float amount as 16.16: times 65536 plus 0.5, truncated; held to 0 .. kFullRasterAmount first so
// that opacities out of range (or not a number) neither wrap nor overdrive the compositors.
constexpr int32_t kFullRasterAmount = 0x10000;
int32_t raster_amount(float amount);

// The kit's composite method for one of the program's layer composite methods.
int16_t kit_composite_method(int16_t method);

// What a tree drawn again and again is (a character's contour), so that its coverage can be kept
// (DrawKit/coverage_cache.h): its source and code, which part of them the tree is, and its origin before
// placement (the pen), which the drawing puts on a 64th of a target pixel. A tree with a name whose
// placement is straight is drawn from the kept coverage when it is not too large; a placement that
// bends is drawn afresh each time. Null draws afresh.
struct shape_coverage_name {
    const void* source; // never dereferenced
    uint32_t code;
    uint32_t part;
    float_point origin;
};

// A named tree's kept coverage is made, at each fraction of a pixel, from the straight edges of the tree
// flattened once with its origin on a whole pixel and moved to the fraction (kept with the coverage),
// where the converter is the kit's own; with any other converter from the tree flattened there.
//
// For tests: the edges kept for the named tree drawn through mapper and affine (16.16, relative to the
// whole pixel its origin lies in); false when there are none.
bool find_kept_float_shape_edges(const float_shape* node, const placement_mapper& mapper, const float_affine& affine,
                                 const shape_coverage_name& name, coverage_edges& edges);

// The three shape operations fill the tree (the root's rule: even-odd with its flag 8, else non-zero)
// and return true when they drew or when there was nothing to draw; false, with the target as it was,
// when the converter is missing or refuses the size, the shared flattener cannot be made or a row
// buffer cannot be had.

// The root's fill colour at its fill opacity through the program composite method. With alpha_only
// the covered pixels' top bytes take the coverage instead (united with what they hold) and the colour
// bytes stay.
bool draw_float_shape(CScanConverterBase* converter, float_shape* node, int16_t method,
                      const placement_mapper& mapper, const float_affine& affine, CPixmap& target,
                      const LongRect& clip, bool alpha_only, const shape_coverage_name* name = nullptr);
// The root's fill colour with the second colour composited over it (second_method at second_amount),
// except where the 8-bit mask covers (the mask's top-left pixel at mask_rect's, in target pixels; the
// mask may be null); the result goes through the coverage at the root's fill opacity with method. Both
// methods are program composite methods.
bool draw_float_shape_two_colors(CScanConverterBase* converter, float_shape* node, int16_t method,
                                 const placement_mapper& mapper, const float_affine& affine, CPixmap& target,
                                 const LongRect& clip, const CPixmap* mask, LongRect mask_rect,
                                 const uint32_t& second_color, float second_amount, int16_t second_method,
                                 const shape_coverage_name* name = nullptr);
// The tree's coverage united at full strength into an 8-bit target, whatever the root's opacities.
bool draw_float_shape_mask(CScanConverterBase* converter, float_shape* node, const placement_mapper& mapper,
                           const float_affine& affine, CPixmap& target, const LongRect& clip,
                           const shape_coverage_name* name = nullptr);

// The quadrilateral p0-p1-p2-p3 (straight edges after the affine) filled by the non-zero rule with a
// colour at an amount through a kit composite method; bounds is the rectangle of the four points.
// Nothing is drawn when the bounds are empty, miss the clip or the scan cannot begin.
void fill_float_quad(CScanConverterBase* converter, const float_rect& bounds, float_point p0, float_point p1,
                     float_point p2, float_point p3, uint32_t color, float amount, int16_t method,
                     const float_affine& affine, CPixmap& target, const LongRect& clip);
// The same for a quadrilateral before placement: its edges are bent through the mapper.
void fill_placed_quad(CScanConverterBase* converter, const float_rect& bounds, float_point p0, float_point p1,
                      float_point p2, float_point p3, uint32_t color, float amount, int16_t method,
                      const placement_mapper& mapper, const float_affine& affine, CPixmap& target,
                      const LongRect& clip);
// The outline of rect as four bands that do not overlap: left and right side wide, full height; top and
// bottom cap high, between the sides. Each band's corners are placed and the band filled as a quad.
void frame_float_rect(CScanConverterBase* converter, const float_rect& rect, const placement_mapper& mapper,
                      float side, float cap, uint32_t color, float amount, int16_t method,
                      const float_affine& affine, CPixmap& target, const LongRect& clip);

// The image of the straight line p0-p1 under the mapper and the affine as a chain of edges, each within
// 0.25 pixel of the bent line at its middle. Halving stops kBentEdgeDepthLimit levels down, where the
// chord is taken, so that a placement that tears the line apart still ends.
constexpr int32_t kBentEdgeDepthLimit = 20;
void add_placed_edge(CScanConverterBase* converter, float_point p0, float_point p1, const placement_mapper& mapper,
                     const float_affine& affine);

// Adds the edges of a tree, in area coordinates (area in target pixels), to a scan that has begun:
// straight segments as one edge, curves flattened within 0.25 pixel unless wholly above or below the
// area, an open path closed by a straight edge, then the children in order. Refused edges (along a row,
// outside the area) are left out; true.
bool add_float_shape_edges(CScanConverterBase* converter, float_bezier_flattener* flattener, float_shape* node,
                           const placement_mapper& mapper, const float_affine& affine, const LongRect& area);
// The bounds of a segment: the record's anchor and two controls and the next record's anchor.
void float_segment_bounds(const float_shape_point& record, const float_shape_point& next, float_rect& out);
