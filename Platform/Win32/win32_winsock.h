#pragma once
// WinSock 1.1's UDP calls and the multimedia timer, over BSD sockets and a thread. The calls whose names
// and shapes BSD shares (socket, bind, sendto, recvfrom, getsockname, htons, inet_addr) are the system's
// own; these are the ones WinSock adds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

#include "Platform/Win32/win32_types.h"

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;
constexpr long FIONBIO_WINSOCK = 0x8004667E; // FIONBIO as WinSock numbers it
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSANOTINITIALISED = 10093;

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

// Multimedia timers: the callback runs on a thread of its own every `delay` milliseconds
// (TIME_PERIODIC) or once (TIME_ONESHOT), until timeKillEvent.
using LPTIMECALLBACK = void (*)(UINT timer, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
// Stops the timer and waits until its callback has returned; 0 on success.
UINT timeKillEvent(UINT timer);
