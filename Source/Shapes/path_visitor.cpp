/*
 * Walks the paths of a shape and its children and hands their points to the callbacks of a
 * path_visitor, either as stored records or flattened to short lines. visit_shape_path takes one
 * path, and the two tree walks call it for each shape they reach. Callbacks get no visitor
 * argument: they fetch it with current_path_visitor, and the clients below put a path_visitor
 * first in a larger struct so that they can cast back to their own data. Where a stopping walk hit
 * is left in the shared path_hit.
 */
#include "Shapes/path_visitor.h"

#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Selections/stroke_outline.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_layer.h"

// Each visited path resets this, so read it straight after the walk. visit_nested_shape_tree goes
// on to the children after a hit, so there it describes the last path visited, not the first one
// hit. Segment -1 means no particular segment.
path_hit_record path_hit{nullptr, -1, 0};

namespace {

// Shared by all walks, so a callback may start a walk of its own: visiting restores the outer
// visitor when the inner walk ends.
path_visitor* walk_in_progress = nullptr;
path_window_mapping window_mapping = nullptr;

// Sets the walk in progress for the life of one visit and puts back the outer one after.
class visiting {
  public:
    explicit visiting(path_visitor* v) : outer_(walk_in_progress) { walk_in_progress = v; }
    ~visiting() { walk_in_progress = outer_; }
    visiting(const visiting&) = delete;
    visiting& operator=(const visiting&) = delete;

  private:
    path_visitor* outer_;
};

FixedPoint mapped(const path_visitor* v, FixedPoint p) {
    if ((v->flags & path_visit_raw) || window_mapping == nullptr || v->canvas_of_view == nullptr) return p;
    return window_mapping(v->canvas_of_view, p);
}

bool stops(const path_visitor* v) {
    return (v->flags & path_visit_stop_at_hit) != 0;
}

template <typename F> void for_each_child(shape_layer* shape, F f) {
    // A list whose next is null has no ring to follow and counts as empty, like a ring that leads
    // straight back to its head.
    if (shape->children.next == nullptr) return;
    for (list_node* n = shape->children.next; n != &shape->children;) {
        list_node* next = n->next; // a callback may not unlink, but keep the walk safe if it does
        if (!f(as_shape(reinterpret_cast<layer_header*>(n)))) return;
        n = next;
    }
}

bool has_children(const shape_layer* shape) {
    return shape->children.next != nullptr && shape->children.next != &shape->children;
}

// ---- the walk of one path ----

int16_t walk_path(shape_layer* shape, path_visitor* v) {
    path_point* pts = shape_points(shape);
    // Segment i runs from pts[i] to pts[i + 1], so count segments need count + 1 records: with a
    // count of 4, the last curve ends at pts[4].
    const int16_t count = shape->point_count;
    // Only the records the block holds are read, whatever the count says.
    if (pts == nullptr || count < 1 || shape_points_held(shape) < count + 1) {
        // path_end is called even for a path without usable points, so it must check the points
        // itself.
        if (v->path_end != nullptr) {
            const int16_t r = v->path_end(shape);
            if (stops(v)) {
                path_hit = path_hit_record{shape, -1, 0};
                return r;
            }
        }
        return 0;
    }
    const bool open = shape_is_open(shape);
    // first_point takes the place of path_start: a flattened walk that has both calls first_point
    // alone.
    if ((v->flags & path_visit_flattened) && v->first_point != nullptr) {
        const FixedPoint a = mapped(v, pts[0].anchor);
        flat_point_record first{a.h, a.v, 0};
        const int16_t r = v->first_point(&first, &pts[0]);
        if (stops(v) && r) {
            path_hit = path_hit_record{shape, 0, 0};
            return r;
        }
    } else if (v->path_start != nullptr) {
        v->path_start(shape, pts);
    }
    for (int16_t i = 0; i < count; ++i) {
        path_point& here = pts[i];
        // The handle leading into a point is stored with the segment before it. On a closed path
        // of 4, point 0 gets pts[3].control2; on an open path it gets null, as nothing leads into
        // it.
        path_point& prev = pts[i == 0 ? count - 1 : i - 1];
        if ((v->flags & path_visit_segments) && v->segment != nullptr) {
            FixedPoint* incoming = (i == 0 && open) ? nullptr : &prev.control2;
            // The callback gets pointers into the shape's own records, unmapped, so it can change
            // the points in place.
            const int16_t r = v->segment(&here, incoming, &here.anchor, &here.control1);
            if (stops(v) && r) {
                path_hit.shape = shape;
                return r;
            }
        } else if ((v->flags & path_visit_flattened) && v->flat_point != nullptr &&
                   (here.flags & path_point_kind_mask) == path_point_cubic) {
            const int16_t n =
                flatten_cubic_with_params(mapped(v, here.anchor), mapped(v, here.control1),
                                          mapped(v, here.control2), mapped(v, pts[i + 1].anchor), v->tolerance);
            const flat_point_record* flat = flattened_points_with_params();
            // Starts at 1 because the segment's start has already gone out, through first_point or
            // as the end of the curve before.
            for (int16_t k = 1; k < n; ++k) {
                // The callback gets a copy, so what it changes does not reach the flattened list;
                // a changed t does end up in path_hit.
                flat_point_record p = flat[k];
                const int16_t r = v->flat_point(&p, &here);
                if (stops(v) && r) {
                    path_hit = path_hit_record{shape, i, p.t};
                    return r;
                }
            }
        }
    }
    if (open && (v->flags & path_visit_close_open) && (v->flags & path_visit_flattened) &&
        v->flat_point != nullptr) {
        // One more edge, to the anchor of the record after the last, at parameter 0x10000 (1.0 in
        // 16.16). The answer is ignored, so this point cannot stop the walk.
        const FixedPoint a = mapped(v, pts[count].anchor);
        flat_point_record back{a.h, a.v, 0x10000};
        v->flat_point(&back, &pts[count]);
    }
    if (v->path_end != nullptr) {
        const int16_t r = v->path_end(shape);
        if (stops(v)) {
            path_hit = path_hit_record{shape, -1, 0};
            return r;
        }
    }
    return 0;
}

} // namespace

void set_path_window_mapping(path_window_mapping mapping) {
    window_mapping = mapping;
}

path_visitor* init_path_visitor(path_visitor* visitor, uint16_t flags) {
    // Clears all callbacks, so set them after this call. Fields a client adds behind the visitor
    // are not touched.
    std::memset(static_cast<void*>(visitor), 0, sizeof *visitor);
    visitor->flags = flags;
    visitor->tolerance = 0x10000;
    visitor->canvas_of_view = current_canvas;
    return visitor;
}

path_visitor* current_path_visitor() {
    return walk_in_progress;
}

int16_t visit_shape_path(shape_layer* shape, path_visitor* visitor) {
    visiting in(visitor);
    path_hit = path_hit_record{nullptr, -1, 0};
    if (shape == nullptr) return 0;
    // The points are locked for the whole walk because walk_path and the callbacks hold bare
    // pointers into their block.
    const bool locked = lock_shape_points(shape);
    const int16_t r = walk_path(shape, visitor);
    unlock_shape_points(shape, locked);
    return r;
}

// Parent before children: before_shape, the shape's own path, each child followed by after_child,
// then after_shape. A stopping hit or path_visit_this_shape_only returns early, so after_shape is
// not certain to follow before_shape.
int16_t visit_shape_tree(shape_layer* shape, path_visitor* v) {
    if (shape == nullptr) return 0;
    visiting in(v);
    const int16_t inv = (v->flags & path_visit_invert) ? 1 : 0;
    if (v->before_shape != nullptr) v->before_shape(shape);
    const int16_t r = visit_shape_path(shape, v);
    if (r && stops(v)) return static_cast<int16_t>(1 - inv);
    if (v->flags & path_visit_this_shape_only) return inv;
    bool hit = false;
    for_each_child(shape, [&](shape_layer* child) {
        const int16_t h = visit_shape_tree(child, v);
        if (h && stops(v)) {
            hit = true;
            return false;
        }
        if (v->after_child != nullptr) v->after_child(child, shape);
        return true;
    });
    if (hit) return static_cast<int16_t>(1 - inv);
    if (v->after_shape != nullptr) v->after_shape(shape);
    return inv;
}

// Combines a shape's own answer with its children's. Under even-odd, each child hit flips the
// result: own 1 with one hit gives 0, with two gives 1. Otherwise an odd number of child hits
// inside the shape makes a hole and gives 0, an even number leaves 1, and a child hit outside the
// shape gives 1.
int16_t visit_nested_shape_tree(shape_layer* shape, path_visitor* v) {
    if (shape == nullptr) return 0;
    visiting in(v);
    const int16_t inv = (v->flags & path_visit_invert) ? 1 : 0;
    const bool rule = (shape->flags & shape_flag_even_odd) != 0;
    if (v->before_shape != nullptr) v->before_shape(shape);
    const int16_t r = visit_shape_path(shape, v) ? 1 : 0;
    const int16_t own = static_cast<int16_t>(r ^ inv);
    int16_t result = own;
    // A hit can end the visit here just for a shape without children, since children could still
    // turn the answer round.
    if (r && !has_children(shape) && stops(v)) return static_cast<int16_t>(1 - inv);
    if (v->flags & path_visit_this_shape_only) return own;
    bool inside_hit = false, outside_hit = false, parity = false;
    for_each_child(shape, [&](shape_layer* child) {
        const int16_t h = visit_nested_shape_tree(child, v);
        if (h && own) {
            inside_hit = true;
            if (rule)
                result = static_cast<int16_t>(!result);
            else
                parity = !parity;
        } else if (h) {
            outside_hit = true;
            if (rule) result = static_cast<int16_t>(!result);
        }
        if (v->after_child != nullptr) v->after_child(child, shape);
        return true;
    });
    if (v->after_shape != nullptr) v->after_shape(shape);
    if (rule) return result;
    if (inside_hit && parity) return 0;
    if (outside_hit) return 1;
    return result;
}

// ---- clients ----

namespace {

// The visitor must stay the first member: offset_point casts the current visitor back to this
// struct. The same holds for crossing_walk and polygon_walk.
struct offset_walk {
    path_visitor visitor;
    FixedPoint offset;
};

Fixed wrapped_add(Fixed a, Fixed b) {
    // Added as unsigned because signed overflow is undefined; a sum past the range wraps round
    // instead.
    return static_cast<Fixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void move_by(FixedPoint* p, const FixedPoint& d) {
    // The incoming handle is null at the start of an open path.
    if (p == nullptr) return;
    p->h = wrapped_add(p->h, d.h);
    p->v = wrapped_add(p->v, d.v);
}

// On a closed path, each call moves the handle before the point, the point and the handle after
// it, so no stored point moves twice.
int16_t offset_point(path_point*, FixedPoint* incoming, FixedPoint* anchor, FixedPoint* outgoing) {
    const FixedPoint d = reinterpret_cast<offset_walk*>(current_path_visitor())->offset;
    move_by(incoming, d);
    move_by(anchor, d);
    move_by(outgoing, d);
    return 0;
}

// Renews the closing copy of the first record. It has to run after the last segment:
// pts[0].control2 moves only with the call for point 1, so an earlier copy would be half moved.
int16_t close_after_offset(shape_layer* shape) {
    path_point* pts = shape_points(shape);
    if (pts != nullptr && !shape_is_open(shape) && shape->point_count > 0 &&
        shape_points_held(shape) > shape->point_count)
        pts[shape->point_count] = pts[0];
    return 0;
}

} // namespace

void offset_shape(shape_layer* shape, FixedPoint offset) {
    if (shape == nullptr) return;
    offset_walk w{};
    init_path_visitor(&w.visitor, path_visit_segments | path_visit_raw);
    w.visitor.segment = offset_point;
    w.visitor.path_end = close_after_offset;
    w.offset = offset;
    visit_shape_tree(shape, &w.visitor);
    LongRect& b = shape->outline_bounds;
    b = LongRect{wrapped_add(b.left, offset.h), wrapped_add(b.top, offset.v), wrapped_add(b.right, offset.h),
                 wrapped_add(b.bottom, offset.v)};
    set_shape_header_bounds(shape);
    // The renderings lie where the points were: they are made again when the shape is next drawn.
    drop_shape_renditions(shape);
}

namespace {

struct crossing_walk {
    path_visitor visitor;
    FixedPoint point;
    FixedPoint last;
    int32_t crossings;
    bool even_odd;
};

int16_t crossing_first(flat_point_record* p, path_point*) {
    auto* w = reinterpret_cast<crossing_walk*>(current_path_visitor());
    // Starting afresh on each path keeps an edge from being drawn between the end of one path and
    // the start of the next.
    w->last = FixedPoint{p->h, p->v};
    return 0;
}

int16_t crossing_next(flat_point_record* p, path_point*) {
    auto* w = reinterpret_cast<crossing_walk*>(current_path_visitor());
    const FixedPoint q{p->h, p->v};
    const int32_t crossing = edge_crossing_count(w->point, w->last, q);
    // Two crossings of +1 sum to 2, inside under the non-zero rule but outside under even-odd; +1
    // and -1 sum to 0, and count as 2 under even-odd, so both rules say outside.
    w->crossings += w->even_odd ? (crossing != 0 ? 1 : 0) : crossing;
    w->last = q;
    return 0;
}

} // namespace

bool point_in_shape(const FixedPoint& point, shape_layer* shape) {
    if (shape == nullptr || shape->points == nullptr || shape->point_count < 1 || !init_shape_buffers())
        return false;
    // One count over the whole tree: the children turn against their parents, so their insides are
    // holes under either rule.
    crossing_walk w{};
    init_path_visitor(&w.visitor, path_visit_flattened | path_visit_raw | path_visit_close_open);
    w.visitor.first_point = crossing_first;
    w.visitor.flat_point = crossing_next;
    w.point = point;
    // The top shape's rule governs the whole tree; the children's own flags are not consulted.
    w.even_odd = (shape->flags & shape_flag_even_odd) != 0;
    visit_shape_tree(shape, &w.visitor);
    return w.even_odd ? (w.crossings & 1) != 0 : w.crossings != 0;
}

namespace {

struct polygon_walk {
    path_visitor visitor;
    std::vector<FixedPoint>* out;
};

int16_t polygon_point(flat_point_record* p, path_point*) {
    reinterpret_cast<polygon_walk*>(current_path_visitor())->out->push_back(FixedPoint{p->h, p->v});
    return 0;
}

} // namespace

std::vector<FixedPoint> shape_path_polygon(const shape_layer* shape) {
    std::vector<FixedPoint> out;
    if (shape == nullptr || shape->points == nullptr || shape->point_count < 1 || !init_shape_buffers())
        return out;
    polygon_walk w{};
    // The raw flag keeps the points in the shape's own coordinates, without the window mapping.
    init_path_visitor(&w.visitor, path_visit_flattened | path_visit_raw);
    w.visitor.tolerance = kOutlineFlatness;
    w.visitor.first_point = polygon_point;
    w.visitor.flat_point = polygon_point;
    w.out = &out;
    // Takes this shape's path without its children. The cast is needed because the walk takes a
    // mutable shape; polygon_point just reads the points.
    visit_shape_path(const_cast<shape_layer*>(shape), &w.visitor);
    // A closed curve comes back to its start, so A B C A becomes A B C; a lone point is kept.
    if (out.size() > 1 && out.back() == out.front()) out.pop_back();
    return out;
}
