#include "Network/network_quit.h"

#include <chrono>
#include <thread>

#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Platform/DAR32_14/dar_events.h"

void leave_network_session() {
    session_core* core = running_session();
    if (core == nullptr) {
        session_state = kSessionIdle;
        return;
    }
    // The receive thread and the timer go on while this serves what they bring.
    begin_session_leave(*core, get_ticks());
    for (;;) {
        const uint32_t now = get_ticks();
        pump_session_core(*core, now);
        if (session_leave_done(*core, now)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    end_session_core();
}
