#pragma once
// Capturing a freehand path while the mouse moves: the points (16.16 window coordinates, mapped to the
// current document's picture) and a value for each (the pressure) go into the selection code's working
// frisket and its scratch block, with the bounds they reach; each point shows as an exclusive-or dot in
// the current document window, so that drawing it again takes it away.
#include <cstdint>

#include "Base/fixed_point.h"

struct canvas;

// The most points one capture holds; later points are dropped.
constexpr int16_t kFreehandPointLimit = 1250;

// Starts a capture with its first point.
void start_freehand_path(FixedPoint window, int32_t value);
// Adds a point; ignored before a start or once the capture holds kFreehandPointLimit points.
void add_freehand_point(FixedPoint window, int32_t value);
// The points captured so far (0 before a start).
int16_t freehand_point_count();
// Marks for redraw the window area over the 16.16 picture bounds (left, top, right, bottom), grown by a
// pixel, and the canvas area of the bounds rounded outward.
void invalidate_freehand_area(canvas* c, const Fixed bounds[4]);
