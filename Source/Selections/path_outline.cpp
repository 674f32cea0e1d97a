/*
 * Turns a path's cubic segments into straight edges and answers inside and extent questions from
 * the segments. The polygon rebuild and the edge walk flatten one segment at a time into a shared
 * buffer, so its points must be used before the next segment is flattened. The inside test counts
 * crossings over that edge walk, while the bounds skip flattening and use anchors and control
 * points. Flattening and the inside test recurse through the ring of children; the bounds cover
 * the given path alone.
 */
#include "Selections/path_outline.h"

#include <algorithm>
#include <cstring>

#include "DocumentWindows/view_transform.h"
#include "DrawKit/shape.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/curve_flattening.h"

namespace {

// Holds the segments-in-use flag for a scope, clearing it at the end only when this scope set it.
class SegmentsInUse {
  public:
    // Remembers whether the flag was clear on entry. If a caller already holds it, set_here_ is
    // false and the destructor leaves the flag for that outer scope to clear. Being a destructor,
    // it also covers the early returns in flatten_path.
    explicit SegmentsInUse(frisket* path)
        : path_(path), set_here_((path->flags & frisket_segments_in_use) == 0) {
        path_->flags |= frisket_segments_in_use;
    }
    ~SegmentsInUse() {
        if (set_here_) path_->flags &= static_cast<uint16_t>(~frisket_segments_in_use);
    }
    SegmentsInUse(const SegmentsInUse&) = delete;
    SegmentsInUse& operator=(const SegmentsInUse&) = delete;

  private:
    frisket* path_;
    bool set_here_;
};

const path_segment* segments_of(const frisket* path) {
    return reinterpret_cast<const path_segment*>(*path->cpoints);
}

// Flattens segment i of count towards the next anchor (the last towards the first) and gives its points.
int16_t flatten_segment(const frisket* path, int16_t i, int16_t count, FixedPoint*& points) {
    const path_segment* s = segments_of(path);
    const path_segment& here = s[i];
    // The last segment wraps to the first: with count 3, segment 2 ends at the anchor of segment
    // 0. The closed flag is not consulted, so an open path gets its closing edge too.
    const path_segment& next = s[i + 1 < count ? i + 1 : 0];
    const int16_t n = flatten_cubic(here.anchor, here.control_out, here.control_in, next.anchor,
                                    path_flatten_tolerance);
    points = const_cast<FixedPoint*>(flattened_points());
    return points != nullptr ? n : 0;
}

list_node* first_child(frisket* path) {
    return path->holes.next;
}

// An empty ring is either a null next or a head that points to itself. Callers test this first
// because their loops stop only on reaching the head again.
bool has_children(const frisket* path) {
    return path->holes.next != nullptr && path->holes.next != &path->holes;
}

} // namespace

int16_t path_segment_count(const frisket* path) {
    if (path == nullptr || path->cpoints == nullptr || *path->cpoints == nullptr || path->cpoint_count <= 0)
        return 0;
    // A count of 5 over a block of 84 bytes gives 3, since 84 / 28 = 3, so loops over the segments
    // stay inside the block.
    const int32_t held = get_handle_size(path->cpoints) / static_cast<int32_t>(sizeof(path_segment));
    return static_cast<int16_t>(std::min<int32_t>(path->cpoint_count, held));
}

void flatten_path(frisket* path) {
    if (path == nullptr) return;
    if (path->group) {
        if (!has_children(path)) return;
        for (list_node* n = first_child(path); n != &path->holes; n = n->next)
            flatten_path(reinterpret_cast<frisket*>(n));
        return;
    }
    const int16_t count = path_segment_count(path);
    if (count == 0 || !init_shape_buffers()) return;
    {
        SegmentsInUse in_use(path);
        int32_t total = 0;
        FixedPoint* points = nullptr;
        // The first pass only counts. Neighbouring segments share an anchor, so each adds n - 1
        // points: segments of 5 and 4 points give 4 + 3 = 7, and the block gets 8 points, with
        // out[7] repeating out[0].
        for (int16_t i = 0; i < count; ++i) {
            const int16_t n = flatten_segment(path, i, count, points);
            if (n < 2) return; // the shared buffers went away
            total += n - 1;
        }
        // The polygon's count is 16-bit and its block holds one point more.
        if (total >= INT16_MAX) return;
        const int32_t bytes = (total + 1) * static_cast<int32_t>(sizeof(frisket_point));
        if (path->points == nullptr) {
            Handle block = NewHandle(bytes);
            if (block == nullptr) return;
            path->points = block;
        } else if (!set_handle_size(path->points, bytes)) {
            return;
        }
        path->point_count = static_cast<int16_t>(total);
        auto* out = reinterpret_cast<frisket_point*>(*path->points);
        int32_t k = 0;
        for (int16_t i = 0; i < count; ++i) {
            const int16_t n = flatten_segment(path, i, count, points);
            // The last point of each segment is left to the next one as its first; k < total keeps
            // the writes inside the block sized from the first pass.
            for (int16_t j = 0; j + 1 < n && k < total; ++j)
                out[k++] = {points[j].h, points[j].v};
        }
        out[total] = out[0];
    }
    path->flags &= static_cast<uint16_t>(~(frisket_outline_pending | frisket_control_points));
    if (!has_children(path)) return;
    for (list_node* n = first_child(path); n != &path->holes; n = n->next)
        flatten_path(reinterpret_cast<frisket*>(n));
}

void for_each_path_edge(frisket* path, path_edge_visitor visitor, void* context) {
    if (path == nullptr || visitor == nullptr) return;
    const int16_t count = path_segment_count(path);
    if (count == 0 || !init_shape_buffers()) return;
    SegmentsInUse in_use(path);
    for (int16_t i = 0; i < count; ++i) {
        FixedPoint* points = nullptr;
        const int16_t n = flatten_segment(path, i, count, points);
        for (int16_t j = 0; j + 1 < n; ++j)
            visitor(&points[j], &points[j + 1], j, context);
    }
}

namespace {

struct CrossingCount {
    FixedPoint test;
    int32_t crossings;
};

void count_crossing(const FixedPoint* first, const FixedPoint* second, int16_t, void* context) {
    auto* count = static_cast<CrossingCount*>(context);
    // Only the count's parity matters, so the direction of the edge does not.
    count->crossings += std::abs(ray_crossing(count->test, *second, *first));
}

} // namespace

// A child that contains the point takes it out of its parent, and children are judged by the same
// rule, so nesting alternates: with three nested closed outlines, a point in the innermost is
// inside that one, outside the middle one and inside the outer one.
bool point_in_path(frisket* path, const FixedPoint& point) {
    if (path == nullptr) return false;
    if (path->group) {
        if (!has_children(path)) return false;
        for (list_node* n = first_child(path); n != &path->holes; n = n->next)
            if (point_in_path(reinterpret_cast<frisket*>(n), point)) return true;
        return false;
    }
    if (path_segment_count(path) == 0 || (path->flags & frisket_bezier_closed) == 0 || !init_shape_buffers())
        return false;
    CrossingCount count{point, 0};
    for_each_path_edge(path, count_crossing, &count);
    if ((count.crossings & 1) == 0) return false;
    if (has_children(path)) {
        for (list_node* n = first_child(path); n != &path->holes; n = n->next)
            if (point_in_path(reinterpret_cast<frisket*>(n), point)) return false;
    }
    return true;
}

void path_control_bounds(frisket* path, LongRect* out) {
    long_rect_set_empty_bounds(out);
    const int16_t count = path_segment_count(path);
    if (count == 0) return;
    SegmentsInUse in_use(path);
    const path_segment* s = segments_of(path);
    const bool closed = (path->flags & frisket_bezier_closed) != 0;
    auto add = [out](const FixedPoint& p) {
        const LongPoint q{p.h, p.v};
        long_rect_add_point(&q, out);
    };
    for (int16_t i = 0; i < count; ++i) {
        add(s[i].anchor);
        if (i == count - 1 && !closed) break;
        add(s[i].control_out);
        add(s[i].control_in);
        add(s[i + 1 < count ? i + 1 : 0].anchor);
    }
}

int16_t path_window_bounds(frisket* path, Rect* out, const canvas* c) {
    LongRect b;
    path_control_bounds(path, &b);
    if (b.left > b.right || b.top > b.bottom) return 1;
    const FixedPoint corners[4] = {
        {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    // Starts inside out so that the first corner sets all four sides. All four corners are mapped
    // because a mapping that turns or mirrors would not keep left and top smallest.
    Rect r{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    for (const FixedPoint& corner : corners) {
        const Point p = map_picture_to_window(c, corner);
        r.left = std::min(r.left, p.h);
        r.top = std::min(r.top, p.v);
        r.right = std::max(r.right, p.h);
        r.bottom = std::max(r.bottom, p.v);
    }
    inset_rect(&r, -4, -4);
    *out = r;
    return 0;
}
