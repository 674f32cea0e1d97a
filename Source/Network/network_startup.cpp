// Least form: the session makes its lists when it starts.
#include "Network/network_startup.h"

void init_network_session_lists() {}
