#include "Shapes/shape_friskets.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"
#include "Selections/stroke_outline.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr size_t kFrisketNameBytes = 33; // the shape's name cut to 32 characters
constexpr uint16_t kFrisketFromShape =
    frisket_bezier_closed | frisket_selected | frisket_control_points | frisket_marked;

frisket* fill_frisket(shape_layer* shape) {
    const int32_t count = shape->point_count;
    if (count < 1 || shape_points_held(shape) < count + 1) return nullptr;
    frisket* path = new_frisket();
    if (path == nullptr) return nullptr;
    copy_pstring(path->name, shape->name, kFrisketNameBytes);
    path->opacity = 0xffff;
    path->flags |= kFrisketFromShape;
    if ((shape->flags & shape_flag_even_odd) == 0) path->flags |= frisket_winding;
    path->cpoint_count = static_cast<int16_t>(count);
    path->cpoints = NewHandleClear((count + 1) * frisket_curve_point_bytes);
    if (path->cpoints == nullptr) {
        free_frisket(path);
        return nullptr;
    }
    // The first seven words of each point: its flags, anchor and two control points.
    path->flags |= frisket_segments_in_use;
    const bool locked = lock_shape_points(shape);
    auto* to = reinterpret_cast<path_segment*>(*path->cpoints);
    const path_point* from = shape_points(shape);
    for (int32_t i = 0; i <= count; ++i)
        to[i] = path_segment{from[i].flags, from[i].anchor, from[i].control1, from[i].control2};
    // A selection path is always closed.
    to[count] = to[0];
    path->flags &= static_cast<uint16_t>(~frisket_segments_in_use);
    unlock_shape_points(shape, locked);
    flatten_path(path);
    bool has_children = false;
    if (shape->children.next != nullptr)
        for (list_node* n = shape->children.next; n != &shape->children; n = n->next) {
            frisket* child = fill_frisket(as_shape(reinterpret_cast<layer_header*>(n)));
            if (child == nullptr) continue;
            list_insert_after(path->holes.prev, reinterpret_cast<list_node*>(child));
            has_children = true;
        }
    if (has_children) set_frisket_winding(path, 0);
    compute_frisket_bounds(path);
    return path;
}

int16_t outline_first(flat_point_record* p, path_point*) {
    start_stroke_outline(FixedPoint{p->h, p->v});
    return 0;
}

int16_t outline_next(flat_point_record* p, path_point*) {
    stroke_outline_point(FixedPoint{p->h, p->v});
    return 0;
}

// The stroke of the shape's own path, walked flattened in picture points through the outliner: its pen
// is the shape's width, cap and join byte and miter limit; an open path gets caps, a closed one its
// outer side with the inner as a hole.
frisket* stroke_frisket(shape_layer* shape) {
    if (shape->point_count < 1 || shape_points_held(shape) < shape->point_count + 1 || shape->stroke_width <= 0)
        return nullptr;
    begin_stroke_outline(stroke_pen{shape->stroke_width, shape->cap_join, shape->miter_limit, shape_is_open(shape),
                                    shape->name});
    path_visitor v{};
    init_path_visitor(&v, path_visit_flattened | path_visit_raw | path_visit_this_shape_only);
    v.first_point = outline_first;
    v.flat_point = outline_next;
    visit_shape_path(shape, &v);
    frisket* path = finish_stroke_outline();
    if (path != nullptr) compute_frisket_bounds(path);
    return path;
}

} // namespace

frisket* make_frisket_from_shape(shape_layer* shape, bool stroke) {
    if (shape == nullptr) return nullptr;
    return stroke ? stroke_frisket(shape) : fill_frisket(shape);
}
