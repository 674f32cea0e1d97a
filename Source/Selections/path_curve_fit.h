#pragma once
// Curve fitting of path outlines: a path traced from pixels has only its polygon; the fitting gives it a
// short ring of cubic segments, long straight edges and corners kept, the rest approximated by cubics
// whose end tangents follow the polygon.
#include <cstdint>

struct canvas;
struct frisket;

// Set when the fitting ran short of memory; callers clear it before and test it after.
extern uint8_t fit_out_of_memory;

// Replaces the segments of a plain path by curves fitted to its polygon (simplified in place first), then
// fits its children; a group is not fitted itself, its members are. Children and members are fitted in
// normal mode; strict mode (after widening) keeps fewer edges straight. The path ends closed, marked, with
// an out-of-date outline and the bounds of its new control points; the screen is updated only when canvas
// is the current document. Without memory for the work array the path and its children stay as they were
// and fit_out_of_memory is set.
void fit_path_curves(frisket* path, canvas* c, bool strict);
