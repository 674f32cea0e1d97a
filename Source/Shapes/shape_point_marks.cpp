/*
 * Sets, clears and queries the mark bits in path point flags, and moves the points that carry the
 * selected mark. Two walks are combined: for_each_shape_in_tree finds the shapes in layer lists
 * through groups and layers with children, and for_shape_and_children or any_in_tree then descends
 * into the child paths of each. Queries and picks stop at the last anchor, whereas bulk marking
 * also writes the closing record. Counts are limited to the records the block holds, so a missing
 * or short block shortens a loop.
 */
#include "Shapes/shape_point_marks.h"

#include <algorithm>

#include "Shapes/shape_layer.h"

uint8_t toggle_picks = 0;

namespace {

// Records 0 to point_count, the closing record included when held.
int16_t records_of(const shape_layer* shape) {
    // A count of 0 still passes, so the lone closing record of an empty path gets its marks
    // written too.
    if (shape_points(shape) == nullptr || shape->point_count < 0) return 0;
    // With point_count 4 this gives 5 for a block of five records, but 4 when the block holds only
    // four.
    return static_cast<int16_t>(std::min<int32_t>(shape->point_count + 1, shape_points_held(shape)));
}

void copy_closing_record(shape_layer* shape) {
    path_point* p = shape_points(shape);
    // The closing record sits at index point_count, so the block must hold at least one record
    // more than the count.
    if (p != nullptr && shape->point_count > 0 && shape_points_held(shape) > shape->point_count)
        p[shape->point_count] = p[0];
}

// fn(shape) on the shape and every shape below it.
template <typename Fn>
void for_shape_and_children(shape_layer* shape, Fn fn) {
    fn(shape);
    for_each_child_shape(shape, [&](shape_layer* child) { for_shape_and_children(child, fn); });
}

// True once pred accepts the shape or one below it. The child walk cannot be broken off, so found
// makes the remaining children pass without being tested.
template <typename Pred>
bool any_in_tree(const shape_layer* shape, Pred pred) {
    if (pred(shape)) return true;
    bool found = false;
    for_each_child_shape(shape, [&](shape_layer* child) { found = found || any_in_tree(child, pred); });
    return found;
}

// Without a block the anchor count is 0, so the null p is never read.
bool own_point_has(const shape_layer* shape, uint32_t mark) {
    const path_point* p = shape_points(shape);
    const int16_t n = shape_anchor_count(shape);
    for (int16_t i = 0; i < n; ++i)
        if (p[i].flags & mark) return true;
    return false;
}

// Bits are cleared before they are set, so a bit in both masks ends up set.
void set_marks_of_records(shape_layer* shape, uint32_t clear, uint32_t set) {
    for_shape_and_children(shape, [&](shape_layer* s) {
        path_point* p = shape_points(s);
        const bool locked = lock_shape_points(s);
        const int16_t n = records_of(s);
        for (int16_t i = 0; i < n; ++i)
            p[i].flags = (p[i].flags & ~clear) | set;
        unlock_shape_points(s, locked);
    });
}

// Lets a capturing lambda run through the plain function pointer walk: its address travels as arg.
// fn lives in this frame until the walk returns, so the pointer stays valid.
template <typename Fn>
void each_shape(picture* owner, Fn fn) {
    for_each_shape_in_tree(
        owner, [](shape_layer* s, void* arg) { (*static_cast<Fn*>(arg))(s); }, &fn);
}

// The changed mark is set even when toggling has just removed the pick, so it means touched, not
// selected.
void pick(path_point* point, uint32_t mark) {
    if (toggle_picks)
        point->flags ^= mark;
    else
        point->flags |= mark;
    point->flags |= path_point_changed;
}

} // namespace

int16_t shape_anchor_count(const shape_layer* shape) {
    if (shape_points(shape) == nullptr || shape->point_count <= 0) return 0;
    return static_cast<int16_t>(std::min<int32_t>(shape->point_count, shape_points_held(shape)));
}

bool shape_accepts_edits(const layer_header* layer) {
    return (layer->flags & (layer_flag_hidden | layer_flag_locked)) == 0;
}

void pick_point(path_point* point) {
    pick(point, path_point_selected);
}

void pick_segment(path_point* point) {
    pick(point, path_point_handles_shown);
}

void for_each_shape_in_tree(picture* owner, void (*fn)(shape_layer* shape, void* arg), void* arg) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    // The next link is read after fn returns, so fn must not unlink or free the shape it is given.
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        if (l == nullptr) continue;
        // A shape is tested for first, so its own children are never entered here, and callers
        // that need them descend themselves.
        if (l->kind == picture_kind_shape)
            fn(as_shape(l), arg);
        else if (layer_children(l) != nullptr)
            for_each_shape_in_tree(as_picture(l), fn, arg);
    }
}

namespace {
// Whether s lies below node's child paths; if so, node and the shapes between are appended to *up,
// innermost first.
bool holds(shape_layer* node, const shape_layer* s, std::vector<shape_layer*>* up) {
    // Each node is appended after its descendants, which gives the innermost-first order. If A
    // holds B and B holds s, B is pushed first and then A.
    bool found = false;
    for_each_child_shape(node, [&](shape_layer* child) { found = found || child == s || holds(child, s, up); });
    if (found) up->push_back(node);
    return found;
}
} // namespace

std::vector<shape_layer*> shapes_holding(picture* owner, const shape_layer* s) {
    struct search {
        const shape_layer* s;
        std::vector<shape_layer*> up;
    } look{s, {}};
    if (s == nullptr) return {};
    for_each_shape_in_tree(
        owner,
        [](shape_layer* root, void* arg) {
            auto* l = static_cast<search*>(arg);
            // Once a holder is found, later roots are skipped. A root that is s itself has no
            // holder, so the result stays empty.
            if (l->up.empty() && root != l->s) (void)holds(root, l->s, &l->up);
        },
        &look);
    return look.up;
}

shape_layer* top_shape_holding(picture* owner, shape_layer* s) {
    const std::vector<shape_layer*> up = shapes_holding(owner, s);
    return up.empty() ? s : up.back();
}

void pick_all_points_of_shape(shape_layer* shape) {
    if (shape == nullptr) return;
    for_shape_and_children(shape, [](shape_layer* s) {
        path_point* p = shape_points(s);
        const int16_t n = shape_anchor_count(s);
        for (int16_t i = 0; i < n; ++i)
            pick_point(&p[i]);
    });
}

bool all_points_selected(const shape_layer* shape) {
    if (shape == nullptr) return false;
    // Looks for one unselected anchor and negates the answer, which is why a shape without points
    // counts as fully selected.
    return !any_in_tree(shape, [](const shape_layer* s) {
        const path_point* p = shape_points(s);
        const int16_t n = shape_anchor_count(s);
        for (int16_t i = 0; i < n; ++i)
            if (!(p[i].flags & path_point_selected)) return true;
        return false;
    });
}

bool shape_has_selected_point(const shape_layer* shape) {
    return shape != nullptr &&
           any_in_tree(shape, [](const shape_layer* s) { return own_point_has(s, path_point_selected); });
}

bool shape_has_changed_point(const shape_layer* shape) {
    return shape != nullptr && own_point_has(shape, path_point_changed);
}

bool shape_has_marked_point(const shape_layer* shape) {
    return shape != nullptr &&
           any_in_tree(shape, [](const shape_layer* s) { return own_point_has(s, path_point_marks); });
}

bool tree_has_marked_shape(picture* owner) {
    bool found = false;
    each_shape(owner, [&](shape_layer* s) { found = found || shape_has_marked_point(s); });
    return found;
}

int16_t next_point_index(const shape_layer* shape, int16_t i) {
    const int16_t n = shape_anchor_count(shape);
    if (i + 1 < n) return static_cast<int16_t>(i + 1);
    const path_point* p = shape_points(shape);
    // A last point with kind bits has a segment leaving it, so the path closes: with 4 anchors,
    // index 3 leads to 0. Testing n first keeps p from being read when there are no anchors.
    if (n > 0 && i == n - 1 && (p[i].flags & path_point_kind_mask) != 0) return 0;
    return -1;
}

void clear_changed_marks(picture* owner) {
    each_shape(owner, [](shape_layer* s) { set_marks_of_records(s, path_point_changed, 0); });
}

void mark_changed_segments(picture* owner) {
    each_shape(owner, [](shape_layer* root) {
        for_shape_and_children(root, [](shape_layer* s) {
            path_point* p = shape_points(s);
            const int16_t n = shape_anchor_count(s);
            for (int16_t i = 0; i < n; ++i) {
                p[i].flags &= ~path_point_changed;
                const int16_t next = next_point_index(s, i);
                // A segment changes when either end moves. With only point 0 of a closed
                // four-point path selected, points 0 and 3 get the mark, as the segment from 3
                // arrives at 0.
                if ((p[i].flags & path_point_selected) || (next >= 0 && (p[next].flags & path_point_selected)))
                    p[i].flags |= path_point_changed;
            }
        });
    });
}

void mark_shape_points_selected(layer_header* layer) {
    if (layer == nullptr) return;
    if (layer->kind == picture_kind_group) {
        list_node* head = layer_children(layer);
        for (list_node* n = head->next; n != head; n = n->next)
            mark_shape_points_selected(as_layer(n));
        return;
    }
    if (layer->kind != picture_kind_shape) return;
    shape_layer* shape = as_shape(layer);
    set_marks_of_records(shape, path_point_handles_shown, path_point_selected);
    // Runs after the marking, so that the closing record repeats record 0 in full, not just in its
    // marks.
    for_shape_and_children(shape, copy_closing_record);
}

void clear_shape_point_marks(layer_header* layer) {
    if (layer == nullptr) return;
    if (layer->kind == picture_kind_group) {
        list_node* head = layer_children(layer);
        for (list_node* n = head->next; n != head; n = n->next)
            clear_shape_point_marks(as_layer(n));
        return;
    }
    if (layer->kind != picture_kind_shape) return;
    clear_point_marks_of_shape(as_shape(layer));
    for_shape_and_children(as_shape(layer), copy_closing_record);
}

void select_all_shapes_in_tree(picture* owner) {
    each_shape(owner, [](shape_layer* s) {
        // Only shapes in layer lists get the layer's selected field; child paths receive point
        // marks alone.
        s->selected = 1;
        set_marks_of_records(s, path_point_handles_shown, path_point_selected);
    });
}

void clear_point_marks_of_shape(shape_layer* shape) {
    if (shape != nullptr) set_marks_of_records(shape, path_point_marks, 0);
}

void clear_all_point_marks(picture* owner) {
    each_shape(owner, clear_point_marks_of_shape);
}

// Moves points only; the outline bounds are not recomputed here.
void offset_selected_points(picture* owner, FixedPoint offset) {
    auto move = [&](FixedPoint& p) {
        p.h += offset.h;
        p.v += offset.v;
    };
    each_shape(owner, [&](shape_layer* root) {
        for_shape_and_children(root, [&](shape_layer* s) {
            path_point* p = shape_points(s);
            const int16_t n = shape_anchor_count(s);
            // Leaves only this shape's step; its child paths are still visited.
            if (n == 0) return;
            const bool locked = lock_shape_points(s);
            for (int16_t i = 0; i < n; ++i) {
                if (p[i].flags & path_point_selected) {
                    move(p[i].anchor);
                    move(p[i].control1);
                }
                // Control 2 arrives at the next anchor: it goes where that anchor goes.
                const int16_t next = next_point_index(s, i);
                // With only point 0 of a closed four-point path selected, control 2 of point 3
                // moves, while control 2 of point 0 stays with point 1. The last point of an open
                // path gives -1, and its control 2 is left alone.
                if (next >= 0 && (p[next].flags & path_point_selected)) move(p[i].control2);
            }
            // Copied after the loop, when record 0 has its final anchor and handles; otherwise the
            // closing record would keep the old position.
            copy_closing_record(s);
            unlock_shape_points(s, locked);
        });
    });
}
