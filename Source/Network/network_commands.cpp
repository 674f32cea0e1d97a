#include "Network/network_commands.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sodium.h>

#include <cstdlib>
#include <mutex>

#include "Network/network_critical_section.h"
#include "Network/network_quit.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_lights.h"
#include "Network/session_messages.h"
#include "Network/session_notices.h"
#include "Network/session_wait.h"

namespace {

network_dialog_hooks dialogs;

// The running session's core when its state lets the token move.
session_core* running_core() {
    return session_state == kSessionRunning ? running_session() : nullptr;
}

void wipe(std::string& secret) {
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace

void set_network_dialog_hooks(const network_dialog_hooks& hooks) {
    dialogs = hooks;
}

bool site_address(const std::string& site, uint16_t port, net_address* address) {
    std::string name = site;
    const size_t colon = site.rfind(':');
    if (colon != std::string::npos) {
        const std::string digits = site.substr(colon + 1);
        char* end = nullptr;
        const unsigned long given = std::strtoul(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' || given == 0 || given > 65535) return false;
        port = uint16_t(given);
        name = site.substr(0, colon);
    }
    if (name.empty() || port == 0) return false;
    in_addr numeric{};
    if (inet_pton(AF_INET, name.c_str(), &numeric) == 1) {
        *address = {.ip = ntohl(numeric.s_addr), .port = port};
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    *address = {.ip = ntohl(in->sin_addr.s_addr), .port = port};
    freeaddrinfo(found);
    return true;
}

bool connect_as_chosen(network_choice& choice, uint32_t bind_ip, bool threads) {
    if (running_session() != nullptr) leave_network_session();
    bool started = false;
    if (choice.host) {
        started = host_network_session(bind_ip, network_setup_values.port, choice.password.c_str(), threads);
    } else {
        net_address host;
        started = site_address(choice.site, network_setup_values.port, &host) &&
                  join_network_session(bind_ip, 0, host, choice.password.c_str(), threads);
        if (started) network_setup_values.site = choice.site;
    }
    wipe(choice.password);
    if (!started) session_notice_message(kSessionNotStartedMessage);
    return started;
}

void network_connect() {
    if (session_state != kSessionIdle && session_state != kSessionRunning) {
        session_notice_message(kNetworkBusyMessage);
        return;
    }
    if (dialogs.connect == nullptr) return;
    network_choice choice;
    choice.host = false;
    choice.site = network_setup_values.site;
    if (!dialogs.connect(&choice)) {
        wipe(choice.password);
        return;
    }
    (void)connect_as_chosen(choice, INADDR_ANY, true);
}

void network_disconnect() {
    // A join that never got in has no one to tell.
    if (session_state == kSessionJoining) {
        end_session_core();
        return;
    }
    leave_network_session();
}

void network_setup() {
    if (dialogs.setup == nullptr) return;
    network_settings settings = network_setup_values;
    if (dialogs.setup(&settings)) network_setup_values = settings;
}

void send_file_on_net() {
    if (running_core() == nullptr || dialogs.choose_file == nullptr) return;
    std::string path;
    if (!dialogs.choose_file(&path)) return;
    outgoing_session_file file;
    if (!read_session_file(path, &file) || !send_file_start(file)) {
        session_notice_message(kFileNotSentMessage);
        return;
    }
    // The start is taken once every link has acknowledged it; alone in the ring no one can.
    bool answered = false;
    (void)serve_session_until(
        [&answered](session_core& core) {
            std::lock_guard<std::recursive_mutex> hold(network_critical_section());
            net_endpoint& endpoint = core.link.endpoint();
            answered = endpoint.ring().size() > 1 && endpoint.all_acknowledged();
            return answered || endpoint.ring().size() <= 1;
        },
        kFileStartTicks);
    if (!answered) {
        // Whoever takes the start late drops the file at its end, as it is short.
        (void)send_file_end();
        session_notice_message(kFileNotSentMessage);
        return;
    }
    uint64_t acknowledged_before = 0;
    if (session_core* core = running_session()) {
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        acknowledged_before = core->link.endpoint().acknowledged_bytes();
    }
    if (!send_file_pieces(file) || !send_file_end()) {
        session_notice_message(kFileNotSentMessage);
        return;
    }
    // Each piece travels with its message header, its offset and its frame's length.
    const double total = double(file.bytes.size()) +
                         double((file.bytes.size() + kFilePieceBytes - 1) / kFilePieceBytes) * 18.0;
    session_progress_open(kSendingFileMessage);
    (void)serve_session_until(
        [&](session_core& core) {
            std::lock_guard<std::recursive_mutex> hold(network_critical_section());
            net_endpoint& endpoint = core.link.endpoint();
            if (endpoint.all_acknowledged()) return true;
            const double done = double(endpoint.acknowledged_bytes() - acknowledged_before);
            // Stopping only stops the waiting: the pieces go on.
            return session_progress(total > 0 ? done / total : 1.0);
        },
        0);
    (void)session_progress(1.0);
    session_progress_close();
}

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
