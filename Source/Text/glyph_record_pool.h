#pragma once
// The records of one text placement's glyphs, made a block at a time: typing or assigning a text takes a
// record from the pool rather than from the heap for every character, the records of a text lie side by
// side for the passes over all of them, and a record given back is handed out again first. Blocks double
// from 16 records up to 1024 and go when the pool does; every record taken must have been given back by
// then.
#include <cstddef>

class CGlyphRecordPool {
  public:
    CGlyphRecordPool() = default;
    ~CGlyphRecordPool();
    CGlyphRecordPool(const CGlyphRecordPool&) = delete;
    CGlyphRecordPool& operator=(const CGlyphRecordPool&) = delete;

    // Storage for one record of the given size and alignment (the same on every call), or null when no
    // block can be had.
    void* Take(size_t size, size_t alignment);
    void GiveBack(void* record);

  private:
    struct free_record {
        free_record* next;
    };
    struct block_header {
        block_header* next;
    };
    block_header* blocks = nullptr;
    free_record* free_records = nullptr;
    // Records of the newest block not handed out yet, from next_record on.
    unsigned char* next_record = nullptr;
    size_t records_left = 0;
    size_t next_block_records = 16;
    size_t record_size = 0;
};
