#pragma once
// The kit's vector shape: one contour of cubic Bezier segments with its fill and stroke attributes, and a
// list of child contours nested inside it (holes, and islands inside holes). Glyph outlines arrive as
// trees of these, and the kit's fills and strokes draw them. Coordinates are 16.16 pixels, y downward.
//
// The path is a kit memory block of PathElements. The segment of element i runs from anchor i through
// c1 and c2 of element i to anchor i + 1; a straight segment is a cubic whose c1 is its start and whose
// c2 is its end. A closed path keeps a copy of element 0 just after its last element (the closing
// element), so that its last segment ends at the first anchor; an open path ends at an anchor that
// carries no segment.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"
#include "DrawKit/kit_queue.h"

struct PathElement {
    uint32_t flags; // bits 16-19 the kind of segment leaving this anchor; bit 20 a corner anchor
    FixedPoint anchor;
    FixedPoint c1;
    FixedPoint c2;
    uint32_t extra[3]; // copied along, not read by the kit
};
static_assert(sizeof(PathElement) == 40);

// Segment kinds, bits 16-19 of an element's flags.
constexpr uint32_t kSegmentKindMask = 0x000f0000;
constexpr uint32_t kSegmentKindShift = 16;
constexpr uint32_t kSegmentNone = 0;
constexpr uint32_t kSegmentCubic = 1;
// The tangents at this anchor are not continuous.
constexpr uint32_t kCornerAnchor = 0x00100000;

inline uint32_t segment_kind(const PathElement& e) {
    return (e.flags & kSegmentKindMask) >> kSegmentKindShift;
}
inline void set_segment_kind(PathElement& e, uint32_t kind) {
    e.flags = (e.flags & ~kSegmentKindMask) | ((kind << kSegmentKindShift) & kSegmentKindMask);
}

// Shape flags.
enum : uint32_t {
    kShapeOpen = 0x01,        // the path has not been closed
    kShapeMarked = 0x02,      // set on new shapes and by MakeQuadCurves
    kShapeStroked = 0x04,     // the bounds take the stroke in
    kShapeEvenOdd = 0x08,     // fill by the even-odd rule; clear, the nonzero rule
    kShapeOutOfMemory = 0x10, // a path block could not be had; building stops
};

// Line styles: the cap in the low four bits, the join in the high four.
enum : uint8_t {
    kCapButt = 0,
    kCapRound = 1,
    kCapSquare = 2, // projects by half the width
    kJoinMiter = 0,
    kJoinRound = 1,
    kJoinBevel = 2,
};
inline uint8_t cap_style(uint8_t line_styles) {
    return line_styles & 0x0f;
}
inline uint8_t join_style(uint8_t line_styles) {
    return line_styles >> 4;
}

class CShape;

// Drives a walk over a shape tree (CShape::Walk). Callbacks that are null are skipped; those that answer
// a value may stop the walk (kWalkStopOnNonzero).
struct ShapeWalker {
    uint16_t flags;
    void (*begin_shape)(void* context, CShape* shape);
    void (*after_child)(void* context, CShape* child, CShape* parent);
    void (*first_element)(void* context, CShape* shape, PathElement* elements);
    int32_t (*end_of_elements)(void* context, CShape* shape);
    // previous_c2 is the control point ending the segment into this anchor: null for the first anchor of
    // an open path, the last element's c2 for the first anchor of a closed one.
    int32_t (*segment)(void* context, PathElement* element, FixedPoint* previous_c2, FixedPoint& anchor,
                       FixedPoint& c1);
    int32_t (*start_point)(void* context, const FixedPoint& point, PathElement* element);
    int32_t (*point)(void* context, const FixedPoint& point, PathElement* element);
    void (*end_shape)(void* context, CShape* shape);
    int32_t flatness;   // 16.16 tolerance of the point mode's flattening
    int16_t stop_index; // the element at which the walk stopped, -1 for its end
    CShape* stop_shape; // the shape in which it stopped
};

enum : uint16_t {
    kWalkStopOnNonzero = 0x01, // a nonzero answer (its low 16 bits) of a callback stops the walk
    kWalkInvert = 0x02,        // the walk answers the opposite
    kWalkSegments = 0x04,      // the segment callback for every element
    kWalkPoints = 0x08,        // start-point, then the flattened points of every cubic segment
    kWalkNoChildren = 0x20,    // the children are not visited
    kWalkCloseOpen = 0x40,     // in point mode, an open path ends with its first anchor again
};

// Clears the record, stores the flags and sets the flatness to one pixel.
void shape_walker_init(ShapeWalker& walker, uint16_t flags);

class CShape : public CQueue {
  public:
    CShape();
    // Deletes every child (and theirs), then frees the path block.
    ~CShape() override;

    // Building. BeginPath prepares a new shape: every flag but the out-of-memory one is cleared and a
    // block of 30 elements is taken. MoveTo, LineTo and CurveTo append an anchor (the previous one gets
    // the segment to it) and do nothing once memory has run short.
    void BeginPath();
    void MoveTo(const FixedPoint& point);
    void LineTo(const FixedPoint& point);
    void CurveTo(const FixedPoint& c1, const FixedPoint& c2, const FixedPoint& point);
    // Joins the last anchor to the first (a last anchor equal to the first is dropped) and fits the block.
    void ClosePath();
    // ClosePath when open, then ComputeBounds.
    void Finish();
    // The path becomes the rectangle, the inscribed oval, or four empty segments at (0, 0), in a block of
    // five elements; the flags are left alone except by MakeQuadCurves. When the block cannot be had, the
    // shape has no path.
    void MakeRect(const LongRect& r);
    void MakeOval(const LongRect& r);
    void MakeQuadCurves();
    // A deep copy, children in order; null when memory runs short, leaving nothing behind.
    CShape* Clone() const;

    // Queries and transformations.
    int32_t Walk(ShapeWalker& walker, void* context);
    // The bounds of this shape and of every shape below it, inclusive of the extreme points, with the
    // stroke's reach on this shape when it is stroked.
    void ComputeBounds();
    // Inside this shape's own contour and in no child.
    bool Contains(const FixedPoint& point);
    // Every anchor of this shape's own path is contained in other.
    bool IsInside(CShape& other);
    // Square pixels enclosed by this shape's own flattened path.
    double Area();
    // 1 counter-clockwise on the screen, 0 clockwise.
    int16_t Orientation();
    // A closed shape takes orientation o and its children 1 - o, recursively.
    void SetOrientation(int16_t o);
    void Reverse();
    void Offset(const FixedPoint& delta);
    // procedure rewrites each anchor and control point in place, children included; the bounds follow.
    void TransformPoints(void* context, void (*procedure)(void* context, FixedPoint& point));

    // The children in list order, and the child after one (null past the last).
    CShape* FirstChild() const;
    CShape* NextChild(const CShape* child) const;
    // Links child in as the last child.
    void AddChild(CShape* child) { children.Append(child); }
    // Copies element 0 behind the last when the block has room for it; after any change to element 0 of
    // a closed path.
    void WriteClosingElement();

    // Fields in the order other code relies on.
    PathElement* elements = nullptr; // kit memory block
    int16_t capacity = 0;            // element slots in the block
    int16_t count = 0;               // anchors of the path
    uint32_t flags = kShapeOpen | kShapeMarked;
    uint8_t attribute_a = 1;
    uint8_t attribute_b = 0; // 1 on glyph contours
    uint8_t line_styles = 0;
    uint8_t attribute_c = 0;
    uint32_t fill_color = 0;
    uint32_t stroke_color = 0;
    int32_t stroke_width = 0x10000; // 16.16
    int32_t miter_limit = 0x10000;  // 16.16 ratio of the miter length to half the width
    int16_t attribute_d = 1;
    CQueue children;
    LongRect bounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; // 16.16
    int32_t fill_opacity = 0x10000;
    int32_t stroke_opacity = 0x10000;

  private:
    bool EnsureRoom();
    void AppendAnchor(const FixedPoint& point);
    bool FitStorage();
    // Puts a fresh block of five elements in place of the path; false when it cannot be had.
    bool TakeFiveElements();
    int32_t WalkElements(ShapeWalker& walker, void* context);
    void AddMiterTips();
};

// The inclusive bounds of a cubic's four control points, which hold the whole curve.
void bezier_control_bounds(const FixedPoint& p0, const FixedPoint& c1, const FixedPoint& c2,
                           const FixedPoint& p3, LongRect& out);

// The winding contribution of the segment previous -> point to a ray from test toward +x: +1 upward,
// -1 downward, 0 when it does not cross. An end level with the test point counts at the segment's
// lower end only, so a ray through a vertex counts it once; horizontal segments never count.
int32_t ray_crossing(const FixedPoint& test, const FixedPoint& point, const FixedPoint& previous);
