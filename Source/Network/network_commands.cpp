/*
 * Carries out the user's session commands, asking through the installed dialog hooks and reporting
 * failures as notices. Connecting hosts, joins a numeric address at once, or parks the join in
 * waiting_join while a host name is looked up; join_looked_up_site then finishes it when the reply
 * comes. session_state steers which commands may act. The endpoint and the token are used under
 * the network critical section, which the receive side shares.
 */
#include "Network/network_commands.h"

#include <arpa/inet.h>
#include <sodium.h>

#include <cstdlib>
#include <mutex>

#include "Network/host_lookup.h"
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
    // During a look-up or a join this is null even if a core exists, so the file and token
    // commands then do nothing.
    return session_state == kSessionRunning ? running_session() : nullptr;
}

void wipe(std::string& secret) {
    // Clearing alone would leave the characters in the string's buffer, and the library's zeroing
    // is not optimised away. It has to come first, while size() still covers the secret.
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace

void set_network_dialog_hooks(const network_dialog_hooks& hooks) {
    dialogs = hooks;
}

bool split_site(const std::string& site, uint16_t port, std::string* host, uint16_t* port_named) {
    std::string name = site;
    const size_t colon = site.rfind(':');
    if (colon != std::string::npos) {
        const std::string digits = site.substr(colon + 1);
        char* end = nullptr;
        const unsigned long given = std::strtoul(digits.c_str(), &end, 10);
        // "host:" has no digits, "host:80x" stops at the x, and 70000 is refused here because the
        // cast below would turn it into 4464.
        if (digits.empty() || *end != '\0' || given == 0 || given > 65535) return false;
        port = uint16_t(given);
        name = site.substr(0, colon);
    }
    // ":80" leaves no name, and a site without a colon still needs a non-zero default port. The
    // outputs are written only past this point.
    if (name.empty() || port == 0) return false;
    *host = name;
    *port_named = port;
    return true;
}

bool site_address(const std::string& site, uint16_t port, net_address* address) {
    std::string name;
    // port can be both default and result, since split_site takes the default by value.
    if (!split_site(site, port, &name, &port)) return false;
    in_addr numeric{};
    // A host name is no numeric address, so it ends here with false and connect_as_chosen goes on
    // to the look-up.
    if (inet_pton(AF_INET, name.c_str(), &numeric) != 1) return false;
    *address = {.ip = ntohl(numeric.s_addr), .port = port};
    return true;
}

namespace {

// The join that waits for its site's look-up: the password is held only until the reply comes.
struct looked_up_join {
    std::string site;
    uint16_t port = 0;
    std::string password;
    uint32_t bind_ip = 0;
    bool threads = false;
};
looked_up_join waiting_join;

void forget_waiting_join() {
    wipe(waiting_join.password);
    waiting_join = {};
}

void join_looked_up_site(bool found, uint32_t ip) {
    // A reply that finds the look-up abandoned starts nothing and just drops the stored password.
    if (session_state != kSessionLookingUp) return forget_waiting_join();
    // The look-up is over whatever it found: if it failed, no join is tried and the state stays
    // idle.
    session_state = kSessionIdle;
    const bool started =
        found && join_network_session(waiting_join.bind_ip, 0, {.ip = ip, .port = waiting_join.port},
                                      waiting_join.password.c_str(), waiting_join.threads);
    // The site is copied before forget_waiting_join empties it, and as it was typed, with any
    // port.
    if (started) network_setup_values.site = waiting_join.site;
    forget_waiting_join();
    if (!started) session_notice_message(kSessionNotStartedMessage);
}

bool start_site_lookup(network_choice& choice, const std::string& name, uint16_t port, uint32_t bind_ip,
                       bool threads) {
    // One join waits at a time: a reply of an earlier look-up must not start this one.
    cancel_host_lookups();
    forget_waiting_join();
    waiting_join.site = choice.site;
    waiting_join.port = port;
    waiting_join.password = choice.password;
    waiting_join.bind_ip = bind_ip;
    waiting_join.threads = threads;
    if (!begin_host_lookup(name, join_looked_up_site)) {
        forget_waiting_join();
        return false;
    }
    session_state = kSessionLookingUp;
    return true;
}

} // namespace

// The state is reset only from looking up, because leave_network_session also calls this while a
// session is running and must not have its state changed here.
void forget_site_lookup() {
    cancel_host_lookups();
    forget_waiting_join();
    if (session_state == kSessionLookingUp) session_state = kSessionIdle;
}

bool connect_as_chosen(network_choice& choice, uint32_t bind_ip, bool threads) {
    if (running_session() != nullptr) leave_network_session();
    bool started = false;
    if (choice.host) {
        started = host_network_session(bind_ip, network_setup_values.port, choice.password.c_str(), threads);
    } else {
        std::string name;
        uint16_t port = 0;
        net_address host;
        if (site_address(choice.site, network_setup_values.port, &host)) {
            started = join_network_session(bind_ip, 0, host, choice.password.c_str(), threads);
            if (started) network_setup_values.site = choice.site;
        } else if (split_site(choice.site, network_setup_values.port, &name, &port)) {
            // True here means just that the look-up has begun. The site is remembered, or the
            // failure shown, later in join_looked_up_site.
            started = start_site_lookup(choice, name, port, bind_ip, threads);
        }
    }
    // Host, join and look-up paths all meet here; a pending look-up keeps its own copy of the
    // password.
    wipe(choice.password);
    if (!started) session_notice_message(kSessionNotStartedMessage);
    return started;
}

void network_connect() {
    // A look-up or join under way is refused, while a running session is accepted because
    // connect_as_chosen leaves it first.
    if (session_state != kSessionIdle && session_state != kSessionRunning) {
        session_notice_message(kNetworkBusyMessage);
        return;
    }
    if (dialogs.connect == nullptr) return;
    network_choice choice;
    choice.host = false;
    choice.site = network_setup_values.site;
    if (!dialogs.connect(&choice)) {
        // The dialog may have stored a password before it was cancelled.
        wipe(choice.password);
        return;
    }
    (void)connect_as_chosen(choice, INADDR_ANY, true);
}

void network_disconnect() {
    // A site still being looked up: the join that waited for it does not happen.
    if (session_state == kSessionLookingUp) {
        forget_site_lookup();
        return;
    }
    // A join that never got in has no one to tell.
    if (session_state == kSessionJoining) {
        end_session_core();
        return;
    }
    leave_network_session();
}

void network_setup() {
    if (dialogs.setup == nullptr) return;
    // The dialog edits a copy, so cancelling leaves the current values as they were.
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
            // The lock lasts for one check, so the receive side can get in between checks and
            // bring the acknowledgements.
            std::lock_guard<std::recursive_mutex> hold(network_critical_section());
            net_endpoint& endpoint = core.link.endpoint();
            // Alone in the ring, the wait ends but answered stays false, which leads to the
            // not-sent notice below.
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
        // The baseline is read before the pieces are queued, so that earlier traffic does not
        // count as progress.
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
            // The endpoint's count is cumulative: 5000 before and 8000 now make 3000 bytes done.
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
    // The light is read under the same lock as the request, so it shows the state the request
    // left.
    refresh_session_lights(core->token.light());
}

void stop_net_painting() {
    session_core* core = running_core();
    if (core == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    // As when starting, the token changes and the light is read in one locked stretch.
    core->token.stop(core->link.endpoint());
    refresh_session_lights(core->token.light());
}
