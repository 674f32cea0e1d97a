#include "AppShell/user_abort.h"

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

void wait_mouse_change(layer_port* port, Point* point, int16_t* result) {
    GrafPtr saved = get_port();
    if (port) set_port(port);
    Point start{};
    get_mouse(&start);
    *point = start;
    for (;;) {
        if (!is_mouse_still_down()) {
            event_record up{};
            get_next_event(event_mask(mouse_up_event), &up);
            *result = 2;
            break;
        }
        Point now{};
        get_mouse(&now);
        if (now.h != start.h || now.v != start.v) {
            *point = now;
            *result = 5;
            break;
        }
        WaitMessage();
    }
    if (port) set_port(saved);
}

void wait_mouse_change_timed(layer_port* port, int16_t flags, int16_t seconds, Point* point, uint16_t* modifiers,
                             int16_t* result) {
    GrafPtr saved = get_port();
    if (port) set_port(port);
    uint32_t limit = seconds == 0 ? 99999u : static_cast<uint32_t>(seconds);
    uint32_t deadline = get_ticks() + limit * 60u;
    Point start{};
    get_mouse(&start);
    *point = start;
    for (;;) {
        if (modifiers) *modifiers = get_current_modifiers();
        if (!is_mouse_still_down()) {
            if (!(flags & 1)) {
                event_record up{};
                get_next_event(event_mask(mouse_up_event), &up);
            }
            *result = 2;
            break;
        }
        Point now{};
        get_mouse(&now);
        if (now.h != start.h || now.v != start.v) {
            *point = now;
            *result = 5;
            break;
        }
        if (get_ticks() > deadline) {
            *result = 8;
            break;
        }
    }
    if (port) set_port(saved);
}
