#pragma once
// The kit's flattener of cubic Bezier segments: adaptive midpoint subdivision to a fixed greatest depth
// on a stack of its own, into a point buffer of its own, so that flattening allocates nothing. Every
// leaf piece gives its midpoint and its end point; a depth of d gives at most 2^d + 1 points.
#include <cstdint>

#include "Base/fixed_point.h"

class CBezierFlattener {
  public:
    CBezierFlattener() = default;
    ~CBezierFlattener();
    CBezierFlattener(const CBezierFlattener&) = delete;
    CBezierFlattener& operator=(const CBezierFlattener&) = delete;

    // Makes the buffers for a depth of 1 to 14 (the point count is 16-bit); true at once when they are
    // there already. On failure both buffers are gone and Flatten gives no points.
    bool SetDepth(int16_t new_depth);
    // The polyline of the segment p0 .. p3 with control points c1 and c2, each piece flat to within the
    // tolerance (16.16); a segment whose controls lie on its ends gives p0 and p3 alone.
    void Flatten(const FixedPoint& p0, const FixedPoint& c1, const FixedPoint& c2, const FixedPoint& p3,
                 int32_t tolerance);
    // The points of the last Flatten, p0 first and p3 last; valid until the next Flatten. The count is
    // -1 before the first Flatten and 0 when there were no buffers.
    void GetPoints(int16_t& count, FixedPoint*& out_points) const {
        count = point_count;
        out_points = points;
    }

    FixedPoint* points = nullptr; // kit memory block of 2^depth + 6 points
    void* stack = nullptr;        // kit memory block of depth levels
    int16_t point_count = -1;
    int16_t depth = -1;

  private:
    void FreeBuffers();
};

// The flattener the palette start-up makes with depth 9 for the shape, selection, text and brush-control
// drawing of other subsystems; null until then.
extern CBezierFlattener* bezier_flattener;

// The kit's own flattener for its shape walks and fills, made with depth 9 on first use and kept for the
// life of the program. When its buffers cannot be had, curves flatten to nothing (a later use tries again).
CBezierFlattener& kit_flattener();
