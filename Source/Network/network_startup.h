#pragma once
// Start-up of the networked session's lists.
#include <cstdint>

void init_network_session_lists();
