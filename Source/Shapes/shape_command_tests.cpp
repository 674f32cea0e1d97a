/*
 * Works out from the current canvas's selection which shape commands can act. Two of the four
 * answers rest on collect_selected_points, which walks the shape tree and stops counting at a cap;
 * the other two look at the selected layers themselves. The answers are computed afresh on each
 * call, and all are 0 without a canvas.
 */
#include "Shapes/shape_command_tests.h"

#include "Base/current_document.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

// One more than the four slots kept, so a count of 5 means five or more and collecting can stop
// there.
constexpr int16_t kMostCounted = 5;

void collect_in_shape(shape_layer* s, selected_point_collection* out) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    for (int16_t i = 0; i < n && out->count < kMostCounted; ++i) {
        if (!(p[i].flags & path_point_selected)) continue;
        // A fifth anchor raises the count but gets no slot.
        if (out->count < 4) {
            out->shapes[out->count] = s;
            out->indexes[out->count] = i;
        }
        ++out->count;
    }
    for_each_child_shape(s, [&](shape_layer* child) {
        if (out->count < kMostCounted) collect_in_shape(child, out);
    });
}

bool is_path_end(const shape_layer* s, int16_t i) {
    return shape_is_open(s) && (i == 0 || i == shape_anchor_count(s) - 1);
}

bool has_selected_compound(picture* owner) {
    bool any = false;
    for_each_shape_in_tree(
        owner,
        [](shape_layer* s, void* arg) {
            // A null next is a list not set up, a next pointing back at the head an empty one;
            // neither has children.
            if (s->selected && s->children.next != nullptr && s->children.next != &s->children)
                *static_cast<bool*>(arg) = true;
        },
        &any);
    return any;
}

} // namespace

selected_point_collection collect_selected_points(picture* owner) {
    selected_point_collection out;
    if (owner == nullptr) return out;
    for_each_shape_in_tree(
        owner,
        [](shape_layer* s, void* arg) {
            auto* out = static_cast<selected_point_collection*>(arg);
            if (out->count < kMostCounted) collect_in_shape(s, out);
        },
        &out);
    return out;
}

bool can_join_endpoints() {
    const selected_point_collection found = collect_selected_points(current_canvas);
    // The count is tested first because is_path_end reads the shapes, and unfilled slots are null.
    // Both anchors may be the two ends of one path.
    return found.count == 2 && is_path_end(found.shapes[0], found.indexes[0]) &&
           is_path_end(found.shapes[1], found.indexes[1]);
}

int16_t selected_shapes_in_list(picture* owner, shape_layer** out, int16_t most) {
    list_node* head = owner != nullptr ? layer_children(owner) : nullptr;
    if (head == nullptr || head->next == nullptr) return 0;
    int16_t n = 0;
    // The limit keeps writes inside out; with most 2, a result of 2 means at least two.
    for (list_node* node = head->next; node != head && n < most; node = node->next) {
        layer_header* l = as_layer(node);
        if (l->kind == picture_kind_shape && l->selected) out[n++] = as_shape(l);
    }
    return n;
}

shape_command_test_results shape_command_tests() {
    canvas* c = current_canvas;
    if (c == nullptr) return shape_command_test_results{0, 0, 0, 0};
    shape_layer* two[2] = {};
    return shape_command_test_results{
        static_cast<int16_t>(can_join_endpoints() ? 1 : 0),
        static_cast<int16_t>(collect_selected_points(c).count >= 2 ? 1 : 0),
        static_cast<int16_t>(selected_shapes_in_list(c, two, 2) == 2 ? 1 : 0),
        static_cast<int16_t>(has_selected_compound(c) ? 1 : 0),
    };
}
