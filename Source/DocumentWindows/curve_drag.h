#pragma once
// Dragging a path between its anchors with the control point tool: the segment under the pointer and
// its curve parameter are found, and the segment's two handles change so that the curve passes through
// the pointer (a straight segment moves whole). One drag is one undo step and one curve_move token,
// which replays the drag from its two points.
#include <cstdint>
#include <span>

#include "Base/fixed_point.h"
#include "Scripts/script_registry.h"

struct event_record;
struct picture;
struct shape_layer;

struct segment_hit {
    shape_layer* layer;  // the shape of the list searched
    shape_layer* shape;  // the shape or child shape whose path was hit
    int16_t segment;
    Fixed t; // 16.16 in [0, 1]
};

// The first segment of the owner's list (groups entered, hidden and locked shapes passed over) that
// passes within the tolerance (16.16 picture units) of the probe, or whose flattened point lies within
// 5 window pixels of it.
bool find_segment_at_point(picture* owner, FixedPoint probe, Fixed tolerance, segment_hit* out);
// The same search with the nested walk: a compound path is met where its holes and islands and its own
// outline together say so under its fill rule, and the shape given back is the innermost path hit.
bool find_segment_at_point_nested(picture* owner, FixedPoint probe, Fixed tolerance, segment_hit* out);

// The handles that make the segment P0 P1 P2 P3 pass through its point at t moved by offset; 0 when
// there is no solution (the handles are not written).
int16_t reshape_segment_through(FixedPoint p0, FixedPoint p1, FixedPoint p2, FixedPoint p3, Fixed t,
                                FixedPoint offset, FixedPoint* control1, FixedPoint* control2);
// The same for a segment whose handle at a lies on a; k is the other handle, next to b.
int16_t reshape_single_handle(FixedPoint a, FixedPoint k, FixedPoint b, Fixed t, FixedPoint offset,
                              FixedPoint* control);
bool arms_nearly_parallel(FixedPoint arm0, FixedPoint arm1);

// The drag from a press (event) or, without one, from *from to *to at once. 1 when a segment was
// dragged; 0 when no segment lies under the from point strictly between its anchors.
int16_t drag_curve(event_record* event, FixedPoint* from, FixedPoint* to);
void record_curve_move(FixedPoint from, FixedPoint to);

std::span<const script_command_handler> curve_drag_script_handlers();
