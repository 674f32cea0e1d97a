#pragma once
// Mapping recorded positions onto the rectangular selection of the document a script plays on; the
// mapping is held in the playing node and applied only while its map_to_selection byte is set.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Strokes/stroke_records.h"

struct playback_node;
struct frisket;

// The x and y 16.16 fields of a pen sample: h = fixed_mul(h - source_h, scale_h) + dest_h, v likewise.
void map_playback_point(const playback_node* node, BrushSavePnt* point);
// A 16-bit point: each coordinate (fixed_mul(c x 65536 - source, scale) + dest + 0x8000) >> 16; results
// below 1 become 0.
void map_playback_point_short(const playback_node* node, Point* point);
// A 16-bit length scaled without offset: (fixed_mul(value x 65536, scale) + 0x8000) >> 16.
void scale_playback_width(const playback_node* node, int16_t* value);
void scale_playback_height(const playback_node* node, int16_t* value);
// Every point of the frisket (its stored points up to and including the last index) and of its child
// friskets, recursively.
void map_frisket_points(const playback_node* node, frisket* path);
// map_frisket_points for each frisket of the list that is selected (flag 0x2000).
void map_selected_friskets(const playback_node* node, list_node* frisket_list);
// A pair of doubles, h then v, mapped through 16.16.
void map_playback_real_point(const playback_node* node, double* point);
