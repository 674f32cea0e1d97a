/*
 * Copies a tree of float outlines into fixed-point shape layers, parent before children. The
 * function calls itself for each child and links the result under the parent, so winding and
 * bounds are worked out from the leaves up.
 */
#include "Text/placement_mapper.h"

#include "Base/ring_list.h"
#include "DrawKit/fixed_geometry.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/float_shape.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"

namespace {

// 1.0 is full (0xFFFF); the rest of 0..1 scales by 65536. Values outside 0..1 (or NaN) are held to it
// rather than wrapping round 16 bits into some other opacity.
uint16_t opacity_u16(float value) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0.0f)) return 0;
    // 1.0 would scale to 65536, which the 16-bit cast turns into 0, fully transparent.
    if (value >= 1.0f) return 0xFFFF;
    return static_cast<uint16_t>(float_to_fixed(value));
}

} // namespace

shape_layer* float_shape_to_shape_layer(const float_shape* node, picture* pic, const placement_mapper* mapper) {
    if (node == nullptr) return nullptr;
    shape_layer* shape = new_shape_record();
    if (shape == nullptr) return nullptr;
    shape->kind = picture_kind_shape;
    shape->depth = 2;
    shape->shape_type = kShapeTypeGlyph;
    const int16_t n = node->point_count;
    if (alloc_shape_points(shape, n) != 0) {
        free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(shape)));
        return nullptr;
    }
    shape->flags = node->flags;
    shape->cap_join = node->cap_join;
    shape->fill_color = node->fill_color;
    shape->stroke_color = node->stroke_color;
    // Widths are converted without going through the mapper: 1.5 is stored as 0x18000 whatever the
    // placement's scale.
    shape->stroke_width = float_to_fixed(node->stroke_width);
    shape->miter_limit = float_to_fixed(node->miter_limit);
    shape->fill_opacity = opacity_u16(node->fill_opacity);
    shape->stroke_opacity = opacity_u16(node->stroke_opacity);

    // A node without a point array keeps the zeroed records.
    if (node->points != nullptr) {
        const bool locked = lock_shape_points(shape);
        path_point* out = shape_points(shape);
        // Runs to n inclusive, so the node's array must hold point_count + 1 records.
        for (int32_t i = 0; i <= n; ++i) {
            // This copy is what gets stored when there is no mapper.
            float_shape_point p = node->points[i];
            if (mapper != nullptr) map_placement_segment(*mapper, node->points[i], p);
            out[i].flags = p.flags;
            out[i].anchor = float_to_fixed_point(p.anchor.x, p.anchor.y);
            out[i].control1 = float_to_fixed_point(p.control1.x, p.control1.y);
            out[i].control2 = float_to_fixed_point(p.control2.x, p.control2.y);
            out[i].kept[0] = out[i].kept[1] = out[i].kept[2] = 0;
        }
        unlock_shape_points(shape, locked);
    }

    for (uint32_t i = 0; i < node->children.count; ++i) {
        shape_layer* child = float_shape_to_shape_layer(node->children[i], pic, mapper);
        // Inserting after the ring's last entry appends, which keeps the node's child order.
        if (child != nullptr)
            list_insert_after(shape->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(child)));
    }
    // Needs the children linked first, as the alternation reaches below this shape.
    set_shape_winding(shape, 0);
    compute_shape_bounds(shape);
    return shape;
}
