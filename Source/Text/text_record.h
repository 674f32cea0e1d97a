#pragma once
// The text record: a text block serialised as one self-contained big-endian block holding the text,
// the font name and every parameter. Native documents keep it as a 'TEXT' resource (with a 2-byte
// 'TXGL' resource holding the layer's depth); duplicating a text layer writes and reads it too.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct text_block;

constexpr int16_t text_record_version = 4;

// A new movable block of the record's exact length (version 4), or null when it cannot be allocated.
// The caller frees it (free_handle).
Handle write_text_record(const text_block* b);
// Applies a record of versions 1 to 10 to the block through its setters. 1 on success, also for a null
// record; 0 when the text or font name length is out of range (the block is then left as it was), the
// record is shorter than its fields, a paint entry or the curve cannot be read, or no font can be set. With native_curve_floats the curve's floats are in this machine's order.
int32_t read_text_record(text_block* b, Handle record, int32_t native_curve_floats);

// The 'TXGL' resource: the layer's depth as a big-endian 16-bit value.
void write_text_depth(int16_t depth, uint8_t out[2]);
int16_t read_text_depth(const uint8_t in[2]);
