#pragma once
// Geometric services over a selection path in its curve form: the polygon rebuilt from the curve
// segments, the flattened edges, inside tests and the bounds in picture and window coordinates.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"
#include "Selections/frisket.h"

struct canvas;
struct Rect;

// Set while a service reads or changes the segment array (cleared only by the one that set it).
constexpr uint16_t frisket_segments_in_use = 0x4000;
// The kind word of a cubic segment as the path code writes it.
constexpr uint32_t path_segment_cubic = 0x10000;
// The flattening tolerance of the path services, a quarter pixel (16.16).
constexpr Fixed path_flatten_tolerance = 0x4000;

// One cubic piece of a path, seven 32-bit words. It runs from its anchor to the next segment's anchor;
// the last runs to the first segment's anchor. A straight edge has control_out on its anchor and
// control_in on its end.
struct path_segment {
    uint32_t kind;
    FixedPoint anchor;
    FixedPoint control_out;
    FixedPoint control_in;
};
static_assert(sizeof(path_segment) == 28);

// The segments a path holds: cpoint_count, but never more than its block holds; 0 without a block.
int16_t path_segment_count(const frisket* path);

// Rebuilds the polygon of a plain path from its segments (closing it back to the first anchor) and then
// flattens each child; a group only flattens its members. A path without segments, or whose polygon block
// cannot be had, keeps its polygon and flags and its children are not visited.
void flatten_path(frisket* path);

// Called for every edge of the flattened segments in segment order; index counts the edges within one
// segment from 0. The points live in the shared flattening buffer and are valid only during the call.
using path_edge_visitor = void (*)(const FixedPoint* first, const FixedPoint* second, int16_t index,
                                   void* context);
// Children are not visited; nothing happens without segments or shared buffers.
void for_each_path_edge(frisket* path, path_edge_visitor visitor, void* context);

// Even-odd test of a closed path against a ray towards +x; a point inside a hole is outside, a point
// inside any member of a group is inside. Open paths and paths without segments contain nothing.
bool point_in_path(frisket* path, const FixedPoint& point);

// The bounds of every anchor and control point (for an open path the last segment adds only its anchor);
// the empty bounds (0x7fffffff / 0x80000001) without segments.
void path_control_bounds(frisket* path, LongRect* out);

// The control bounds mapped to the canvas's window and grown by 4 pixels on every side: 0 when a
// rectangle was produced, 1 for a path without segments or with empty bounds.
int16_t path_window_bounds(frisket* path, Rect* out, const canvas* c);
