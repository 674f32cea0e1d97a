#pragma once
// The straight-line draw style of the brush tools: the first click sets an anchor and shows a marker,
// every further click rubber-bands a line from the anchor that the mouse-up paints as a two-point stroke,
// moving the anchor to its end; Return or Enter closes the polyline back to its first anchor.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Strokes/stroke_marker.h"

struct event_record;
struct picture;

struct straight_line_state {
    uint8_t anchor_set;         // an anchor exists
    FixedPoint line_anchor;     // picture coordinates: where the next line starts
    Point anchor_window;        // the anchor as drawn
    Point end_window;           // the rubber band's current end
    uint8_t band_drawn;         // the band is on screen (inverted: drawing it again removes it)
    uint8_t marker_shown;       // the anchor marker is on screen
    FixedPoint marker_position; // picture coordinates: the polyline's first anchor
};
extern straight_line_state straight_line;

// True while the brush draw style is not freehand.
bool straight_line_style_on();
// A click in the straight-line style; true when a rubber-band line is being tracked.
bool straight_line_click(event_record* event, picture* target);
// An idle pass while a line is tracked.
void track_straight_line(event_record* event);
// The mouse-up of a tracked line: the line from the anchor to its end is painted (nothing for no length).
void finish_straight_line(picture* target);
// Return or Enter while the marker is shown: the marker is erased first, then the stroke ends (the
// polyline closes back to its first anchor).
void end_stroke_from_key(event_record* event);
// Moves end (window coordinates) onto the nearest horizontal, vertical or diagonal from anchor.
void constrain_to_45_degrees(Point anchor, Point* end);
