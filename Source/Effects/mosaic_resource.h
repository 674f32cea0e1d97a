#pragma once
// The stored form of a canvas's mosaic: its styles and tiles (with both outlines) as the data of the
// native document's 'MOSA' resource, big-endian, 16.16 points. Version 2 is written; version 1 (styles
// kept in every tile) is still read. The pixels of the mosaic are stored with the image; the resource
// carries only what editing and repainting need.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

constexpr int16_t kMosaicMarkerV1 = -1;
constexpr int16_t kMosaicMarkerV2 = -2;
// Corner counts a stored tile may have.
constexpr int16_t kStoredVisibleCorners[2] = {2, 1000};
constexpr int16_t kStoredReservedCorners[2] = {1, 1000};

// A movable block of the canvas's mosaic in version 2 (8 bytes with both counts 0 when it has none); null
// when the memory cannot be had (the document is then saved without it).
[[nodiscard]] Handle write_mosaic_resource(canvas* c);

// Appends the stored styles and tiles to the canvas's lists and makes its coverage plane when it then has
// tiles. The whole resource is checked against its size first: a damaged one (an unknown marker, counts
// the data does not hold, corner counts out of range) shows error 558 and adds nothing. Progress goes out
// as (position + bytes read) x progress_scale; a cancel returns false with the tiles read so far kept.
// Memory running out keeps what was read before it (error 11 for an outline). False for damage or cancel.
bool read_mosaic_resource(canvas* c, Handle data, int32_t position, double progress_scale = 0.0);
