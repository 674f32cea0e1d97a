#include "Network/session_wait.h"

#include <chrono>
#include <thread>

#include "Network/session_core.h"
#include "Network/session_messages.h"
#include "Platform/DAR32_14/dar_events.h"

namespace {

session_wait_clock wait_clock;

} // namespace

void set_session_wait_clock(const session_wait_clock& clock) {
    wait_clock = clock;
}

uint32_t session_wait_ticks() {
    return wait_clock.ticks != nullptr ? wait_clock.ticks() : get_ticks();
}

void session_wait_pause() {
    if (wait_clock.pause != nullptr)
        wait_clock.pause();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool serve_session_until(const std::function<bool(session_core&)>& done, uint32_t limit) {
    const uint32_t start = session_wait_ticks();
    for (;;) {
        session_core* core = running_session();
        if (core == nullptr) return false;
        const uint32_t now = session_wait_ticks();
        pump_session_core(*core, now);
        while (pump_session_message()) {
        }
        // The messages' handlers may have ended the session.
        core = running_session();
        if (core == nullptr) return false;
        if (done(*core)) return true;
        if (limit != 0 && now - start >= limit) return false;
        session_wait_pause();
    }
}
