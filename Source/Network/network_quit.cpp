// Least form: no session is ever opened yet.
#include "Network/network_quit.h"

void leave_network_session() {}
