#pragma once
// The grabber: a drag in a document window that moves the view with the mouse, so the picture follows
// the hand; a short click that hardly moves centres the picture instead. Main thread only; one drag at a
// time.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct event_record;

// Starts the drag at the event's point (local to the current document window): the grab cursor, the
// start point and tick kept.
void begin_grab_scroll(event_record* event);
// True while a grab drag runs; the window's idle and mouse-up handlers ask it.
bool is_grab_scrolling();
// Moves the view by the way the mouse went since the last step, while the button is held.
void continue_grab_scroll();
// Ends the drag at the event (the release, or the idle step that found the button up); a click that ended
// within 30 ticks less than 3 pixels from its start both ways centres the image. The times are the
// events' own, so a click that waited in the queue while the program was busy is still a click.
void end_grab_scroll(const event_record* event);

// Whether a drag from start that was last seen at last after the given ticks is a click that centres.
bool grab_is_centring_click(Point start, Point last, uint32_t ticks);
