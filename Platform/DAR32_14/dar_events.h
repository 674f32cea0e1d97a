#pragma once
// Events of the window layer: the event record, the layer's queue of pending input events, the wait for
// the next event (which runs the native message queue, so window procedures forward native messages to
// the layer's handlers), ticks, the mouse and the keyboard.
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

#include <cstdint>

struct layer_window;

// Event kinds.
constexpr uint16_t null_event = 0;
constexpr uint16_t mouse_down_event = 1;
constexpr uint16_t mouse_up_event = 2;
constexpr uint16_t key_down_event = 3;
constexpr uint16_t key_up_event = 4;
constexpr uint16_t auto_key_event = 5;
constexpr uint16_t update_event = 6;
constexpr uint16_t activate_event = 8;
constexpr uint16_t os_event = 15;

// A mask holds bit (1 << kind) for each kind it accepts; every_event accepts all.
constexpr uint16_t event_mask(uint16_t kind) {
    return uint16_t(1u << kind);
}
constexpr uint16_t every_event = 0xFFFF;

// The top byte of an operating-system event's message tells its sub-kind.
constexpr uint32_t mouse_moved_message = 0xFA000000u;

// Modifier bits.
constexpr uint16_t active_flag = 0x0001;    // activate events: the window becomes active
constexpr uint16_t button_up_flag = 0x0080; // set while the mouse button is up
constexpr uint16_t command_key = 0x0100;    // Ctrl
constexpr uint16_t shift_key = 0x0200;
constexpr uint16_t caps_lock_key = 0x0400;
constexpr uint16_t option_key = 0x0800;  // Alt
constexpr uint16_t control_key = 0x1000; // the context press: the right mouse button

// The layer's event. message: keys hold the character in bits 0-7 and the key code in bits 8-15;
// update and activate events hold the window (see event_window); operating-system events hold their
// sub-kind in bits 24-31. The message is pointer-wide in memory so that it can hold a window.
struct event_record {
    uint16_t kind;
    uintptr_t message;
    uint32_t when; // ticks
    Point where;   // global coordinates
    uint16_t modifiers;
};

inline layer_window* event_window(const event_record& e) {
    return reinterpret_cast<layer_window*>(e.message);
}

// Pending input events, oldest first, linked by their first field.
struct event_queue_entry {
    event_queue_entry* next;
    int16_t kind;
    uintptr_t message;
    uint32_t when;
    Point where;
    int16_t modifiers;
};
struct event_queue_header {
    int16_t flags;
    event_queue_entry* head; // null when nothing is pending
    event_queue_entry* tail;
};
event_queue_header* get_event_queue();

// Runs the native message queue, then hands out the next event that mask accepts and returns true;
// activate events come first, then queued input, then updates of windows with something to draw, then a
// mouse-moved event (kind 15, mouse_moved_message) when the mouse has moved outside cursor_rgn (null:
// never). When there is none it sleeps for native messages up to sleep_ticks (1/60 s) and finally gives
// a null event with the current mouse and modifiers, returning false.
bool wait_next_event(uint16_t mask, event_record* event, uint32_t sleep_ticks, RgnHandle cursor_rgn);
// Takes the first pending event that mask accepts (updates and activates included) without waiting;
// false and a null event when there is none.
bool get_next_event(uint16_t mask, event_record* event);
// As get_next_event but leaves the event where it is.
bool event_available(uint16_t mask, event_record* event);
// Appends an event to the queue with the current time, mouse and modifiers; out (when given) receives the
// entry so the caller can adjust it. The oldest entry is dropped when the queue is full. Returns noErr,
// or 1 (nothing queued, out null) when the event mask refuses the kind.
OSErr post_event(int16_t kind, uintptr_t message, event_queue_entry** out = nullptr);
// Removes the pending events that mask accepts (stop_mask is unused and kept for callers' shape).
void flush_events(uint16_t mask, uint16_t stop_mask = 0);

// The kinds the queue takes: posted events of other kinds are dropped. The system mask is kept for the
// native side's own events. Both start as every_event.
void layer_set_masks(uint16_t system_mask, uint16_t event_mask);
uint16_t get_event_mask();

uint32_t get_ticks(); // 60 per second since the layer started
// The tick at which an input event stamped `clock_ms` (the window system's input clock) happened, so input
// that waited while the program was busy keeps its own times; 0 (not stamped) reads as now.
uint32_t ticks_at(uint32_t clock_ms);
// The tick clock wraps (and can read near zero right after start): times are compared through their
// signed difference, so a time set just before the wrap still reads as earlier than one just after it.
inline int32_t ticks_between(uint32_t earlier, uint32_t later) {
    return static_cast<int32_t>(later - earlier);
}
inline bool ticks_reached(uint32_t now, uint32_t due) {
    return ticks_between(due, now) >= 0;
}
void wait_ticks(uint32_t ticks, uint32_t* final_ticks = nullptr);
uint32_t get_double_click_time(); // in ticks

bool is_mouse_button_down();  // the button now; runs the native queue first
bool is_mouse_still_down();   // down and no mouse-up pending
void get_mouse(Point* local); // the mouse in the current port's coordinates
Point get_global_mouse();
// The global point of the last mouse-down event handed out to the program.
Point last_mouse_down_point();
uint16_t get_current_modifiers();
// 128 bits, one per key code, bit (code & 7) of byte (code >> 3).
void get_key_map(uint8_t keys[16]);
bool is_key_code_down(uint8_t key_code);

void beep(int16_t duration = 0);
uint32_t beep_count(); // system beeps so far (the layer's and MessageBeep), for tests

// Blinks the caret of a dialog text field (a dialog_text_field, dar_dialogs.h); null is ignored.
void idle_text_field(void* field);
// Script settings: selector 22 gives the script of the current keyboard input (0 = Roman); the others 0.
constexpr int16_t keyboard_script_selector = 22;
int32_t get_script_setting(int16_t selector);
// Switches the keyboard's input to a script.
void set_keyboard_script(int16_t script);

// The filter every queued input event passes while one is installed (a scanner's source while it is
// enabled): it sees each event as the native queue is run, and an event it takes (true) goes no further.
// While the filter runs, events are not filtered again. Null removes it.
using message_filter_proc = bool (*)(event_record* event);
void set_message_filter(message_filter_proc filter);

// Runs the native message queue once without waiting (window procedures run, their input reaches the
// layer's queue).
void pump_native_messages();

namespace dar_input {
// Activate events still to hand out: the window losing activation first, then the one gaining it.
void post_activate(layer_window* w, bool active);
void forget_window(layer_window* w); // drops pending events that name the window
void clear_queue();                  // drops everything pending
uint32_t wait_loop_turns();          // test support: turns of the wait loop so far
// Test support: the tick clock reads `ticks` now and runs on from there (near zero or the wrap, say);
// reset_ticks_for_testing puts it back on the layer's own count.
void set_ticks_for_testing(uint32_t ticks);
void reset_ticks_for_testing();
} // namespace dar_input
