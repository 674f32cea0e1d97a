// The geometric queries of shapes, all walks over the flattened outline or the elements: bounds,
// containment, area and orientation, reversal, moves and point transformation.
#include <algorithm>
#include <cmath>
#include <utility>

#include "DrawKit/fixed_product.h"
#include "DrawKit/float_rounding.h"
#include "DrawKit/shape.h"

namespace {

constexpr int32_t kOnePixel = 0x10000;
// Differences up to 170 pixels keep their 16.16 products within 32 bits.
constexpr int32_t kExactCrossingRange = 0xaa0000;

// Grows r just enough to hold p with its edges included, so a single point gives left == right and
// top == bottom. r has to start from SetEmptyBounds: starting from a zeroed rectangle, the origin
// would stay inside the result.
void include_inclusive(LongRect& r, const FixedPoint& p) {
    r.left = std::min(r.left, p.h);
    r.top = std::min(r.top, p.v);
    r.right = std::max(r.right, p.h);
    r.bottom = std::max(r.bottom, p.v);
}

double pixels(int32_t v) {
    return v / 65536.0;
}

FixedPoint minus(const FixedPoint& a, const FixedPoint& b) {
    return {wrap_sub32(a.h, b.h), wrap_sub32(a.v, b.v)};
}

// ---- Bounds ------------------------------------------------------------------------------------------

struct BoundsWalk {
    // Set by bounds_begin and not put back after a child, so a shape's own points have to arrive
    // before its children's.
    CShape* current;
};

void bounds_begin(void* context, CShape* shape) {
    auto* walk = static_cast<BoundsWalk*>(context);
    walk->current = shape;
    shape->bounds.SetEmptyBounds();
}

int32_t bounds_point(void* context, const FixedPoint& point, PathElement*) {
    include_inclusive(static_cast<BoundsWalk*>(context)->current->bounds, point);
    return 0;
}

void bounds_after_child(void*, CShape* child, CShape* parent) {
    parent->bounds.Union(child->bounds);
}

// The width and the miter limit of the root serve every shape in the walk, and the tips grow the
// root's bounds alone.
struct MiterWalk {
    CShape* root;      // the shape whose bounds take the tips
    CShape* shape;     // the shape being walked
    double half_width; // pixels
};

void miter_begin(void* context, CShape* shape) {
    static_cast<MiterWalk*>(context)->shape = shape;
}

// The outer tip of the miter at this anchor, when the corner is sharp enough to have one within the
// limit.
int32_t miter_segment(void* context, PathElement* element, FixedPoint* previous_c2, FixedPoint& anchor,
                      FixedPoint& c1) {
    // Without an incoming segment there is no join to measure.
    if (!previous_c2) return 0;
    auto* walk = static_cast<MiterWalk*>(context);
    const CShape* shape = walk->shape;
    const PathElement& previous =
        element == shape->elements ? shape->elements[shape->count - 1] : element[-1];
    // in and out are the tangents at the anchor. A control point lying on the anchor gives no
    // direction, so the segment's other control point stands in for it. Without kCornerAnchor, the
    // anchor counts as a corner only when both neighbouring control points lie on it; otherwise
    // the join is smooth and has no tip.
    FixedPoint in;
    if (element->flags & kCornerAnchor) {
        in = *previous_c2 == anchor ? minus(anchor, previous.c1) : minus(anchor, *previous_c2);
    } else if (*previous_c2 == anchor && c1 == anchor) {
        in = minus(anchor, previous.c1);
    } else {
        return 0;
    }
    const FixedPoint out = c1 == anchor ? minus(element->c2, anchor) : minus(c1, anchor);
    const double ix = pixels(in.h), iy = pixels(in.v), ox = pixels(out.h), oy = pixels(out.v);
    const double cross = ix * oy - iy * ox;
    // Parallel tangents and zero-length ones both end here, which keeps cross and in_length from
    // being zero in the divisions below.
    if (cross == 0) return 0;
    const double in_length = std::sqrt(ix * ix + iy * iy);
    // For a turn by angle a, t is (cos a - 1) / sin a, that is -tan(a / 2), and sqrt(t * t + 1) is
    // the ratio of miter length to stroke width. With in (1, 0) and out (0, 1), cross is 1 and t
    // is -1; the ratio is about 1.414, so a 16.16 miter_limit below 92682 drops the tip.
    const double t = (ix * ox + iy * oy - in_length * std::sqrt(ox * ox + oy * oy)) / cross;
    if (walk->root->miter_limit < round_to_int32(std::sqrt(t * t + 1) * 65536.0)) return 0;
    const double scale = walk->half_width / in_length;
    // The sign of t tells which way the path turns and so which side is the outer one. In the
    // example above with half_width 2, q is (-2, 2) and the tip is anchor + (2, -2): above and to
    // the right of a path that goes right, then down.
    const FixedPoint q{round_to_int32(scale * (ix * t - iy) * 65536.0),
                       round_to_int32(scale * (iy * t + ix) * 65536.0)};
    const FixedPoint tip =
        t <= 0 ? minus(anchor, q) : FixedPoint{wrap_add32(anchor.h, q.h), wrap_add32(anchor.v, q.v)};
    include_inclusive(walk->root->bounds, tip);
    return 0;
}

// ---- Containment -------------------------------------------------------------------------------------

struct ContainsWalk {
    int16_t sum;
    FixedPoint test;
    FixedPoint previous;
    bool even_odd;
};

void contains_begin(void* context, CShape* shape) {
    auto* walk = static_cast<ContainsWalk*>(context);
    walk->sum = 0;
    walk->even_odd = (shape->flags & kShapeEvenOdd) != 0;
}

int32_t contains_start(void* context, const FixedPoint& point, PathElement*) {
    auto* walk = static_cast<ContainsWalk*>(context);
    // Each contour counts from zero, and previous must hold its start before contains_point tests
    // the first edge.
    walk->sum = 0;
    walk->previous = point;
    return 0;
}

int32_t contains_point(void* context, const FixedPoint& point, PathElement*) {
    auto* walk = static_cast<ContainsWalk*>(context);
    const int32_t crossing = ray_crossing(walk->test, point, walk->previous);
    walk->sum = int16_t(walk->sum + (walk->even_odd ? std::abs(crossing) : crossing));
    walk->previous = point;
    return 0;
}

// 1 when the point is outside this contour.
int32_t contains_end(void* context, CShape*) {
    const auto* walk = static_cast<ContainsWalk*>(context);
    // Two edges crossed in the same direction give a sum of 2: outside by even-odd, inside by
    // nonzero.
    return walk->even_odd ? (walk->sum & 1) == 0 : walk->sum == 0;
}

// ---- Area and orientation ----------------------------------------------------------------------------

struct AreaWalk {
    double sum;
    FixedPoint previous;
    // The contour's first v, used as the zero level. Around a closed contour the dx add up to
    // zero, so the level does not change the area; it only keeps the summed terms small.
    int32_t y0;
};

int32_t area_start(void* context, const FixedPoint& point, PathElement*) {
    auto* walk = static_cast<AreaWalk*>(context);
    walk->previous = point;
    walk->y0 = point.v;
    return 0;
}

// Adds twice the signed area between the edge and the level y0. A one-pixel square walked
// clockwise on the screen from (0, 0) adds 0, 0, -2 and 0, so its double area is -2.
int32_t area_point(void* context, const FixedPoint& point, PathElement*) {
    auto* walk = static_cast<AreaWalk*>(context);
    const double dx = (double(point.h) - walk->previous.h) / 65536.0;
    const double y = (double(point.v) + walk->previous.v - 2.0 * walk->y0) / 65536.0;
    walk->sum += dx * y;
    walk->previous = point;
    return 0;
}

// Twice the signed area of the shape's own flattened path, positive counter-clockwise on the screen.
double signed_double_area(CShape& shape) {
    ShapeWalker walker;
    shape_walker_init(walker, kWalkPoints | kWalkNoChildren);
    walker.start_point = area_start;
    walker.point = area_point;
    AreaWalk walk{0.0, {0, 0}, 0};
    static_cast<void>(shape.Walk(walker, &walk));
    return walk.sum;
}

// ---- Moves -------------------------------------------------------------------------------------------

int32_t offset_segment(void* context, PathElement*, FixedPoint* previous_c2, FixedPoint& anchor,
                       FixedPoint& c1) {
    const auto* delta = static_cast<const FixedPoint*>(context);
    // An element's c2 moves when the following anchor is visited, not together with its own
    // anchor.
    if (previous_c2) previous_c2->Add(*delta);
    anchor.Add(*delta);
    c1.Add(*delta);
    return 0;
}

int32_t offset_end(void*, CShape* shape) {
    // The closing element repeats the first anchor, so it is rewritten once that anchor has moved.
    if (!(shape->flags & kShapeOpen)) shape->WriteClosingElement();
    return 0;
}

} // namespace

// A cubic Bezier stays within the hull of its four points, so this box can be larger than the
// curve but never cuts it.
void bezier_control_bounds(const FixedPoint& p0, const FixedPoint& c1, const FixedPoint& c2,
                           const FixedPoint& p3, LongRect& out) {
    out.SetEmptyBounds();
    include_inclusive(out, p0);
    include_inclusive(out, c1);
    include_inclusive(out, c2);
    include_inclusive(out, p3);
}

// Tells how the edge from previous to point crosses the ray running from test toward larger h: 1
// going up the screen, -1 going down, 0 for no crossing.
int32_t ray_crossing(const FixedPoint& test, const FixedPoint& point, const FixedPoint& previous) {
    if (point.v == previous.v) return 0;
    const bool upward = point.v < previous.v;
    const FixedPoint& upper = upward ? point : previous;
    const FixedPoint& lower = upward ? previous : point;
    if (point.h < test.h && previous.h < test.h) return 0;
    // The range of rows leaves out the upper end and takes in the lower one, so a vertex shared by
    // two edges counts once: for a test at v = 10, an edge over 0..10 counts and one over 10..20
    // does not.
    if (test.v < upper.v || test.v > lower.v || test.v == upper.v) return 0;
    if (point.h <= test.h || previous.h <= test.h) {
        // Coordinates of opposite sign can differ by more than 32 bits hold, hence the 64-bit
        // differences. With lower (0, 10), upper (10, 0) and test (2, 5), a * dy - g * dx is -20 +
        // 50 = 30: positive, because the edge passes row 5 at h = 5, right of the test. A point
        // exactly on the edge gives 0 and is not counted.
        const int64_t a = int64_t(test.h) - lower.h, dy = int64_t(upper.v) - lower.v;
        const int64_t g = int64_t(test.v) - lower.v, dx = int64_t(upper.h) - lower.h;
        bool right_of_test;
        if (std::max({std::abs(a), std::abs(dy), std::abs(g), std::abs(dx)}) <= kExactCrossingRange) {
            // 170 * 170 is 28900 and fits 16.16, but the difference of two such products may not,
            // so the subtraction is done in 64 bits.
            right_of_test =
                int64_t(fixed_product(int32_t(a), int32_t(dy))) - fixed_product(int32_t(g), int32_t(dx)) > 0;
        } else {
            right_of_test = (a / 65536.0) * (dy / 65536.0) - (g / 65536.0) * (dx / 65536.0) > 0;
        }
        if (!right_of_test) return 0;
    }
    return upward ? 1 : -1;
}

void CShape::ComputeBounds() {
    ShapeWalker walker;
    shape_walker_init(walker, kWalkPoints);
    walker.begin_shape = bounds_begin;
    walker.start_point = bounds_point;
    walker.point = bounds_point;
    walker.after_child = bounds_after_child;
    BoundsWalk walk{this};
    static_cast<void>(Walk(walker, &walk));

    if (!(flags & kShapeStroked)) return;
    int32_t h = stroke_width / 2;
    // The corner of a square cap lies about 1.414 half widths from the path's end, and one and a
    // half covers it: width 8 gives 4, then 6, against a reach of about 5.66.
    if ((flags & kShapeOpen) && cap_style(line_styles) == kCapSquare) h += h / 2;
    bounds.Inset(-h, -h);
    // Tips are final positions, so they join after the outset; added earlier, they would be pushed
    // out by a further half width.
    if (join_style(line_styles) == kJoinMiter) AddMiterTips();
}

void CShape::AddMiterTips() {
    ShapeWalker walker;
    shape_walker_init(walker, kWalkSegments);
    walker.begin_shape = miter_begin;
    walker.segment = miter_segment;
    MiterWalk walk{this, this, pixels(stroke_width / 2)};
    static_cast<void>(Walk(walker, &walk));
}

bool CShape::Contains(const FixedPoint& point) {
    ShapeWalker walker;
    shape_walker_init(walker, kWalkStopOnNonzero | kWalkInvert | kWalkPoints | kWalkCloseOpen);
    walker.begin_shape = contains_begin;
    walker.start_point = contains_start;
    walker.point = contains_point;
    walker.end_of_elements = contains_end;
    ContainsWalk walk{0, point, point, false};
    return Walk(walker, &walk) != 0;
}

// Tests this shape's own anchors, not the curves between them or its children. A shape without
// elements counts as inside.
bool CShape::IsInside(CShape& other) {
    for (int16_t i = 0; elements && i < count; ++i)
        if (!other.Contains(elements[i].anchor)) return false;
    return true;
}

double CShape::Area() {
    return std::fabs(signed_double_area(*this)) / 2;
}

// 1 is counter-clockwise on the screen and 0 clockwise; a zero area counts as 1.
int16_t CShape::Orientation() {
    return signed_double_area(*this) >= 0 ? 1 : 0;
}

// o must be 0 or 1. Children get the opposite orientation, so that by the nonzero rule they cut
// holes in their parent, and the next level turns back again. An open shape returns at once and
// leaves its children as they are.
void CShape::SetOrientation(int16_t o) {
    if (flags & kShapeOpen) return;
    if (Orientation() != o) Reverse();
    for (CShape* child = FirstChild(); child; child = NextChild(child))
        child->SetOrientation(int16_t(1 - o));
}

// An element holds the control points of the segment leaving its anchor. Reversed, that segment
// leaves the anchor at its other end and its control points trade places: A, B, C becomes C, B, A,
// and C takes B's pair swapped.
void CShape::Reverse() {
    if (!elements || count < 2) return;
    std::reverse(elements, elements + count);
    // Saved because the loop's first step overwrites them; they belong to the segment that now
    // leaves the last element.
    const FixedPoint first_c1 = elements[0].c1, first_c2 = elements[0].c2;
    for (int16_t i = 0; i + 1 < count; ++i) {
        elements[i].c1 = elements[i + 1].c2;
        elements[i].c2 = elements[i + 1].c1;
    }
    elements[count - 1].c1 = first_c2;
    elements[count - 1].c2 = first_c1;
    WriteClosingElement();
}

void CShape::Offset(const FixedPoint& delta) {
    ShapeWalker walker;
    shape_walker_init(walker, kWalkSegments);
    walker.segment = offset_segment;
    walker.end_of_elements = offset_end;
    FixedPoint d = delta;
    static_cast<void>(Walk(walker, &d));
    bounds.Offset(delta);
}

void CShape::TransformPoints(void* context, void (*procedure)(void* context, FixedPoint& point)) {
    for (int16_t i = 0; elements && i < count; ++i) {
        procedure(context, elements[i].anchor);
        procedure(context, elements[i].c1);
        procedure(context, elements[i].c2);
    }
    if (!(flags & kShapeOpen)) WriteClosingElement();
    for (CShape* child = FirstChild(); child; child = NextChild(child))
        child->TransformPoints(context, procedure);
    // Bounds are recomputed from the moved points, since an arbitrary procedure need not map a box
    // to a box. This walk also resets the children's bounds, so only the outermost shape ends up
    // with its stroke allowance.
    ComputeBounds();
}
