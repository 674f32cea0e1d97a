#include "Network/network_quit.h"

#include "Network/network_commands.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_wait.h"

void leave_network_session() {
    forget_site_lookup();
    session_core* core = running_session();
    if (core == nullptr) {
        session_state = kSessionIdle;
        return;
    }
    // The receive thread and the timer go on while this serves what they bring.
    begin_session_leave(*core, session_wait_ticks());
    for (;;) {
        const uint32_t now = session_wait_ticks();
        pump_session_core(*core, now);
        if (session_leave_done(*core, now)) break;
        session_wait_pause();
    }
    end_session_core();
}
