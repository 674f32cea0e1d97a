#pragma once
// Controls of the window layer: scroll bars, push buttons, check boxes, radio buttons and pop-up menus,
// owned by a window, with 16-bit value, minimum and maximum, a 32-bit reference value the program
// chooses, a rectangle in the window's local coordinates, a title and a highlight (0 active, 255
// inactive, a part code while that part is pressed).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct layer_window;

struct layer_control {
    layer_window* owner = nullptr;
    Rect bounds{};
    int16_t definition = 0; // see the definitions below
    int16_t value = 0, minimum = 0, maximum = 0;
    int32_t reference = 0;
    uint8_t visible = 0;
    uint8_t highlight = 0;
    Str255 title{};
    struct dar_menu* menu = nullptr; // a pop-up's menu
    bool owns_menu = false;          // loaded for the pop-up itself: freed with it or when replaced
};
using ControlHandle = layer_control*;

constexpr int16_t push_button_definition = 0;
constexpr int16_t check_box_definition = 1;
constexpr int16_t radio_button_definition = 2;
constexpr int16_t scroll_bar_definition = 16;
constexpr int16_t popup_menu_definition = 1008;

constexpr uint8_t control_active = 0;
constexpr uint8_t control_inactive = 255;

// Part codes of buttons, check boxes (and radio buttons) and pop-up menus.
constexpr int16_t in_button = 10;
constexpr int16_t in_check_box = 11;
constexpr int16_t in_popup_menu = 2;

// Part codes of a scroll bar.
constexpr int16_t in_up_button = 20;
constexpr int16_t in_down_button = 21;
constexpr int16_t in_page_up = 22;
constexpr int16_t in_page_down = 23;
constexpr int16_t in_thumb = 129;

// Null when memory is short. The value is kept within minimum and maximum.
ControlHandle new_control(layer_window* owner, const Rect* bounds, ConstStringPtr title, bool visible,
                          int16_t value, int16_t minimum, int16_t maximum, int16_t definition,
                          int32_t reference);
// Frees the control; a handle the layer no longer keeps (already disposed of) is passed over.
void dispose_control(ControlHandle c);
// Disposes every control of the window.
void kill_controls(layer_window* owner);
// Called by dispose_window: the window's controls leave it at once (nothing draws, finds or tracks them
// again, and a new window never sees them), while a handle the program still holds stays valid for reading
// and for dispose_control, which frees it.
void release_window_controls(layer_window* owner);
// The window's controls in the order they were made: pass null for the first, then the previous one.
ControlHandle next_control(layer_window* owner, ControlHandle after);

int32_t get_control_reference(ControlHandle c);
int16_t get_control_value(ControlHandle c);
// The value is pinned to the control's minimum and maximum; buttons and pop-ups show it at once.
void set_control_value(ControlHandle c, int16_t value);
int16_t get_control_minimum(ControlHandle c);
int16_t get_control_maximum(ControlHandle c);
// A maximum below the minimum becomes the minimum; the value follows into the new range.
void set_control_maximum(ControlHandle c, int16_t maximum);
void set_control_highlight(ControlHandle c, uint8_t highlight);
uint8_t get_control_highlight(ControlHandle c);
void set_control_title(ControlHandle c, ConstStringPtr title);
void get_control_title(ControlHandle c, StringPtr title);
void hide_control(ControlHandle c);
void show_control(ControlHandle c);
// Moves the control's top-left corner to (h, v), keeping its size.
void move_control(ControlHandle c, int16_t h, int16_t v);
void resize_control(ControlHandle c, int16_t width, int16_t height);
// Draws a visible control into its window's current surface.
void draw_control(ControlHandle c);
// The visible control under a local point and the part hit (0 when none).
int16_t find_control(Point local, layer_window* owner, ControlHandle* out);
// The rows of the list a pop-up menu control opens.
constexpr int16_t popup_list_row_height = 18;

// Follows the mouse after a press at a local point in an active button, check box or radio button, the
// part shown pressed while the mouse is over it, and returns the part when the button is released over
// the control (0 otherwise). A pop-up menu opens its menu as a list below itself (above when there is
// no room): a release on an enabled item chooses it, a release on the control keeps the list open for a
// second press, a press elsewhere closes it; Up and Down move, Return and Enter choose, Escape closes.
// The chosen item becomes the value and the part is returned (0 when nothing was chosen); under the
// headless presenter the list closes once the injected input has run out. The release is taken from the
// queue; later input stays queued. The action procedure, when given, is called with the control and the part
// under the mouse at each step.
using control_action_proc = void (*)(ControlHandle c, int16_t part);
int16_t track_control(ControlHandle c, Point local, control_action_proc action);
