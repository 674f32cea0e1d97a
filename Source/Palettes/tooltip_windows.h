#pragma once
// The one tooltip window of the palettes and selectors: a small borderless window with a text below and
// right of the mouse, shown at most once at a time; the texts palette widgets give; and the on/off
// preference, kept in the general preferences.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"

struct palette_record;
class palette_obj;

// Whether palette tooltips are on (the general preferences' byte).
bool tooltips_enabled();
// Stores the preference and writes the general preferences to the preferences file; the record's other
// bytes, its option bits among them, are written as they are.
void save_tooltip_state(bool on);
void save_tooltip_state_to(int16_t preferences_file, bool on);
// The tooltip window shown, or null.
WindowPtr get_tooltip_window();
// Remembers a newly shown tooltip window unless one is remembered already; the remembered one.
WindowPtr set_tooltip_window(WindowPtr window);
// Disposes of the tooltip window shown and forgets it.
void hide_tooltip();

// Lines of a tooltip text are the runs between carriage returns: k returns give k + 1 lines.
int16_t tooltip_line_count(ConstStringPtr text);
// Line n (from 1) into out (length-prefixed); empty beyond the last.
void tooltip_line(StringPtr out, ConstStringPtr text, int16_t n);
// The widest of lines 1 to count in the tooltip font; 0 for a count below 1.
int16_t tooltip_width(ConstStringPtr text, int16_t count);
constexpr int16_t kTooltipLineHeight = 13;
// Opens a borderless window 20 pixels below and 5 right of the event's point (in window's local
// coordinates), 13 pixels a line and the widest line + 4 wide, moved onto its monitor, and draws the
// text. Null when there is no text or the window cannot be made.
WindowPtr make_tooltip_window(ConstStringPtr text, const event_record* event, WindowPtr window);
// The tooltip text of a widget at the event (out length-prefixed, at most 255); empty for none.
void object_tooltip_text(palette_obj* object, StringPtr out, const event_record& event);
// Opens the tooltip of the widget under the event's point (global) in the palette; null for none.
WindowPtr palette_tooltip(palette_record* palette, const event_record& event);
