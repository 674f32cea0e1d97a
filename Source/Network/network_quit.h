#pragma once
// Leaving the networked session at quit.
#include <cstdint>

// Shuts an open session down: the others are told, and it is served until they acknowledge or 180
// ticks pass. Outside a session the state is reset to idle.
void leave_network_session();
