#pragma once
// The global allocation tables of the colour code: one 1024-byte block split into four 256-byte tables.
#include <cstdint>

bool create_global_allocation_tables();
uint8_t* global_allocation_table(int index); // 0..3; null before creation
