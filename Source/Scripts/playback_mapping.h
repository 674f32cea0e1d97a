#pragma once
// Mapping recorded positions onto the rectangular selection of the document a script plays on; the
// mapping is held in the playing node and applied only while its map_to_selection byte is set.
#include "Strokes/stroke_records.h"

struct playback_node;

// The x and y 16.16 fields of a pen sample: h = fixed_mul(h - source_h, scale_h) + dest_h, v likewise.
void map_playback_point(const playback_node* node, BrushSavePnt* point);
