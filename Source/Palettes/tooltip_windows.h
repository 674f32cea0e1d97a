#pragma once
// The one tooltip window of the palettes and selectors: a small floating window with a text beside the
// mouse, shown at most once at a time.
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

// Whether palette tooltips are on.
bool tooltips_enabled();
// The tooltip window shown, or null.
WindowPtr get_tooltip_window();
// Remembers a newly shown tooltip window unless one is remembered already; the remembered one.
WindowPtr set_tooltip_window(WindowPtr window);
// Disposes of the tooltip window shown and forgets it.
void hide_tooltip();
// Opens a floating window 20 pixels right of and 5 below the event's point (in window's local
// coordinates), sized for the text's lines (13 pixels a line; '\r' or '\n' starts a line) and draws the
// text. Null when there is no text or the window cannot be made.
WindowPtr make_tooltip_window(ConstStringPtr text, const event_record* event, WindowPtr window);
