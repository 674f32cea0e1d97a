/*
 * Measures a shape tree by walking it with path visitors, and copies such trees.
 * compute_shape_bounds gathers the flattened points into outline_bounds, uniting each child's box
 * into its parent's, then widens the root's box by its stroke, adds miter tips and derives the
 * whole-pixel header from the result. The callbacks find their state through current_path_visitor,
 * so each walk record must begin with its path_visitor. Boxes start inverted, with left above
 * right, and one that stays so means that nothing was measured.
 */
#include "Shapes/shape_bounds.h"

#include <cmath>
#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr int32_t kLayerNoteBytes = 256;
constexpr int32_t kEmptyLow = 0x7fffffff;
constexpr int32_t kEmptyHigh = static_cast<int32_t>(0x80000001u);

// Every edge starts at the far opposite extreme, so the first point included sets all four and
// uniting with an empty box changes nothing.
void set_empty(LongRect& r) {
    r = LongRect{kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh};
}

void include(LongRect& r, const FixedPoint& p) {
    if (p.h < r.left) r.left = p.h;
    if (p.h > r.right) r.right = p.h;
    if (p.v < r.top) r.top = p.v;
    if (p.v > r.bottom) r.bottom = p.v;
}

void unite(LongRect& r, const LongRect& o) {
    if (o.left < r.left) r.left = o.left;
    if (o.top < r.top) r.top = o.top;
    if (o.right > r.right) r.right = o.right;
    if (o.bottom > r.bottom) r.bottom = o.bottom;
}

// Adds as unsigned, since signed overflow is undefined in C++; coordinates at the edge of the
// range wrap.
Fixed add_wrapping(Fixed a, Fixed b) {
    return static_cast<Fixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// ---- outline bounds ----

struct bounds_walk {
    path_visitor visitor;
    shape_layer* measured;
};

bounds_walk* bounds_in_progress() {
    return reinterpret_cast<bounds_walk*>(current_path_visitor());
}

// Points go to the shape started last, so a shape's own points have to arrive before its first
// child is started.
void start_measuring(shape_layer* shape) {
    set_empty(shape->outline_bounds);
    bounds_in_progress()->measured = shape;
}

int16_t add_flat_point(flat_point_record* p, path_point*) {
    include(bounds_in_progress()->measured->outline_bounds, FixedPoint{p->h, p->v});
    return 0;
}

void unite_child(shape_layer* child, shape_layer* parent) {
    unite(parent->outline_bounds, child->outline_bounds);
}

// ---- miter tips ----

struct miter_walk {
    path_visitor visitor;
    shape_layer* root;
    shape_layer* shape; // the shape whose path is walked
    const path_point* previous;
};

miter_walk* miters_in_progress() {
    return reinterpret_cast<miter_walk*>(current_path_visitor());
}

// The first point's incoming segment leaves the last point, so the walk starts with that one as
// its predecessor.
void start_miter_path(shape_layer* shape, path_point* points) {
    miter_walk* w = miters_in_progress();
    w->shape = shape;
    w->previous = &points[shape->point_count - 1];
}

double unit(Fixed v) {
    return v / 65536.0;
}

// Adds the outer tip of the join at one anchor, using the root's stroke width and miter limit for
// children too. Going right and then down with a 2 pixel stroke, u = (1, 0) and v = (0, 1) give m
// = -1 and a miter ratio of about 1.414; if the limit allows it, the tip lies one pixel right of
// and one above the anchor.
int16_t add_miter_tip(path_point* point, FixedPoint* incoming, FixedPoint* anchor, FixedPoint* outgoing) {
    miter_walk* w = miters_in_progress();
    const path_point* prev = w->previous;
    // Updated before any return, so the next call has its predecessor even when this point adds no
    // tip.
    w->previous = point;
    if (incoming == nullptr) return 0;
    const FixedPoint a = *anchor;
    FixedPoint u{}, v{};
    if (point->flags & path_point_corner) {
        // A control lying on the anchor gives no direction, so the segment's other control is used
        // instead.
        const FixedPoint from = *incoming == a ? prev->control1 : *incoming;
        const FixedPoint to = *outgoing == a ? point->control2 : *outgoing;
        u = FixedPoint{a.h - from.h, a.v - from.v};
        v = FixedPoint{to.h - a.h, to.v - a.v};
    } else {
        // A point not marked as a corner can still turn sharply, but only when both its controls
        // lie on the anchor.
        if (!(*incoming == a) || !(*outgoing == a)) return 0;
        u = FixedPoint{a.h - prev->control1.h, a.v - prev->control1.v};
        v = FixedPoint{point->control2.h - a.h, point->control2.v - a.v};
    }
    const double uh = unit(u.h), uv = unit(u.v), vh = unit(v.h), vv = unit(v.v);
    const double cross = uh * vv - uv * vh;
    // Zero when the path runs straight on or doubles back, and also when either vector has no
    // length, so the divisions by cross and lu below never meet a zero.
    if (cross == 0) return 0;
    const double lu = std::sqrt(uh * uh + uv * uv), lv = std::sqrt(vh * vh + vv * vv);
    // Minus the tangent of half the turning angle, which makes sqrt(1 + m * m) the ratio of miter
    // length to stroke width that the limit is compared with.
    const double m = (uh * vh + uv * vv - lu * lv) / cross;
    const shape_layer* root = w->root;
    if (static_cast<int64_t>(65536.0 * std::sqrt(1 + m * m) + 0.5) > root->miter_limit) return 0;
    const double r = (root->stroke_width / 65536.0 / 2) / lu;
    const auto dh = static_cast<int32_t>(static_cast<int64_t>(65536.0 * r * (uh * m - uv) + 0.5));
    const auto dv = static_cast<int32_t>(static_cast<int64_t>(65536.0 * r * (uh + uv * m) + 0.5));
    // The sign of m tells which way the path turns; the offset is negated for one of the two so
    // that the tip falls on the outer side.
    const FixedPoint tip = m > 0 ? FixedPoint{add_wrapping(a.h, dh), add_wrapping(a.v, dv)}
                                 : FixedPoint{add_wrapping(a.h, -dh), add_wrapping(a.v, -dv)};
    include(w->root->outline_bounds, tip);
    return 0;
}

// Paths without the records their count needs are passed over by the walks; so are they here.
int16_t skip_if_short(shape_layer*) {
    return 0;
}

// ---- control bounds ----

struct control_walk {
    path_visitor visitor;
    LongRect box;
};

int16_t add_controls(path_point*, FixedPoint* incoming, FixedPoint* anchor, FixedPoint* outgoing) {
    auto* w = reinterpret_cast<control_walk*>(current_path_visitor());
    if (incoming != nullptr) include(w->box, *incoming);
    include(w->box, *anchor);
    include(w->box, *outgoing);
    return 0;
}

} // namespace

void set_shape_header_bounds(shape_layer* shape) {
    const LongRect& o = shape->outline_bounds;
    const auto floor16 = [](int32_t v) { return static_cast<int16_t>(v >> 16); };
    // Widened to 64 bits so that the addition cannot overflow near the top of the range. An edge
    // at 1.25 becomes 2 here and 1 by floor16; -0.5 becomes 0 and -1.
    const auto ceil16 = [](int32_t v) { return static_cast<int16_t>((static_cast<int64_t>(v) + 0xffff) >> 16); };
    shape->bounds = Rect{floor16(o.top), floor16(o.left), ceil16(o.bottom), ceil16(o.right)};
    shape->origin_h = shape->bounds.left;
    shape->origin_v = shape->bounds.top;
}

void compute_shape_bounds(shape_layer* shape) {
    if (shape == nullptr) return;
    // Without the buffers the previous bounds stay as they were.
    if (!init_shape_buffers()) return;
    bounds_walk walk{};
    init_path_visitor(&walk.visitor, path_visit_flattened | path_visit_raw);
    walk.visitor.before_shape = start_measuring;
    walk.visitor.first_point = add_flat_point;
    walk.visitor.flat_point = add_flat_point;
    walk.visitor.after_child = unite_child;
    visit_shape_tree(shape, &walk.visitor);
    path_point* pts = shape_points(shape);
    // A single point is boxed from its anchor and first control, replacing what the walk gathered.
    if (shape->point_count == 1 && pts != nullptr && shape_points_held(shape) >= 1) {
        set_empty(shape->outline_bounds);
        include(shape->outline_bounds, pts[0].anchor);
        include(shape->outline_bounds, pts[0].control1);
    }
    LongRect& b = shape->outline_bounds;
    if ((shape->flags & shape_flag_stroked) && b.left <= b.right && b.top <= b.bottom) {
        int32_t half = shape->stroke_width / 2;
        // The low four bits of cap_join hold the cap and the high ones the join. Cap 2 on an open
        // shape reaches half as far again: a 10 pixel stroke widens the box by 7.5 instead of 5.
        if (shape_is_open(shape) && (shape->cap_join & 0xF) == 2) half += half / 2;
        b = LongRect{add_wrapping(b.left, -half), add_wrapping(b.top, -half), add_wrapping(b.right, half),
                     add_wrapping(b.bottom, half)};
        // Tips are already final positions, so they are added after the widening; before it they
        // would be pushed out by half the stroke a second time.
        if ((shape->cap_join >> 4) == 0) {
            miter_walk miters{};
            init_path_visitor(&miters.visitor, path_visit_segments | path_visit_raw);
            miters.visitor.path_start = start_miter_path;
            miters.visitor.segment = add_miter_tip;
            miters.visitor.path_end = skip_if_short;
            miters.root = shape;
            visit_shape_tree(shape, &miters.visitor);
        }
    }
    // Nothing measured (no path): the header keeps what it had.
    if (b.left > b.right || b.top > b.bottom) return;
    set_shape_header_bounds(shape);
}

// For a null shape or a tree without points the box comes back inverted, so test left against
// right before using it. Only the root's renderings flag is cleared.
void compute_shape_control_bounds(shape_layer* shape, LongRect* out) {
    control_walk w{};
    set_empty(w.box);
    if (shape != nullptr) {
        shape->flags &= ~shape_flag_renderings_current;
        init_path_visitor(&w.visitor, path_visit_segments | path_visit_raw);
        w.visitor.segment = add_controls;
        visit_shape_tree(shape, &w.visitor);
    }
    if (out != nullptr) *out = w.box;
}

// A cubic never leaves the hull of its four control points, so this box encloses the whole curve
// without flattening it.
void segment_control_box(const path_point* point, const path_point* next, LongRect* out) {
    LongRect r{};
    set_empty(r);
    include(r, point->anchor);
    include(r, point->control1);
    include(r, point->control2);
    include(r, next->anchor);
    *out = r;
}

shape_layer* copy_shape_tree(const shape_layer* shape) {
    if (shape == nullptr) return nullptr;
    shape_layer* copy = new_shape_record();
    if (copy == nullptr) return nullptr;
    std::memcpy(static_cast<void*>(copy), static_cast<const void*>(shape), sizeof(shape_layer));
    // The raw copy still holds the original's pointers. All those replaced here are cleared before
    // anything can fail, so that freeing a half-made copy cannot release what the original owns.
    copy->next = copy->prev = nullptr;
    copy->flags &= ~(shape_flag_renderings_current | shape_flag_points_in_use);
    copy->layer_mask = nullptr;
    copy->masked_copy = nullptr;
    copy->fill_rendering = copy->stroke_rendering = nullptr;
    copy->points = nullptr;
    copy->note = nullptr;
    list_init(&copy->children);
    bool ok = true;
    // The note is the copy's own: two layers never share one to free.
    if (shape->note != nullptr) {
        copy->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(kLayerNoteBytes));
        ok = copy->note != nullptr;
        if (ok) std::memcpy(copy->note, shape->note, kLayerNoteBytes);
    }
    if (ok && shape->points != nullptr) {
        const int32_t held = shape_points_held(shape);
        const int32_t want = shape->point_count + 1;
        copy->points = NewHandleClear(static_cast<int32_t>(want * sizeof(path_point)));
        ok = copy->points != nullptr;
        if (ok)
            std::memcpy(*copy->points, *shape->points,
                        static_cast<size_t>(held < want ? held : want) * sizeof(path_point));
    }
    if (ok && shape->children.next != nullptr) {
        // Each child goes in after the current tail, which keeps the list order.
        for (const list_node* n = shape->children.next; ok && n != &shape->children; n = n->next) {
            shape_layer* child = copy_shape_tree(as_shape(reinterpret_cast<const layer_header*>(n)));
            if (child == nullptr)
                ok = false;
            else
                list_insert_after(copy->children.prev, reinterpret_cast<list_node*>(child));
        }
    }
    if (!ok) {
        // The note is freed here and its pointer cleared before the rest of the record goes.
        if (copy->note != nullptr) free_ptr(reinterpret_cast<Ptr>(copy->note));
        copy->note = nullptr;
        free_shape_layer(copy);
        return nullptr;
    }
    return copy;
}
