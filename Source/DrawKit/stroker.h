#pragma once
// The path stroker: turns the outline of a stroked shape into the edges of the filled band around it.
// It flattens the path, offsets the polyline by half the line width to each side, adds caps at the ends
// of open paths and joins at corners, and hands each edge to the scan converter as soon as it is made;
// nothing is kept as a polygon. The left side runs forward and the right side backward, so the left
// side, the end cap, the right side and the start cap form one closed loop (two loops for a closed
// path), filled by the nonzero rule.
//
// With y growing downward, a point P + n lies left of the direction of travel and P - n right of it,
// where the normal n = (o.v, -o.h) comes from the offset o, the segment's vector scaled to half the width.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"
#include "DrawKit/fixed_matrix.h"

class CScanConverterBase;
class CBezierFlattener;
class CShape;

class CStroker {
  public:
    // The edges go to converter with the target's left and top as their origin; transform maps the
    // shape's coordinates to the target's.
    CStroker(CScanConverterBase* converter, CBezierFlattener* flattener, CShape* shape,
             const FixedMatrix& transform, const LongRect& target);

    // Takes the half width and the arc step from the shape, then strokes it and its children.
    void Stroke();
    // One shape's loops, then each child's.
    void StrokeShape(CShape* shape);
    // The next point of the flattened path.
    void AddPoint(const FixedPoint& point);
    void EmitLeft(const FixedPoint& point);
    void EmitRight(const FixedPoint& point);
    // A rounded join or cap around the previous point, from the previous segment's side point to the
    // current one's.
    void ArcLeft();
    void ArcRight();

    // A side of the band: how many points it has, its first and its last.
    struct Side {
        int16_t count = 0;
        FixedPoint first{0, 0};
        FixedPoint last{0, 0};
    };
    // What the stroker keeps of a segment of the flattened path.
    struct Segment {
        FixedPoint vector{0, 0}; // 16.16
        Fixed length = 0;        // 16.16
        FixedPoint offset{0, 0}; // the vector scaled to half the width, 16.16
        FixedPoint normal{0, 0}; // (offset.v, -offset.h)
        double angle = 0;        // direction, radians
    };

    CScanConverterBase* converter;
    CBezierFlattener* flattener;
    CShape* shape;
    FixedMatrix transform;
    LongRect target;
    Side left;
    Side right;
    FixedPoint current{0, 0};
    FixedPoint previous{0, 0};
    Segment segment;               // the segment ending at the current point
    Segment previous_segment;      // the one before it
    FixedPoint second_point{0, 0}; // where a closed path's first segment ends: its first join is made last
    int16_t point_count = 0;
    double arc_step = 0;   // radians between the points of a rounded join or cap
    double half_width = 0; // pixels
    // The shape whose path is being stroked (the stroked shape or one of its children): whether it is
    // open decides the caps, while the width, caps, joins and miter limit are the stroked shape's.
    CShape* walking = nullptr;
    // How far the inner sides' meeting point of the join at its start reaches along the current segment
    // (pixels), and for a closed path how far the join at its first segment's end reached back along it:
    // where two joins would take more than a segment holds, the inner side turns about the corner instead.
    double start_cut = 0;
    double first_end_cut = 0;
    bool closing_join = false;

  private:
    void StartCap();
    void Join(double cross);
    // The inner side of a join turning about the corner itself: the previous segment's offset, the
    // corner, the current segment's offset.
    void PivotInner(bool inner_left);
    void EndCap();
    void MeasureSegment(const FixedPoint& from, const FixedPoint& to);
};
