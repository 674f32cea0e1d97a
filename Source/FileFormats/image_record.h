#pragma once
// Image records of the native document: a 64-byte big-endian header, sections of coded or raw rows, the
// Huffman table that codes them and a list of resource chunks. One record is read or written at a time
// through a buffered_stream.
#include <cstdint>

#include "FileFormats/buffered_stream.h"

constexpr int32_t kRecordHeaderSize = 64;
constexpr int32_t kResourceChunkHeaderSize = 18;

// Record flag bits.
constexpr uint16_t kRecordRowsRaw = 0x0001;
constexpr uint16_t kRecordCanvas = 0x0002;
constexpr uint16_t kRecordPerCentimetre = 0x0004;
constexpr uint16_t kRecordNoLevelTable = 0x0010;
constexpr uint16_t kRecordShapeLayer = 0x4000;

struct record_header {
    uint32_t version;
    int16_t rows;
    int16_t columns;
    uint16_t flags;
    int16_t pixel_kind;
    int16_t levels;
    uint32_t section_offset[3];
    uint32_t section_table_offset;
    int16_t resolution; // canvas: integer part; layers: opacity
    uint16_t resolution_fraction;
    int16_t huffman_entries;
    int16_t top;
    int16_t left;
    uint32_t attribute;
    int16_t wet_rect[4]; // top, left, bottom, right
    uint32_t chunks_offset;
    uint32_t next_record_offset;
    int32_t layer_tag;
};

void record_header_from_bytes(const uint8_t bytes[kRecordHeaderSize], record_header* header);
void record_header_to_bytes(const record_header& header, uint8_t bytes[kRecordHeaderSize]);

struct image_record {
    record_header header;
    buffered_stream* stream;
    int16_t rows_done;
    int32_t capacity;       // coded-row capacity, also the size of a raw row
    uint8_t* coded;         // coded-row buffer
    uint8_t* rle;           // run-length output (writing)
    uint8_t* previous;      // previous row's horizontal-delta bytes
    uint8_t* current;       // the row being coded or decoded
    uint8_t* section_table; // writing: 8 bytes a section, file order
    int16_t section_count;
    int32_t base;     // file offset of the record's first byte
    float resolution; // reading: dots per inch
    int16_t rows;
    int16_t columns;
    int16_t levels;
    int16_t pixel_kind;
    uint8_t rows_raw;
    uint8_t level_map_on;
    uint8_t level_map[256];
    uint8_t huffman_ready; // writing: a code was built for this record
};

// Bytes of one row: 4 a pixel for 32-bit kinds (5, 7, 9), else 1.
int32_t record_row_bytes(int16_t pixel_kind, int16_t columns);
// Bytes a delivered or written row occupies in memory: 32-bit pixels for kinds 0, 5, 7 and 9.
int32_t record_memory_row_bytes(int16_t pixel_kind, int16_t columns);

// ---- Reading ----
// Null without memory, on a read error, or for a damaged header or Huffman table.
[[nodiscard]] image_record* open_image_record(buffered_stream* stream, int16_t wanted_levels, int32_t base);
bool seek_record_section(image_record* record, int16_t n);
// 0 a row delivered; 1 the section's rows are used up; 2 a row that cannot be decoded; 3 a coded row whose
// length is out of bounds; else the stream's (negative) error. A null destination consumes the row.
int32_t read_record_row(image_record* record, void* destination);
// The data of the first chunk of this type and id, in memory byte order; null when there is none, the
// chunk is damaged or no memory. name receives the length-prefixed name (256 bytes), data_position the
// file offset of the data.
[[nodiscard]] Handle find_record_resource(image_record* record, uint32_t type, int16_t id, uint8_t* name,
                                          int32_t* data_position);
void close_image_record(image_record* record);

// Reads a table of n entries (0: the program's default table, resource 'FHUF' 0) into
// huffman_decode_table.
bool read_huffman_table(buffered_stream* stream, int16_t n);

// ---- Writing ----
// A base of -1 is the stream's write position. The caller fills version, flags and offsets and writes the
// header bytes at the base before the sections.
[[nodiscard]] image_record* create_image_record(buffered_stream* stream, int16_t rows, int16_t columns,
                                                int16_t pixel_kind, int16_t section_count, bool rows_raw,
                                                int32_t base);
void begin_record_section(image_record* record, int16_t pixel_kind, int16_t n);
int32_t write_record_row(image_record* record, const void* row);
// Counting pass before the Huffman code is built: begin_record_count starts a section of the given kind
// (nothing is written), count_row_bytes adds the bytes of one row as write_record_row would code them.
void begin_record_count(image_record* record, int16_t pixel_kind);
void count_row_bytes(image_record* record, const void* row, uint64_t counters[256]);
// Builds the record's Huffman code from the counters, writes its table and stores the entry count in the
// header.
void write_record_huffman_code(image_record* record, uint64_t counters[256]);
void write_huffman_table(buffered_stream* stream, int16_t entries);
void write_record_resource(image_record* record, Handle block, uint32_t type, int16_t id,
                           ConstStringPtr name);
void end_record_resources(image_record* record);
// Writes the header (and a section table of more than 3 sections) at the base, then frees the record.
void finish_image_record(image_record* record, bool another_follows);
