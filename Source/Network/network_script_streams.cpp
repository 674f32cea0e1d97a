#include "Network/network_script_streams.h"

network_session_state network_script_state{};

void net_send_script_bytes(const void* data, int32_t n, int32_t token_length, bool header) {
    // The packet layer does not exist yet; outside a session there is no one to send to.
    (void)data;
    (void)n;
    (void)token_length;
    (void)header;
}
