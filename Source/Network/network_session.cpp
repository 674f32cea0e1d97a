#include "Network/network_session.h"

#include "Network/network_script_streams.h"

// Nothing is shared until a session is joined.
void pump_network_packets() {}
bool can_edit_in_session() {
    return true;
}
bool in_session() {
    return network_script_state.in_session != 0;
}
bool broadcast_library_item(uint16_t, const unsigned char*, const unsigned char*) {
    // No session runs, so no participant lacks an item.
    return false;
}
void session_idle() {}
script_session* session_stream() {
    return network_script_state.incoming;
}

intptr_t handle_host_lookup_reply(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}

void session_window() {}
