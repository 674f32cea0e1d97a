#pragma once
// Leaving the networked session at quit.
#include <cstdint>

// Disables the session menu items and shuts an open session down.
void leave_network_session();
