#pragma once
// The UI element registry: every live palette widget that shows a setting is registered under the
// setting's element ID, so that the setting's owner can send a value, state, text, enabled flag or redraw
// to every widget of the element at once. The registry keeps no values; it only passes changes on. It
// holds plain pointers: a widget leaves it before it is deleted.
#include <cstdint>

#include "Controls/element_names.h"
#include "Platform/DAR32_14/dar_types.h"

class palette_obj;

// One element's widgets: a movable block of `count` widget pointers, a null pointer a free place. `count`
// is 0 (no block yet), 1, 2, 4, ...: it never shrinks and places are never compacted.
struct element_slot {
    int16_t count;
    Handle instances;
};
extern element_slot element_registry[kElementIdCount];

// While set, refresh_custom_palette_buttons does nothing (set while a brush variant is put into effect).
extern uint8_t custom_button_refresh_suspended;

// Forgets every element's widgets (at start-up, before the palettes are built); frees nothing.
void reset_element_registry();

// Registration. IDs outside 0 to 430 are ignored, as is a widget whose element's array cannot be had
// or grown (it then gets no broadcasts).
void register_element_by_name(bool add, ConstStringPtr name, palette_obj* widget);
// A widget's rectangle in its palette window's coordinates, for the procedures its element's owner gives it.
Rect element_widget_bounds(const palette_obj* widget);
// A selector's list opened under the element's rectangle (in screen coordinates); false without a
// selector, element or event.
class CDropDownListControl;
struct event_record;
bool pop_up_selector(CDropDownListControl* selector, const palette_obj* widget, event_record* event);
// The rectangle a picture widget draws its marker at, and its marker procedure's way to move it.
Rect element_widget_marker(const palette_obj* widget);
void set_element_widget_marker(palette_obj* widget, const Rect& marker);
// The pixels a picture widget shows (a Rect, then 32-bit pixels whose top byte 0xFF is transparent), null
// for other widgets; and the palette window the widget lies in, null while it has none.
Handle element_widget_picture(const palette_obj* widget);
struct layer_window;
layer_window* element_widget_window(const palette_obj* widget);
// The widget's element name as a zero-terminated text (empty for none) in a buffer of 64 bytes.
void element_widget_name(const palette_obj* widget, char out[64]);
void set_element_registration(bool add, int16_t id, palette_obj* widget);
void add_element_instance(int16_t id, palette_obj* widget);
void remove_element_instance(int16_t id, palette_obj* widget);

// Broadcasts to every widget registered under the element, in the order of their places. All but
// enable_element first bring the custom palette buttons up to date (redraw_element not for "Info XY",
// set_element_state not for "Toggle Align to Path").
void redraw_element(int16_t id, bool now);
void enable_element(bool enabled, int16_t id, bool redraw);
void set_element_state(int16_t id, bool on, bool redraw);
void set_element_short_value(int16_t id, int16_t value, bool redraw);
void set_element_value(int16_t id, int32_t value, bool redraw);
void set_element_data(int16_t id, const void* data, bool redraw);
void set_element_text(int16_t id, ConstStringPtr text, bool redraw);

// Enables or disables one widget; nothing for null.
void enable_palette_obj(bool enabled, palette_obj* widget, bool redraw);

// Whether any widget is registered under the element.
bool element_has_instance(int16_t id);
// The first widget of one kind registered under the element, or null.
palette_obj* find_element_slider(int16_t id);
palette_obj* find_element_popup(int16_t id);
palette_obj* find_element_quickdraw_rect(int16_t id);
palette_obj* find_element_check_box(int16_t id);

// Brings the enabled state of the command buttons on the shown, open custom palettes up to date, without
// redrawing them.
void refresh_custom_palette_buttons();
