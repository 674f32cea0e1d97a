#pragma once
// Palette windows: floating windows owned by the frame whose window record (kind 0x80000000) leads to
// their palette. Their draw, click, hover, close and zoom handlers, switching a palette's page,
// collapsing it, group highlights, the palette text field holding the keyboard focus, and the groups of
// palettes that touch.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

struct palette_record;
struct palette_state;
struct window_record;
class palette_obj;

constexpr int16_t kSessionLockedError = 521;
constexpr int16_t kSessionLockedCursor = 154;

// Makes the palette's window (hidden, content at its saved place, its record's width by full height)
// and its window record; false when either cannot be had.
[[nodiscard]] bool make_palette_window(palette_record* palette);
void dispose_palette_window(palette_record* palette);
// The palette a palette window's record leads to, or null.
palette_record* palette_of_record(const window_record* record);
window_record* palette_window_record(const palette_record* palette);
void invalidate_palette(palette_record* palette);
// Sizes the window's content to the current page (or the record): its width, and its compact height when
// it is compact and has one, else its full height.
void resize_palette_content(palette_record* palette, bool redraw);
// Shows or hides the window and sets both shown flags of its record.
void set_palette_window_shown(palette_record* palette, bool shown);
// The top-left of the window's content in global coordinates.
Point get_palette_window_origin(const palette_record* palette);

// The handlers of the palette window kind. Clicks and hovers come with the point in the window's own
// coordinates, as the shell hands them to every window.
void palette_window_draw(window_record* record, event_record* event);
void palette_window_click(window_record* record, event_record* event);
void palette_window_hover(window_record* record, event_record* event);
void palette_window_close(window_record* record);
void palette_window_zoom(window_record* record, event_record* event);
// Drags the window; with Shift the palettes docked to it move by the same offset.
void palette_window_drag(window_record* record, event_record* event);
// Tooltip timing: a second event at the same point more than 10 ticks after the mouse came to rest shows
// the palette's tooltip there; a move or a mouse-down hides it. Nothing while tooltips are off.
void update_palette_tooltip(window_record* record, const event_record& event);
// Shows the tooltip of the palette at the event's point and answers its window (null: none shown); set by
// the tooltip code.
using palette_tooltip_proc = WindowPtr (*)(palette_record* palette, const event_record& event);
extern palette_tooltip_proc show_palette_tooltip;

// The object shown with its rollover look, or null.
palette_obj* hovered_object();
// The idle pass: once the mouse (global) has left the hovered object's bounds, it is forgotten and
// redrawn plainly.
void update_hovered_object(Point global);
// A widget being destroyed is no longer the hovered one nor the keyboard focus (nothing else is done).
void forget_palette_widget(const palette_obj* widget);
// What was typed into the widget holding the keyboard is taken, as when the keyboard leaves it (its command
// runs); the widget, or null when there was none or its command destroyed it.
palette_obj* commit_palette_focus();

// A mouse-down in the content: the common objects, then the current page's, from the topmost down.
void palette_content_click(palette_record* palette, const event_record& event);
bool offer_alt_click(palette_record* palette, const event_record& event);
// Shows another page (0: none). An id the palette lacks leaves the current page as it is.
void set_palette_state(palette_record* palette, int16_t state_id, bool bring_to_front);
void toggle_palette_compact(palette_record* palette);
void set_group_highlight(palette_state* state, int16_t group, int16_t value, bool on, bool redraw);

void set_palette_focus(palette_obj* object);
void clear_palette_focus();
palette_obj* get_palette_focus();
// The keyboard script to give back when the focus ends; 0 none.
int16_t saved_keyboard_script();

constexpr int kMaxDockedGroup = 25;
// The palette and every palette touching it, directly or through others; at most 25.
void collect_docked_palettes(palette_record* palette, palette_record** out, int* count);
bool palettes_adjacent(const palette_record* a, const palette_record* b);
