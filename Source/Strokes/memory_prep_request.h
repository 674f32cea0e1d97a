#pragma once
// Room for a large allocation, asked of the tile library by a 64-bit byte count given as two halves.
#include <cstdint>

// False when the room cannot be made.
bool prepare_memory_bytes(uint32_t low, uint32_t high);
