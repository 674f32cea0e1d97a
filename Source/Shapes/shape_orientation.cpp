#include "Shapes/shape_orientation.h"

#include <utility>

#include "Shapes/path_visitor.h"
#include "Shapes/shape_layer.h"

namespace {

// Coarse flattening is enough to tell the sign of the area.
constexpr Fixed kOrientationTolerance = 0x40000;

// The visitor first, so that the callbacks find the sum through current_path_visitor.
struct orientation_walk {
    path_visitor visitor;
    double sum;
    Fixed v0;
    FixedPoint previous;
};

orientation_walk* walk() {
    return reinterpret_cast<orientation_walk*>(current_path_visitor());
}

int16_t first_point(flat_point_record* point, path_point*) {
    orientation_walk* w = walk();
    w->v0 = point->v;
    w->previous = FixedPoint{point->h, point->v};
    return 0;
}

// The trapezoids under each piece, measured from the first anchor's v.
int16_t next_point(flat_point_record* point, path_point*) {
    orientation_walk* w = walk();
    const double dh = (static_cast<double>(point->h) - w->previous.h) / 65536.0;
    const double heights = (static_cast<double>(point->v) - w->v0 + (static_cast<double>(w->previous.v) - w->v0)) / 65536.0;
    w->sum += dh * heights;
    w->previous = FixedPoint{point->h, point->v};
    return 0;
}

// Puts count records in reverse order and gives each point but the last the controls of the segment that
// now leaves it: segment i runs from old anchor n-1-i back to old anchor n-2-i, whose controls point i + 1
// holds, exchanged. Returns point 0 as it was after the swap, before it took new controls.
path_point reverse_records(path_point* p, int32_t count) {
    for (int32_t i = 0, j = count - 1; i < j; ++i, --j)
        std::swap(p[i], p[j]);
    const path_point first = p[0];
    for (int32_t i = 0; i + 1 < count; ++i) {
        p[i].control1 = p[i + 1].control2;
        p[i].control2 = p[i + 1].control1;
    }
    return first;
}

} // namespace

int16_t shape_path_orientation(shape_layer* shape) {
    if (shape == nullptr) return 1;
    orientation_walk w{};
    init_path_visitor(&w.visitor, path_visit_flattened | path_visit_raw | path_visit_this_shape_only);
    w.visitor.tolerance = kOrientationTolerance;
    w.visitor.first_point = first_point;
    w.visitor.flat_point = next_point;
    w.sum = 0.0;
    visit_shape_tree(shape, &w.visitor);
    return w.sum > 0.0 ? 0 : 1;
}

void reverse_shape_path(shape_layer* shape) {
    if (shape == nullptr) return;
    const int32_t count = shape->point_count;
    if (count < 2 || shape_points_held(shape) < count + 1) return;
    const bool locked = lock_shape_points(shape);
    path_point* p = shape_points(shape);
    // The last point takes the controls of the closing segment, which point 0 carried after the swap.
    const path_point first = reverse_records(p, count);
    p[count - 1].control1 = first.control2;
    p[count - 1].control2 = first.control1;
    p[count] = p[0];
    unlock_shape_points(shape, locked);
}

void reverse_path(shape_layer* shape) {
    if (shape == nullptr) return;
    const int32_t count = shape->point_count;
    if (count < 2 || shape_points_held(shape) < count + 1) return;
    const bool locked = lock_shape_points(shape);
    path_point* p = shape_points(shape);
    reverse_records(p, count);
    p[0].flags = (p[0].flags & ~path_point_kind_mask) | path_point_cubic;
    path_point& last = p[count - 1];
    last.flags &= ~path_point_kind_mask;
    last.control1 = FixedPoint{2 * last.anchor.h - p[count - 2].control2.h, 2 * last.anchor.v - p[count - 2].control2.v};
    p[count] = p[0];
    unlock_shape_points(shape, locked);
}

void set_shape_winding(shape_layer* shape, int16_t orientation) {
    // An open path has no inside to turn about, and its last record is its own end, not a closing copy.
    if (shape == nullptr || shape_is_open(shape)) return;
    if (shape_path_orientation(shape) != orientation) reverse_shape_path(shape);
    if (shape->children.next == nullptr) return;
    for (list_node* n = shape->children.next; n != &shape->children; n = n->next) {
        layer_header* child = reinterpret_cast<layer_header*>(n);
        if (child->kind == picture_kind_shape) set_shape_winding(as_shape(child), static_cast<int16_t>(1 - orientation));
    }
}
