#pragma once
// The straight-line draw style of the brush tools: clicks set anchors and rubber-band lines from them.
struct event_record;
struct picture;

// True while the brush draw style is not freehand.
bool straight_line_style_on();
// A click in the straight-line style; true when a rubber-band line is being tracked.
bool straight_line_click(event_record* event, picture* target);
// An idle pass while a line is tracked.
void track_straight_line(event_record* event);
// The mouse-up of a tracked line.
void finish_straight_line(picture* target);
