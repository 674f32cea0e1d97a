#pragma once
// Flags of the networked session that the menus read: its state, whether this copy joined a session, and
// whether the session is shared.
#include <cstdint>

// The session's state: idle (no session) or running; the states between belong to connecting and leaving.
constexpr uint16_t kSessionIdle = 1;
constexpr uint16_t kSessionJoining = 2; // proving the password to the host
constexpr uint16_t kSessionRunning = 4;
extern uint16_t session_state;
extern uint8_t session_joined;
extern uint8_t session_shared;
