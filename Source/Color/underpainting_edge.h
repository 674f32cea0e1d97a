#pragma once
// The geometry of the underpainting's edge effect: the width of the faded border, and the inner shape
// (a rectangle, an oval or a jagged polygon inset by that width) as coverage over the canvas. The jagged
// polygon's generator lives in the underpainting record, seeded from the edge amount before each run, so
// the same amount gives the same edge.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct edge_point {
    double x, y; // canvas pixels
};
constexpr int kJaggedSidePoints = 10;
constexpr int kJaggedPolygonPoints = 5 + 4 * kJaggedSidePoints; // 45, the first corner repeated last
// The feather radius of the border, in whole pixels, is held to this.
constexpr int32_t kMostEdgeFeather = 181;

// edge_fraction x 0.25 x the canvas's shorter side, to the nearest pixel.
int32_t edge_border_width(double edge_fraction, int16_t width, int16_t height);
// The next 16-bit value of the jagged edge's generator (two multiply-with-carry words).
uint16_t next_jagged_random();
// Inserts count points between points[first] and points[first + 1], evenly along the side, each moved
// across it (sx, sy: the direction) by up to half the border; the values are drawn for the last point first.
void jitter_polygon_edge(std::vector<edge_point>& points, int count, int first, int32_t border, int sx,
                         int sy);
// The four sides of the closed rectangle polygon jittered in turn: left, bottom, right, top.
void jitter_border_polygon(std::vector<edge_point>& points, int32_t border);
// The closed jagged polygon around inset: 45 points.
std::vector<edge_point> jagged_border_polygon(const Rect& inset, int32_t border);
// Coverage (0 or 255, one byte a pixel, rows of width) of the inner shape of edge type 1 rectangle,
// 2 oval (inscribed in inset) or 3 jagged, tested at each pixel's centre; another type covers nothing.
std::vector<uint8_t> inner_shape_coverage(int32_t edge_type, const Rect& inset, int32_t border, int16_t width,
                                          int16_t height);
