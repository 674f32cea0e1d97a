#pragma once
// The reads and writes under the library block file operations: whole transfers at a block's place, the
// record block held in the library's cache, and the one message a damaged file gets.
#include <cstdint>
#include <functional>

#include "Base/byte_fields.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"

constexpr OSType kLibrarySignature = 0x4C49424B;   // 'LIBK'
constexpr OSType kLibraryRecordBlock = 0x5245434B; // 'RECK': a record block's head
constexpr OSType kLibraryFreeBlock = 0x46424C4B;   // 'FBLK': a free block's head
constexpr uint16_t kLibraryVersion = 1;
// Groups nest no deeper than this, so that walking an item never runs away.
constexpr int kLibraryMaxItemDepth = 32;
// File positions are 32-bit: the blocks past this one would lie beyond them.
constexpr int32_t kLibraryMaxBlocks = (0x7FFFFFFF - kLibraryHeaderSize) / kLibraryBlockSize;

inline int32_t library_block_place(int32_t block) {
    return kLibraryHeaderSize + block * kLibraryBlockSize;
}

bool library_read_at(const library_file* library, int32_t place, void* bytes, int32_t count);
bool library_write_at(library_file* library, int32_t place, const void* bytes, int32_t count);
// Message 19, once for each opened file.
void report_library_damaged(library_file* library);

bool is_library_record_block(const library_file* library, int32_t block);
bool is_library_free_block(const library_file* library, int32_t block);
// A tile block: in the file, and neither a record block nor free.
bool is_library_tile_block(const library_file* library, int32_t block);

// True when the block's bytes are a record block head and a chain of records that ends exactly at its end.
bool is_whole_record_block(const uint8_t* bytes);
// The record block in the library's cache, checked; null (the file reported damaged) when it is not whole.
uint8_t* load_library_record_block(library_file* library, int32_t block);
// Writes the cached block back; false (the cache forgotten) when the write fails.
bool store_library_record_block(library_file* library);
// The record that starts at offset in a whole record block: its type, span and data size. False when no
// record starts there.
bool find_record_in_block(const uint8_t* bytes, int32_t offset, OSType* type, int32_t* span, int32_t* size);

inline int32_t library_get_i32(const uint8_t* p) {
    return static_cast<int32_t>(be_get32(p));
}
inline void library_put_i32(uint8_t* p, int32_t v) {
    be_put32(p, static_cast<uint32_t>(v));
}

// A record copy freed on every way out.
struct held_library_record {
    Handle h;
    explicit held_library_record(Handle handle) : h(handle) {}
    ~held_library_record() { free_handle(h); }
    held_library_record(const held_library_record&) = delete;
    held_library_record& operator=(const held_library_record&) = delete;
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(*h); }
};

// Calls visit for every record but 'FREE', in file order, with its data in the cache (the visit changes
// nothing of the library); visit answers false to stop. False when a record block cannot be read.
using library_record_visit =
    std::function<bool(OSType type, library_position at, const uint8_t* data, int32_t size)>;
bool visit_library_records(library_file* library, const library_record_visit& visit);
// The first top-level item of that name other than `except` (block -1 when none); false when the
// records cannot be read.
bool find_named_item(library_file* library, ConstStringPtr name, library_position except,
                     library_position* at);
