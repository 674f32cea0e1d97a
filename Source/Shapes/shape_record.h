#pragma once
// The stored form of a shape layer: a 108-byte big-endian record header, the point array of
// point_count + 1 path points (ten big-endian 32-bit words each: flags, anchor, two control points, three
// kept words), a 16-bit note length with the length-prefixed note, then the child shapes in the same form.
// The points are the record's own, word for word.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct list_node;
struct shape_layer;

constexpr int32_t kShapeRecordHeaderSize = 108;
constexpr int16_t kShapeRecordVersion = 2;
constexpr int32_t kPathPointSize = 40;

// The deepest nesting of child shapes a stored shape may have.
constexpr int kShapeRecordMaxNesting = 32;

// Fills the 108-byte header from the shape (depth as given) in file byte order; size gets 108. A name is
// stored as its first 31 characters.
void write_shape_record_header(uint8_t* out, const shape_layer* shape, int16_t depth, int32_t* size);
// Reads size, version and child count first; false unless the version is 2 and the size 108, and for a
// child count below 0 or a name longer than its 31 stored characters. Then fills the shape's header fields
// (not its outline, note or children) and sets its origin to the bounds' top-left.
bool read_shape_record_header(shape_layer* shape, const uint8_t* header, int32_t* size, int32_t* child_count);

// A document's shape: the shape's entry (header, points, note) followed by its children's, the header's
// child count saying how many; every header with depth.
void append_shape_entry(std::vector<uint8_t>& out, const shape_layer* shape, int16_t depth);
// Reads one such entry with its children from data; at advances past it. Null for an entry that does not
// fit the bytes, a header that is refused, a note whose length byte runs past its stored bytes, nesting
// deeper than kShapeRecordMaxNesting or memory that runs out (nothing is kept).
shape_layer* read_shape_entry(const uint8_t* data, size_t size, size_t* at);

// The tree block that copies whole shape trees: a 16-bit count n, then n entries, each an entry as above
// followed by the block of its children (a count agreeing with its header's, and that many entries). The
// n shapes start at first and follow its list links; each header keeps its shape's depth.
// The block's size in bytes; -1 when it would pass 2 GB.
int32_t shape_tree_block_size(const shape_layer* first, int16_t n);
// Writes the block at out (room for shape_tree_block_size bytes); the position after it.
uint8_t* write_shape_tree_block(uint8_t* out, const shape_layer* first, int16_t n);
// The block in a movable block of its own, room asked of the tile cache first; null when memory is short.
Handle make_shape_tree_block(const shape_layer* first, int16_t n);
// Reads a block: each shape read, with its children, is appended to the end of destination and given to
// per_shape (when there is one) after its children; child shapes are given to it too, before their
// parent. The position after the block, with *remaining lowered by its size; null when the bytes do not
// hold a whole block, a count disagrees, or memory runs out: the shape being read is freed whole, and the
// shapes appended before it stay.
const uint8_t* read_shape_tree_block(const uint8_t* data, int32_t* remaining, list_node* destination,
                                     void (*per_shape)(shape_layer* shape));
// Reads a whole movable block; on failure reports message 549 and answers false.
bool load_shape_tree_block(Handle block, list_node* destination, void (*per_shape)(shape_layer* shape));
