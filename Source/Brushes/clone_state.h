#pragma once
// The clone state that the program keeps and shares with the brush engine: the clone source picture and
// document, and up to four pairs of source and destination points in two forms.
#include <cstdint>

struct picture;
struct canvas;

// The picture read by cloning, or null.
extern picture* clone_source;
// The clone source document, or null; while the rubber stamp tool is current the stroke driver makes the
// current document the clone source for the duration of each call.
extern canvas* clone_source_document;
// Sampling radius of the clone source, 16.16.
extern int32_t clone_sampling_radius;

extern double clone_source_points[4][2];      // (x, y) of each pair's source point
extern double clone_destination_points[4][2]; // (x, y) of each pair's destination point
extern int16_t clone_source_x[4], clone_source_y[4];
extern int16_t clone_destination_x[4], clone_destination_y[4];
extern int16_t destination_points_pending; // destination points still to be placed
extern int16_t next_source_point;          // slot that the next source point fills
extern int16_t clone_point_count;          // pairs used by the clone type
extern int16_t clone_offset_h, clone_offset_v;
extern int16_t clone_offset_pending_h, clone_offset_pending_v;

// Pairs used by a clone type: 0 → 0, 1 → 1, 2..5 → 2, 6 → 3, 7 and 8 → 4; above 8 as 0.
int16_t clone_points_for_type(int32_t clone_type);
// The offset between the first source and destination point pair, in whole pixels (0 without a pair).
void recompute_clone_offsets();
// True when a clone source document exists and the variant takes its colour from it or paints with a
// clone method.
bool is_cloning();
