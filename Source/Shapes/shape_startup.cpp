// Least forms, but for the shared flattening buffers: the shapes allocate the rest as they go.
#include "Shapes/shape_startup.h"

#include <new>

#include "DrawKit/bezier_flattener.h"

namespace {
// The depth the palette drawing makes the same shared flattener with.
constexpr int16_t kSharedFlattenerDepth = 9;
} // namespace

void init_shape_defaults() {}
// Made once and kept for the life of the program; a later call tries again after a refusal.
bool init_shape_buffers() {
    if (bezier_flattener == nullptr) bezier_flattener = new (std::nothrow) CBezierFlattener;
    if (bezier_flattener == nullptr) return false;
    return bezier_flattener->SetDepth(kSharedFlattenerDepth);
}
bool alloc_shape_selection_buffer() {
    return true;
}
