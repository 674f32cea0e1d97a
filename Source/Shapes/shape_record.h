#pragma once
// The stored form of a shape layer: a 108-byte big-endian record header, the point array of
// point_count + 1 path points (ten big-endian 32-bit words each: flags, anchor, two control points, three
// kept words), a 16-bit note length with the length-prefixed note, then the child shapes in the same form.
// The points are the record's own, word for word.
#include <cstddef>
#include <cstdint>
#include <vector>

struct shape_layer;

constexpr int32_t kShapeRecordHeaderSize = 108;
constexpr int16_t kShapeRecordVersion = 2;
constexpr int32_t kPathPointSize = 40;

// Fills the 108-byte header from the shape (depth as given) in file byte order; size gets 108.
void write_shape_record_header(uint8_t* out, const shape_layer* shape, int16_t depth, int32_t* size);
// Reads size, version and child count first; false unless the version is 2 and the size 108. Then fills
// the shape's header fields (not its outline, note or children) and sets its origin to the bounds'
// top-left.
bool read_shape_record_header(shape_layer* shape, const uint8_t* header, int32_t* size, int32_t* child_count);

// Appends the shape's entry (header, points, note) and those of its children, every header with depth.
void append_shape_entry(std::vector<uint8_t>& out, const shape_layer* shape, int16_t depth);
// Reads one entry with its children from data; at advances past it. Null for an entry that does not fit
// the bytes, a header that is refused, nesting deeper than 32 or memory that runs out (nothing is kept).
shape_layer* read_shape_entry(const uint8_t* data, size_t size, size_t* at);
