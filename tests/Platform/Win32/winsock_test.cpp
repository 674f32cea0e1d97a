// WinSock's calls over BSD sockets and the multimedia timer over a thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Win32/win32_winsock.h"
#include "win32_test_support.h"

namespace {

TEST(winsock, StartupGrantsVersionOneOneAndLater) {
    struct row {
        uint16_t requested;
        int result;
    };
    // The version word holds the major number in its low byte and the minor in its high byte, so
    // 0x0001 asks for 1.0 and 0x0100 for 0.1. Both lie below 1.1 and are refused, while 0x0202 is
    // granted.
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
    // The port stays 0 from the initialiser, so bind lets the system pick a free one. getsockname
    // then writes the chosen port back into `a`, which makes `a` the address the socket can send
    // to itself.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t n = sizeof a;
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &n), 0);
    uint32_t on = 1;
    // Must come before the first recvfrom: nothing has been sent yet, and a blocking socket would
    // wait there forever.
    ASSERT_EQ(ioctlsocket(s, FIONBIO_WINSOCK, &on), 0);
    EXPECT_EQ(ioctlsocket(s, 0x1234, &on), SOCKET_ERROR);
    char buffer[16];
    EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_EQ(sendto(s, "RUVI", 4, 0, reinterpret_cast<sockaddr*>(&a), sizeof a), 4);
    // The socket is still non-blocking, so reading before the datagram has arrived would fail
    // again with WSAEWOULDBLOCK.
    ASSERT_EQ(win32_wait_readable(s, 10000), 1);
    EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), 4);
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), 10038); // no longer a socket
}

// Shared by the timer's thread and the test. `lock` guards `calls`; the two flags are atomic
// because they are used without it. The probe has to outlive the timer, which holds only its
// address.
struct timer_probe {
    std::mutex lock;
    std::condition_variable changed;
    int calls = 0;
    std::atomic<bool> killed{false};
    std::atomic<bool> late{false};
};

void count_call(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* p = reinterpret_cast<timer_probe*>(user);
    // Tested before taking the lock, so a callback that starts after the kill is recorded even if
    // it then has to wait.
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
        // The wait gives up the lock while it sleeps, which lets count_call raise `calls`. The
        // block ends before timeKillEvent because that call waits for a running callback; still
        // holding the lock here would leave the two waiting for each other.
        std::unique_lock<std::mutex> wait(probe.lock);
        // Generous: the outcome, not the time, is what is checked.
        ASSERT_TRUE(probe.changed.wait_for(wait, std::chrono::seconds(20), [&] { return probe.calls >= 3; }));
    }
    EXPECT_EQ(timeKillEvent(id), 0u);
    probe.killed = true; // timeKillEvent has waited for a callback that was running
    EXPECT_NE(timeKillEvent(id), 0u);
    EXPECT_FALSE(probe.late);
    // A zero delay and a null callback are both turned down with id 0. No timer may start here:
    // count_call would be handed a null probe.
    EXPECT_EQ(timeSetEvent(0, 1, count_call, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 1, nullptr, 0, TIME_PERIODIC), 0u);
}

// Host look-ups, answered by a resolver of the test: no name is ever looked up for real.
int test_resolver(const char* name, std::vector<uint32_t>* addresses) {
    const std::string n = name;
    // Addresses are given in host byte order; the reply carries them in network order, and the
    // test turns them back with ntohl.
    if (n == "two.test") {
        *addresses = {INADDR_LOOPBACK, 0x0A000002};
        return 0;
    }
    // Success with no address added, which the look-up has to report as WSANO_DATA rather than as
    // an empty entry.
    if (n == "empty.test") return 0;
    return WSAHOST_NOT_FOUND;
}

// A resolver that holds its look-up until the test lets it go.
std::mutex held_lock;
// One condition variable serves both directions, the test's release and the resolver's return, so
// each side waits on its own flag, guarded by held_lock.
std::condition_variable held_wake;
bool held_released = false;
bool held_returned = false;
int holding_resolver(const char* name, std::vector<uint32_t>* addresses) {
    // Other names are answered at once, so a second look-up can finish while this resolver is
    // installed.
    if (std::string(name) != "held.test") return test_resolver(name, addresses);
    std::unique_lock<std::mutex> wait(held_lock);
    held_wake.wait(wait, [] { return held_released; });
    addresses->push_back(INADDR_LOOPBACK);
    held_returned = true;
    held_wake.notify_all();
    return 0;
}

constexpr UINT kLookupMessage = WM_USER + 100;

class HostLookup : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        register_class("Looker");
        window =
            CreateWindowExA(0, "Looker", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        win32_set_host_resolver(test_resolver);
    }
    void TearDown() override {
        win32_set_host_resolver(nullptr);
        Win32Test::TearDown();
    }
    // Pumps until the look-up's reply has come (a look-up's thread answers at once here).
    const logged_message* reply_of(HANDLE task) {
        // Gives up after 2000 rounds of 5 ms, about 10 seconds, and returns null. Otherwise the
        // result points at the log's own entry, so read it before pumping again.
        for (int i = 0; i < 2000; ++i) {
            pump();
            for (const logged_message& m : message_log())
                if (m.message == kLookupMessage && m.wParam == WPARAM(task)) return &m;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return nullptr;
    }
    HWND window = nullptr;
};

TEST_F(HostLookup, TheReplyIsAHostEntryInTheBufferOrAWinSockError) {
    const struct {
        const char* name;
        int error;
        std::vector<uint32_t> addresses;
    } rows[] = {
        {"two.test", 0, {INADDR_LOOPBACK, 0x0A000002}},
        {"empty.test", WSANO_DATA, {}},
        {"nowhere.test", WSAHOST_NOT_FOUND, {}},
    };
    for (const auto& r : rows) {
        // The reply puts a hostent at the start of the buffer, so a plain char array needs that
        // type's alignment.
        alignas(hostent) char buffer[MAXGETHOSTSTRUCT];
        HANDLE task = WSAAsyncGetHostByName(window, kLookupMessage, r.name, buffer, sizeof buffer);
        ASSERT_NE(task, nullptr) << r.name;
        const logged_message* reply = reply_of(task);
        ASSERT_NE(reply, nullptr) << r.name;
        EXPECT_EQ(reply->hwnd, window);
        ASSERT_EQ(WSAGETASYNCERROR(reply->lParam), r.error) << r.name;
        if (r.error != 0) continue;
        const auto* entry = reinterpret_cast<const hostent*>(buffer);
        EXPECT_LE(WSAGETASYNCBUFLEN(reply->lParam), int(sizeof buffer));
        EXPECT_STREQ(entry->h_name, r.name);
        EXPECT_EQ(entry->h_addrtype, AF_INET);
        EXPECT_EQ(entry->h_length, 4);
        EXPECT_EQ(entry->h_aliases[0], nullptr);
        std::vector<uint32_t> found;
        // The list ends with a null pointer. Each entry points at four raw bytes, copied out
        // because they need not be aligned for a uint32_t.
        for (char** a = entry->h_addr_list; *a != nullptr; ++a) {
            uint32_t network;
            std::memcpy(&network, *a, 4);
            found.push_back(ntohl(network));
        }
        EXPECT_EQ(found, r.addresses) << r.name;
    }
}

TEST_F(HostLookup, ABufferTooSmallIsLeftAloneAndTheReplySaysWhatItNeeds) {
    // Room for the hostent itself, so the request is accepted, but "two.test" with its terminator
    // already takes 9 bytes of the 8 left over. One byte less than a hostent, tried below, is
    // refused at once with a null handle.
    alignas(hostent) char buffer[sizeof(hostent) + 8];
    std::memset(buffer, 0x5A, sizeof buffer);
    HANDLE task = WSAAsyncGetHostByName(window, kLookupMessage, "two.test", buffer, sizeof buffer);
    ASSERT_NE(task, nullptr);
    const logged_message* reply = reply_of(task);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(WSAGETASYNCERROR(reply->lParam), WSAENOBUFS);
    EXPECT_GT(WSAGETASYNCBUFLEN(reply->lParam), int(sizeof buffer));
    for (char c : buffer)
        ASSERT_EQ(c, 0x5A);
    EXPECT_EQ(WSAAsyncGetHostByName(window, kLookupMessage, "two.test", buffer, int(sizeof(hostent)) - 1),
              nullptr);
    EXPECT_EQ(WSAAsyncGetHostByName(window, kLookupMessage, nullptr, buffer, sizeof buffer), nullptr);
}

TEST_F(HostLookup, ACancelledLookUpWritesAndPostsNothing) {
    win32_set_host_resolver(holding_resolver);
    // These flags outlast a test, so they are cleared before the look-up's thread can read them.
    held_released = held_returned = false;
    auto* buffer = new (std::align_val_t(alignof(hostent))) char[MAXGETHOSTSTRUCT];
    std::memset(buffer, 0x5A, MAXGETHOSTSTRUCT);
    HANDLE held = WSAAsyncGetHostByName(window, kLookupMessage, "held.test", buffer, MAXGETHOSTSTRUCT);
    ASSERT_NE(held, nullptr);
    // The look-up cannot have finished yet, since its resolver waits for held_released.
    EXPECT_EQ(WSACancelAsyncRequest(held), 0);
    EXPECT_EQ(WSACancelAsyncRequest(held), SOCKET_ERROR) << "no longer running";
    {
        std::unique_lock<std::mutex> wait(held_lock);
        held_released = true;
        held_wake.notify_all();
        held_wake.wait(wait, [] { return held_returned; });
    }
    // Another look-up's reply comes after the cancelled one's thread has had its say.
    alignas(hostent) char other[MAXGETHOSTSTRUCT];
    ASSERT_NE(reply_of(WSAAsyncGetHostByName(window, kLookupMessage, "two.test", other, sizeof other)),
              nullptr);
    for (int i = 0; i < MAXGETHOSTSTRUCT; ++i)
        ASSERT_EQ(buffer[i], 0x5A) << i;
    ::operator delete[](buffer, std::align_val_t(alignof(hostent)));
    // The second look-up's reply is in the log too, so replies are told apart by task handle.
    for (const logged_message& m : message_log())
        if (m.message == kLookupMessage)
            EXPECT_NE(m.wParam, WPARAM(held)) << "a cancelled look-up posts nothing";
}

} // namespace
