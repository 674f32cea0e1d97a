#pragma once
// Byte order of resource data: resources are stored big-endian and used in the processor's order. One
// routine knows the field layout of every type the program stores; the window layer calls it through the
// start record's callback, and code that moves resource data itself calls it directly.
#include <cstdint>

// The resource types whose position (type index) the window layer and the program share, ended by 0.
constexpr int resource_type_count = 95;
extern const uint32_t resource_type_table[resource_type_count + 1];

// Directions of swap_resource_by_type.
constexpr int32_t kResourceToStored = 0; // memory order to stored order, before writing
constexpr int32_t kResourceToMemory = 1; // stored order to memory order, after reading

// Converts size bytes at data in place. A type index outside the table, or a type without a layout, is left
// as it is. No field or record beyond size is touched. Returns 1.
int32_t swap_resource_by_type(int32_t direction, int16_t type_index, int32_t size, void* data);

// The type index of a four-character type (a linear search up to the 0 entry), -1 when not listed.
int16_t resource_type_index(uint32_t type);
