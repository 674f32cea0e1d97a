#pragma once
// The networked session's commands. Networking is not available yet: each leaves the session state,
// the token and the lights as they are and shows no dialog.
void network_connect();
void network_disconnect();
void network_setup();
void send_file_on_net();
void start_net_painting();
void stop_net_painting();
