#pragma once
// The kept stroke: one program-wide list of up to 1200 pen points that stroke recording fills, stroke
// playback and automatic painting paint again anywhere, and multi strokes paint several times with random
// offsets and colours. Points are in the coordinates of the stroke target they were recorded on, centred
// on their bounds once normalised.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Strokes/stroke_records.h"

constexpr int16_t kKeptStrokeCapacity = 1200;

struct kept_stroke_record {
    BrushSavePnt* points; // kKeptStrokeCapacity points, allocated once at engine start
    int16_t count;
    // Valid after normalise_kept_stroke, all 16.16.
    int32_t centre_x, centre_y;
    int32_t min_x, min_y, max_x, max_y;     // relative to the centre
    int32_t start_offset_x, start_offset_y; // minus the first point after centring
};
extern kept_stroke_record kept_stroke;

// Allocates the point list once; false when memory is short (the engine start then fails).
bool alloc_kept_points();
// Empties the list (at a stroke's first point and at its end).
void reset_kept_points();
// Appends a copy of the point; nothing once the list is full.
void keep_stroke_point(const BrushSavePnt* p);
// Re-expresses the points around the centre of their bounds.
void normalise_kept_stroke();
// Moves every point and the bounds so that the first point lies on (0, 0) (forward) or back again.
void translate_kept_by_start(bool forward);
// Whole-pixel bounds of the normalised stroke grown by one pixel on every side.
void kept_stroke_bounds(Rect* r);
// Paints the kept stroke at p (document coordinates, changed in place): its centre there when centred,
// else its first point. False when nothing could be painted.
bool play_kept_stroke_at(FixedPoint* p, bool centred, bool check_abort, int16_t step, int16_t duration);
// Paints the kept stroke placed at (x, y) and shifted by (dx, dy) in colour; every step-th point, or fewer
// to keep within duration ticks when duration > 0. False when cut off, when clone colour lacks a source,
// or when the list is empty.
bool paint_kept_stroke(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t colour, bool check_abort,
                       int16_t step, int16_t duration);
// Paints the kept points njitter times, each with its own offset within jitter pixels and its own colour.
void paint_multi_stroke(int32_t x, int32_t y, bool show_busy);
