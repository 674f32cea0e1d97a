/*
 * Carries a small set of WinSock and multimedia timer calls on BSD sockets and standard threads.
 * Socket failures stay in errno and are translated only when WSAGetLastError reads them. A host
 * look-up is recorded under a task number and resolved on a detached thread, which must still find
 * its record before it may write the reply and post the message; cancelling removes that record.
 * Each timer has its own thread and a record that stays in a map until timeKillEvent takes it out.
 */
#include "Platform/Win32/win32_winsock.h"

#include "Platform/Win32/win32.h"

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
#include <new>
#include <string>
#include <system_error>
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

// Owned by the timers map but read by its own thread through a bare pointer, so it must outlive
// that thread. The lock guards stop.
struct mm_timer {
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
};

// Host look-ups still running, by task handle; a cancelled one is no longer here.
struct host_lookup {
    HWND window;
    UINT message;
    char* buffer;
    int length;
};
// Guards the table, the task counter and the chosen resolver.
std::mutex lookups_lock;
std::map<uintptr_t, host_lookup> lookups;
uintptr_t next_lookup = 1;
win32_host_resolver host_resolver = nullptr;

// A reply holds at most this many addresses, as WinSock's did.
constexpr size_t kMostHostAddresses = 35;

int system_host_resolver(const char* name, std::vector<uint32_t>* addresses) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int e = getaddrinfo(name, nullptr, &hints, &found);
    if (e != 0) {
        switch (e) {
        case EAI_NONAME:
            return WSAHOST_NOT_FOUND;
        case EAI_AGAIN:
            return WSATRY_AGAIN;
#ifdef EAI_NODATA
        case EAI_NODATA:
            return WSANO_DATA;
#endif
        default:
            return WSANO_RECOVERY;
        }
    }
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in))
            addresses->push_back(ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr));
    freeaddrinfo(found);
    return 0;
}

// The reply's layout in the caller's buffer: the hostent, its empty alias list, its address list, the
// addresses and the name. The bytes it needs.
size_t host_reply_size(const std::string& name, size_t count) {
    // With 8-byte pointers and a 32-byte hostent, the name "host" with two addresses needs 32 + 8
    // + 24 + 8 + 5 = 77 bytes.
    return sizeof(hostent) + sizeof(char*) + (count + 1) * sizeof(char*) + count * 4 + name.size() + 1;
}

// The pointer arrays come straight after the hostent to stay aligned, with the loose bytes behind
// them. All pointers lead into the caller's buffer, so a copy of it elsewhere would still point to
// the old place.
void write_host_reply(char* buffer, const std::string& name, const std::vector<uint32_t>& addresses) {
    auto* entry = new (buffer) hostent{};
    auto** aliases = reinterpret_cast<char**>(buffer + sizeof(hostent));
    char** list = aliases + 1;
    char* bytes = reinterpret_cast<char*>(list + addresses.size() + 1);
    aliases[0] = nullptr;
    for (size_t i = 0; i < addresses.size(); ++i) {
        const uint32_t network = htonl(addresses[i]);
        std::memcpy(bytes + 4 * i, &network, 4);
        list[i] = bytes + 4 * i;
    }
    list[addresses.size()] = nullptr;
    char* text = bytes + 4 * addresses.size();
    std::memcpy(text, name.c_str(), name.size() + 1);
    entry->h_name = text;
    entry->h_aliases = aliases;
    entry->h_addrtype = AF_INET;
    entry->h_length = 4;
    entry->h_addr_list = list;
}

void run_host_lookup(uintptr_t task, std::string name, win32_host_resolver resolver) {
    std::vector<uint32_t> addresses;
    // Runs without the lock, so a slow look-up does not hold up cancelling or starting others.
    int error = (resolver != nullptr ? resolver : system_host_resolver)(name.c_str(), &addresses);
    if (error == 0 && addresses.empty()) error = WSANO_DATA;
    if (addresses.size() > kMostHostAddresses) addresses.resize(kMostHostAddresses);
    // Held until the reply is written and posted: once a cancel has succeeded, the buffer is no
    // longer touched.
    std::lock_guard<std::mutex> hold(lookups_lock);
    auto it = lookups.find(task);
    if (it == lookups.end()) return; // cancelled: the buffer may be gone
    const host_lookup lookup = it->second;
    lookups.erase(it);
    size_t needed = 0;
    if (error == 0) {
        needed = host_reply_size(name, addresses.size());
        // The size needed is still sent along with the error, so the caller can try again with a
        // larger buffer.
        if (needed > size_t(lookup.length))
            error = WSAENOBUFS;
        else
            write_host_reply(lookup.buffer, name, addresses);
    }
    PostMessageA(lookup.window, lookup.message, WPARAM(task), WSAMAKEASYNCREPLY(int(needed), error));
}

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
    // The flags are read first so that only the blocking mode changes.
    if (flags < 0 || fcntl(s, F_SETFL, *argument != 0 ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) < 0)
        return SOCKET_ERROR;
    return 0;
}

int win32_wait_readable(SOCKET s, int milliseconds) {
    pollfd p{s, POLLIN, 0};
    for (;;) {
        const int n = poll(&p, 1, milliseconds);
        // poll also reports errors and hang-ups, so 1 means that a read will not wait, not that
        // data is there.
        if (n >= 0) return n > 0 ? 1 : 0;
        // A signal starts the wait again with the full time.
        if (errno != EINTR) return -1;
    }
}

HANDLE WSAAsyncGetHostByName(HWND window, UINT message, const char* name, char* buffer, int length) {
    // The reply is written in place: the buffer must be able to hold a hostent there.
    if (name == nullptr || buffer == nullptr || length < int(sizeof(hostent)) ||
        reinterpret_cast<uintptr_t>(buffer) % alignof(hostent) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(lookups_lock);
    const uintptr_t task = next_lookup++;
    // Recorded before the thread starts, and the lock keeps that thread from claiming the record
    // until this call is done.
    lookups[task] = {window, message, buffer, length};
    try {
        std::thread(run_host_lookup, task, std::string(name), host_resolver).detach();
    } catch (const std::system_error&) {
        lookups.erase(task);
        errno = EAGAIN;
        return nullptr;
    }
    return reinterpret_cast<HANDLE>(task);
}

int WSACancelAsyncRequest(HANDLE task) {
    std::lock_guard<std::mutex> hold(lookups_lock);
    if (lookups.erase(reinterpret_cast<uintptr_t>(task)) == 1) return 0;
    errno = EINVAL;
    return SOCKET_ERROR;
}

void win32_set_host_resolver(win32_host_resolver resolver) {
    std::lock_guard<std::mutex> hold(lookups_lock);
    host_resolver = resolver;
}

UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    (void)resolution;
    if (callback == nullptr || delay == 0) return 0;
    auto timer = std::make_unique<mm_timer>();
    mm_timer* t = timer.get();
    // Held until the timer is stored, so a callback that kills its timer at once waits here and
    // then finds it.
    std::lock_guard<std::mutex> hold(timers_lock);
    const UINT id = next_timer++;
    t->thread = std::thread([t, id, delay, callback, user, flags] {
        auto due = std::chrono::steady_clock::now();
        for (;;) {
            // Counted from the last due time and not from now: with a delay of 10 and a callback
            // of 3 milliseconds, the next wait is 7.
            due += std::chrono::milliseconds(delay);
            {
                std::unique_lock<std::mutex> wait(t->lock);
                if (t->wake.wait_until(wait, due, [t] { return t->stop; })) return;
            }
            // Called without the timer's lock, which timeKillEvent needs when the callback calls
            // it.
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
        // Released before the join below, because a callback still running may itself need this
        // lock to set or kill a timer.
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
        // After this the callback has finished and will not run again, so the record can be freed.
        t->thread.join();
    }
    return 0;
}
