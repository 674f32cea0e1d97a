#pragma once
// The stroke thinner: every point that the stroke input hands to the stroke driver passes through it. It
// holds back points that continue a nearly straight run with nearly unchanged pen data and hands on only
// the last point of such a run; it also opens the driver's stroke with the first point. Points are in
// picture coordinates.
#include <cstdint>

#include "Strokes/stroke_records.h"

// Where handed-on points go: the stroke driver's stroke_start_point and stroke_add_point unless replaced.
struct stroke_point_sink {
    void (*start)(BrushSavePnt* p);
    void (*add)(BrushSavePnt* p);
};

struct stroke_thinner {
    BrushSavePnt anchor;    // the last point handed on, or the point that began the stroke
    uint8_t pending;        // a run of held-back points exists
    BrushSavePnt run_start; // the first held-back point of the run
    BrushSavePnt run_end;   // the newest held-back point of the run
    uint8_t merging;        // set by thinner_begin, never cleared; while clear every point goes straight on
};

stroke_thinner& get_stroke_thinner();

// Starts a new driver stroke at p.
void thinner_begin(const BrushSavePnt& p);
// One more point of the current stroke.
void thinner_add(const BrushSavePnt& p);
// Hands a held-back run's last point on.
void thinner_flush();
// Forgets a held-back run without handing it on.
void thinner_drop_pending();

// Replaces the sink (null restores the stroke driver); answers the previous one.
stroke_point_sink set_stroke_thinner_sink(const stroke_point_sink* sink);
