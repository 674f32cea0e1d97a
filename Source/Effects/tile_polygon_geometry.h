#pragma once
// The mosaic's polygon kit: a new tile is cut back by the tiles already laid (subtract_polygon), and its
// reserved outline is the visible one offset by the grout width (inset_polygon). All values are 16.16
// canvas pixels. A polygon of fewer than 3 corners encloses nothing: it covers no point, has no area and
// takes nothing away. Orientation 1 is a non-negative sum of (x[i+1] - x[i]) (y[i] + y[i+1]); to the
// right of its edges lies its inside, so an outline of orientation 0 grows when offset. Main thread only.
#include <cstdint>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct list_node;
struct tile_polygon;

// A crossing of two outlines as it sits in the sorted list of one of them.
struct intersection_node {
    intersection_node* next; // the crossings of one outline, along it
    intersection_node* prev;
    Fixed x, y;   // the crossing point, rounded to 16.16
    Fixed alpha;  // position along the edge: 0 at its start vertex, below 1 (16.16)
    int16_t edge; // edge i runs from vertex i to vertex i + 1
    const tile_polygon* owner;
    int16_t kind; // intersection_kind
    uint8_t visited;
    intersection_node* twin; // the same point in the other outline's list
};

enum intersection_kind : int16_t {
    crossing_in = 0, // the two direction kinds of a crossing: tracing switches outlines at 0
    crossing_out = 1,
    collinear_start = 2, // a stretch both outlines run along the same way begins here
    touching_point = 3,  // the outlines meet without crossing: passed over
};

// A minus B: the outline(s) of what A covers outside B, new polygons appended to out (initialised here
// first). Outlines that do not cross give A (B wholly outside it), A then B reversed as its hole (B
// wholly inside), or nothing (A wholly inside B). *crossed tells whether the outlines crossed. B's
// order is reversed while it runs and restored on every path. 0 only when memory ran out (message 11
// shown, *crossed clear, pieces already in out the caller's to free); otherwise 1.
int subtract_polygon(const tile_polygon* a, tile_polygon* b, list_node* out, bool* crossed);
// The crossings of A's edges with B's, as subtract_polygon finds them (B as it is given): one node on
// each list per crossing, twins of each other, each list sorted along its outline. Both lists are
// initialised first. False when memory ran out (nodes made so far stay on the lists).
bool find_polygon_crossings(const tile_polygon* a, const tile_polygon* b, list_node* a_nodes,
                            list_node* b_nodes, bool* found);
// Frees every node of a list, leaving it empty.
void free_node_list(list_node* head);

// Reverses the corner order when the sign of the area does not match (non-negative: orientation 1).
int orient_polygon(tile_polygon* polygon, int orientation);
// Twice the absolute area in 16.16 square pixels (a 2 by 2 square gives 8.0); 0x7FFF0000 when it does
// not fit. Relies on the bounds being up to date.
Fixed polygon_area(const tile_polygon* polygon);
// True when the point lies inside by crossing parity. Of a square, points on the left and the bottom
// (larger y) edges count as inside, those on the right and the top edges as outside.
bool point_in_polygon(LongPoint point, const tile_polygon* polygon);
// The bounds from the corners; without corners, bounds that hold nothing.
void update_polygon_bounds(tile_polygon* polygon);
// A new record with the same corners, bounds and count; null when the store has no room.
tile_polygon* copy_polygon(const tile_polygon* polygon);
void reverse_polygon(tile_polygon* polygon);
// A new outline d to the right of every edge, mitred, with a bevel where the outline turns right by
// more than a right angle, and the loops that offsetting makes cut out. Drops the input's close
// vertices first (it is changed so). Null when the store has no room, or when fewer than 3 corners are
// left to offset.
tile_polygon* inset_polygon(tile_polygon* polygon, Fixed d);
// Cuts self-crossings out of an outline, keeping one part each time: the part that alone winds as the
// whole outline does; else the part that alone holds bounds (an outline grown beyond them); else the
// loop when it lies within bounds and the rest does not or is no longer, else the rest. Takes the
// record: returns it or its surviving replacement (the input then freed), null when the store had no
// room (the input freed too).
tile_polygon* remove_outline_loops(tile_polygon* polygon, const LongRect* bounds);
// Removes every corner within 256 units (1/256 pixel) of the next one in both x and y.
void drop_close_vertices(tile_polygon* polygon);
// Every point (closing point included) and the bounds times sx and sy (fixed_mul).
void scale_polygon(tile_polygon* polygon, Fixed sx, Fixed sy);
// Every point and the bounds moved by dx, dy.
void translate_polygon(tile_polygon* polygon, Fixed dx, Fixed dy);
