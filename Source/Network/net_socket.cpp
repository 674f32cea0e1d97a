/*
 * Carries an endpoint's datagrams over one non-blocking UDP socket. Open binds it, pump hands what
 * has arrived to the endpoint, and the function from sender takes its replies out. Addresses are
 * in host order outside and network order in the socket calls.
 */
#include "Network/net_socket.h"

#include <cstring>

bool net_socket::open(uint32_t ip, uint16_t port) {
    close();
    WSADATA data;
    if (WSAStartup(0x0101, &data) != 0) return false;
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ip);
    a.sin_port = htons(port);
    // pump reads until nothing is left, so a blocking socket would hang it there.
    uint32_t nonblocking = 1;
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == SOCKET_ERROR ||
        ioctlsocket(s, FIONBIO_WINSOCK, &nonblocking) == SOCKET_ERROR) {
        closesocket(s);
        return false;
    }
    // Stored only once bound and non-blocking; after a failure the object stays closed.
    socket_ = s;
    return true;
}

void net_socket::close() {
    if (socket_ == INVALID_SOCKET) return;
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

// Asks the system, so it also gives the port chosen when open was given port 0. All zeros when
// closed.
net_address net_socket::address() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (socket_ == INVALID_SOCKET || getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return {};
    return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

void net_socket::send(const net_address& to, const uint8_t* bytes, int32_t n) const {
    if (socket_ == INVALID_SOCKET || n <= 0 || n > kDatagramLimit) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(to.ip);
    a.sin_port = htons(to.port);
    // A datagram that finds no room is lost as on the wire; the link sends it again.
    (void)sendto(socket_, bytes, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
}

// Returns the size taken, 0 when nothing can be read, or -1 for a datagram thrown away.
int32_t net_socket::read(net_address* from, uint8_t* buffer) const {
    if (socket_ == INVALID_SOCKET) return 0;
    // One byte over the limit, so that an oversized datagram shows as such and is not taken cut
    // short.
    uint8_t wide[kDatagramLimit + 1];
    sockaddr_in a{};
    socklen_t n = sizeof a;
    const ssize_t got = recvfrom(socket_, wide, sizeof wide, 0, reinterpret_cast<sockaddr*>(&a), &n);
    if (got < 0) return 0;
    if (got == 0) return -1; // an empty datagram: nothing to take, but more may wait
    if (got > kDatagramLimit || a.sin_family != AF_INET) return -1;
    *from = {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
    std::memcpy(buffer, wide, static_cast<size_t>(got));
    return static_cast<int32_t>(got);
}

int net_socket::pump(net_endpoint& endpoint) const {
    int count = 0;
    uint8_t buffer[kDatagramLimit];
    net_address from;
    for (;;) {
        const int32_t n = read(&from, buffer);
        if (n == 0) return count;
        // Discarded datagrams count too.
        ++count;
        if (n > 0) endpoint.receive(from, buffer, n);
    }
}

net_send_fn net_socket::sender() const {
    // Holds `this`, so the socket object must outlive the function and stay where it is.
    return [this](const net_address& to, const uint8_t* bytes, int32_t n) { send(to, bytes, n); };
}
