#include "Base/user_abort.h"

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"

namespace {
bool g_abort_latched = false;

constexpr int kEscape = 27;
constexpr int kPeriod = '.';
} // namespace

bool check_user_abort() {
    (void)is_mouse_still_down();
    bool cancel = false;
    for (event_queue_entry* e = get_event_queue()->head; e; e = e->next) {
        if (e->kind != key_down_event) continue;
        int ch = static_cast<int>(e->message & 0x7f);
        if (ch == kEscape || (ch == kPeriod && (e->modifiers & command_key))) {
            cancel = true;
            break;
        }
    }
    if (cancel) {
        event_record dropped{};
        uint16_t mask = event_mask(mouse_down_event) | event_mask(mouse_up_event) | event_mask(key_down_event);
        while (get_next_event(mask, &dropped)) {
        }
        g_abort_latched = true;
        return true;
    }
    return g_abort_latched;
}

void set_user_abort_latched(bool latched) { g_abort_latched = latched; }
bool user_abort_latched() { return g_abort_latched; }

namespace {

// Where the button went up, local to the current port: the queued mouse-up's own point, else the
// pointer's now. The look for the release takes in every move that came with it, so the point read
// before that look may be short of the release.
Point release_point() {
    for (event_queue_entry* e = get_event_queue()->head; e; e = e->next)
        if (e->kind == mouse_up_event) {
            Point at = e->where;
            global_to_local(&at);
            return at;
        }
    Point now{};
    get_mouse(&now);
    return now;
}

// Follows the pressed mouse until it is released (2, point where it went up) or moves (5); with a
// deadline, until then (8). Sleeping waits for the next native message between looks; without it the
// loop only polls.
int16_t follow_mouse(Point* point, bool sleep, bool take_mouse_up, uint32_t deadline, uint16_t* modifiers) {
    Point start{};
    get_mouse(&start);
    *point = start;
    for (;;) {
        if (modifiers) *modifiers = get_current_modifiers();
        if (!is_mouse_still_down()) {
            *point = release_point();
            if (take_mouse_up) {
                event_record up{};
                get_next_event(event_mask(mouse_up_event), &up);
            }
            return 2;
        }
        Point now{};
        get_mouse(&now);
        if (now.h != start.h || now.v != start.v) {
            *point = now;
            return 5;
        }
        if (deadline != 0 && ticks_between(deadline, get_ticks()) > 0) return 8;
        if (sleep) WaitMessage();
    }
}

// Makes a port current for the length of a wait and gives the previous one back.
struct port_for_wait {
    GrafPtr saved = get_port();
    bool changed;
    explicit port_for_wait(layer_port* port) : changed(port != nullptr) {
        if (port) set_port(port);
    }
    ~port_for_wait() {
        if (changed) set_port(saved);
    }
};

} // namespace

void wait_mouse_change(layer_port* port, Point* point, int16_t* result) {
    port_for_wait scope(port);
    *result = follow_mouse(point, true, true, 0, nullptr);
}

void wait_mouse_change_timed(layer_port* port, int16_t flags, int16_t seconds, Point* point, uint16_t* modifiers,
                             int16_t* result) {
    port_for_wait scope(port);
    uint32_t limit = seconds == 0 ? 99999u : static_cast<uint32_t>(seconds);
    uint32_t deadline = get_ticks() + limit * 60u;
    if (deadline == 0) deadline = 1; // zero means no deadline
    *result = follow_mouse(point, false, (flags & 1) == 0, deadline, modifiers);
}
