#pragma once
// Tracing coverage into selection paths: the top byte of a picture's image plane (the selection mask of a
// canvas, 0 fully selected, 0xff not; the inverted coverage of any other picture) is contoured at the level
// 128, the contour pieces are joined into closed outlines, simplified into polygon paths, tiny outlines
// dropped, and outlines lying inside others become their holes.
#include <cstdint>

struct canvas;
struct frisket;
struct picture;
struct Rect;

// A group path holding the traced outlines of the area (top, left, bottom, right in picture pixels,
// clipped to the picture) as its members, or null: nothing covered there, an empty area, or no memory for
// the row buffers or the group. Paths marked as pending outlines are removed from the picture first. When
// memory ran short for some outlines, the message says so and the rest is returned. The picture's
// selection bounds become the whole picture.
frisket* trace_coverage_to_friskets(picture* p, const Rect& area);
// Removes and frees every path of the picture (inside groups too) marked as a pending outline, then every
// top-level group left without members.
void remove_marked_friskets(picture* p);

// The canvas's selection as paths for the commands that turn it into paths or shapes: a group holding a
// rectangle path for a rectangle selection, the traced selection mask otherwise; null when there is
// neither, nothing is selected or memory is short.
frisket* selection_to_friskets(canvas* c);
