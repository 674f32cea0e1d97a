#pragma once
// The dropper: a press in a document window takes the edited colour from the document, the colour follows
// the mouse while the button is held, and the release records it once as a colour token. Main thread only.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;

// multi: the brush engine loads several colours at once; the pick then only hands it the starting point
// and changes and records no colour.
void start_color_pick(event_record* event, canvas* doc, bool multi);
// Nothing happens while the mouse stays on the point it was last seen at.
void track_color_pick(event_record* event, bool multi);
void end_color_pick(event_record* event, bool multi);
// The colour at a picture point as the pick samples it: the composite (top byte clear), or, with the
// sampling flag on, the grey of the current channel's value in all four bytes (the layer transparency's
// top byte; the mask value of every mask kind).
uint32_t pick_color_at(Point point);
// The apply_current_color type the held keys choose: with Option, 1 (current) or 2 (background) by the
// keys at codes 98 and 96; otherwise 0.
int16_t color_pick_apply_type();
// True while a pick runs.
bool color_pick_active();
// The sampling flag of the pick that runs or ran last (on: the current channel instead of the composite).
bool color_pick_samples_channel();
