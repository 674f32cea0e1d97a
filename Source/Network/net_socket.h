#pragma once
// The session's UDP socket: one per node, bound to a local address, carrying an endpoint's datagrams.
#include <cstdint>

#include "Network/net_endpoint.h"
#include "Platform/Win32/win32_winsock.h"

class net_socket {
  public:
    net_socket() = default;
    ~net_socket() { close(); }
    net_socket(const net_socket&) = delete;
    net_socket& operator=(const net_socket&) = delete;

    // Binds a non-blocking UDP socket to `ip` (host order) and `port` (0: any free one).
    bool open(uint32_t ip, uint16_t port);
    void close();
    bool is_open() const { return socket_ != INVALID_SOCKET; }
    // The address the socket is bound to.
    net_address address() const;
    void send(const net_address& to, const uint8_t* bytes, int32_t n) const;
    // Reads one waiting datagram into `buffer` (kDatagramLimit bytes): its length, 0 when none waits; a
    // datagram longer than the limit is read and dropped (-1), so that it never passes as a shorter one.
    int32_t read(net_address* from, uint8_t* buffer) const;
    // Hands every waiting datagram to the endpoint; how many there were.
    int pump(net_endpoint& endpoint) const;
    // The socket itself, for a thread that waits on it.
    SOCKET raw() const { return socket_; }
    // A send function for an endpoint.
    net_send_fn sender() const;

  private:
    SOCKET socket_ = INVALID_SOCKET;
};
