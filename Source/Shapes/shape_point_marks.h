#pragma once
// The marks that select shapes point by point: the selected and handles-shown marks of each path point
// (together they make a point marked), the transient changed mark of the segments an operation moves, and
// the walks that set and clear them over a shape, its child shapes and a whole layer tree. Marks are read
// from points 0 to point_count - 1; the closing record only follows record 0.
#include <cstdint>
#include <vector>

#include "Base/fixed_point.h"
#include "Shapes/shape_layer.h"

struct layer_header;
struct path_point;
struct picture;
struct shape_layer;

constexpr uint32_t path_point_marks = 0xa00000; // selected | handles shown

// The anchors the shape's block really holds (a count past the block reads no further); 0 without one.
int16_t shape_anchor_count(const shape_layer* shape);
// Visible and not locked against edits.
bool shape_accepts_edits(const layer_header* layer);
// fn(child) for each child shape of the shape, in list order.
template <typename Fn> void for_each_child_shape(const shape_layer* shape, Fn fn) {
    if (shape->children.next == nullptr) return;
    for (list_node* n = shape->children.next; n != &shape->children; n = n->next)
        fn(as_shape(reinterpret_cast<layer_header*>(n)));
}

// The picks of the selection tools: while toggle_picks is set (Shift held at the press) a pick flips the
// mark, otherwise it sets it; either way the point's changed mark is set.
extern uint8_t toggle_picks;
void pick_point(path_point* point);
void pick_segment(path_point* point);

// Every shape of the tree below the layer list of owner (a canvas, group or pixel layer with child
// layers), groups and layers with child layers entered, in list order; children of a shape are not
// visited (the shape operations below take them).
void for_each_shape_in_tree(picture* owner, void (*fn)(shape_layer* shape, void* arg), void* arg);
// The same walk passing fn(shape) only the shapes that accept edits.
template <typename Fn> void for_each_editable_shape(picture* owner, Fn fn) {
    for_each_shape_in_tree(
        owner,
        [](shape_layer* shape, void* arg) {
            if (shape_accepts_edits(shape)) (*static_cast<Fn*>(arg))(shape);
        },
        &fn);
}

// The shapes whose child paths hold s, at any depth, in the tree below owner (groups and layers with child
// layers entered): s's own parent first, the shape of the layer list last. Empty when s lies in a layer
// list itself or nowhere below owner.
std::vector<shape_layer*> shapes_holding(picture* owner, const shape_layer* s);
// The shape of the layer list below owner that holds s (s itself when it lies in a layer list or is not
// found).
shape_layer* top_shape_holding(picture* owner, shape_layer* s);

// pick_point on every point of the shape and of its child shapes.
void pick_all_points_of_shape(shape_layer* shape);
// Every point of the shape and its child shapes selected (a shape without points counts as all selected).
bool all_points_selected(const shape_layer* shape);
bool shape_has_selected_point(const shape_layer* shape);     // own points and child shapes
bool shape_has_changed_point(const shape_layer* shape);      // own points only
bool shape_has_marked_point(const shape_layer* shape);       // own points and child shapes
bool tree_has_marked_shape(picture* owner);                  // a shape anywhere below owner
// The point after point i: i + 1, or point 0 after the last point of a closed path (its last point has
// a segment); -1 after the last point of an open path.
int16_t next_point_index(const shape_layer* shape, int16_t i);

// Clears the changed mark of every record of every shape of the tree (closing records included).
void clear_changed_marks(picture* owner);
// For every point of every shape: the changed mark set exactly when the point or the point after it is
// selected.
void mark_changed_segments(picture* owner);
// A layer selected as a whole: every point of a shape (and of its child shapes) selected with its
// handles hidden; a group passes it to its children; other kinds, and null, nothing. The shape's area is
// not refreshed here.
void mark_shape_points_selected(layer_header* layer);
// The same walk clearing both marks.
void clear_shape_point_marks(layer_header* layer);
// Every shape of the tree selected as a layer with every point selected and its handles hidden.
void select_all_shapes_in_tree(picture* owner);
// Clears the selected and handles-shown marks of records 0 to point_count of the shape and its children.
void clear_point_marks_of_shape(shape_layer* shape);
// clear_point_marks_of_shape for every shape of the tree.
void clear_all_point_marks(picture* owner);
// Moves each selected anchor with the two handles beside it (its control 1 and the control 2 arriving at
// it) by the offset, in every shape of the tree and its child shapes; record 0 is copied into the closing
// record.
void offset_selected_points(picture* owner, FixedPoint offset);

