#pragma once
// Regions of the window layer: exact rectilinear areas (sorted horizontal bands, each a sorted list of
// disjoint spans), used for visible and update areas of windows, the cursor region and clipping.
// Every call accepts a null region and then does nothing (or answers empty).
#include "Platform/DAR32_14/dar_types.h"

struct layer_region;
using RgnHandle = layer_region*;

RgnHandle new_region(); // empty; null when refused
void dispose_region(RgnHandle rgn);

void copy_region(RgnHandle src, RgnHandle dst);
void set_empty_region(RgnHandle rgn);
// An empty rectangle (right <= left or bottom <= top) gives an empty region.
void set_rect_region(RgnHandle rgn, int16_t left, int16_t top, int16_t right, int16_t bottom);
void rect_region(RgnHandle rgn, const Rect* r);

// dst may be either source.
void union_region(RgnHandle a, RgnHandle b, RgnHandle dst);
void diff_region(RgnHandle a, RgnHandle b, RgnHandle dst); // a minus b
void sect_region(RgnHandle a, RgnHandle b, RgnHandle dst);
void offset_region(RgnHandle rgn, int16_t dh, int16_t dv);

bool equal_region(RgnHandle a, RgnHandle b);
bool is_empty_region(RgnHandle rgn);
// True when the region is one rectangle (not empty).
bool is_rectangular_region(RgnHandle rgn);
bool is_rect_in_region(const Rect* r, RgnHandle rgn); // some part of r lies in the region
// The smallest rectangle around the region; all zero when empty.
void get_region_bounds(RgnHandle rgn, Rect* out);
bool is_point_in_region(Point pt, RgnHandle rgn);

// Calls fn for each rectangle of the region, top band first, left to right; the rectangles are disjoint.
void visit_region_rects(RgnHandle rgn, void (*fn)(const Rect& r, void* ctx), void* ctx);

// The desktop: the union of the monitor rectangles in global coordinates. The region belongs to the layer;
// callers copy it and never dispose of it.
RgnHandle get_desktop_region();
// Replaces the monitor rectangles (count 0 leaves the desktop empty).
void set_monitor_rects(const Rect* rects, int16_t count);
