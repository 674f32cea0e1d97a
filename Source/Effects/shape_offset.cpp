#include "Effects/shape_offset.h"

#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr int kCurvePointWords = 7; // a kind word, then anchor, control out, control in as x, y pairs

// Offsets wrap as the 32-bit coordinates of the original do, without signed overflow.
int32_t add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void offset_frisket(frisket* path, int32_t dh, int32_t dv) {
    if (path->points != nullptr) {
        // Only the points the block really holds are moved, whatever the count says.
        const int32_t held = get_handle_size(path->points) / static_cast<int32_t>(sizeof(frisket_point));
        auto* p = reinterpret_cast<frisket_point*>(*path->points);
        for (int32_t i = 0; i < held; ++i) {
            p[i].x = add(p[i].x, dh);
            p[i].y = add(p[i].y, dv);
        }
    }
    if (path->cpoints != nullptr) {
        const int32_t held = get_handle_size(path->cpoints) / static_cast<int32_t>(sizeof(int32_t));
        auto* w = reinterpret_cast<int32_t*>(*path->cpoints);
        for (int32_t i = 0; i + kCurvePointWords <= held; i += kCurvePointWords)
            for (int k = 1; k < kCurvePointWords; k += 2) {
                w[i + k] = add(w[i + k], dh);
                w[i + k + 1] = add(w[i + k + 1], dv);
            }
    }
    path->bounds[0] = add(path->bounds[0], dh);
    path->bounds[1] = add(path->bounds[1], dv);
    path->bounds[2] = add(path->bounds[2], dh);
    path->bounds[3] = add(path->bounds[3], dv);
    if (path->holes.next != nullptr)
        for (list_node* n = path->holes.next; n != &path->holes; n = n->next)
            offset_frisket(reinterpret_cast<frisket*>(n), dh, dv);
}

} // namespace

void offset_shape(shape_layer* shape, int32_t dh, int32_t dv) {
    if (shape == nullptr || shape->path == nullptr) return;
    offset_frisket(shape->path, dh, dv);
    compute_shape_bounds(shape);
}
