/*
 * Serves one endpoint from a receive thread, a periodic timer and the main loop. The receive
 * thread only queues datagrams, the timer pulses the endpoint, and pump hands the queue over in
 * the order of arrival. Each takes network_critical_section for the shared part of its work, and
 * the socket is read outside it.
 */
#include "Network/session_link.h"

#include "Network/network_critical_section.h"

session_link::session_link()
    : endpoint_(
          [this](const net_address& to, const uint8_t* bytes, int32_t n) { socket_.send(to, bytes, n); }) {}

bool session_link::open(uint32_t ip, uint16_t port) {
    close();
    return socket_.open(ip, port);
}

bool session_link::start_threads() {
    if (!socket_.is_open() || receiver_.joinable()) return false;
    // Cleared before the thread starts, or the flag left by an earlier stop_threads would end it
    // at once.
    stop_ = false;
    receiver_ = std::thread([this] {
        // The wait lasts 50 ms at most, so a set stop_ is noticed soon and the join in
        // stop_threads stays short.
        while (!stop_)
            if (win32_wait_readable(socket_.raw(), 50) > 0) receive_waiting();
    });
    timer_ = timeSetEvent(10, 1, timer_callback, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
    if (timer_ == 0) {
        // The receive thread is already running here and has to be stopped again.
        stop_threads();
        return false;
    }
    return true;
}

void session_link::stop_threads() {
    if (timer_ != 0) timeKillEvent(timer_);
    timer_ = 0;
    stop_ = true;
    if (receiver_.joinable()) receiver_.join();
}

void session_link::close() {
    // Comes before the lock: the join would never return if the receive thread were waiting for a
    // section held here.
    stop_threads();
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    endpoint_.reset();
    received_.clear();
    socket_.close();
}

void session_link::receive_waiting() {
    uint8_t buffer[kDatagramLimit];
    net_address from;
    for (int32_t n; (n = socket_.read(&from, buffer)) != 0;) {
        if (n < 0) continue;
        std::lock_guard<std::recursive_mutex> hold(network_critical_section());
        // With the list full the loop goes on reading, so the socket is still emptied and the
        // datagram just dropped.
        if (received_.size() >= kReceivedListLimit) continue;
        received_.push_back({from, std::vector<uint8_t>(buffer, buffer + n)});
    }
}

void session_link::timer_callback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<session_link*>(user)->pulse();
}

void session_link::pulse() {
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    endpoint_.timer_pulse();
}

int session_link::pump() {
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    int count = 0;
    while (!received_.empty()) {
        const received r = std::move(received_.front());
        received_.pop_front();
        endpoint_.receive(r.from, r.bytes.data(), static_cast<int32_t>(r.bytes.size()));
        ++count;
    }
    return count;
}

size_t session_link::received_count() const {
    std::lock_guard<std::recursive_mutex> hold(network_critical_section());
    return received_.size();
}
