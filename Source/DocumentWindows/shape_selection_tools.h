#pragma once
// The two shape selection tools of the document window: the control point tool (kind 17) selects single
// anchors, whole paths or, with a marquee, the anchors and segments inside a rectangle; the shape
// selection tool (kind 28) selects whole paths by click or marquee. Shift toggles what a pick meets; a
// selection can be dragged at once. Each tool tracks the mouse itself from press to release.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"

struct canvas;
struct event_record;
struct picture;
struct shape_layer;

int16_t control_point_tool_click(event_record* event);
int16_t shape_selection_tool_click(event_record* event);

// Selects the anchor under the click (see the tools); out receives whether it is selected afterwards.
bool click_control_point(event_record* event, uint8_t* out);
// The anchors of every visible shape that accepts edits against the probe point; the hit is left in
// shape_selection (Shapes: hit shape and index).
bool hit_control_point(canvas* c);
bool hit_control_point_of_shape(shape_layer* shape);
// The filled shape containing the point, searched from the top of the list down, groups entered.
shape_layer* find_filled_shape_at(picture* owner, FixedPoint point);
// Whether a click at the point falls on the shape: on an anchor, or on its path.
bool shape_hit_for_selection(FixedPoint point, shape_layer* shape);

void track_point_marquee(event_record* event, bool whole_shapes);
void select_shapes_in_rect(canvas* c, const LongRect& r);
void select_points_in_rect(canvas* c, const LongRect& r);
bool shape_path_meets_rect(shape_layer* shape, const LongRect& r);

// A press on an anchor or a shown handle taken whole by the control point tool: the anchor moves with
// its two handles, or the handle moves with its opposite in line while the anchor is smooth (Shift
// mirrors it exactly, the corner key makes a smooth point a corner first); one undo step whether or not
// anything moved. A selected anchor pressed without Shift is left to drag_selected_points unless force is
// set. Result 1 when the press was taken.
int16_t drag_control_point(event_record* event, bool force);
// Moves the selected anchors with the mouse as one undo step; a press without a move leaves none.
void drag_selected_points(event_record* event);
// Draws, by exclusive or, every segment with the changed mark.
void draw_changed_segments(canvas* c);
