#pragma once
// WinSock 1.1's UDP calls, its asynchronous host look-up and the multimedia timer, over BSD sockets and
// threads. The calls whose names and shapes BSD shares (socket, bind, sendto, recvfrom, getsockname, htons,
// inet_addr, struct hostent) are the system's own; these are the ones WinSock adds.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <vector>

#include "Platform/Win32/win32_types.h"

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;
constexpr long FIONBIO_WINSOCK = 0x8004667E; // FIONBIO as WinSock numbers it
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

struct WSADATA {
    uint16_t wVersion;
    uint16_t wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};

// Version 1.1 and later are granted; there is nothing else to start.
int WSAStartup(uint16_t requested, WSADATA* data);
int WSACleanup();
// The last failure of a call on this thread, as a WinSock number where one applies.
int WSAGetLastError();
int closesocket(SOCKET s);
// Only FIONBIO_WINSOCK: a non-zero argument makes the socket's calls return at once.
int ioctlsocket(SOCKET s, long command, uint32_t* argument);
// Waits up to `milliseconds` for a datagram on the socket: 1 when one waits, 0 on time-out, -1 on failure.
int win32_wait_readable(SOCKET s, int milliseconds);

// Asynchronous host look-up: the name is looked up on a thread of its own; when done, a hostent (its
// arrays and addresses within the buffer, addresses in network order) is in `buffer` and `message` is
// posted to `window` with the task handle as wParam and WSAMAKEASYNCREPLY(length needed, error) as
// lParam. Null when the look-up cannot start. A cancelled look-up writes and posts nothing.
constexpr int MAXGETHOSTSTRUCT = 1024;
constexpr LPARAM WSAMAKEASYNCREPLY(int length, int error) {
    return LPARAM((uint32_t(error) & 0xFFFF) << 16 | (uint32_t(length) & 0xFFFF));
}
constexpr int WSAGETASYNCBUFLEN(LPARAM reply) {
    return int(uint32_t(reply) & 0xFFFF);
}
constexpr int WSAGETASYNCERROR(LPARAM reply) {
    return int(uint32_t(reply) >> 16 & 0xFFFF);
}
HANDLE WSAAsyncGetHostByName(HWND window, UINT message, const char* name, char* buffer, int length);
// 0 when the look-up was still running (nothing is posted for it), SOCKET_ERROR otherwise.
int WSACancelAsyncRequest(HANDLE task);
// What a look-up's thread asks: the IPv4 addresses (host order) of a name; 0 or a WinSock error. The
// system's resolver unless one is given (tests give one that never reaches the network; null: the
// system's again).
using win32_host_resolver = int (*)(const char* name, std::vector<uint32_t>* addresses);
void win32_set_host_resolver(win32_host_resolver resolver);

// Multimedia timers: the callback runs on a thread of its own every `delay` milliseconds
// (TIME_PERIODIC) or once (TIME_ONESHOT), until timeKillEvent.
using LPTIMECALLBACK = void (*)(UINT timer, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
// Stops the timer and waits until its callback has returned; 0 on success.
UINT timeKillEvent(UINT timer);
