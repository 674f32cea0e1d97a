#pragma once
// A whole brush stroke from one press, for plug-in brushes that paint through the host: the stroke input
// tracks it from the press until the button is released.
struct event_record;
struct canvas;

// Paints a stroke with the current brush variant from the press (its point in the window's local
// coordinates) until the button is released, through the stroke input and the stroke driver. Nothing
// for a null press, a document that is not the current one, or while a stroke is already being tracked
// (a plug-in asked during a stroke of its own). The last three arguments are unused (null).
void paint_stroke_from_event(event_record* press, canvas* doc, void*, void*, void*);
