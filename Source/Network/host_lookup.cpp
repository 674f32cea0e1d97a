/*
 * Looks up host names without blocking, through Winsock's asynchronous calls and window messages.
 * begin_host_lookup takes a free slot and starts the request; the reply arrives as a message whose
 * number names the slot, and handle_host_lookup_reply passes the result to the callback. The frame
 * window must exist first.
 */
#include "Network/host_lookup.h"

#include <cstring>

#include "Base/app_globals.h"
#include "Network/network_session.h"
#include "Platform/Win32/win32_winsock.h"

namespace {

// A non-null task marks the slot as taken. Winsock writes into reply while the request runs, so
// the buffer must stay in place.
struct lookup_slot {
    HANDLE task = nullptr;
    host_lookup_done done;
    alignas(hostent) char reply[MAXGETHOSTSTRUCT];
};
lookup_slot lookup_slots[kHostLookupSlots];

// The first IPv4 address of a reply the platform wrote, checked against its own length.
bool first_address(const lookup_slot& slot, intptr_t lParam, uint32_t* ip) {
    if (WSAGETASYNCERROR(lParam) != 0 || WSAGETASYNCBUFLEN(lParam) > int(sizeof slot.reply)) return false;
    const auto* entry = reinterpret_cast<const hostent*>(slot.reply);
    if (entry->h_addrtype != AF_INET || entry->h_length != 4 || entry->h_addr_list == nullptr ||
        entry->h_addr_list[0] == nullptr)
        return false;
    uint32_t network = 0;
    std::memcpy(&network, entry->h_addr_list[0], 4);
    *ip = ntohl(network);
    return true;
}

} // namespace

bool begin_host_lookup(const std::string& name, host_lookup_done done) {
    if (g_shell.frame_window == nullptr || name.empty()) return false;
    for (int i = 0; i < kHostLookupSlots; ++i) {
        lookup_slot& slot = lookup_slots[i];
        if (slot.task != nullptr) continue;
        slot.task = WSAAsyncGetHostByName(g_shell.frame_window, UINT(kHostLookupFirstMessage + uint32_t(i)),
                                          name.c_str(), slot.reply, int(sizeof slot.reply));
        if (slot.task == nullptr) return false;
        slot.done = std::move(done);
        return true;
    }
    return false;
}

// The callbacks are dropped without being called.
void cancel_host_lookups() {
    for (lookup_slot& slot : lookup_slots) {
        if (slot.task == nullptr) continue;
        (void)WSACancelAsyncRequest(slot.task);
        slot.task = nullptr;
        slot.done = nullptr;
    }
}

bool host_lookup_pending() {
    for (const lookup_slot& slot : lookup_slots)
        if (slot.task != nullptr) return true;
    return false;
}

intptr_t handle_host_lookup_reply(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message < kHostLookupFirstMessage || message >= kHostLookupFirstMessage + kHostLookupSlots) return 0;
    lookup_slot& slot = lookup_slots[message - kHostLookupFirstMessage];
    // A reply of a look-up cancelled meanwhile, or a message nobody asked for.
    if (slot.task == nullptr || reinterpret_cast<uintptr_t>(slot.task) != wParam) return 0;
    slot.task = nullptr;
    // The slot is emptied and the address read before the callback runs, because the callback may
    // start another look-up that reuses this slot and its buffer.
    const host_lookup_done done = std::move(slot.done);
    slot.done = nullptr;
    uint32_t ip = 0;
    const bool found = first_address(slot, lParam, &ip);
    if (done) done(found, ip);
    return 0;
}
