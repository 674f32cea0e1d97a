#include "Platform/Win32/win32_winsock.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

int winsock_error(int e) {
    switch (e) {
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EINVAL:
        return 10022; // WSAEINVAL
    case EBADF:
        return 10038; // WSAENOTSOCK
    default:
        return e;
    }
}

struct mm_timer {
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
};

std::mutex timers_lock;
std::map<UINT, std::unique_ptr<mm_timer>> timers;
UINT next_timer = 1;

} // namespace

int WSAStartup(uint16_t requested, WSADATA* data) {
    if (data == nullptr) return 10014; // WSAEFAULT
    std::memset(data, 0, sizeof *data);
    data->wVersion = requested;
    data->wHighVersion = 0x0202;
    std::strcpy(data->szDescription, "BSD sockets");
    std::strcpy(data->szSystemStatus, "Running");
    // Versions before 1.1 had no UDP calls of this shape.
    return (requested & 0xFF) == 0 || requested == 0x0001 ? 10092 : 0; // WSAVERNOTSUPPORTED
}

int WSACleanup() {
    return 0;
}

// The BSD calls leave their failure in errno, so the calls here do too: the last failure is always
// the one read.
int WSAGetLastError() {
    return winsock_error(errno);
}

int closesocket(SOCKET s) {
    return ::close(s) == 0 ? 0 : SOCKET_ERROR;
}

int ioctlsocket(SOCKET s, long command, uint32_t* argument) {
    if (command != FIONBIO_WINSOCK || argument == nullptr) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    const int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0 || fcntl(s, F_SETFL, *argument != 0 ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) < 0)
        return SOCKET_ERROR;
    return 0;
}

int win32_wait_readable(SOCKET s, int milliseconds) {
    pollfd p{s, POLLIN, 0};
    for (;;) {
        const int n = poll(&p, 1, milliseconds);
        if (n >= 0) return n > 0 ? 1 : 0;
        if (errno != EINTR) return -1;
    }
}

UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    (void)resolution;
    if (callback == nullptr || delay == 0) return 0;
    auto timer = std::make_unique<mm_timer>();
    mm_timer* t = timer.get();
    std::lock_guard<std::mutex> hold(timers_lock);
    const UINT id = next_timer++;
    t->thread = std::thread([t, id, delay, callback, user, flags] {
        auto due = std::chrono::steady_clock::now();
        for (;;) {
            due += std::chrono::milliseconds(delay);
            {
                std::unique_lock<std::mutex> wait(t->lock);
                if (t->wake.wait_until(wait, due, [t] { return t->stop; })) return;
            }
            callback(id, 0, user, 0, 0);
            if ((flags & TIME_PERIODIC) == 0) return;
        }
    });
    timers.emplace(id, std::move(timer));
    return id;
}

UINT timeKillEvent(UINT timer) {
    std::unique_ptr<mm_timer> t;
    {
        std::lock_guard<std::mutex> hold(timers_lock);
        auto it = timers.find(timer);
        if (it == timers.end()) return 97; // MMSYSERR_INVALPARAM
        t = std::move(it->second);
        timers.erase(it);
    }
    {
        std::lock_guard<std::mutex> hold(t->lock);
        t->stop = true;
    }
    t->wake.notify_all();
    if (t->thread.get_id() == std::this_thread::get_id()) {
        // Killed from its own callback: the thread still reads its record until the callback returns.
        t->thread.detach();
        (void)t.release();
    } else {
        t->thread.join();
    }
    return 0;
}
