#pragma once
// The networked session's commands. Connecting, setting up, leaving and sending files are not built yet:
// they change nothing and show no dialog. In a running session, start asks for the token (the light
// turns yellow) and stop withdraws the request or lets the held token go; both set the three lights.
void network_connect();
void network_disconnect();
void network_setup();
void send_file_on_net();
void start_net_painting();
void stop_net_painting();
