#pragma once
// The session's node as the program runs it: its socket, read by a receive thread that queues what
// arrives, and the 10 ms multimedia timer that drives resends; the main loop hands the queued datagrams
// to the endpoint (`pump`). Everything the threads share with the main thread (the received list and the
// endpoint) is held under `network_critical_section`.
#include <atomic>
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "Network/net_endpoint.h"
#include "Network/net_socket.h"

// Datagrams waiting for the main loop beyond this are dropped, as a full socket would drop them: the
// links send them again.
constexpr size_t kReceivedListLimit = 1024;

class session_link {
  public:
    session_link();
    ~session_link() { close(); }
    session_link(const session_link&) = delete;
    session_link& operator=(const session_link&) = delete;

    // Binds the socket (host order; port 0: any free one).
    bool open(uint32_t ip, uint16_t port);
    // Starts the receive thread and the 10 ms timer.
    bool start_threads();
    // Stops both, waiting for them; the socket stays open.
    void stop_threads();
    void close();

    // The receive thread's step: every waiting datagram onto the received list.
    void receive_waiting();
    // The timer's step: one pulse of the endpoint.
    void pulse();
    // The main loop's step: the received datagrams to the endpoint; how many there were.
    int pump();

    // While the threads run, hold network_critical_section around every use of the endpoint.
    net_endpoint& endpoint() { return endpoint_; }
    net_address address() const { return socket_.address(); }
    size_t received_count() const;

  private:
    struct received {
        net_address from;
        std::vector<uint8_t> bytes;
    };
    static void timer_callback(UINT timer, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

    net_socket socket_;
    net_endpoint endpoint_;
    std::deque<received> received_;
    std::thread receiver_;
    std::atomic<bool> stop_{false};
    UINT timer_ = 0;
};
