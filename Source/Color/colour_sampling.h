#pragma once
// The dropper: a press in a document window takes the colour of the picture under the mouse as the
// current colour, and keeps taking it while the button is held. Main thread only.
struct canvas;
struct event_record;

// Starts sampling the document at the event's point (local to its window). The multi-colour flag is the
// brush engine's multi-colour loading; this sampler takes the one colour under the point either way.
void colour_sample_press(event_record* event, canvas* doc, bool multi_colour);
// Takes the colour under the mouse again while the button is held.
void colour_sample_continue(event_record* event, bool multi_colour);
// The last sample, where the mouse stands at the release, and the end of sampling.
void colour_sample_end(event_record* event, bool multi_colour);
// True while sampling runs.
bool colour_sampling_active();
