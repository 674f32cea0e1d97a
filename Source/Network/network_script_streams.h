#pragma once
// The networked session's script streams as the script engine sees them: whether a session is running,
// its outgoing and incoming script sessions, and the sender of outgoing token bytes.
#include <cstdint>

struct script_session;

struct network_session_state {
    uint8_t in_session;
    uint8_t no_recording; // while set nothing is recorded
    script_session* outgoing;
    script_session* incoming;
};

extern network_session_state network_script_state;

// Bytes of one token for the other users: a header starts a message sized for the whole token, payload
// bytes are appended and the message goes out when the token is complete. Nothing is sent outside a session.
void net_send_script_bytes(const void* data, int32_t n, int32_t token_length, bool header);
