#pragma once
// The networked session's dialogs, which the shell installs for the session's commands: the setup
// (dialog 197), the connect dialog (198) and the file to send.
#include <string>

#include "Network/network_commands.h"

bool run_network_setup_dialog(network_settings* settings);
bool run_network_connect_dialog(network_choice* choice);
bool choose_file_to_send(std::string* path);
