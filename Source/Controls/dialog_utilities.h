#pragma once
// What the program's dialogs share: opening a dialog at a fixed place on the monitor in use, keeping
// windows on the screen, the fonts and sizes of dialog and list text (from string list 16031, or 31, so
// that localised builds can change them), the keyboard's input script while numbers are typed, the
// standard key filter, the program's own handling of modeless dialogs with text fields, list definitions
// that name the program's procedures, and etched group frames.
#include <cstdint>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_list_definitions.h"

// The string lists of the dialog font settings: 16031, or 31 when 16031 is missing.
constexpr int16_t kDialogFontList = 16031;
constexpr int16_t kDialogFontFallbackList = 31;

// Loads the dialog hidden and moves it to the horizontal centre of the monitor in use and, vertically, to
// top + (monitor height - dialog height) * percent / 100, in front. Null when it cannot be loaded.
WindowPtr open_dialog_at(int16_t dialog_id, void* storage, WindowPtr behind, int16_t percent);
WindowPtr open_centered_dialog(int16_t dialog_id, void* storage, WindowPtr behind);
// open_centered_dialog, then the normal cursor, the window shown and the default button outlined.
WindowPtr show_centered_dialog(int16_t dialog_id, void* storage, WindowPtr behind);
void center_window_on_monitor(WindowPtr window);
// Runs the dialog until item 1 (OK, true) or item 2 (Cancel, false, as is a dialog that goes without an
// answer); true when it cannot be made.
bool confirm_in_dialog(int16_t dialog_id);
// Puts the content's top-left at (h, v) from the screen's origin, kept on the screen: h not below 0, v not
// above the menu bar's height, and the content not past the screen's right or bottom edge.
void move_window_clamped(WindowPtr window, int16_t h, int16_t v);
void get_window_screen_position(WindowPtr window, int16_t* h, int16_t* v);

// Make the dialog or list font and size current in the port (read once from the string list).
void set_dialog_font();
void set_list_font();
int16_t get_dialog_font_number();
int16_t get_dialog_font_size();
int16_t get_list_font_number();
int16_t get_list_font_size();
// The small and large label sizes (entries 12 and 13; 8 and 10 by default).
void get_label_font_sizes(int16_t* small_size, int16_t* large_size);
// Forgets the cached settings so that the next call reads the string list again (tests, a new file).
void forget_dialog_fonts();

// True when it changed the keyboard: a keyboard not in script 0 is remembered in saved and put in 0.
bool reset_keyboard_mode(int16_t* saved);
// Puts the keyboard back to saved unless it is already there or was meanwhile put into a script other
// than 0.
void restore_keyboard_mode(int16_t saved);

// Fetches the window layer's standard dialog filter (at start).
void load_standard_dialog_filter();
// Key-down events go to the standard filter (Return, Enter and Escape); true when it handled the event.
bool filter_dialog_key_event(WindowPtr dialog, event_record* event, int16_t* item);
// The program's own handling of an event of a modeless dialog; true with the item when one was hit.
bool dialog_select(event_record* event, WindowPtr dialog, int16_t* item);

// The 'LDEF' resource of that id, locked, its data made to name the procedure (registered with the
// window layer); null when there is no such resource or it cannot hold the 6 bytes.
Handle make_list_definition(int16_t resource_id, list_definition_proc procedure);

// An etched frame around r (top, left, bottom, right) with, when asked, the text of the item after item
// as its title on the bottom edge.
void draw_group_box(WindowPtr dialog, const Rect* r, int16_t item, bool with_title);
