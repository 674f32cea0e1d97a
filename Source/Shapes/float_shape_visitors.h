#pragma once
// The questions text asks of float shape trees (is a point inside, what are the bounds, which way does a
// contour run, move it), each answered by one walk over the tree driven by a visitor whose operations
// receive the nodes, the points and the flattened points of the paths.
#include <cstdint>

#include "Shapes/float_geometry.h"

struct float_shape;
struct float_shape_point;

class DTShapeProcs {
  public:
    // Flag bits of a walk.
    static constexpr uint16_t kStopAtTrue = 0x01;
    static constexpr uint16_t kInvert = 0x02; // a walk that completes returns 1, a stop 0
    static constexpr uint16_t kSegments = 0x04;
    static constexpr uint16_t kFlattened = 0x08;
    static constexpr uint16_t kThisNodeOnly = 0x20; // no children, no after_shape
    static constexpr uint16_t kCloseOpenPaths = 0x40;

    explicit DTShapeProcs(uint16_t walk_flags) : flags(walk_flags) {}
    DTShapeProcs(const DTShapeProcs&) = delete;
    DTShapeProcs& operator=(const DTShapeProcs&) = delete;

    virtual void before_shape(float_shape*) {}
    virtual void after_child(float_shape*, float_shape*) {}
    virtual void path_start(float_shape*, float_shape_point*) {}
    virtual int16_t path_end(float_shape*) { return 0; }
    // Segment mode, once per point: the incoming control (null for point 0 of an open path), the anchor
    // and the outgoing control, all of the node's own records.
    virtual int16_t segment(float_shape_point*, float_point*, float_point*, float_point*) { return 0; }
    virtual int16_t first_point(float_point, float_shape_point*) { return 0; }
    virtual int16_t flat_point(float_point, float_shape_point*) { return 0; }
    virtual void after_shape(float_shape*) {}

    uint16_t flags;
    float scale = 1.0f; // sets the flattening tolerance
    int16_t hit_index = 0;
    float_shape* hit_node = nullptr;

  protected:
    // Visitors live on their caller's stack.
    ~DTShapeProcs() = default;
};

// 1 or 0 as the visitor's flags rule, -1 when the shared flattener cannot be made.
int16_t walk_float_shape(float_shape* node, DTShapeProcs& visitor);
// One node's own path.
int16_t walk_float_shape_path(float_shape* node, DTShapeProcs& visitor);

// -1, 0 or +1: whether the edge from previous to current crosses the ray from test towards +x, and
// which way (the lower end excluded, the upper included, horizontal edges never).
int16_t edge_ray_crossing(float_point test, float_point current, float_point previous);

// Inside a node's own path and inside none of its children (holes, with islands inside again); the
// root's even-odd flag chooses the rule. False when the walk fails.
bool float_shape_contains_point(float_shape* node, float_point p);
// Stores every node's bounds and grows the root's by its stroke (caps and miter tips included).
bool compute_float_shape_bounds(float_shape* node);
// Grows the root's bounds by the miter tips of the tree's corner points.
bool add_float_miter_tips(float_shape* node);
// Moves the whole tree, and the root's stored bounds, by offset.
bool translate_float_shape(float_shape* node, float_point offset);
// 1 when the signed area of the node's own path is not negative, 0 when negative, -1 on failure.
int16_t float_shape_orientation(float_shape* node);
// Reverses the paths that need it so the node runs in direction (0 or 1) and its children alternate.
bool orient_float_shape_tree(float_shape* node, int16_t direction);
