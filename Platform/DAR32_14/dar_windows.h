#pragma once
// Windows of the window layer. Each layer window stands over a native window: a child of the program's
// client window, or a floating popup owned by the frame (window definitions 48 and 1993). The layer keeps
// its windows in one front-to-back list (floating windows first) and mirrors that order natively.
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/win32_types.h"

struct layer_window : layer_port {
    HWND native = nullptr;
    int16_t definition = 0; // 1 document; 48 and 1993 floating palettes
    int16_t kind = 8;       // layer window kind: negative = not the layer's, 2 = dialog, > 0 the program's
    uint8_t visible = 0;
    uint8_t highlighted = 0;
    uint8_t has_go_away = 0;
    void* user_data = nullptr;          // the program's reference value (its window record)
    layer_window* next = nullptr;       // the next window behind this one
    RgnHandle visible_region = nullptr; // local; recomputed by get_window_visible_region
    RgnHandle update_region = nullptr;  // local; what still needs drawing
    bool updating = false;              // between begin_window_update and end_window_update
    RgnHandle drawing_region = nullptr; // local; the area being drawn between begin and end of an update
};
using WindowPtr = layer_window*;

// Part codes of find_window.
constexpr int16_t in_desktop = 0;
constexpr int16_t in_menu_bar = 1;
constexpr int16_t in_system_window = 2;
constexpr int16_t in_content = 3;
constexpr int16_t in_drag = 4;
constexpr int16_t in_grow = 5;
constexpr int16_t in_go_away = 6;
constexpr int16_t in_zoom_in = 7;
constexpr int16_t in_zoom_out = 8;

constexpr int16_t plain_box_definition = 2;      // no frame at all (pop-up lists), in front as floating
constexpr int16_t movable_dialog_definition = 5; // a title bar, no size box or zoom box
constexpr int16_t floating_definition = 48;
constexpr int16_t floating_palette_definition = 1993;
inline bool is_floating_definition(int16_t d) {
    return d == floating_definition || d == floating_palette_definition || d == plain_box_definition;
}

// behind: the window to go behind, null for behind all, window_in_front() for in front of all.
inline WindowPtr window_in_front() {
    return reinterpret_cast<WindowPtr>(intptr_t(-1));
}

// bounds: the content in global coordinates. Null when the native window cannot be made.
[[nodiscard]] WindowPtr new_window(const Rect* bounds, ConstStringPtr title, bool visible, int16_t definition,
                                   WindowPtr behind, bool go_away, void* user_data);
// The window's controls go with it (release_window_controls, dar_controls.h).
void dispose_window(WindowPtr w);

// The dialog that the layer's modal loop (run_modal_dialog) runs now, null when none. A press on another
// window while it runs, which the loop refuses, neither brings that window to the front nor activates it:
// the keys typed before the loop reaches the press still go to the dialog.
WindowPtr modal_loop_window();
void set_modal_loop_window(WindowPtr w);
// Whether a press on the window may activate it now: none of the layer's windows, a floating one, or no
// other window's modal loop running.
bool press_may_activate(WindowPtr w);

WindowPtr get_front_window();                  // the frontmost visible window
WindowPtr get_window_list();                   // the frontmost window, visible or not; follow next
WindowPtr get_window_from_native(HWND native); // null when the native window is not a layer window
int16_t find_window(Point global, WindowPtr* out);

void bring_window_to_front(WindowPtr w);
void send_window_behind(WindowPtr w, WindowPtr behind);
// Brings the window to the front and makes it the active one: a deactivate event for the window that was
// active and an activate event for this one.
void activate_window(WindowPtr w);
// Makes the window the active one where it stands (a floating window never is): the events as above, and
// a window the program activated is not made inactive again by an activation still to come.
void set_active_window(WindowPtr w);
void set_window_highlight(WindowPtr w, bool on);
bool is_window_highlighted(WindowPtr w);
void set_window_visible(WindowPtr w, bool visible);
// Test support: told of every window as it becomes visible (null: no one), before it is drawn.
using window_shown_observer = void (*)(WindowPtr w);
void set_window_shown_observer(window_shown_observer observer);
void show_window(WindowPtr w);
void hide_window(WindowPtr w);
// Moves the content's top-left to global (h, v); brings the window to the front when front is set.
void move_window(WindowPtr w, int16_t h, int16_t v, bool front);
void size_window(WindowPtr w, int16_t width, int16_t height);
void set_window_title(WindowPtr w, ConstStringPtr title);
void get_window_title(WindowPtr w, Str255 title);
void set_window_user_data(WindowPtr w, void* data);
void* get_window_user_data(WindowPtr w);

constexpr int16_t window_bounds_with_frame = 32;
constexpr int16_t window_bounds_content = 33;
// Global bounds: 32 the whole window with its frame, 33 the content.
void get_window_bounds(WindowPtr w, int16_t which, Rect* out);
// The window's port rectangle (local).
void get_window_port_rect(WindowPtr w, Rect* out);
// The part of the content that is not covered by windows in front of it nor off the screen, in local
// coordinates. The region belongs to the window.
RgnHandle get_window_visible_region(WindowPtr w);

// Updates: invalidated areas collect in the window's update region until drawn; while one is not empty
// the window gets update events.
void invalidate_window_rect(WindowPtr w, const Rect* local);
void invalidate_window_region(WindowPtr w, RgnHandle local);
void validate_window_rect(WindowPtr w, const Rect* local);
void get_window_update_region(WindowPtr w, RgnHandle out);
void begin_window_update(WindowPtr w);
void end_window_update(WindowPtr w);
WindowPtr first_window_needing_update();

// Modal mouse following after a press on a window part; each consumes the mouse-up event.
// Moves the window with the mouse, the mouse kept within bounds (global).
void drag_window(WindowPtr w, Point start, const Rect* bounds);
// The program's say in where a dragged floating window goes: called with reset before and after each
// drag, and at each step with the proposed frame rectangle (left, top, right, bottom, global) and the
// mouse, which it may change in place. Null: none.
using window_moving_hook = int32_t (*)(int32_t* proposed, int32_t mouse_h, int32_t mouse_v, bool reset);
void set_window_moving_hook(window_moving_hook hook);
bool track_go_away(WindowPtr w, Point start); // true when released inside the close box
bool track_zoom_box(WindowPtr w, Point start, int16_t part);

// The active window, and the activate events the layer still has to hand out.
WindowPtr get_active_window();
// Called by the native handlers when the system changed the active window.
void note_native_activation(HWND native, bool active);
// Test support: disposes of every window.
void dispose_all_windows();
