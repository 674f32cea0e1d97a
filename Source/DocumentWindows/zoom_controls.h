#pragma once
// The zoom slider of an ordinary document window (a base-10 logarithmic scale from 1 % to 1600 %), the
// percentage field a press opens for typing a zoom, and screen mode.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct custom_slider;
struct event_record;
struct layer_window;

// The slider's range as 16.16 base-10 logarithms of the zoom.
constexpr int32_t log_zoom_minimum = -0x20000; // 1 %
constexpr int32_t log_zoom_maximum = 0x13441;  // 1600 %

// Applies the current document's zoom_log: the zoom, the background, the whole view and the title.
void apply_log_zoom();
// The percentage 10^(log_zoom / 65536) x 100 as a length-prefixed text without trailing zeros (and
// without a trailing point), with a percent sign when asked.
void format_zoom_percent(int32_t log_zoom, unsigned char* out, bool with_percent);
// The width kept for the percentage text: at least 50, else that of "1600%" in the window's font.
int16_t zoom_text_width();
// The zoom field's rectangle in the current document window; returns 50.
int16_t get_zoom_field_rect(Rect* out, bool brush_lab);

// Makes the zoom slider of an ordinary document window, bound to its zoom_log; null when refused.
custom_slider* make_zoom_slider(canvas* c, layer_window* window);
// Moves the slider so that its top-left lies at (h, v).
void move_zoom_slider(custom_slider* slider, int16_t h, int16_t v);
void dispose_zoom_slider(canvas* c);

// A press in the zoom area of the current document window (local point): opens or clicks into the
// zoom field inside its rectangle, tracks the slider on it; false when neither took the press.
bool zoom_area_press(Point local, uint16_t modifiers);
// Commits and closes the open zoom field: a number (clamped to 1 .. 1600 %) sets the zoom; other text
// shows message 87 and leaves the zoom alone.
void commit_zoom_field();
// While the zoom field is open every key but 16 goes to it (Return and Enter commit it); true when taken.
bool zoom_field_key(const event_record* event);
// Draws the open zoom field of the canvas (its rectangle white, the text inset by 1).
void draw_zoom_field(canvas* c);
// True while the current document has its zoom field open.
bool zoom_field_open();

void enter_screen_mode();
void leave_screen_mode();
