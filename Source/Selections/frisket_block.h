#pragma once
// Frisket blocks: the stored form of a list of friskets. One movable block of 32-bit words in memory
// order: 'FSKT', the count, an offset table, then every frisket record with its holes or group members.
// Names are kept byte-reversed within each word so that they read in order once the words are stored
// big-endian (script tokens, the 'FSKT' resource).
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct frisket;

constexpr uint32_t kFrisketBlockCode = 0x46534B54; // 'FSKT'
// Whether the handle's first word is the block code (a path resource of the newer form).
bool is_frisket_block(Handle block);

// Bytes of a frisket's record with all its children. A frisket with neither points nor curve points still
// takes a whole record, so that every offset of a block leads to one.
int32_t frisket_record_size(const frisket* path, bool omit_points);
// Writes the record of the frisket and its children at block offset at (room for frisket_record_size
// bytes); the bytes written.
int32_t write_frisket_record(const frisket* path, uint8_t* block, int32_t at, bool omit_points);
// A new frisket from the record at block offset offset and its children, every offset and length checked
// against the block's size; null for a record that does not fit or memory that runs out. A record without
// a polygon has it rebuilt from its curve points; with mark set the frisket is selected and marked.
frisket* read_frisket_record(const uint8_t* block, int32_t block_size, int32_t offset,
                             const unsigned char* default_name, bool mark);
// A new block holding the friskets of the list whose flags share a bit with mask (every frisket when mask
// is 0); null when memory is short. A polygon out of date with its curve path is rebuilt first (with mask 0
// its flags are put back); omit_points leaves out the polygon of a frisket that has curve points.
Handle write_frisket_list_block(list_node* head, uint16_t mask, bool omit_points);
// A single-frisket block, or null.
Handle write_frisket_block(const frisket* path, bool omit_points);
// Appends every frisket of the block to the list. False (with a beep) for a block without the code, and
// false for a record that does not fit the block or memory that runs out; the list is then emptied.
// With mark set every frisket read is selected and marked; default_name (may be null) names friskets of
// the older layout, which stores no name.
bool read_frisket_list_block(list_node* head, Handle block, bool mark, const unsigned char* default_name);
// The one frisket of a single-frisket block, or null (a beep for a wrong code or count).
frisket* read_frisket_block(Handle block);
