#pragma once
// The variable-length record allocator of the mosaic: many small records carved out of large blocks.
// A table owns a ring of blocks; each block has a header, a bitmap of its hole descriptors in use, the
// descriptors and a data area. Free space of a block is a ring of holes kept in address order; a
// record is found first-fit from where the last one was taken and merged back with its neighbours
// when freed. Blocks are never given back: a table only grows. Main thread only.
//
// Records hold 64-bit pointers, so the header in front of every record is 16 bytes and record sizes
// are rounded up to 8: every record the table hands out is 8-byte aligned.
#include <cstdint>

struct vlr_block;
struct vlr_table;

// One hole of free space in a block's data area.
struct vlr_hole {
    vlr_hole* next;
    vlr_hole* prev;
    int32_t size;
    char* start;
};

// In front of every record; callers see only the address after it.
struct vlr_header {
    int32_t use_count;  // 1 when allocated
    int32_t total_size; // bytes including this header
    vlr_block* block;
};

struct vlr_block {
    vlr_block* next;
    vlr_block* prev;
    vlr_hole* first_hole; // the hole with the lowest address
    vlr_hole* holes;      // the descriptor array
    uint8_t* bitmap;      // one bit per descriptor, set when in use
    vlr_table* table;
    char* memory; // start of the block's allocation
    char* data;   // start of its data area
};

struct vlr_table {
    int32_t data_size;        // bytes of record space in each block
    int32_t holes_per_block;  // hole descriptors in each block
    vlr_block* current_block; // where the next search starts
    vlr_hole* current_hole;
    vlr_block* first_block; // entry into the ring of blocks
    int32_t blocks_allowed;
};

constexpr int32_t kVlrHeaderBytes = 16;
constexpr int32_t kVlrRecordAlign = 8;
// A hole that would keep less than this after a record is carved from it is passed over.
constexpr int32_t kVlrMinRemnant = 16;

// The record space and descriptors of the system's table.
constexpr int32_t kMosaicTableDataSize = 60000;
constexpr int32_t kMosaicTableHoles = 300;

// A record of at least size bytes, or null: a negative size, a request too large for a block
// ("Corrupt hole size in VLRALLOC"), no table, or no memory for another block.
void* VLRALLOC(vlr_table* table, int32_t size);
// Releases a record obtained from that table; a record of another table is refused with "Bad Table
// Address in VLRFREE". Null records and a null table are ignored.
void VLRFREE(vlr_table* table, void* record);

// A table with its first block (built inside that block's memory), or null.
vlr_table* vlr_new_table(int32_t data_size, int32_t holes_per_block);
// Adds a block. With first, table is a template whose fields are copied into the new memory, and the
// table built there is returned through out.
bool vlr_add_block(vlr_table* table, bool first, vlr_table** out);

// Bitmaps of hole descriptors: byte index >> 3, bit index & 7.
void set_vlr_bit(uint8_t* bitmap, uint16_t index);
void clear_vlr_bit(uint8_t* bitmap, uint16_t index);
bool test_vlr_bit(const uint8_t* bitmap, uint16_t index);
// The first index from start below end whose bit is clear, or end when there is none.
uint16_t find_free_vlr_bit(const uint8_t* bitmap, uint16_t end, uint16_t start);

// Tests: gives back every block of a table made by vlr_new_table.
void vlr_dispose_table_for_testing(vlr_table* table);
