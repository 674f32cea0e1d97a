#pragma once
// Resizing a seamlessly tiling map of one-byte samples (a paper grain) by four-point cubic interpolation
// with wrap-around, so that the result tiles seamlessly too.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The header of a byte map block, native order: columns at offset 2, rows at 4 (16-bit), the offset of the
// first sample from the start of the block at 18 (32-bit); the samples row by row without gaps.
constexpr int32_t kByteMapHeaderSize = 22;

// A new block scaled by the 16.16 factor in both directions; the map given is left as it is. Null when the
// size would not change, when either new side falls outside 1..32767, when the map's header does not fit
// its block (a side below 1, samples past its end), or when memory is short (reported when the tile store
// cannot make room).
Handle scale_byte_map(Handle map, int32_t factor);
