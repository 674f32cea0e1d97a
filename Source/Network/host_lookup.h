#pragma once
// Looking a site's name up without holding the program up: the platform's look-up runs on a thread of its
// own and posts its reply to the frame as one of WM_USER+100 to WM_USER+107 (one message for each look-up
// under way), which the frame's procedure hands to handle_host_lookup_reply on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Win32/win32_messages.h"

constexpr uint32_t kHostLookupFirstMessage = WM_USER + 100;
constexpr int kHostLookupSlots = 8;

// What a look-up found: the name's first IPv4 address (host order), or nothing.
using host_lookup_done = std::function<void(bool found, uint32_t ip)>;
// Starts looking `name` up, its reply posted to the frame; `done` runs when it arrives. False when no
// frame exists, every slot is taken or the look-up cannot start.
bool begin_host_lookup(const std::string& name, host_lookup_done done);
// Forgets every look-up under way: their replies, should they still come, are not acted on.
void cancel_host_lookups();
bool host_lookup_pending();
