#pragma once
// Align to path: the points of a freehand stroke pulled onto the path of a shape layer. The shape is
// remembered from the click and kept for the stroke; a point is snapped in one of three forms (the
// stroke's first point, each further point, the final point), and a point that is not snapped is dropped
// by the stroke input.
#include <cstdint>

#include "Strokes/stroke_records.h"

struct picture;

struct path_align_state {
    picture* remembered_shape; // a shape layer remembered for alignment
    uint32_t remembered_ticks; // when it was last remembered or used
    picture* shape_in_use;     // the shape layer the current stroke aligns to
    int32_t segment_index;     // path segment of the last snapped point; -1 none
};
extern path_align_state path_align;

// Called by the document window on every brush click before the stroke starts: a current shape layer
// becomes the remembered shape.
void remember_path_shape();
// Alignment is off for a point: the stroke lets go of its shape.
void clear_path_state();
// Snaps p (picture coordinates) in place; false when no path point lies near enough. The continuation
// and end forms set restart_pending (the next handed-on point begins a new stroke) on a miss.
bool snap_first_point_to_path(BrushSavePnt* p);
bool snap_point_to_path(BrushSavePnt* p, uint8_t* restart_pending);
bool snap_end_point_to_path(BrushSavePnt* p, uint8_t* restart_pending);
