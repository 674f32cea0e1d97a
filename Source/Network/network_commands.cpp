#include "Network/network_commands.h"

#include <mutex>

#include "Network/network_critical_section.h"
#include "Network/network_quit.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_lights.h"

namespace {

// The running session's core when its state lets the token move.
session_core* running_core() {
    return session_state == kSessionRunning ? running_session() : nullptr;
}

} // namespace

void network_connect() {}
void network_disconnect() {
    leave_network_session();
}
void network_setup() {}
void send_file_on_net() {}

void start_net_painting() {
    session_core* core = running_core();
    if (core == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    core->token.request(core->link.endpoint());
    refresh_session_lights(core->token.light());
}

void stop_net_painting() {
    session_core* core = running_core();
    if (core == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    core->token.stop(core->link.endpoint());
    refresh_session_lights(core->token.light());
}
