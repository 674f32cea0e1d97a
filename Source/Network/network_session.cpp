#include "Network/network_session.h"

// Nothing is shared until a session is joined.
void pump_network_packets() {}
bool can_edit_in_session() { return true; }
bool in_network_session() { return false; }
bool broadcast_library_item(uint16_t, const unsigned char*, const unsigned char*) {
    // No session runs, so no participant lacks an item.
    return false;
}
void session_idle() {}
session_stream* network_session_stream() { return nullptr; }

intptr_t handle_host_lookup_reply(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}

void show_session_window_if_any() {}
