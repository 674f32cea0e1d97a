#pragma once
// Flags of the networked session that the menus read: whether this copy joined a session, and whether
// the session is shared.
#include <cstdint>

extern uint8_t session_joined;
extern uint8_t session_shared;
