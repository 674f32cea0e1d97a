#include "Network/network_commands.h"

void network_connect() {}
void network_disconnect() {}
void network_setup() {}
void send_file_on_net() {}
void start_net_painting() {}
void stop_net_painting() {}
