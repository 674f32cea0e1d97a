/*
 * Keeps four equally long row buffers that grow and never shrink.
 */
#include "DocumentWindows/view_row_buffers.h"

#include "Platform/DAR32_14/dar_memory.h"

namespace {
uint32_t* g_buffers[4] = {};
int32_t g_length = 0;
} // namespace

bool alloc_view_row_buffers(int32_t n) {
    if (n <= g_length) return true;
    // The upper bound keeps n * 4 from overflowing int32_t.
    if (n <= 0 || n > (INT32_MAX / 4)) return false;
    uint32_t* fresh[4] = {};
    for (auto& b : fresh) {
        b = reinterpret_cast<uint32_t*>(alloc_ptr(n * 4));
        if (b == nullptr) {
            for (auto* f : fresh)
                free_ptr(reinterpret_cast<Ptr>(f));
            return false;
        }
    }
    // The old buffers go only once all four new ones exist. Contents are not carried over, and
    // pointers fetched earlier become invalid.
    for (int i = 0; i < 4; ++i) {
        free_ptr(reinterpret_cast<Ptr>(g_buffers[i]));
        g_buffers[i] = fresh[i];
    }
    g_length = n;
    return true;
}

uint32_t* view_row_buffer(int index) {
    return index >= 0 && index < 4 ? g_buffers[index] : nullptr;
}
