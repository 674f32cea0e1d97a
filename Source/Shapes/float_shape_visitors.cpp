/*
 * Answers geometric questions about float shape trees by walking them, a node's own path before
 * its children, and handing the points to a visitor that gathers the result. walk_float_shape
 * rules recursion, stopping and inversion; walk_float_shape_path feeds one path, as raw records in
 * segment mode or as flattened points. The public functions at the end put a visitor on the stack,
 * walk, and read its state or the walk's result. Point arrays need one record more than
 * point_count, because segment i ends at the anchor of record i + 1.
 */
#include "Shapes/float_shape_visitors.h"

#include <cmath>
#include <cstdlib>

#include "DrawKit/fixed_geometry.h"
#include "Shapes/float_bezier_flattener.h"
#include "Shapes/float_shape.h"

namespace {

constexpr uint32_t kCornerPoint = 0x100000;
constexpr uint32_t kCubicSegment = 1;

// The kind sits in bits 16 to 19, directly below the corner flag in bit 20: flags 0x110000 give
// kind 1 with the corner flag set.
uint32_t segment_kind(const float_shape_point& p) {
    return (p.flags >> 16) & 0xF;
}

void grow_by_point(float_rect& r, float_point p) {
    union_float_rect(r, {p.x, p.y, p.x, p.y});
}

// Stops a path's walk when the point lies outside it. Inverted, that makes 0 for outside and 1 for
// inside the path but outside its children. A child returning 1 therefore stops its parent, which
// returns 0: a point in a hole is not in the shape, and one on an island in that hole is again.
class CPtInsideProcs : public DTShapeProcs {
  public:
    CPtInsideProcs(float_point test, bool nonzero)
        : DTShapeProcs(kStopAtTrue | kInvert | kFlattened | kCloseOpenPaths), test_point(test),
          nonzero_rule(nonzero ? 1 : 0) {}

    // One visitor serves the whole tree, so the count starts afresh with the path's first point.
    int16_t first_point(float_point p, float_shape_point*) override {
        crossings = 0;
        previous = p;
        return 0;
    }
    int16_t flat_point(float_point p, float_shape_point*) override {
        const int16_t c = edge_ray_crossing(test_point, p, previous);
        // Non-zero sums the signed crossings, so opposite directions cancel; even-odd counts them
        // without sign and path_end looks at the parity.
        crossings = static_cast<int16_t>(crossings + (nonzero_rule ? c : std::abs(c)));
        previous = p;
        return 0;
    }
    // 1 when the test point lies outside this path.
    int16_t path_end(float_shape*) override { return nonzero_rule ? crossings == 0 : crossings % 2 == 0; }

    int16_t crossings = 0;
    float_point test_point;
    float_point previous{0.0f, 0.0f};
    uint8_t nonzero_rule;
};

class CComputeBoundsProcs : public DTShapeProcs {
  public:
    CComputeBoundsProcs() : DTShapeProcs(kFlattened) {}

    void before_shape(float_shape* node) override {
        node->bounds = empty_float_rect;
        // The node's own path is reported before its children are entered, so current is right for
        // all its points. After a child it points lower down, which is why after_child works from
        // its arguments.
        current = node;
    }
    void after_child(float_shape* child, float_shape* parent) override {
        union_float_rect(parent->bounds, child->bounds);
    }
    int16_t first_point(float_point p, float_shape_point*) override {
        grow_by_point(current->bounds, p);
        return 0;
    }
    int16_t flat_point(float_point p, float_shape_point*) override {
        grow_by_point(current->bounds, p);
        return 0;
    }

    float_shape* current = nullptr;
};

class COutlineBoundsProcs : public DTShapeProcs {
  public:
    explicit COutlineBoundsProcs(float_shape* r) : DTShapeProcs(kSegments), root(r) {}

    void path_start(float_shape* node, float_shape_point* points) override {
        // Point 0 has the last record before it, as on a closed path; add_tip may need that
        // record's control1.
        previous = node->point_count > 0 && points != nullptr ? &points[node->point_count - 1] : nullptr;
    }
    int16_t segment(float_shape_point* p, float_point* in, float_point* anchor, float_point* out) override {
        if (in != nullptr && out != nullptr && (p->flags & kCornerPoint)) add_tip(*in, *anchor, *out);
        previous = p;
        return 0;
    }

    float_shape* root;
    float_shape_point* previous = nullptr;

  private:
    void add_tip(float_point in, float_point a, float_point out) {
        // A handle lying on its anchor gives no direction: the segment's other control does.
        const float_point from = in.x == a.x && in.y == a.y && previous != nullptr ? previous->control1 : in;
        const float_point d_in{a.x - from.x, a.y - from.y}, d_out{out.x - a.x, out.y - a.y};
        const float cross = d_in.x * d_out.y - d_in.y * d_out.x;
        // Parallel directions have no finite miter tip, and the division below needs a cross
        // product other than zero.
        if (cross == 0.0f) return;
        const float len_in = std::hypot(d_in.x, d_in.y), len_out = std::hypot(d_out.x, d_out.y);
        // For a turn by angle t this is minus tan(t/2), and the root of f * f + 1 below is the
        // miter length over the stroke width. A right-angle turn from (1, 0) to (0, 1) gives f =
        // -1 and a ratio of 1.414.
        const float f = (d_out.x * d_in.x + d_out.y * d_in.y - len_out * len_in) / cross;
        // Written as a negated comparison so that a ratio that is not a number is refused too.
        if (!(std::sqrt(f * f + 1.0f) <= root->miter_limit)) return;
        const float k = root->stroke_width * 0.5f / len_in;
        // With the right-angle turn above and a stroke 2 wide, k is 1 and the offset (-1, 1); f is
        // negative, so the tip is the anchor plus (1, -1), on the outer side of the corner.
        const float_point offset{(d_in.x * f - d_in.y) * k, (d_in.x + f * d_in.y) * k};
        const float_point tip = f <= 0.0f ? float_point{a.x - offset.x, a.y - offset.y}
                                          : float_point{a.x + offset.x, a.y + offset.y};
        grow_by_point(root->bounds, tip);
    }
};

class CTranslateProcs : public DTShapeProcs {
  public:
    explicit CTranslateProcs(float_point by) : DTShapeProcs(kSegments), offset(by) {}

    int16_t segment(float_shape_point*, float_point* in, float_point* anchor, float_point* out) override {
        for (float_point* q : {in, anchor, out}) {
            if (q == nullptr) continue;
            q->x += offset.x;
            q->y += offset.y;
        }
        return 0;
    }
    // The segment calls reach point_count records only, so the extra record that closes the path
    // is copied again from the moved point 0.
    int16_t path_end(float_shape* node) override {
        if (!(node->flags & kFloatShapeOpen) && node->points != nullptr)
            node->points[node->point_count] = node->points[0];
        return 0;
    }

    float_point offset;
};

// Sums the trapezoids between the edges and the line y = reference_y. A unit square run (0,0),
// (1,0), (1,1), (0,1) gives -2, and the reverse run +2. Measuring y from a point of the path keeps
// the terms small when the shape lies far from the origin.
class CBoundaryOrientationProcs : public DTShapeProcs {
  public:
    explicit CBoundaryOrientationProcs(float ref)
        : DTShapeProcs(kThisNodeOnly | kFlattened), reference_y(ref) {}

    int16_t first_point(float_point p, float_shape_point*) override {
        previous = p;
        return 0;
    }
    int16_t flat_point(float_point p, float_shape_point*) override {
        twice_area +=
            (double(p.y - reference_y) + double(previous.y - reference_y)) * double(p.x - previous.x);
        previous = p;
        return 0;
    }

    float_point previous{0.0f, 0.0f};
    float reference_y;
    double twice_area = 0.0;
};

} // namespace

int16_t walk_float_shape(float_shape* node, DTShapeProcs& v) {
    const int16_t inv = (v.flags & DTShapeProcs::kInvert) ? 1 : 0;
    v.before_shape(node);
    const int16_t r = walk_float_shape_path(node, v);
    if (r == -1) return -1;
    // A visitor's stop ends the walk here, before the children and after_shape; without
    // kStopAtTrue the result is ignored.
    if (r != 0 && (v.flags & DTShapeProcs::kStopAtTrue)) return static_cast<int16_t>(1 - inv);
    if (v.flags & DTShapeProcs::kThisNodeOnly) return inv;
    for (uint32_t i = 0; i < node->children.count; ++i) {
        float_shape* child = node->children[i];
        const int16_t h = walk_float_shape(child, v);
        if (h == -1) return -1;
        // The child's result has already been inverted, so under kInvert a child that completes is
        // what stops the parent.
        if (h != 0 && (v.flags & DTShapeProcs::kStopAtTrue)) return static_cast<int16_t>(1 - inv);
        v.after_child(child, node);
    }
    v.after_shape(node);
    return inv;
}

int16_t walk_float_shape_path(float_shape* node, DTShapeProcs& v) {
    v.hit_index = -1;
    v.hit_node = nullptr;
    const int32_t n = node->point_count;
    float_shape_point* pts = node->points;
    // A node without points has an empty path: only its ends are reported.
    const int32_t count = pts != nullptr && n > 0 ? n : 0;
    const bool open = node->flags & kFloatShapeOpen;
    const bool stop = v.flags & DTShapeProcs::kStopAtTrue;
    if (v.flags & DTShapeProcs::kFlattened) {
        if (count > 0) {
            const int16_t r = v.first_point(pts[0].anchor, &pts[0]);
            if (stop && r != 0) {
                v.hit_index = 0;
                v.hit_node = node;
                return r;
            }
        }
    } else {
        v.path_start(node, pts);
    }
    const auto tolerance = static_cast<float>(float_to_fixed(v.scale));
    float_bezier_flattener* flattener = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        if (v.flags & DTShapeProcs::kSegments) {
            // A record holds the controls of the segment leaving it, so the incoming control is
            // the previous record's control2; on a closed path point 0 takes it from the last
            // record.
            float_point* in = i == 0 && open ? nullptr : &pts[i == 0 ? count - 1 : i - 1].control2;
            const int16_t r = v.segment(&pts[i], in, &pts[i].anchor, &pts[i].control1);
            if (stop && r != 0) {
                v.hit_node = node;
                return r;
            }
        } else if ((v.flags & DTShapeProcs::kFlattened) && segment_kind(pts[i]) == kCubicSegment) {
            if (flattener == nullptr) {
                // Fetched at the first curve only, so walks in segment mode and empty paths cannot
                // fail for want of a flattener.
                flattener = ensure_shared_bezier_flattener();
                if (flattener == nullptr) return -1;
            }
            flatten_bezier(flattener, pts[i].anchor, pts[i].control1, pts[i].control2, pts[i + 1].anchor,
                           tolerance);
            const float_point* out = nullptr;
            const int16_t made = get_flattened_points(flattener, &out);
            // Output point 0 is the segment's start, which first_point or the segment before has
            // already reported.
            for (int16_t k = 1; k < made; ++k) {
                const int16_t r = v.flat_point(out[k], &pts[i]);
                if (stop && r != 0) {
                    v.hit_index = static_cast<int16_t>(i);
                    v.hit_node = node;
                    return r;
                }
            }
        }
    }
    // The closing edge's result is dropped, so a visitor has to give its verdict in path_end.
    if (open && count > 0 && (v.flags & DTShapeProcs::kCloseOpenPaths) &&
        (v.flags & DTShapeProcs::kFlattened))
        v.flat_point(pts[count].anchor, &pts[count]);
    const int16_t r = v.path_end(node);
    if (!stop) return 0;
    // An index of -1 tells a result of path_end from a stop at a flattened point, which leaves its
    // segment's index.
    v.hit_index = -1;
    v.hit_node = node;
    return r;
}

int16_t edge_ray_crossing(float_point t, float_point p, float_point e) {
    if (e.y == p.y) return 0;
    const float_point lo = e.y < p.y ? e : p, hi = e.y < p.y ? p : e;
    if (lo.x < t.x && hi.x < t.x) return 0;
    // Leaving out the lower end makes a vertex shared by a rising pair of edges count once: at its
    // height only the edge below it crosses.
    if (t.y < lo.y || t.y > hi.y || t.y == lo.y) return 0;
    if (!(lo.x > t.x && hi.x > t.x)) {
        // Positive when the edge passes to the right of the point. For an edge (0,0) to (2,2), the
        // point (0,1) gives 4 - 2 = 2 and crosses, while (2,1) gives -2 and does not; a point on
        // the edge gives 0.
        const float cross = (lo.y - hi.y) * (t.x - hi.x) - (t.y - hi.y) * (lo.x - hi.x);
        if (!(cross > 0.0f)) return 0;
    }
    return e.y > p.y ? 1 : -1;
}

bool float_shape_contains_point(float_shape* node, float_point p) {
    CPtInsideProcs v(p, !(node->flags & kFloatShapeEvenOdd));
    return walk_float_shape(node, v) > 0;
}

bool compute_float_shape_bounds(float_shape* node) {
    CComputeBoundsProcs v;
    if (walk_float_shape(node, v) == -1) return false;
    if (!(node->flags & kFloatShapeStroked)) return true;
    float d = node->stroke_width / 2.0f;
    // An open path with cap value 2 grows by one and a half times the half width: a stroke 10 wide
    // by 7.5 instead of 5.
    if ((node->flags & kFloatShapeOpen) && (node->cap_join & 0x0F) == 2) d += d / 2.0f;
    inset_float_rect(node->bounds, -d, -d);
    // Tips already include the stroke's reach, so they are added after the growth; added before,
    // they would be widened a second time.
    if ((node->cap_join >> 4) == 0) return add_float_miter_tips(node);
    return true;
}

bool add_float_miter_tips(float_shape* node) {
    COutlineBoundsProcs v(node);
    return walk_float_shape(node, v) != -1;
}

bool translate_float_shape(float_shape* node, float_point offset) {
    CTranslateProcs v(offset);
    if (walk_float_shape(node, v) == -1) return false;
    offset_float_rect(node->bounds, offset);
    return true;
}

// An empty path has area 0 and so counts as 1.
int16_t float_shape_orientation(float_shape* node) {
    const float ref = node->points != nullptr && node->point_count > 0 ? node->points[0].anchor.y : 0.0f;
    CBoundaryOrientationProcs v(ref);
    if (walk_float_shape(node, v) == -1) return -1;
    return v.twice_area >= 0.0 ? 1 : 0;
}

// An open node ends the descent, leaving its children as they are. On failure, paths already
// reversed stay reversed.
bool orient_float_shape_tree(float_shape* node, int16_t direction) {
    if (node->flags & kFloatShapeOpen) return true;
    const int16_t o = float_shape_orientation(node);
    if (o == -1) return false;
    if (o != direction) reverse_float_shape_path(node);
    for (uint32_t i = 0; i < node->children.count; ++i) {
        if (!orient_float_shape_tree(node->children[i], static_cast<int16_t>(1 - direction))) return false;
    }
    return true;
}
