#include "Text/glyph_record_pool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A record given back is out of bounds to the address checker until it is taken again, so that a glyph
// used after its deletion is still caught though its memory stays in the pool.
#define GLYPH_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GLYPH_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GLYPH_POOL_POISON(p, n) ((void)(p), (void)(n))
#define GLYPH_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t kLargestBlockRecords = 1024;

size_t round_up(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

CGlyphRecordPool::~CGlyphRecordPool() {
    // The blocks go back to the heap whole, their records readable to it again.
    for (free_record* r = free_records; r != nullptr;) {
        GLYPH_POOL_UNPOISON(r, record_size);
        r = r->next;
    }
    while (blocks != nullptr) {
        block_header* b = blocks;
        blocks = b->next;
        ::operator delete(static_cast<void*>(b));
    }
}

void* CGlyphRecordPool::Take(size_t size, size_t alignment) {
    // A record holds the link of the free list when given back, and records keep the alignment.
    const size_t step = round_up(std::max(size, sizeof(free_record)), alignment);
    record_size = step;
    if (free_records != nullptr) {
        free_record* r = free_records;
        GLYPH_POOL_UNPOISON(r, step);
        free_records = r->next;
        return r;
    }
    if (records_left == 0) {
        const size_t header = round_up(sizeof(block_header), alignment);
        const size_t n = next_block_records;
        void* memory = ::operator new(header + n * step, std::nothrow);
        if (memory == nullptr) return nullptr;
        auto* b = static_cast<block_header*>(memory);
        b->next = blocks;
        blocks = b;
        next_record = static_cast<unsigned char*>(memory) + header;
        records_left = n;
        next_block_records = std::min(n * 2, kLargestBlockRecords);
    }
    void* r = next_record;
    next_record += step;
    --records_left;
    return r;
}

void CGlyphRecordPool::GiveBack(void* record) {
    if (record == nullptr) return;
    auto* r = static_cast<free_record*>(record);
    r->next = free_records;
    free_records = r;
    GLYPH_POOL_POISON(r, record_size);
}
