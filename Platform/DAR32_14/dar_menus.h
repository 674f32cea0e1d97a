#pragma once
// The frame's menu bar as the window layer offers it: the layer's bar menus (dar_menu_list.h) shown first
// on the frame's native bar, followed by the frame's own native titles; tracking a press on it,
// highlighting, redrawing, and menu commands handed over from native command messages. A menu choice is
// packed as menu id << 16 | item; 0 means nothing was chosen.
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/win32_types.h"

#include <cstdint>

// Tracks the menu bar from a press at a global point and returns the choice. When a menu command is
// waiting (post_menu_command), returns that instead without tracking.
int32_t menu_select(Point global);
// Opens the menu as a list at a global point (moved to stay on the screen) with current_item lit, and
// follows the mouse and keys as a pop-up control's list does; the release of the press that opened it
// keeps it open. Returns menu id << 16 | item, 0 when nothing was chosen.
int32_t track_popup_menu(MenuHandle menu, int16_t top, int16_t left, int16_t current_item);
// While track_popup_menu follows the mouse, the hook (when set) is asked with the mouse's global position
// at each step; true ends the tracking with nothing chosen. Null removes it.
using popup_mouse_hook = bool (*)(Point global);
void set_popup_mouse_hook(popup_mouse_hook hook);
// Highlights a menu title; 0 removes the highlight.
void highlight_menu(int16_t menu_id);
int16_t get_highlighted_menu();
// Brings the frame's bar up to date with the layer's menus and redraws it.
void draw_menu_bar();

// Native command values: the menu id in the high byte and the item in the low byte; 0 is the first item
// of menu 1; 0xFFFF closes the frame and is handed over unchanged. Items of menus whose ids do not fit a
// byte (or lie in 0xF0-0xFF) get commands from 0xF000 that the layer maps back through its table.
int32_t menu_choice_of_command(uint32_t command);
// The native command that stands for an item of a layer menu (0 when the table is full).
uint32_t native_command_of_item(int16_t menu_id, int16_t item);
// Hands a native menu command to the program: a mouse-down event is queued at a point that find_window
// reports as the menu bar, and the next menu_select gives the command's choice.
void post_menu_command(uint32_t command);
bool is_posted_menu_point(Point global);

// The program entering (0) or leaving (1) a modal state; the layer's own menus refuse choices meanwhile
// only as far as the program has disabled them.
void notify_modal_menu_state(int16_t state);
int16_t get_modal_menu_state(); // 1 until told otherwise

// WM_INITMENUPOPUP of a native menu standing for a layer menu: the 'menu' opening event goes to the
// program's handlers, then the native menu follows what they changed.
void layer_menu_opening(HMENU native);
// The native drop-down showing a layer menu (null while it has not been shown on the bar).
HMENU native_menu_of(MenuHandle menu);
// Forgets the native copies (the layer stopping); the layer's menus themselves stay.
void forget_native_menus();
