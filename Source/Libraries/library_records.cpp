// The records and blocks of library block files: walking, reading, adding, freeing and rewriting records,
// and taking and giving back the blocks that tiles and record blocks live in.
#include <algorithm>
#include <cstring>

#include "Base/byte_fields.h"
#include "Libraries/library_file_access.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8. is_whole_record_block refuses a span
// that is not such a multiple.
int32_t padded(int32_t size) {
    return (size + 3) & ~3;
}

// The copy is a new handle that passes to the caller, so it outlives the cached block its bytes
// come from.
Handle copy_of(const uint8_t* data, int32_t size) {
    Handle h = NewHandle(size);
    if (h && size > 0) std::memcpy(*h, data, size_t(size));
    return h;
}

// The span counts head, data and padding and leads to the next record; the size counts the data
// alone. Five bytes of data give a size of 5 and a span of at least the head plus 8.
void put_record_head(uint8_t* at, OSType type, int32_t span, int32_t size) {
    be_put32(at, type);
    library_put_i32(at + 4, span);
    library_put_i32(at + 8, size);
}

// Joins each run of 'FREE' records of the cached block into one.
void join_free_records(uint8_t* bytes) {
    // Offset of the first record of the current free run, -1 outside one.
    int32_t free_at = -1;
    // Records start at byte 8, after the block's type and the number of the next block in the
    // chain.
    for (int32_t offset = 8; offset < kLibraryBlockSize;) {
        uint8_t* r = bytes + offset;
        const int32_t span = library_get_i32(r + 4);
        if (be_get32(r) != kLibraryFreeRecordType) {
            free_at = -1;
        } else if (free_at < 0) {
            free_at = offset;
        } else {
            // Free records at 8 with span 40 and at 48 with span 24 become one at 8 with span 64.
            // free_at stays at 8, so a third one right after them joins too.
            const int32_t joined = library_get_i32(bytes + free_at + 4) + span;
            put_record_head(bytes + free_at, kLibraryFreeRecordType, joined, joined - kLibraryRecordHead);
        }
        offset += span;
    }
}

// Room for need bytes (head included) in the block: the offset of a 'FREE' record taken for it, -1 when none.
int32_t take_room(uint8_t* bytes, int32_t need, OSType type, int32_t size) {
    // First fit: the free record with the lowest offset that is large enough is taken.
    for (int32_t offset = 8; offset < kLibraryBlockSize;) {
        uint8_t* r = bytes + offset;
        const int32_t span = library_get_i32(r + 4);
        if (be_get32(r) == kLibraryFreeRecordType && span >= need) {
            // A remainder too small for a record head stays with the new record.
            const int32_t rest = span - need;
            // A free span of need + 4 is taken whole, as 4 bytes cannot hold a head. The extra
            // bytes count in the new record's span, so freeing it gives them back.
            const int32_t taken = rest >= kLibraryRecordHead ? need : span;
            put_record_head(r, type, taken, size);
            std::memset(r + kLibraryRecordHead, 0, size_t(taken - kLibraryRecordHead));
            if (taken != span)
                put_record_head(r + taken, kLibraryFreeRecordType, rest, rest - kLibraryRecordHead);
            // Only the bytes in memory have changed: the caller still has to fill in the data and
            // store the block.
            return offset;
        }
        offset += span;
    }
    return -1;
}

// A new, empty record block linked at the end of the chain.
int32_t add_record_block(library_file* library) {
    const int32_t block = alloc_library_block(library);
    if (block < 0) return -1;
    uint8_t head[8 + kLibraryRecordHead];
    be_put32(head, kLibraryRecordBlock);
    // The link of -1 ends the chain. One free record spans all the rest of the block, so writing
    // the heads is enough and old bytes behind them do not matter.
    library_put_i32(head + 4, -1);
    put_record_head(head + 8, kLibraryFreeRecordType, kLibraryBlockSize - 8,
                    kLibraryBlockSize - 8 - kLibraryRecordHead);
    // The new block's head is written before the last block points to it, so a failure here leaves
    // the chain as it was.
    bool linked = library_write_at(library, library_block_place(block), head, sizeof head);
    if (linked && !library->record_blocks.empty()) {
        uint8_t next[4];
        library_put_i32(next, block);
        linked = library_write_at(library, library_block_place(library->record_blocks.back()) + 4, next, 4);
        // The cached copy of the last block still has -1 as its link. Storing it later would
        // overwrite the new link and cut the added block off, so it is dropped and read again when
        // next needed.
        if (library->cache_block == library->record_blocks.back()) library->cache_block = -1;
    }
    if (!linked) {
        free_library_block(library, block);
        return -1;
    }
    library->record_blocks.push_back(block);
    // The header is rewritten only for the first record block; a later one is reached through the
    // link in the block before it.
    if (library->record_blocks.size() == 1 && !write_library_header(library)) {
        library->record_blocks.pop_back();
        return -1;
    }
    return block;
}

} // namespace

// Checks that the records fill the block exactly from byte 8 to its end. The other walks step by
// span without checks of their own, and a span of 0 would keep them in place for ever.
bool is_whole_record_block(const uint8_t* bytes) {
    if (be_get32(bytes) != kLibraryRecordBlock) return false;
    int32_t offset = 8;
    while (offset < kLibraryBlockSize) {
        // The span and size may only be read when a whole head still fits.
        if (kLibraryBlockSize - offset < kLibraryRecordHead) return false;
        const int32_t span = library_get_i32(bytes + offset + 4), size = library_get_i32(bytes + offset + 8);
        // The span is compared with the bytes left rather than added to the offset first, so a
        // huge value cannot overflow.
        if (span < kLibraryRecordHead || span % 4 != 0 || span > kLibraryBlockSize - offset || size < 0 ||
            size > span - kLibraryRecordHead)
            return false;
        offset += span;
    }
    return true;
}

// One block is cached per library. The pointer leads into that cache: loading another block
// replaces the bytes behind it, and changes made through it reach the file only with
// store_library_record_block.
uint8_t* load_library_record_block(library_file* library, int32_t block) {
    if (!library || !is_library_record_block(library, block)) return nullptr;
    if (library->cache_block == block) return library->cache.data();
    library->cache.resize(kLibraryBlockSize);
    // Cleared before the read, so that after a failure the overwritten buffer no longer passes for
    // the block it held before.
    library->cache_block = -1;
    if (!library_read_at(library, library_block_place(block), library->cache.data(), kLibraryBlockSize) ||
        !is_whole_record_block(library->cache.data())) {
        report_library_damaged(library);
        return nullptr;
    }
    library->cache_block = block;
    return library->cache.data();
}

// Writes back the whole block that was loaded last, so a caller must not load another one between
// its change and this call.
bool store_library_record_block(library_file* library) {
    const int32_t block = library->cache_block;
    if (block < 0) return false;
    if (library_write_at(library, library_block_place(block), library->cache.data(), kLibraryBlockSize))
        return true;
    // The cache may now differ from the file. Forgetting it makes the next load read what is
    // really stored.
    library->cache_block = -1;
    return false;
}

// Walks from the first record instead of trusting the offset. With records at 8 and 48, an offset
// of 20 is passed over and gives false, with the outputs untouched.
bool find_record_in_block(const uint8_t* bytes, int32_t offset, OSType* type, int32_t* span, int32_t* size) {
    for (int32_t at = 8; at < kLibraryBlockSize && at <= offset;) {
        const int32_t s = library_get_i32(bytes + at + 4);
        if (at == offset) {
            *type = be_get32(bytes + at);
            *span = s;
            *size = library_get_i32(bytes + at + 8);
            return true;
        }
        at += s;
    }
    return false;
}

// A visit that returns false ends the walk, and the result is still true; false means a null
// library or a block that could not be loaded. The data given to a visit lies in the cache, so the
// visit must not load another block.
bool visit_library_records(library_file* library, const library_record_visit& visit) {
    if (!library) return false;
    for (size_t i = 0; i < library->record_blocks.size(); ++i) {
        const int32_t block = library->record_blocks[i];
        const uint8_t* bytes = load_library_record_block(library, block);
        if (!bytes) return false;
        for (int32_t offset = 8; offset < kLibraryBlockSize;) {
            const OSType type = be_get32(bytes + offset);
            const int32_t span = library_get_i32(bytes + offset + 4);
            if (type != kLibraryFreeRecordType &&
                !visit(type, {block, offset}, bytes + offset + kLibraryRecordHead,
                       library_get_i32(bytes + offset + 8)))
                return true;
            offset += span;
        }
    }
    return true;
}

// scan_block is an index into record_blocks, not a block number; scan_offset is the byte offset
// inside that block.
void rewind_library_scan(library_file* library) {
    if (!library) return;
    library->scan_block = 0;
    library->scan_offset = 8;
}

// Returns the next record in use as a copy, going on from the stored scan position. Null comes at
// the end of the chain, but also when a block cannot be loaded.
Handle next_library_record(library_file* library, OSType* type, library_position* at) {
    if (!library) return nullptr;
    while (library->scan_block < library->record_blocks.size()) {
        const int32_t block = library->record_blocks[library->scan_block];
        // Loaded anew on each call, since other calls may have cached a different block in the
        // meantime.
        const uint8_t* bytes = load_library_record_block(library, block);
        if (!bytes) return nullptr;
        int32_t offset = library->scan_offset;
        OSType t = 0;
        int32_t span = 0, size = 0;
        while (offset < kLibraryBlockSize && find_record_in_block(bytes, offset, &t, &span, &size)) {
            // Moved past the record before it is returned, so the next call starts at the one
            // after it.
            library->scan_offset = offset + span;
            if (t != kLibraryFreeRecordType) {
                if (type) *type = t;
                if (at) *at = {block, offset};
                return copy_of(bytes + offset + kLibraryRecordHead, size);
            }
            offset += span;
        }
        ++library->scan_block;
        library->scan_offset = 8;
    }
    return nullptr;
}

// A position that is not the start of a record, or whose record is now free, gives null.
Handle read_library_attr_record(library_file* library, library_position at, OSType* type) {
    const uint8_t* bytes = load_library_record_block(library, at.block);
    OSType t = 0;
    int32_t span = 0, size = 0;
    if (!bytes || !find_record_in_block(bytes, at.offset, &t, &span, &size) || t == kLibraryFreeRecordType)
        return nullptr;
    if (type) *type = t;
    return copy_of(bytes + at.offset + kLibraryRecordHead, size);
}

// A default position means failure. Data is not touched when size is 0, so it may then be null.
library_position add_attr_record(library_file* library, int32_t size, const void* data, OSType type) {
    if (!library || library->read_only || size < 0 || size > kLibraryMaxRecordData ||
        type == kLibraryFreeRecordType)
        return {};
    const int32_t need = kLibraryRecordHead + padded(size);
    // The first pass tries the existing blocks in chain order. Only when none has room is an empty
    // block added, and the second pass then finds it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t block : library->record_blocks) {
            uint8_t* bytes = load_library_record_block(library, block);
            if (!bytes) return {};
            const int32_t offset = take_room(bytes, need, type, size);
            if (offset < 0) continue;
            if (size > 0) std::memcpy(bytes + offset + kLibraryRecordHead, data, size_t(size));
            if (!store_library_record_block(library)) return {};
            return {block, offset};
        }
        if (pass == 0 && add_record_block(library) < 0) return {};
    }
    return {};
}

// The whole span is freed, padding included, and joined with free neighbours so that larger
// records fit again. Records in use do not move, so positions held for them stay valid.
bool free_library_attr_record(library_file* library, library_position at) {
    if (!library || library->read_only) return false;
    uint8_t* bytes = load_library_record_block(library, at.block);
    OSType t = 0;
    int32_t span = 0, size = 0;
    if (!bytes || !find_record_in_block(bytes, at.offset, &t, &span, &size) || t == kLibraryFreeRecordType)
        return false;
    put_record_head(bytes + at.offset, kLibraryFreeRecordType, span, span - kLibraryRecordHead);
    std::memset(bytes + at.offset + kLibraryRecordHead, 0, size_t(span - kLibraryRecordHead));
    join_free_records(bytes);
    return store_library_record_block(library);
}

bool rewrite_library_record(library_file* library, int32_t block, int32_t offset, const void* data,
                            int32_t size, OSType type) {
    if (!library || library->read_only || !data) return false;
    uint8_t* bytes = load_library_record_block(library, block);
    OSType t = 0;
    int32_t span = 0, stored = 0;
    // Only the record's own bytes are written: a record of another size or type is left alone.
    if (!bytes || !find_record_in_block(bytes, offset, &t, &span, &stored) || t != type || stored != size)
        return false;
    std::memcpy(bytes + offset + kLibraryRecordHead, data, size_t(size));
    return store_library_record_block(library);
}

// n is the number of free blocks wanted in all, not the number to add: with 3 free and n = 5, two
// are added.
bool reserve_library_blocks(library_file* library, int32_t n) {
    if (!library || library->read_only || n < 0) return false;
    const int32_t missing = n - int32_t(library->free_blocks.size());
    if (missing <= 0) return true;
    // Written as a subtraction so that a large n cannot overflow the sum.
    if (missing > kLibraryMaxBlocks - library->block_count) return false;
    const int32_t first = library->block_count;
    if (set_file_length(library->ref, library_block_place(first + missing)) != noErr) return false;
    // The new blocks go to the front of the free chain, each linked to the one before.
    uint8_t head[8];
    // With block 7 free and blocks 10 and 11 added, 10 links to 7 and 11 to 10, and the list
    // becomes 11, 10, 7.
    int32_t next = library->free_blocks.empty() ? -1 : library->free_blocks.front();
    for (int32_t block = first; block < first + missing; ++block) {
        be_put32(head, kLibraryFreeBlock);
        library_put_i32(head + 4, next);
        if (!library_write_at(library, library_block_place(block), head, 8)) {
            // Cuts the file back to its old length; the list and the count have not been changed
            // yet.
            set_file_length(library->ref, library_block_place(first));
            return false;
        }
        next = block;
    }
    const std::vector<int32_t> kept = library->free_blocks;
    // The list must keep the order of the links on file, with the head of the chain in front.
    for (int32_t block = first; block < first + missing; ++block)
        library->free_blocks.insert(library->free_blocks.begin(), block);
    library->block_count = first + missing;
    // The header comes last, once the blocks it leads to are linked. If it fails, the list, the
    // count and the file length are put back.
    if (write_library_header(library)) return true;
    library->free_blocks = kept;
    library->block_count = first;
    set_file_length(library->ref, library_block_place(first));
    return false;
}

// Takes the front block, whose own link already names the next one, so only the header has to be
// written. The block's old bytes stay until the caller writes it.
int32_t alloc_library_block(library_file* library) {
    if (!library || library->read_only) return -1;
    if (library->free_blocks.empty() && !reserve_library_blocks(library, 1)) return -1;
    const int32_t block = library->free_blocks.front();
    library->free_blocks.erase(library->free_blocks.begin());
    if (write_library_header(library)) return block;
    library->free_blocks.insert(library->free_blocks.begin(), block);
    return -1;
}

bool free_library_block(library_file* library, int32_t block) {
    // Only a block in use for tiles comes back: a record block or one already free would corrupt the chains.
    if (!library || library->read_only || !is_library_tile_block(library, block)) return false;
    uint8_t head[8];
    be_put32(head, kLibraryFreeBlock);
    library_put_i32(head + 4, library->free_blocks.empty() ? -1 : library->free_blocks.front());
    // The block gets its link to the old front before the header is written, so the chain never
    // leads to a block without a link.
    if (!library_write_at(library, library_block_place(block), head, 8)) return false;
    library->free_blocks.insert(library->free_blocks.begin(), block);
    if (write_library_header(library)) return true;
    library->free_blocks.erase(library->free_blocks.begin());
    return false;
}

// pixels must have room for kLibraryBlockSize bytes.
bool read_library_tile_block(library_file* library, int32_t block, uint32_t* pixels) {
    if (!library || !pixels || !is_library_tile_block(library, block)) return false;
    if (!library_read_at(library, library_block_place(block), pixels, kLibraryBlockSize)) return false;
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    // Turns the big-endian values into the machine's order in place: the bytes 11 22 33 44 become
    // 0x11223344.
    for (int32_t i = 0; i < kLibraryBlockSize / 4; ++i) {
        uint32_t v = be_get32(bytes + 4 * i);
        std::memcpy(bytes + 4 * i, &v, 4);
    }
    return true;
}

bool write_library_tile_block(library_file* library, int32_t block, const uint32_t* pixels) {
    if (!library || !pixels || !is_library_tile_block(library, block)) return false;
    // Converted in a buffer of its own, so the caller's pixels stay as they are.
    std::vector<uint8_t> bytes(kLibraryBlockSize);
    for (int32_t i = 0; i < kLibraryBlockSize / 4; ++i)
        be_put32(&bytes[4 * size_t(i)], pixels[i]);
    return library_write_at(library, library_block_place(block), bytes.data(), kLibraryBlockSize);
}
