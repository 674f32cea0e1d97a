#include "Network/network_session.h"

#include <mutex>

#include "Network/network_critical_section.h"
#include "Network/network_script_streams.h"
#include "Network/session_chat_panel.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_messages.h"
#include "Platform/DAR32_14/dar_events.h"

void pump_network_packets() {
    session_core* core = running_session();
    if (core == nullptr) return;
    pump_session_core(*core, get_ticks());
    while (pump_session_message()) {
    }
}

// The local user may change the picture outside a session, while it is idle, or holding the token.
bool can_edit_in_session() {
    session_core* core = running_session();
    if (!in_session() || session_state == kSessionIdle || core == nullptr) return true;
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    return core->token.holds();
}
bool in_session() {
    return network_script_state.in_session != 0;
}
bool broadcast_library_item(uint16_t, const unsigned char*, const unsigned char*) {
    // Another user's token never reads this copy's own libraries, only the session folder's: so whoever
    // else is in the session lacks the item until it has travelled, and it always goes first.
    session_core* core = running_session();
    if (core == nullptr || session_state != kSessionRunning) return false;
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    return core->token.holds() && core->link.endpoint().ring().size() > 1;
}

uint32_t session_speed = kDefaultSessionSpeed;

int32_t transfer_estimate(int32_t bytes) {
    if (bytes < 0) bytes = 0;
    return int32_t(int64_t(session_speed) * (bytes / kNetPieceBytes) / 800 + 1);
}
// The participant list and the chat are shown again every 20 ticks, when they changed.
void session_idle() {
    static uint32_t last_refresh = 0;
    const uint32_t now = get_ticks();
    if (now - last_refresh < kChatPanelRefreshTicks) return;
    last_refresh = now;
    (void)refresh_chat_panel_if_changed();
}
script_session* session_stream() {
    return network_script_state.incoming;
}

void session_window() {}
