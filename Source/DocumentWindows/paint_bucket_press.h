#pragma once
// The paint bucket's press in a document window: the click, the drag of the frame that limits a fill
// by colour or threshold (centred on the clicked pixel), and the release that fills.
#include "Platform/DAR32_14/dar_events.h"

// True when a drag follows (the window keeps tracking); false when the click is finished.
bool bucket_click(const event_record* event);
bool bucket_drag_pending();
void bucket_track_drag(const event_record* event);
void bucket_mouse_up();
