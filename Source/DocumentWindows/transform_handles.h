#pragma once
// The eight handles around a transformed pixel layer and their drags: a handle scales about the opposite
// one, a corner with Ctrl turns the layer about its centre, an edge with Ctrl slants it. The handles show
// the transform while the mouse moves; the layer is rendered again once, at the release, and the drag is
// one undo step recorded as a set_transform.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct event_record;
struct layer_transform;

// Handles, counter-clockwise from the bottom-left corner: 0 bottom-left, 1 left middle, 2 top-left,
// 3 top middle, 4 top-right, 5 right middle, 6 bottom-right, 7 bottom middle.
constexpr int kTransformHandles = 8;

// The window points of the handles of a transformed layer under transform t: the source bounds' corners
// (right and bottom less one) and side middles mapped forward; false for a layer without a source.
bool transform_handle_points(const canvas* c, const picture* layer, const layer_transform& t,
                             Point out[kTransformHandles]);
// Fills the handle squares in the port set by the caller (xor draws twice to erase).
void paint_transform_handles(const canvas* c, const picture* layer, const layer_transform& t);
// The handles of the current layer of the current document, in xor in its window.
void draw_transform_handles();
// The handle whose square holds the window point, on a selected transformed layer; corners first.
bool find_transform_handle(Point where, int16_t* handle);
// A press on a handle of the current transformed layer: the drag, done when this returns true (value
// 0); false when the press is not on a handle, for the caller's own handling.
bool transform_handle_click(event_record* event, int16_t* value);

// The drags' steps, one new window point each, on a transform that starts as t0; false when the point
// changes nothing (onto the anchor or the centre, a zero factor, a singular or collapsed result).
bool scale_transform_step(const layer_transform& t0, const Rect& source, int16_t handle, FixedPoint press,
                          FixedPoint now, bool proportional, layer_transform* out);
bool rotate_transform_step(const layer_transform& t0, FixedPoint centre, FixedPoint press, FixedPoint now,
                           layer_transform* out);
bool skew_transform_step(const layer_transform& t0, const Rect& source, int16_t handle, FixedPoint press,
                         FixedPoint now, layer_transform* out);
