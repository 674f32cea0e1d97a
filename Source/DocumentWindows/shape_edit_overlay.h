#pragma once
// While a shape selection tool is in hand the document window shows the paths of its shapes with their
// anchors and shown Bezier handles over the picture; the same drawing, by exclusive or, is the feedback of
// the trackers that move them. (The anchor or handle under a point: SelectionOps/shape_selection_model.h)
#include <cstdint>

#include "Base/fixed_point.h"

struct canvas;
struct layer_header;
struct path_point;
struct shape_layer;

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
