#include "Shapes/shape_point_transform.h"

#include <algorithm>

#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/shape_layer.h"

namespace {

picture* (*g_group_bounds)(picture* group) = nullptr;

// One shape's own points and then its children's; the bounds are the caller's.
void transform_shape_tree(shape_layer* shape, shape_point_function f) {
    undo_save_shape_points(shape);
    const bool locked = lock_shape_points(shape);
    if (path_point* p = shape_points(shape)) {
        const int32_t held = shape_points_held(shape);
        // A count beyond the block turns only the records there are.
        const int32_t count = std::min<int32_t>(std::max<int16_t>(shape->point_count, 0), held);
        for (int32_t i = 0; i < count; ++i) {
            f(&p[i].anchor);
            f(&p[i].control1);
            f(&p[i].control2);
        }
        if (count > 0 && count < held) p[count] = p[0];
    }
    unlock_shape_points(shape, locked);
    // The renderings follow the old points: they are made again when the shape is next drawn.
    drop_shape_renditions(shape);
    if (shape->children.next == nullptr) return;
    for (list_node* n = shape->children.next; n != &shape->children; n = n->next)
        transform_shape_tree(as_shape(as_layer(n)), f);
}

} // namespace

void set_shape_group_bounds_proc(picture* (*recompute)(picture* group)) {
    g_group_bounds = recompute;
}

void transform_shape_points(picture* layer, shape_point_function f) {
    if (layer == nullptr || f == nullptr) return;
    if (layer->kind == picture_kind_shape) {
        shape_layer* shape = as_shape(layer);
        transform_shape_tree(shape, f);
        compute_shape_bounds(shape);
    } else if (layer->kind == picture_kind_group && !layer->is_canvas) {
        undo_note_group(layer);
        if (layer->children.next != nullptr)
            for (list_node* n = layer->children.next; n != &layer->children; n = n->next)
                transform_shape_points(as_picture(as_layer(n)), f);
        if (g_group_bounds) g_group_bounds(layer);
    }
}
