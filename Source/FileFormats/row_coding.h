#pragma once
// Row coding of image records: the planar split and byte deltas that prepare a row, and the three codings
// of a prepared row (Huffman, run-length, raw). A coded row starts with a 4-byte big-endian header:
// method * 256 + the row's first byte, then the coded row's total length.
#include <cstdint>

constexpr int kRowMethodHuffman = 0;
constexpr int kRowMethodRaw = 1;
constexpr int kRowMethodRunLength = 2;
constexpr int kHuffmanMaxEntries = 511;

// Node of the Huffman tree builder.
struct huffman_node {
    uint16_t value; // leaf: the byte; inner node: its pre-order number
    uint8_t flags;  // kHuffmanUsed, kHuffmanLeaf, kHuffmanNeverSeen, bits 0-4 the code length
    int16_t one;    // 1-branch node, -1 for none
    int16_t zero;   // 0-branch node, -1 for none
    uint32_t code;  // leaf: the code bits, right-aligned
    uint64_t count;
};
constexpr uint8_t kHuffmanUsed = 0x80;
constexpr uint8_t kHuffmanLeaf = 0x40;
constexpr uint8_t kHuffmanNeverSeen = 0x20;
constexpr uint8_t kHuffmanLengthMask = 0x1F;

// Entry 0 is the root. A child with bit 15 set is a leaf holding the byte in its low 8 bits; in memory any
// other child is an entry index, in file form four times the index.
extern int16_t huffman_decode_table[512][2];
extern huffman_node huffman_nodes[512];
// Number of entries of the table last read or built (0 when none).
extern int16_t huffman_entry_count;

bool alloc_huffman_tables();

// Builds the tree from the byte counts (counts of bytes 0 and 1 are raised to 1); answers the root node.
int16_t build_huffman_tree(uint64_t counts[256]);
// Gives every leaf its code; answers the coded size in bits. Leaves deeper than 31 get no code, so rows
// holding them fall back to another coding.
uint64_t assign_huffman_codes(int16_t root);
// Fills huffman_decode_table in file form (children as 4 * index); answers the entry count.
int16_t build_huffman_decode_table(int16_t root);
// Turns a table in file form (entries big-endian already converted) into memory form and checks it: every
// child refers to an entry below the count or is a leaf, explicit leaf entries (-1, byte) are folded into
// the entries that refer to them, and no entry is reachable from itself. False for a damaged table.
bool finish_huffman_decode_table(int16_t entries);

// Prepares a row for coding: bytes is the row in memory (32-bit pixels when four_planes, else bytes),
// out receives row_bytes prepared bytes; previous holds the previous row's horizontal-delta bytes and is
// updated (first_row: no vertical delta).
void prepare_coded_row(const void* row, bool four_planes, int32_t row_bytes, bool first_row,
                       uint8_t* previous, uint8_t* out);
// The same one byte a step: the form the vector road of prepare_coded_row is checked against.
void prepare_coded_row_plain(const void* row, bool four_planes, int32_t row_bytes, bool first_row,
                             uint8_t* previous, uint8_t* out);
// The inverse for reading: bytes are decoded in place into the row's planar bytes.
void undo_row_deltas(uint8_t* bytes, int32_t row_bytes, bool first_row, uint8_t* previous);
void undo_row_deltas_plain(uint8_t* bytes, int32_t row_bytes, bool first_row, uint8_t* previous);

// Codings of prepared bytes (first byte into the header). Each answers the full size; out must hold
// row_bytes * 4 + 8 bytes for Huffman and row_bytes * 2 + 16 for run-length. Huffman answers -1 when a
// byte has no code or the size passes 65,535.
int32_t huffman_encode_row(const uint8_t* bytes, int32_t row_bytes, uint8_t* out);
int32_t rle_encode_row(const uint8_t* bytes, int32_t row_bytes, uint8_t* out);
// The capacity of a coded row: row bytes + 4, rounded down to even.
int32_t coded_row_capacity(int32_t row_bytes);
// Codes prepared bytes by the smallest coding that fits the capacity (a raw row of exactly the capacity
// when none does, built in huffman_out); *chosen points at the coded row. Answers its length.
// huffman_ready: the current code may be used.
int32_t encode_row(const uint8_t* bytes, int32_t row_bytes, bool huffman_ready, uint8_t* huffman_out,
                   uint8_t* rle_out, const uint8_t** chosen);
// Decodes one coded row (header included, length bytes) into row_bytes bytes. 0 done, 2 damaged.
int32_t decode_row(const uint8_t* coded, int32_t length, uint8_t* out, int32_t row_bytes);
