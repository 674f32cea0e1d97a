/*
 * Copies a shape's outline or attributes into saves hung on the current document's open step, and
 * later swaps them with the live shape. After a swap the save holds what the shape had, so the
 * same entry can be applied again. The two lists grow at opposite ends, and the exchange functions
 * choose their walking direction to match. A list whose head has a null next was never made and is
 * passed over.
 */
#include "Scripts/undo_shape_saves.h"

#include <cstring>
#include <utility>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"
#include "Shapes/shape_layer.h"

namespace {

undo_record* open_step() {
    canvas* c = current_canvas;
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

void exchange_points(shape_points_save* s) {
    shape_layer* shape = s->shape;
    std::swap(shape->flags, s->flags);
    std::swap(shape->point_count, s->point_count);
    // The handles change owner here without copying, and point_count has to travel with them
    // because it describes the block.
    std::swap(shape->points, s->points);
    std::swap(shape->outline_bounds, s->outline_bounds);
    std::swap(shape->bounds, s->bounds);
    std::swap(shape->origin_h, s->origin_h);
    std::swap(shape->origin_v, s->origin_v);
    // The renditions followed the outline given away.
    drop_shape_renditions(shape);
}

void exchange_attributes(shape_attributes_save* s) {
    shape_layer* shape = s->shape;
    std::swap(shape->flags, s->flags);
    unsigned char name[32];
    std::memcpy(name, shape->name, sizeof name);
    std::memcpy(shape->name, s->name, sizeof name);
    std::memcpy(s->name, name, sizeof name);
    // The first byte is the name's length and 31 characters follow it in the 32-byte field, so a
    // length of 40 is cut to 31.
    if (shape->name[0] > 31) shape->name[0] = 31;
    std::swap(shape->fill_opacity, s->fill_opacity);
    std::swap(shape->stroke_opacity, s->stroke_opacity);
    std::swap(shape->stroke_width, s->stroke_width);
    std::swap(shape->fill_color, s->fill_color);
    std::swap(shape->stroke_color, s->stroke_color);
    std::swap(shape->cap_join, s->cap_join);
    std::swap(shape->miter_limit, s->miter_limit);
    std::swap(shape->flatness, s->flatness);
    drop_shape_renditions(shape);
    // Attribute saves carry no bounds, so these are worked out again from the exchanged values;
    // outline saves swap theirs instead.
    compute_shape_bounds(shape);
}

} // namespace

void undo_save_shape_points(shape_layer* shape) {
    undo_record* r = open_step();
    if (r == nullptr || shape == nullptr || r->shape_points.next == nullptr) return;
    auto* s = reinterpret_cast<shape_points_save*>(alloc_ptr_clear(sizeof(shape_points_save)));
    if (s == nullptr) return;
    // A shape without a point block is still saved, with a null handle. The copy is made before
    // the save is linked, so a failed allocation leaves the step's list untouched.
    if (shape->points != nullptr) {
        const int32_t size = get_handle_size(shape->points);
        s->points = NewHandle(size);
        // Without a copy of the points the save would put back no path at all: it is left out.
        if (s->points == nullptr) {
            free_ptr(reinterpret_cast<Ptr>(s));
            return;
        }
        std::memcpy(*s->points, *shape->points, static_cast<size_t>(size));
    }
    s->shape = shape;
    s->flags = shape->flags;
    s->point_count = shape->point_count;
    s->outline_bounds = shape->outline_bounds;
    s->bounds = shape->bounds;
    s->origin_h = shape->origin_h;
    s->origin_v = shape->origin_v;
    list_insert_after(&r->shape_points, as_node(s));
}

void undo_save_shape_attributes(shape_layer* shape) {
    undo_record* r = open_step();
    if (r == nullptr || shape == nullptr || r->shape_attributes.next == nullptr) return;
    auto* s = reinterpret_cast<shape_attributes_save*>(alloc_ptr_clear(sizeof(shape_attributes_save)));
    if (s == nullptr) return;
    s->shape = shape;
    s->flags = shape->flags;
    std::memcpy(s->name, shape->name, sizeof s->name);
    s->fill_opacity = shape->fill_opacity;
    s->stroke_opacity = shape->stroke_opacity;
    s->stroke_width = shape->stroke_width;
    s->fill_color = shape->fill_color;
    s->stroke_color = shape->stroke_color;
    s->cap_join = shape->cap_join;
    s->miter_limit = shape->miter_limit;
    s->flatness = shape->flatness;
    list_insert_after(r->shape_attributes.prev, as_node(s));
}

// Order matters when one shape was saved twice. Saves A (state 0) and B (state 1) lie as B, A,
// with the shape in state 2. Forward gives the shape 1, then 0, and leaves B holding 2 and A
// holding 1. Backward then visits A and B, giving 1, then 2.
void exchange_shape_points(undo_record* r, bool backward) {
    if (r == nullptr || r->shape_points.next == nullptr) return;
    list_node* head = &r->shape_points;
    for (list_node* n = backward ? head->prev : head->next; n != head; n = backward ? n->prev : n->next)
        exchange_points(reinterpret_cast<shape_points_save*>(n));
}

void exchange_shape_attributes(undo_record* r) {
    if (r == nullptr || r->shape_attributes.next == nullptr) return;
    for (list_node* n = r->shape_attributes.prev; n != &r->shape_attributes; n = n->prev)
        exchange_attributes(reinterpret_cast<shape_attributes_save*>(n));
}

void free_shape_saves(undo_record* r) {
    if (r->shape_points.next != nullptr) {
        while (!list_is_empty(&r->shape_points)) {
            auto* s = reinterpret_cast<shape_points_save*>(r->shape_points.next);
            list_remove(as_node(s));
            // This is the block the save holds now: the old path before an undo, the changed one
            // after it. It must be freed before the save that points to it.
            free_handle(s->points);
            free_ptr(reinterpret_cast<Ptr>(s));
        }
    }
    if (r->shape_attributes.next != nullptr) {
        while (!list_is_empty(&r->shape_attributes))
            list_remove_and_free(r->shape_attributes.next);
    }
}
