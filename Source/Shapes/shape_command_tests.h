#pragma once
// Whether the shape commands can act on the selected shapes, and the count of selected anchors they read.
#include <cstdint>

struct picture;
struct shape_layer;

// Each 1 when its command can act, else 0 (whether a blend can be made is blend_menu_state's,
// SelectionOps/shape_blend.h).
struct shape_command_test_results {
    int16_t join_endpoints;
    int16_t average_points;
    int16_t make_compound;
    int16_t release_compound;
};

shape_command_test_results shape_command_tests();

// The selected anchors of the tree in list and point order (each shape's own points, then its child
// shapes), counted up to 5; the shape and index of the first four are kept.
struct selected_point_collection {
    int16_t count = 0;
    shape_layer* shapes[4] = {};
    int16_t indexes[4] = {};
};
selected_point_collection collect_selected_points(picture* owner);
// Exactly two anchors selected, each the first or the last of an open path.
bool can_join_endpoints();
// The selected shape layers of the owner's own list (not inside groups), in list order, up to most.
int16_t selected_shapes_in_list(picture* owner, shape_layer** out, int16_t most);
