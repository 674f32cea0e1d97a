#pragma once
// The window procedures of the program's three window classes, which hand most native messages to the
// window layer, and the platform callback through which the layer asks for clipboard data and reports
// suspend and resume.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/win32_types.h"

LRESULT frame_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT plain_child_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT mdi_child_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT child_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool mdi);
// The MDI client's keys reach the window layer as the frame's do (a click on a palette gives the frame
// the keyboard, which passes it to the client); other messages go to the client's own procedure.
void route_client_keys_to_layer(HWND client);

uint8_t platform_callback(int16_t kind, intptr_t a, void* device, Handle destination, uint32_t type,
                          void* data, int32_t* out_size);

void shut_down_window_layer();
bool set_tablet_pen_property(HWND window);
bool is_windows_nt();
bool is_windows4_or_later();
bool ask_quit();
// Runs a command of the frame's own menu (its items that stand for no program menu, as chosen on the bar
// or by their keys); false for a command it does not know.
bool run_frame_menu_command(uint32_t command);
bool is_floating_palette_window(HWND window);
void set_window_docked(HWND window, bool docked);
void set_last_menu_enabled(bool enable);

// Window-procedure state shared with the welcome screen and modal loops.
extern uint8_t child_mouse_enabled;
extern int32_t modal_update_counter;
extern uint8_t close_requested;
