#pragma once
// Dragging the outline of a region with the mouse while the button is held.
#include <cstdint>

#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

using drag_action_proc = void (*)();

// Answer of drag_region_outline when the mouse was released outside the slop rectangle.
constexpr int32_t kDragAbandoned = int32_t(0x80008000u);

// Follows the mouse from start (global) until the button is released, calling action (when given) while
// it waits; the end point is held inside limit. The region's one-pixel outline (global coordinates at
// start) is drawn on the screen in exclusive or with the grey pattern, moved with the mouse while the mouse
// is within slop, and taken away at the end, so nothing of it stays. Returns the distance moved, vertical
// in the high half and horizontal in the low half, or kDragAbandoned when the release lies outside slop.
// Axis 0 follows both directions, 1 only horizontal moves, 2 only vertical ones.
int32_t drag_region_outline(RgnHandle region, Point start, const Rect* limit, const Rect* slop, int16_t axis,
                            drag_action_proc action);
