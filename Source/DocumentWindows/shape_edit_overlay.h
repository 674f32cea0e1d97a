#pragma once
// While a shape selection tool is in hand the document window shows the paths of its shapes with their
// anchors and shown Bezier handles over the picture; the same drawing, by exclusive or, is the feedback of
// the trackers that move them. The anchor or handle under a point is found here too.
#include <cstdint>

#include "Base/fixed_point.h"

struct canvas;
struct layer_header;
struct path_point;
struct shape_layer;

// The anchor or handle last hit: kind 1 an anchor, 2 the point's control 1, 3 its control 2.
struct control_point_hit_record {
    bool found;
    shape_layer* shape;
    int16_t index;
    int16_t kind;
    FixedPoint probe; // set by the caller before the walk
};
extern control_point_hit_record control_point_hit;

// Walks the document's layers from the first to the last, shapes that are hidden or refuse edits left
// out: the first anchor near control_point_hit.probe, else the first shown handle, of the first shape
// (or child shape) that has one; false when nothing is hit.
bool hit_test_control_points(canvas* c);

// 1 a handle dot, 2 an unselected anchor, 3 a selected anchor; xor draws in black by exclusive or.
void draw_handle_marker(const canvas* c, FixedPoint at, int16_t marker, bool xor_mode);
// The handles of point p (the one arriving from previous, when shown, and its own) and its anchor.
void draw_point_handles(const canvas* c, const path_point& p, const path_point* previous, bool xor_mode);
// The cubic from p to next as a polyline in the window, clipped to the view.
void draw_segment_outline(const canvas* c, const path_point& p, const path_point& next, bool xor_mode);
// The overlay of one layer (a group: each child; a shape: its path and, when selected, its handles).
void draw_shape_edit_overlay(const canvas* c, layer_header* layer);
// The overlay of every layer of the document, drawn by its window's redraw while tool 17 or 28 is in hand.
void draw_canvas_shape_overlays(const canvas* c);
