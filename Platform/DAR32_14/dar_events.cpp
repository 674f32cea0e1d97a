#include "Platform/DAR32_14/dar_events.h"

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_native.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The queue lives in a fixed pool, as input must keep arriving when memory is short.
constexpr int queue_capacity = 96;

struct event_queue {
    event_queue_header header{0, nullptr, nullptr};
    event_queue_entry pool[queue_capacity]{};
    event_queue_entry* free_list = nullptr;
    bool pool_ready = false;

    void ready() {
        if (pool_ready) return;
        for (int i = 0; i < queue_capacity; ++i) {
            pool[i].next = free_list;
            free_list = &pool[i];
        }
        pool_ready = true;
    }
    // Unlinks entry (whose predecessor is prev, null for the head) and returns it to the pool.
    void remove(event_queue_entry* prev, event_queue_entry* entry) {
        if (prev)
            prev->next = entry->next;
        else
            header.head = entry->next;
        if (header.tail == entry) header.tail = prev;
        entry->next = free_list;
        free_list = entry;
    }
};

event_queue& queue() {
    static event_queue q;
    q.ready();
    return q;
}

struct activation_state {
    layer_window* deactivate = nullptr;
    layer_window* activate = nullptr;
};
activation_state pending_activation;

// Where the last press handed out was.
Point last_press_point{};

// Where the mouse was when the last mouse-moved event was handed out; reset once it is back inside
// the cursor region, so every departure gives one event and a resting mouse gives none.
bool moved_reported = false;
Point moved_report_point{0, 0};

uint16_t queue_mask = every_event;
uint16_t system_mask = every_event;

uint32_t turns = 0;
uint32_t tick_shift = 0; // test support only

message_filter_proc message_filter = nullptr;
bool filtering = false;

const auto layer_epoch = std::chrono::steady_clock::now();

uint64_t now_ms() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - layer_epoch)
            .count());
}

bool accepts(uint16_t mask, int kind) {
    return kind >= 0 && kind < 16 && (mask & event_mask(uint16_t(kind))) != 0;
}

void fill_current(event_record* e, uint16_t kind, uintptr_t message) {
    e->kind = kind;
    e->message = message;
    e->when = get_ticks();
    e->where = get_global_mouse();
    e->modifiers = get_current_modifiers();
}

void from_entry(const event_queue_entry& q, event_record* e) {
    e->kind = uint16_t(q.kind);
    e->message = q.message;
    e->when = q.when;
    e->where = q.where;
    e->modifiers = uint16_t(q.modifiers);
}

// The next event that mask accepts, in the layer's order; removes it when take is set.
bool next_event(uint16_t mask, event_record* e, bool take) {
    if (accepts(mask, activate_event)) {
        layer_window** slots[2] = {&pending_activation.deactivate, &pending_activation.activate};
        for (int i = 0; i < 2; ++i) {
            layer_window* w = *slots[i];
            if (!w) continue;
            fill_current(e, activate_event, reinterpret_cast<uintptr_t>(w));
            e->modifiers = uint16_t(i == 1 ? (e->modifiers | active_flag) : (e->modifiers & ~active_flag));
            if (take) *slots[i] = nullptr;
            return true;
        }
    }
    event_queue& q = queue();
    event_queue_entry* prev = nullptr;
    for (event_queue_entry* it = q.header.head; it; prev = it, it = it->next) {
        if (!accepts(mask, it->kind)) continue;
        from_entry(*it, e);
        if (take) {
            q.remove(prev, it);
            if (e->kind == mouse_down_event) last_press_point = e->where;
        }
        return true;
    }
    if (accepts(mask, update_event)) {
        if (layer_window* w = first_window_needing_update()) {
            fill_current(e, update_event, reinterpret_cast<uintptr_t>(w));
            return true;
        }
    }
    return false;
}

void make_null_event(event_record* e) {
    fill_current(e, null_event, 0);
}

bool mouse_left_region(RgnHandle cursor_rgn, event_record* e) {
    if (!cursor_rgn) return false;
    Point m = get_global_mouse();
    if (is_point_in_region(m, cursor_rgn)) {
        moved_reported = false;
        return false;
    }
    if (moved_reported && moved_report_point.h == m.h && moved_report_point.v == m.v) return false;
    moved_reported = true;
    moved_report_point = m;
    fill_current(e, os_event, mouse_moved_message);
    return true;
}

// Hands each queued event to the filter, one at a time taken off the queue while the filter runs (it may
// run the queue itself); an event it leaves goes back where it was.
void filter_queued_events() {
    if (!message_filter || filtering) return;
    filtering = true;
    event_queue& q = queue();
    size_t kept = 0;
    for (;;) {
        event_queue_entry* prev = nullptr;
        event_queue_entry* it = q.header.head;
        for (size_t i = 0; it && i < kept; ++i) {
            prev = it;
            it = it->next;
        }
        if (!it || !message_filter) break;
        event_record e{};
        from_entry(*it, &e);
        q.remove(prev, it);
        if (message_filter(&e)) continue;
        // Back at its place: after the events kept before it.
        event_queue_entry* back = q.free_list;
        if (!back) break;
        q.free_list = back->next;
        back->kind = int16_t(e.kind);
        back->message = e.message;
        back->when = e.when;
        back->where = e.where;
        back->modifiers = int16_t(e.modifiers);
        event_queue_entry* before = nullptr;
        event_queue_entry* after = q.header.head;
        for (size_t i = 0; after && i < kept; ++i) {
            before = after;
            after = after->next;
        }
        back->next = after;
        if (before)
            before->next = back;
        else
            q.header.head = back;
        if (!after) q.header.tail = back;
        ++kept;
    }
    filtering = false;
}

} // namespace

void set_message_filter(message_filter_proc filter) {
    message_filter = filter;
}

event_queue_header* get_event_queue() {
    return &queue().header;
}

void pump_native_messages() {
    MSG msg;
    HACCEL accel = layer_accelerators();
    HWND frame = layer_frame_window();
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (accel && frame && TranslateAcceleratorA(frame, accel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    filter_queued_events();
}

bool wait_next_event(uint16_t mask, event_record* event, uint32_t sleep_ticks, RgnHandle cursor_rgn) {
    event_record scratch;
    if (!event) event = &scratch;
    const uint64_t deadline = now_ms() + uint64_t(sleep_ticks) * 1000 / 60;
    for (;;) {
        ++turns;
        pump_native_messages();
        if (next_event(mask, event, true)) return true;
        if (accepts(mask, os_event) && mouse_left_region(cursor_rgn, event)) return true;
        uint64_t now = now_ms();
        if (now >= deadline) break;
        // Waits are cut to a day at a time, so a huge sleep never wraps the native timeout.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<uint64_t>(deadline - now, 86400000)),
                                  QS_ALLINPUT);
    }
    make_null_event(event);
    return false;
}

bool get_next_event(uint16_t mask, event_record* event) {
    event_record scratch;
    if (!event) event = &scratch;
    pump_native_messages();
    if (next_event(mask, event, true)) return true;
    make_null_event(event);
    return false;
}

bool event_available(uint16_t mask, event_record* event) {
    event_record scratch;
    if (!event) event = &scratch;
    if (next_event(mask, event, false)) return true;
    make_null_event(event);
    return false;
}

void layer_set_masks(uint16_t system, uint16_t events) {
    system_mask = system;
    queue_mask = events;
}

uint16_t get_event_mask() {
    return queue_mask;
}

OSErr post_event(int16_t kind, uintptr_t message, event_queue_entry** out) {
    if (out) *out = nullptr;
    if (!accepts(queue_mask, kind)) return 1; // the mask refuses the kind: nothing is queued
    event_queue& q = queue();
    if (!q.free_list) q.remove(nullptr, q.header.head); // full: the oldest input goes
    event_queue_entry* e = q.free_list;
    q.free_list = e->next;
    e->next = nullptr;
    e->kind = kind;
    e->message = message;
    e->when = get_ticks();
    e->where = get_global_mouse();
    e->modifiers = int16_t(get_current_modifiers());
    if (q.header.tail)
        q.header.tail->next = e;
    else
        q.header.head = e;
    q.header.tail = e;
    if (out) *out = e;
    return noErr;
}

void flush_events(uint16_t mask, uint16_t) {
    event_queue& q = queue();
    event_queue_entry* prev = nullptr;
    event_queue_entry* it = q.header.head;
    while (it) {
        event_queue_entry* next = it->next;
        if (accepts(mask, it->kind))
            q.remove(prev, it);
        else
            prev = it;
        it = next;
    }
}

uint32_t get_ticks() {
    return uint32_t(now_ms() * 60 / 1000) + tick_shift;
}

uint32_t ticks_at(uint32_t clock_ms) {
    if (clock_ms == 0) return get_ticks();
    // The input clock's reading at the layer's start, taken once. The stamp's age is measured through
    // it, so the reading of now cancels out and an event's tick depends on its stamp alone: the tablet
    // packet and the click that one press made get the same tick however long apart they are asked
    // for. (Reading both clocks on every call let each truncate to the millisecond at another moment,
    // and across a tick boundary the click came out before its own packet.)
    static const uint32_t input_clock_at_start = display::clock_ms() - uint32_t(now_ms());
    const uint64_t now = now_ms();
    const int32_t age = int32_t(uint32_t(now) + input_clock_at_start - clock_ms);
    // Input from before the layer started reads as ticks before zero: the count wraps, so order holds.
    const int64_t then = int64_t(now) - age;
    const int64_t ticks = then >= 0 ? then * 60 / 1000 : -((-then * 60 + 999) / 1000);
    return uint32_t(ticks) + tick_shift;
}

void wait_ticks(uint32_t ticks, uint32_t* final_ticks) {
    const uint64_t deadline = now_ms() + uint64_t(ticks) * 1000 / 60;
    // A plain sleep: the native queue is left alone while the program waits.
    for (uint64_t now = now_ms(); now < deadline; now = now_ms())
        std::this_thread::sleep_for(std::chrono::milliseconds(deadline - now));
    if (final_ticks) *final_ticks = get_ticks();
}

uint32_t get_double_click_time() {
    return 30;
}

bool is_mouse_button_down() {
    pump_native_messages();
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

bool is_mouse_still_down() {
    if (!is_mouse_button_down()) return false;
    for (event_queue_entry* it = queue().header.head; it; it = it->next)
        if (it->kind == mouse_up_event) return false;
    return true;
}

Point last_mouse_down_point() {
    return last_press_point;
}

Point get_global_mouse() {
    POINT p{0, 0};
    GetCursorPos(&p);
    return Point{int16_t(p.y), int16_t(p.x)};
}

void get_mouse(Point* local) {
    if (!local) return;
    *local = get_global_mouse();
    global_to_local(local);
}

uint16_t get_current_modifiers() {
    uint16_t m = 0;
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) m |= button_up_flag;
    if (GetKeyState(VK_CONTROL) & 0x8000) m |= command_key;
    if (GetKeyState(VK_SHIFT) & 0x8000) m |= shift_key;
    if (GetKeyState(VK_CAPITAL) & 1) m |= caps_lock_key;
    if (GetKeyState(VK_MENU) & 0x8000) m |= option_key;
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) m |= control_key;
    return m;
}

void get_key_map(uint8_t keys[16]) {
    if (!keys) return;
    for (int i = 0; i < 16; ++i)
        keys[i] = 0;
    for (int code = 0; code < 128; ++code)
        if (is_key_code_down(uint8_t(code))) keys[code >> 3] |= uint8_t(1u << (code & 7));
}

bool is_key_code_down(uint8_t key_code) {
    int vk = native_key_of_key_code(key_code);
    return vk != 0 && (GetAsyncKeyState(vk) & 0x8000) != 0;
}

// The layer's beep is the system beep, so a count of beeps takes in the program's own system beeps.
void beep(int16_t) {
    MessageBeep(0xFFFFFFFF);
}
uint32_t beep_count() {
    return win32_message_beeps();
}

void idle_text_field(void* field) {
    text_field_idle(static_cast<dialog_text_field*>(field));
}

namespace {
int16_t g_keyboard_script = 0;
}

int32_t get_script_setting(int16_t selector) {
    return selector == keyboard_script_selector ? g_keyboard_script : 0;
}

void set_keyboard_script(int16_t script) {
    g_keyboard_script = script;
}

namespace dar_input {

void post_activate(layer_window* w, bool active) {
    if (!w) return;
    if (active) {
        if (pending_activation.deactivate == w) pending_activation.deactivate = nullptr;
        pending_activation.activate = w;
    } else {
        if (pending_activation.activate == w) {
            pending_activation.activate = nullptr;
            return; // never handed out as active: nothing to take back
        }
        pending_activation.deactivate = w;
    }
}

void forget_window(layer_window* w) {
    if (pending_activation.activate == w) pending_activation.activate = nullptr;
    if (pending_activation.deactivate == w) pending_activation.deactivate = nullptr;
    event_queue& q = queue();
    event_queue_entry* prev = nullptr;
    event_queue_entry* it = q.header.head;
    while (it) {
        event_queue_entry* next = it->next;
        bool names_window = (it->kind == update_event || it->kind == activate_event) &&
                            it->message == reinterpret_cast<uintptr_t>(w);
        if (names_window)
            q.remove(prev, it);
        else
            prev = it;
        it = next;
    }
}

void clear_queue() {
    flush_events(every_event);
    pending_activation = activation_state{};
    moved_reported = false;
}

uint32_t wait_loop_turns() {
    return turns;
}

void set_ticks_for_testing(uint32_t ticks) {
    tick_shift = 0;
    tick_shift = ticks - get_ticks();
}

void reset_ticks_for_testing() {
    tick_shift = 0;
}

} // namespace dar_input
