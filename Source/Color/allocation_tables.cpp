#include "Color/allocation_tables.h"

#include "Platform/DAR32_14/dar_memory.h"

namespace {
uint8_t* g_block = nullptr;
}

bool create_global_allocation_tables() {
    if (!g_block) g_block = reinterpret_cast<uint8_t*>(alloc_ptr_clear(1024));
    return g_block != nullptr;
}

uint8_t* global_allocation_table(int index) {
    if (!g_block || index < 0 || index > 3) return nullptr;
    return g_block + 256 * index;
}
