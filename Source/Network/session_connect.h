#pragma once
// Starting a session: hosting one under a password, or joining a host's by proving it. The password is
// only handed through: never kept here, written or sent.
#include <cstdint>
#include <string>

#include "Network/net_endpoint.h"

// The session's settings kept between runs (in the preferences' 'NETP'): the site last connected to,
// the port and the user's name as the others see it. No password.
constexpr uint16_t kDefaultSessionPort = 7410;
struct network_settings {
    std::string site;
    uint16_t port = kDefaultSessionPort;
    std::string user;
};
extern network_settings network_setup_values;

// The settings as 'NETP' holds them in memory: a version byte (1), a zero byte, the port (16 bits, the
// field the resource layer converts), then the site and the user name, length-prefixed.
std::string network_settings_bytes(const network_settings& settings);
// False (settings unchanged) for bytes no writer of ours made.
bool read_network_settings(const uint8_t* bytes, size_t n, network_settings* settings);

// Hosts a session on `ip` (host order) and `port` (0: any free one); with `threads`, the receive thread
// and the timer run it (the tests drive the link by hand instead). False when the socket or key fails.
bool host_network_session(uint32_t ip, uint16_t port, const char* password, bool threads);
// Starts joining the host at `host`; the session runs once the host lists this copy.
bool join_network_session(uint32_t ip, uint16_t port, const net_address& host, const char* password,
                          bool threads);
// Ends the session at once, without telling the others (a join that failed, the tests' end).
void drop_network_session();
