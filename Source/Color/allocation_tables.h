#pragma once
// Start-up's readying of the channel look-up tables (channel_luts.h): they live in the program's data for
// the whole run, so readying them is setting them to identity.
#include <cstdint>

// The four tables identity and their flag set; true (the tables need no memory of their own).
bool alloc_channel_luts();
