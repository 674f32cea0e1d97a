#pragma once
// The networked session's commands. Connect asks (dialog 198) whether to host a session or join one at a
// site, with the session's password, and starts it; setup (dialog 197) keeps the site, port and user name;
// disconnect leaves; send file asks for a file and sends it to the others. In a running session, start
// asks for the token (the light turns yellow) and stop withdraws the request or lets the held token go;
// both set the three lights.
#include <cstdint>
#include <string>

#include "Network/session_connect.h"

// Messages of string list 1.
constexpr int16_t kNetworkBusyMessage = 507;       // another network operation is running
constexpr int16_t kSessionNotStartedMessage = 589; // no session could be hosted or joined
constexpr int16_t kSendFilePrompt = 500;
constexpr int16_t kFileNotSentMessage = 503; // the others did not take a file's start
constexpr int16_t kSendingFileMessage = 502; // the progress display of a file on its way
// The others have this long to take a file's start before it is given up.
constexpr uint32_t kFileStartTicks = 600;

// What the connect dialog answers: host or join the session at `site` ("address" or "address:port").
struct network_choice {
    bool host = true;
    std::string site;
    std::string password; // wiped once used
};

// The dialogs live in the user interface, above this folder: the shell installs them. Each answers false
// when the user cancels; before the shell installs them, the commands ask nothing and do nothing.
struct network_dialog_hooks {
    bool (*setup)(network_settings* settings) = nullptr;
    bool (*connect)(network_choice* choice) = nullptr;
    bool (*choose_file)(std::string* path) = nullptr;
};
void set_network_dialog_hooks(const network_dialog_hooks& hooks);

// The host part and port of a site ("host" or "host:port"); a site without a port takes `port`. False
// for a site that names nothing.
bool split_site(const std::string& site, uint16_t port, std::string* host, uint16_t* port_named);
// The address and port a site names, host order, when its host is a numeric address; false for a name
// (which is looked up off the main thread) and for a site that names nothing.
bool site_address(const std::string& site, uint16_t port, net_address* address);
// Starts the chosen session (leaving a running one first), remembering the site; the password is wiped
// from the choice whatever happens. A site whose host is a name is looked up first (the state is then
// kSessionLookingUp, the password held only until the reply comes): the join follows the reply. The
// socket is bound on `bind_ip` (host order; the command binds every address); with `threads` the receive
// thread and timer run it. Shows 589 when it fails, at once or once the look-up has failed.
bool connect_as_chosen(network_choice& choice, uint32_t bind_ip, bool threads);

// Forgets a join waiting for its site's look-up (disconnecting, leaving at quit): no reply starts it.
void forget_site_lookup();

void network_connect();
void network_disconnect();
void network_setup();
// Asks for a file and sends it: its start first, which the others must take within 600 ticks (else 503
// and the pieces stay here), then its pieces, the progress display showing their acknowledgement.
void send_file_on_net();
void start_net_painting();
void stop_net_painting();
