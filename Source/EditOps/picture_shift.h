#pragma once
// Moving what lies on a picture after a change of the document's geometry, and the cyclic shift of a
// pattern's planes (the shift_pattern command and the drag of the pattern shift), which follows the
// picture's wrap-around kind: tiles shift plainly, bricks by rows or by columns also move the rows or
// columns that wrap by the brick shift.
#include <cstdint>
#include <span>

#include "Pictures/picture.h"
#include "Scripts/script_registry.h"

constexpr int16_t kShiftPatternOpcode = 144;

// Moves what lies on a picture whose planes grew by dh columns at the left and dv rows at the top (negative:
// were cut): its paths and notes; for the document also its operation rectangle, selection bounds and
// outline, top-level layers and view centre, and the window then shows the new size. A layer's own place
// is its planes' (the caller's, or undo's); it is only drawn again.
void shift_picture_contents(picture* pic, int16_t dh, int16_t dv, bool is_document);

// Shifts the image plane (plane 0) or the extra-data plane (plane 4) cyclically: positive dx moves the
// content right, positive dy down, each reduced into half the size either way first. Without memory for
// its runs: error 11 and the plane as it was, false.
bool shift_picture_plane(picture* pic, int16_t plane, int16_t dx, int16_t dy);
// The image plane and, when the canvas has one, its extra-data plane.
bool shift_canvas_planes(canvas* c, int16_t dx, int16_t dy);
// After a shift: the canvas redrawn, its selection paths dropped, its outline and selection bounds made
// to fit again.
void finish_pattern_shift(canvas* c);
void record_shift_pattern(int16_t dx, int16_t dy);

// "shift_pattern" and "super_soften" (a radius and a wrap count that nothing consumes).
std::span<const script_command_handler> picture_shift_script_handlers();
