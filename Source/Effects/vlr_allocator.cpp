/*
 * Carves small counted records out of large blocks and takes them back into rings of free holes.
 * An allocation searches the current block, then the other blocks, and adds a block when none has
 * room; a release finds its block through the header in front of the record and merges the bytes
 * with adjoining holes. Merging rests on each ring staying in address order from first_hole,
 * searching on current_hole belonging to current_block. The table lives inside its first block, so
 * that block must outlast the others.
 */
#include "Effects/vlr_allocator.h"

#include <cstring>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int64_t align_up(int64_t n, int64_t to) {
    return (n + to - 1) / to * to;
}

// Bitmap bytes of a block: one bit per descriptor, rounded up to a multiple of 4.
int64_t bitmap_bytes(int32_t holes) {
    return align_up((static_cast<int64_t>(holes) + 7) / 8, 4);
}

// Offsets inside a block's memory: [table, first block only] header, bitmap, descriptors, data area.
struct block_layout {
    int64_t header, bitmap, holes, data, total;
};

// Adds up in 64 bits so that the caller can compare the total with INT32_MAX before narrowing it.
// With 8-byte pointers, a first block of 60000 data bytes and 300 descriptors has its block header
// at 40, bitmap at 104, descriptors at 144 and data at 9744, 69744 bytes in all.
block_layout layout_of(int32_t data_size, int32_t holes, bool first) {
    block_layout l{};
    l.header = first ? align_up(sizeof(vlr_table), kVlrRecordAlign) : 0;
    l.bitmap = l.header + align_up(sizeof(vlr_block), kVlrRecordAlign);
    l.holes = l.bitmap + align_up(bitmap_bytes(holes), kVlrRecordAlign);
    l.data = l.holes + static_cast<int64_t>(holes) * static_cast<int64_t>(sizeof(vlr_hole));
    l.total = l.data + data_size;
    return l;
}

vlr_header* header_of(void* record) {
    return reinterpret_cast<vlr_header*>(static_cast<char*>(record) - kVlrHeaderBytes);
}

// The first hole of the block's ring, from start on, that keeps at least the remnant after need bytes.
vlr_hole* fitting_hole(vlr_hole* start, int32_t need) {
    vlr_hole* h = start;
    do {
        // The remnant keeps a hole from shrinking to nothing, so a carve never has to give up its
        // descriptor; the sum is 64-bit so that it cannot overflow.
        if (static_cast<int64_t>(h->size) >= static_cast<int64_t>(need) + kVlrMinRemnant) return h;
        h = h->next;
    } while (h != start);
    return nullptr;
}

void insert_hole_before(vlr_hole* at, vlr_hole* h) {
    h->next = at;
    h->prev = at->prev;
    at->prev->next = h;
    at->prev = h;
}

// A new descriptor for [r, r + size) in front of at; false when every descriptor is in use.
vlr_hole* new_hole(vlr_block* block, vlr_hole* at, char* r, int32_t size) {
    const auto holes = static_cast<uint16_t>(block->table->holes_per_block);
    const uint16_t index = find_free_vlr_bit(block->bitmap, holes, 0);
    if (index >= holes) return nullptr;
    set_vlr_bit(block->bitmap, index);
    vlr_hole* h = &block->holes[index];
    h->start = r;
    h->size = size;
    insert_hole_before(at, h);
    return h;
}

} // namespace

void set_vlr_bit(uint8_t* bitmap, uint16_t index) {
    bitmap[index >> 3] = static_cast<uint8_t>(bitmap[index >> 3] | (1u << (index & 7)));
}

void clear_vlr_bit(uint8_t* bitmap, uint16_t index) {
    bitmap[index >> 3] = static_cast<uint8_t>(bitmap[index >> 3] & ~(1u << (index & 7)));
}

bool test_vlr_bit(const uint8_t* bitmap, uint16_t index) {
    return (bitmap[index >> 3] & (1u << (index & 7))) != 0;
}

uint16_t find_free_vlr_bit(const uint8_t* bitmap, uint16_t end, uint16_t start) {
    for (uint16_t i = start; i < end; ++i)
        if (!test_vlr_bit(bitmap, i)) return i;
    return end;
}

bool vlr_add_block(vlr_table* table, bool first, vlr_table** out) {
    if (table == nullptr) return false;
    const block_layout l = layout_of(table->data_size, table->holes_per_block, first);
    if (l.total > INT32_MAX) return false;
    if (!RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(l.total))) return false;
    char* memory = alloc_ptr(static_cast<int32_t>(l.total));
    if (memory == nullptr) return false;

    if (first) {
        // The template may be a local variable: from here on table means the copy, so the links
        // and the block count below are written into the block's own memory.
        std::memcpy(memory, table, sizeof(vlr_table));
        table = reinterpret_cast<vlr_table*>(memory);
        if (out != nullptr) *out = table;
    }
    auto* block = reinterpret_cast<vlr_block*>(memory + l.header);
    block->table = table;
    block->memory = memory;
    block->bitmap = reinterpret_cast<uint8_t*>(memory + l.bitmap);
    block->holes = reinterpret_cast<vlr_hole*>(memory + l.holes);
    block->data = memory + l.data;
    if (first) {
        block->next = block;
        block->prev = block;
        table->first_block = block;
    } else {
        vlr_block* after = table->first_block;
        block->next = after->next;
        block->prev = after;
        after->next->prev = block;
        after->next = block;
    }

    std::memset(block->bitmap, 0, static_cast<size_t>(l.holes - l.bitmap));
    set_vlr_bit(block->bitmap, 0);
    vlr_hole* hole = &block->holes[0];
    hole->start = block->data;
    hole->size = table->data_size;
    hole->next = hole;
    hole->prev = hole;
    block->first_hole = hole;

    table->current_block = block;
    table->current_hole = hole;
    --table->blocks_allowed;
    return true;
}

vlr_table* vlr_new_table(int32_t data_size, int32_t holes_per_block) {
    // Descriptors are numbered by 16-bit indexes, and the data area must hold a header at least.
    if (data_size <= kVlrHeaderBytes || holes_per_block < 1 || holes_per_block > INT16_MAX) return nullptr;
    vlr_table model{};
    model.data_size = data_size;
    model.holes_per_block = holes_per_block;
    model.blocks_allowed = INT32_MAX;
    vlr_table* table = nullptr;
    if (!vlr_add_block(&model, true, &table)) return nullptr;
    return table;
}

void* VLRALLOC(vlr_table* table, int32_t size) {
    // Without a table (its making failed at start-up) every request fails.
    if (table == nullptr || size < 0) return nullptr;
    // A size of 20 becomes 24 + 16 = 40 bytes; a size of 0 still takes a 16-byte header and gives
    // a non-null address.
    const int64_t need64 = align_up(size, kVlrRecordAlign) + kVlrHeaderBytes;
    // Equality is refused as well, so even a fresh block keeps a non-empty hole: with 60000 data
    // bytes, size 59976 needs 59992 and leaves 8, while 59984 needs 60000 and fails.
    if (need64 >= table->data_size) {
        show_text_alert("Corrupt hole size in VLRALLOC");
        return nullptr;
    }
    const auto need = static_cast<int32_t>(need64);

    vlr_block* block = table->current_block;
    vlr_hole* hole = fitting_hole(table->current_hole, need);
    if (hole == nullptr) {
        for (vlr_block* b = table->current_block->next; b != table->current_block; b = b->next) {
            hole = fitting_hole(b->first_hole, need);
            if (hole != nullptr) {
                block = b;
                break;
            }
        }
    }
    if (hole == nullptr) {
        // A fresh block's single hole is taken whatever it leaves over.
        if (table->blocks_allowed <= 0 || !vlr_add_block(table, false, nullptr)) return nullptr;
        block = table->current_block;
        hole = block->first_hole;
    }

    char* r = hole->start;
    // Cutting from the low end keeps the same descriptor for what remains, so neither the ring
    // order nor the bitmap changes.
    hole->start += need;
    hole->size -= need;
    table->current_block = block;
    // The next search begins one hole earlier, or at this same hole when it is the block's only
    // one.
    table->current_hole = hole->prev;

    auto* header = reinterpret_cast<vlr_header*>(r);
    header->use_count = 1;
    header->total_size = need;
    header->block = block;
    return r + kVlrHeaderBytes;
}

void VLRFREE(vlr_table* table, void* record) {
    if (table == nullptr || record == nullptr) return;
    vlr_header* header = header_of(record);
    vlr_block* block = header->block;
    if (block == nullptr || block->table != table) {
        show_text_alert("Bad Table Address in VLRFREE");
        return;
    }
    if (--header->use_count > 0) return;

    char* r = reinterpret_cast<char*>(header);
    const int32_t size = header->total_size;
    char* end = r + size;
    vlr_hole* first = block->first_hole;
    vlr_hole* h = first;
    do {
        // The walk goes upward from the lowest hole, so a hole ending at the record is met before
        // one starting behind it; that is how a record between two holes joins both.
        if (h->start + h->size == r) {
            h->size += size;
            vlr_hole* after = h->next;
            // A ring of one hole has itself as neighbour. A hole absorbed here is never
            // first_hole, since it lies above h, so only current_hole may have to move off the
            // freed descriptor.
            if (after != h && after->start == end) {
                h->size += after->size;
                after->prev->next = after->next;
                after->next->prev = after->prev;
                clear_vlr_bit(block->bitmap, static_cast<uint16_t>(after - block->holes));
                if (table->current_hole == after) table->current_hole = h;
            }
            return;
        }
        if (h->start == end) {
            h->start = r;
            h->size += size;
            return;
        }
        // The first hole beyond the record marks its place in address order; a descriptor put
        // before the lowest hole becomes the new first_hole.
        if (h->start > end) {
            // With no descriptor left the bytes stay lost.
            vlr_hole* made = new_hole(block, h, r, size);
            if (made != nullptr && h == first) block->first_hole = made;
            return;
        }
        h = h->next;
    } while (h != first);
    // The record lies beyond the last hole: the new descriptor goes after it, in front of the first.
    new_hole(block, first, r, size);
}

void vlr_dispose_table_for_testing(vlr_table* table) {
    if (table == nullptr) return;
    vlr_block* first = table->first_block;
    // Each next is read before its block is freed, since the links lie in the freed memory.
    for (vlr_block* b = first->next; b != first;) {
        vlr_block* next = b->next;
        free_ptr(b->memory);
        b = next;
    }
    free_ptr(first->memory);
}
