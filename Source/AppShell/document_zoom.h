#pragma once
// The zoom of the current document.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct event_record;

// The port rectangle of the front document window as the last zoom change saw it (empty without one).
extern Rect front_document_port_rect;

// Sets the current document's zoom (16.16). With an event, the picture point under the event's point
// becomes the view centre. The zoom is held as its base-10 logarithm within the zoom slider's range
// (1 % to 1600 %) and taken back from it; a result just above one half becomes exactly 0x8000. Then the
// view is placed again and the window's scroll bars and frame follow. Nothing without a current document.
void set_document_zoom(Fixed zoom, const event_record* event);
// Zooms the current document out so that its whole picture fits its window's content area (a picture
// that fits stays at 100 %), then sizes the window to the picture at that zoom, at least 100 x 100.
// Nothing without a current document window.
void zoom_to_fit();
// The zoom pop-up's index (0 to 21) of the step whose zoom equals this one; 11 (100 %) for a zoom between
// steps.
int16_t zoom_level_index(Fixed zoom);
// Shows the current document's zoom step on the zoom level element (11 without a document).
void update_zoom_level_element();
