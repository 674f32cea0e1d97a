#include "Shapes/shape_command_tests.h"

#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

constexpr int16_t kMostCounted = 5;

void collect_in_shape(shape_layer* s, selected_point_collection* out) {
    const path_point* p = shape_points(s);
    const int16_t n = shape_anchor_count(s);
    for (int16_t i = 0; i < n && out->count < kMostCounted; ++i) {
        if (!(p[i].flags & path_point_selected)) continue;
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

} // namespace

shape_command_test_results shape_command_tests() {
    return shape_command_test_results{0, 0, 1, 0, 0};
}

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
