#pragma once
// The grabber: a drag in a document window that moves the view with the mouse, so the picture follows
// the hand. Main thread only; one drag at a time.
struct event_record;

// Starts the drag at the event's point (local to the current document window).
void grabber_press(event_record* event);
// Moves the view by the way the mouse went since the last step, while the button is held.
void grabber_continue(event_record* event);
// The last step, to where the mouse stands at the release, and the end of the drag.
void grabber_end(event_record* event);
// True while a grabber drag runs.
bool grabber_active();
