#pragma once
// Every geometric question asked of a shape tree is one walk driven by a record of callbacks: over the
// tree, over the tree with the nesting rules of holes and islands, or over one path, segment by segment
// or as flattened points. A walk that stops at a hit leaves it in path_hit.
#include <cstdint>
#include <vector>

#include "Base/fixed_point.h"
#include "Shapes/curve_flattening.h"

struct canvas;
struct path_point;
struct shape_layer;

constexpr uint16_t path_visit_stop_at_hit = 0x01;
constexpr uint16_t path_visit_invert = 0x02;
constexpr uint16_t path_visit_segments = 0x04;
constexpr uint16_t path_visit_flattened = 0x08;
constexpr uint16_t path_visit_raw = 0x10; // picture coordinates, not mapped to the window
constexpr uint16_t path_visit_this_shape_only = 0x20;
constexpr uint16_t path_visit_close_open = 0x40;

// Callers keep the record on their stack; any callback may be absent. A callback finds the record of the
// walk it serves with current_path_visitor (a caller may embed the record first in a larger one).
struct path_visitor {
    uint16_t flags;
    void (*before_shape)(shape_layer* shape);
    void (*after_child)(shape_layer* child, shape_layer* parent);
    void (*path_start)(shape_layer* shape, path_point* points);
    int16_t (*path_end)(shape_layer* shape);
    // The point, the control point arriving at its anchor (none for point 0 of an open path), the
    // anchor and the control point leaving it.
    int16_t (*segment)(path_point* point, FixedPoint* incoming, FixedPoint* anchor, FixedPoint* outgoing);
    int16_t (*first_point)(flat_point_record* point, path_point* at);
    int16_t (*flat_point)(flat_point_record* point, path_point* at);
    void (*after_shape)(shape_layer* shape);
    Fixed tolerance; // 16.16; 1.0 by default
    canvas* canvas_of_view;
};

// Where the last walk that stopped at a hit stopped; reset by every path visit.
struct path_hit_record {
    shape_layer* shape;
    int16_t segment; // -1 for none
    Fixed param;     // 16.16
};
extern path_hit_record path_hit;

// How a window maps picture points; installed by the document windows (identity until then).
using path_window_mapping = FixedPoint (*)(const canvas* c, FixedPoint picture);
void set_path_window_mapping(path_window_mapping mapping);

path_visitor* init_path_visitor(path_visitor* visitor, uint16_t flags);
// The record of the walk in progress (the innermost one); null outside a walk.
path_visitor* current_path_visitor();
int16_t visit_shape_tree(shape_layer* shape, path_visitor* visitor);
// For point-inside tests where children are holes or islands, by each shape's fill rule.
int16_t visit_nested_shape_tree(shape_layer* shape, path_visitor* visitor);
int16_t visit_shape_path(shape_layer* shape, path_visitor* visitor);

// offset_shape is declared with the record (shape_layer.h), as the undo steps call it.
// The flattening tolerance of drawn outlines: a quarter pixel.
constexpr Fixed kOutlineFlatness = 0x4000;
// The shape's own path (not its children) flattened at kOutlineFlatness into a polygon of 16.16 canvas
// points, its first anchor not repeated at the end; empty without a path.
std::vector<FixedPoint> shape_path_polygon(const shape_layer* shape);
// The point (16.16, canvas coordinates) lies inside the shape's fill: the crossings of its path and its
// children's counted by the shape's rule, non-zero winding unless its even-odd flag is set.
bool point_in_shape(const FixedPoint& point, shape_layer* shape);
