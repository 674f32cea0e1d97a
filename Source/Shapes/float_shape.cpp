/*
 * Sets up, empties, destroys and reverses nodes of an outline tree. A node owns its children and
 * its point records, so deleting one takes its whole subtree along.
 */
#include "Shapes/float_shape.h"

#include <utility>

#include "Platform/Tollix/tollix_allocator.h"

void init_float_shape(float_shape* node) {
    node->tag = 0;
    node->flags = kFloatShapeOpen | kFloatShapeFilled;
    node->state = 0;
    node->cap_join = 0;
    node->fill_color = 0;
    node->stroke_color = 0;
    node->stroke_width = 1.0f;
    node->miter_limit = 1.0f;
    node->point_count = 0;
    node->points = nullptr;
    node->bounds = empty_float_rect;
    node->orientation = 0;
    node->fill_opacity = 1.0f;
    node->stroke_opacity = 1.0f;
}

void clear_float_shape(float_shape* node) {
    for (uint32_t i = 0; i < node->children.count; ++i)
        delete_float_shape(node->children[i], 1);
    node->children.array_remove_range(0, node->children.count);
    QXfree(node->points);
    node->points = nullptr;
    node->children.array_release();
}

void delete_float_shape(float_shape* node, uint32_t free_flag) {
    if (node == nullptr) return;
    clear_float_shape(node);
    if (free_flag & 1) delete node;
}

void reverse_float_shape_path(float_shape* node) {
    const int32_t n = node->point_count;
    // The pointer is tested too, because clear_float_shape nulls it without resetting point_count.
    if (n < 2 || node->points == nullptr) return;
    float_shape_point* p = node->points;
    for (int32_t i = 0; i < n - 1 - i; ++i)
        std::swap(p[i], p[n - 1 - i]);
    // Saved before the loop overwrites them: they shape the old closing segment, which now leaves
    // the last record.
    const float_point first1 = p[0].control1, first2 = p[0].control2;
    for (int32_t i = 0; i + 1 < n; ++i) {
        // A segment's controls sit in the record it used to leave, now one place later, and swap
        // roles. A, B, C becomes C, B, A, and C takes B's old pair reversed.
        p[i].control1 = p[i + 1].control2;
        p[i].control2 = p[i + 1].control1;
    }
    p[n - 1].control1 = first2;
    p[n - 1].control2 = first1;
    // A closed path's closing copy follows the new first record; an open one has no such record.
    if (!(node->flags & kFloatShapeOpen)) p[n] = p[0];
}
