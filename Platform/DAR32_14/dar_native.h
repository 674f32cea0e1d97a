#pragma once
// The window layer's handlers of native messages. The program's window procedures forward messages to
// these; they turn them into the layer's events (mouse down and up with global points, keys with their
// character and key code, activation, updates) and return what the native system expects.
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/win32_types.h"

// WM_ACTIVATE, WM_MOUSEACTIVATE, WM_CHILDACTIVATE, WM_MDIACTIVATE.
LRESULT layer_activation_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_ACTIVATEAPP: the application became active (resume) or inactive (suspend).
void layer_activate_application(bool active);
// WM_SETCURSOR, WM_NCHITTEST, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_MOUSEMOVE, WM_L/RBUTTONDOWN,
// WM_L/RBUTTONUP.
LRESULT layer_mouse_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_DEADCHAR, WM_IME_COMPOSITION.
LRESULT layer_key_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_NCCALCSIZE, WM_NCPAINT, WM_NCACTIVATE (the caller may replace wParam).
LRESULT layer_nonclient_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_DRAWITEM, WM_MEASUREITEM of the frame and of child windows.
LRESULT layer_owner_draw_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT layer_child_owner_draw_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_MOVE, WM_SIZE, WM_HSCROLL, WM_VSCROLL, WM_SIZING, WM_MOVING, WM_EXITSIZEMOVE, WM_ERASEBKGND.
LRESULT layer_geometry_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_PAINT: takes the native area to draw into the layer window's update region; false when the window
// is not a layer window (the caller then paints by default).
bool layer_paint(HWND window);
// True for windows whose background the layer paints white (dialogs).
bool layer_window_is_white(HWND window);
LRESULT layer_wheel_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT layer_command_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT layer_color_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_INITMENUPOPUP, WM_MENUSELECT, WM_ENTERIDLE.
void layer_prepare_popup(HWND window, HMENU menu);
LRESULT layer_menu_select(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void layer_enter_idle(HWND window);
// WM_GETMINMAXINFO: true when the layer filled the record.
bool layer_min_max_info(HWND window, MINMAXINFO* info);
// WM_DRAWCLIPBOARD: measures the new clipboard into the program's scrap globals.
void layer_clipboard_changed();
LRESULT layer_realize_palette(HWND window);
void layer_palette_changed(HWND window, WPARAM changer);
void layer_theme_changed();
void layer_settings_changed(LPARAM section);
void layer_set_session_ending(bool ending);
bool layer_session_ending();
// WM_SYSCOMMAND: true when the layer took the command (none are taken yet).
bool layer_system_command(int is_frame, HWND window, UINT command);

// Keys: the layer's key code and the character it delivers for a native virtual key (0 when the key's
// character comes from the native character message); false for keys the layer does not know.
bool layer_key_of_native(int vk, bool extended, uint8_t* key_code, uint8_t* character);
int native_key_of_key_code(uint8_t key_code); // 0 when none
