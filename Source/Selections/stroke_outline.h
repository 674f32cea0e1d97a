#pragma once
// The stroke outliner: a stroked path's flattened points become the two offset sides of the stroke, with
// caps at the ends of open paths and joins at every corner, gathered into a selection frisket. Its state
// is global and valid for one walk at a time (main thread only): begin, then for each sub-path a start,
// its points and a finish.
#include <cstdint>

#include "Base/fixed_point.h"

struct frisket;

// The pen of the stroke: width (16.16), the style byte (low four bits the cap: 1 round, 2 projecting
// square, else butt; the whole byte the join: 0x10..0x1f round, 0x20..0x2f bevel, else miter), the miter
// limit (16.16, compared with the miter ratio times 65536), whether the path is open, and its name.
struct stroke_pen {
    Fixed width = 0;
    uint8_t style = 0;
    Fixed miter_limit = 0;
    bool open = true;
    const unsigned char* name = nullptr; // length-prefixed, may be null
};

// Steps per full turn of a round join or cap for half width w (pixels): 2 pi / sqrt(k / w) truncated and
// kept within 8 .. 100; k is 0.5 for outlines and 2 for hit tests.
int32_t stroke_arc_steps(double half_width, double k);

// Sets the pen for the walks that follow and frees the frisket a walk made before.
void begin_stroke_outline(const stroke_pen& pen);
// The first point of a sub-path.
void start_stroke_outline(FixedPoint first);
// The next point: one segment with its join or start cap; a point equal to the previous one adds nothing.
void stroke_outline_point(FixedPoint next);
// Adds the end cap (open) or closes both sides (closed) and builds the frisket: an open stroke is one
// outline, a closed one an outer outline with the inner side as its hole. Null when fewer than two points
// were taken or memory ran out. The frisket is the caller's.
frisket* finish_stroke_outline();

// The point-in-stroke test over the same walk: begin with the pen, the point (16.16) and the fill rule
// (even-odd, else non-zero winding), then for each sub-path a start, its points and finish_stroke_hit_test,
// which answers whether the point lies on that sub-path's stroke. Round joins and caps take fewer steps
// here than in an outline.
void begin_stroke_hit_test(const stroke_pen& pen, FixedPoint t, bool even_odd);
bool finish_stroke_hit_test();

// +1, -1 or 0: how the segment crosses the ray from t towards increasing x (horizontal segments never
// count; +1 when s1 has the smaller y). Products whose factors are large are formed in double precision.
int32_t edge_crossing_count(FixedPoint t, FixedPoint s1, FixedPoint s2);
