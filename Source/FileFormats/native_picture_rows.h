#pragma once
// Rows of picture planes to and from the sections of an image record: 32-bit planes (image, second,
// wet and depth planes), 8-bit mask channels, and layer masks stored as grey 32-bit pixels. Rows are
// taken from and put at a plane position (row0, col0) that is the record's first pixel; parts of a row
// outside the database read as its fill value and are not written.
#include <cstdint>

#include "FileFormats/image_record.h"

class IPictureDatabase;

// ---- Writing (the record's rows and columns give the extent) ----
// Adds the bytes of every row of a 32-bit plane as the record codes them (before its Huffman code).
void count_plane_rows(image_record* record, int16_t kind, IPictureDatabase* db, int32_t row0, int32_t col0,
                      uint32_t* buffer, uint64_t counts[256]);
void write_plane_rows(image_record* record, int16_t section, int16_t kind, IPictureDatabase* db, int32_t row0,
                      int32_t col0, uint32_t* buffer);
// A mask channel as one byte a pixel, complemented when invert is set.
void write_mask_rows(image_record* record, int16_t section, IPictureDatabase* mask, int32_t row0,
                     int32_t col0, bool invert, uint8_t* bytes);
// A layer mask as 32-bit pixels: top byte 255, red, green and blue the mask value. count_* is its
// counting pass.
void count_layer_mask_rows(image_record* record, IPictureDatabase* mask, uint32_t* buffer,
                           uint64_t counts[256]);
void write_layer_mask_rows(image_record* record, IPictureDatabase* mask, uint32_t* buffer);

// ---- Reading (after seek_record_section) ----
// What the reader does with the top bytes of canvas rows: clear them, and note whether one was not 0.
struct canvas_top_bytes {
    bool drop;
    uint8_t* seen; // set to 1 on the first non-zero top byte; not looked at while it is 1
};

// 0 every row read; else the answer of read_record_row that stopped (2, 3 or a stream error; 1 when the
// section had fewer rows than asked). buffer holds the record's columns as 32-bit pixels.
int32_t read_plane_rows(image_record* record, IPictureDatabase* db, int32_t row0, int32_t col0,
                        uint32_t* buffer, const canvas_top_bytes* top);
int32_t read_mask_rows(image_record* record, IPictureDatabase* mask, int32_t row0, int32_t col0,
                       uint8_t* bytes);
// The green byte of each 32-bit pixel becomes the mask value.
int32_t read_layer_mask_rows(image_record* record, IPictureDatabase* mask, uint32_t* buffer);
