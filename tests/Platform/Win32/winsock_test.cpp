// WinSock's calls over BSD sockets and the multimedia timer over a thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "Platform/Win32/win32_winsock.h"

namespace {

TEST(winsock, StartupGrantsVersionOneOneAndLater) {
    struct row {
        uint16_t requested;
        int result;
    };
    const row rows[] = {{0x0101, 0}, {0x0202, 0}, {0x0001, 10092}, {0x0100, 10092}};
    for (const row& r : rows) {
        WSADATA data;
        EXPECT_EQ(WSAStartup(r.requested, &data), r.result) << std::hex << r.requested;
    }
    EXPECT_NE(WSAStartup(0x0101, nullptr), 0);
}

TEST(winsock, NonBlockingSocketSaysWouldBlockAndCarriesADatagram) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t n = sizeof a;
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &n), 0);
    uint32_t on = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO_WINSOCK, &on), 0);
    EXPECT_EQ(ioctlsocket(s, 0x1234, &on), SOCKET_ERROR);
    char buffer[16];
    EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_EQ(sendto(s, "RUVI", 4, 0, reinterpret_cast<sockaddr*>(&a), sizeof a), 4);
    ASSERT_EQ(win32_wait_readable(s, 10000), 1);
    EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), 4);
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), 10038); // no longer a socket
}

struct timer_probe {
    std::mutex lock;
    std::condition_variable changed;
    int calls = 0;
    std::atomic<bool> killed{false};
    std::atomic<bool> late{false};
};

void count_call(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* p = reinterpret_cast<timer_probe*>(user);
    if (p->killed) p->late = true;
    std::lock_guard<std::mutex> hold(p->lock);
    ++p->calls;
    p->changed.notify_all();
}

TEST(winsock, PeriodicTimerRunsUntilKilledAndNeverAfter) {
    timer_probe probe;
    const UINT id = timeSetEvent(1, 1, count_call, reinterpret_cast<DWORD_PTR>(&probe), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    {
        std::unique_lock<std::mutex> wait(probe.lock);
        // Generous: the outcome, not the time, is what is checked.
        ASSERT_TRUE(probe.changed.wait_for(wait, std::chrono::seconds(20), [&] { return probe.calls >= 3; }));
    }
    EXPECT_EQ(timeKillEvent(id), 0u);
    probe.killed = true; // timeKillEvent has waited for a callback that was running
    EXPECT_NE(timeKillEvent(id), 0u);
    EXPECT_FALSE(probe.late);
    EXPECT_EQ(timeSetEvent(0, 1, count_call, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 1, nullptr, 0, TIME_PERIODIC), 0u);
}

} // namespace
