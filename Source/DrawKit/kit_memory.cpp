#include "DrawKit/kit_memory.h"

#include <cstddef>
#include <cstring>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// The size is the 32 bits just before the caller's address. The header is padded to the layer's own
// alignment so that a block may hold any record, as the layer's pointer blocks can; only its last four
// bytes are used.
constexpr uint32_t kHeaderBytes = alignof(std::max_align_t);
static_assert(kHeaderBytes >= sizeof(uint32_t));

// The extra room asked for when a plain block is refused the first time.
constexpr uint64_t kRetryMargin = 128000;

void prepare_room(uint64_t bytes) {
    // Whether or not the tile library could make room, the allocation is tried: the layer may still
    // have the memory.
    static_cast<void>(RIP_instance().GetTileManager().memory_prep(bytes));
}

uint32_t* size_field(const void* block) {
    return reinterpret_cast<uint32_t*>(static_cast<char*>(const_cast<void*>(block)) - sizeof(uint32_t));
}

char* header_of(void* block) {
    return static_cast<char*>(block) - kHeaderBytes;
}

void* alloc_kit_block(uint32_t n, bool zeroed) {
    const uint64_t total = uint64_t(n) + kHeaderBytes;
    // The layer's blocks are counted in 32 signed bits.
    if (total > uint64_t(INT32_MAX)) return nullptr;
    prepare_room(total);
    Ptr p = alloc_ptr(static_cast<int32_t>(total));
    if (!p) return nullptr;
    void* block = p + kHeaderBytes;
    *size_field(block) = n;
    if (zeroed) std::memset(block, 0, n);
    return block;
}

} // namespace

void* kit_alloc_block(uint32_t n) {
    return alloc_kit_block(n, false);
}

void* kit_alloc_block_zeroed(uint32_t n) {
    return alloc_kit_block(n, true);
}

void* kit_realloc_block(void* block, uint32_t n) {
    void* fresh = alloc_kit_block(n, false);
    if (!fresh) return nullptr;
    const uint32_t old_size = kit_block_size(block);
    const uint32_t keep = old_size < n ? old_size : n;
    if (keep > 0) std::memcpy(fresh, block, keep);
    kit_free_block(block);
    return fresh;
}

void kit_free_block(void* block) {
    free_ptr(header_of(block));
}

uint32_t kit_block_size(const void* block) {
    return *size_field(block);
}

Ptr alloc_ptr_retry(int32_t n) {
    prepare_room(uint64_t(n < 0 ? 0 : n));
    if (Ptr p = alloc_ptr(n)) return p;
    prepare_room(uint64_t(n < 0 ? 0 : n) + kRetryMargin);
    return alloc_ptr(n);
}

Handle new_handle_prepared(int32_t n) {
    prepare_room(uint64_t(n < 0 ? 0 : n));
    return NewHandle(n);
}
