/*
 * Moves recorded coordinates from a source rectangle to a destination by subtracting the source
 * origin, scaling and adding the destination origin, in 16.16 arithmetic. Each public function
 * converts its own format to 16.16, goes through the node's values and converts back. None of them
 * tests map_to_selection, so the caller decides whether mapping applies; null arguments are
 * ignored.
 */
#include "Scripts/playback_mapping.h"

#include <algorithm>
#include <cmath>

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/playback_state.h"
#include "Selections/frisket.h"

namespace {

// Bounds the recursion into holes, so that a very deep or circular structure cannot exhaust the
// stack. Holes nested deeper stay unmapped.
constexpr int kMostFrisketDepth = 64;

// With source 10, scale 2 and destination 5, a coordinate of 14 becomes (14 - 10) x 2 + 5 = 13.
Fixed map_h(const playback_node* node, Fixed h) {
    return fixed_mul(h - node->source_h, node->scale_h) + node->dest_h;
}
Fixed map_v(const playback_node* node, Fixed v) {
    return fixed_mul(v - node->source_v, node->scale_v) + node->dest_v;
}

int16_t to_short(Fixed mapped) {
    // Adding one half before the shift rounds to the nearest integer, 7.5 to 8; the sum is made in
    // 64 bits so that it cannot overflow.
    const int16_t value = int16_t((int64_t(mapped) + 0x8000) >> 16);
    return value < 1 ? int16_t(0) : value;
}

Fixed to_fixed(double value) {
    return Fixed(std::clamp(std::trunc(value * 65536.0 + 0.5), -2147483648.0, 2147483647.0));
}

void map_frisket_tree(const playback_node* node, frisket* path, int depth) {
    if (!path || depth > kMostFrisketDepth) return;
    if (path->points) {
        // The point count comes with the outline: never past the points the block holds.
        const int32_t held = get_handle_size(path->points) / int32_t(sizeof(frisket_point));
        // point_count is the index of the last point, so 4 means five points.
        const int32_t count = std::min<int32_t>(path->point_count + 1, held);
        auto* points = reinterpret_cast<frisket_point*>(*path->points);
        for (int32_t i = 0; i < count; ++i) {
            points[i].x = map_h(node, points[i].x);
            points[i].y = map_v(node, points[i].y);
        }
    }
    // The holes form a ring that ends at its own head; a null next counts as no holes. The cast
    // needs the link to be at the very start of a frisket.
    for (list_node* n = path->holes.next; n && n != &path->holes; n = n->next)
        map_frisket_tree(node, reinterpret_cast<frisket*>(n), depth + 1);
}

} // namespace

void map_playback_point(const playback_node* node, BrushSavePnt* point) {
    if (!node || !point) return;
    point->x = map_h(node, point->x);
    point->y = map_v(node, point->y);
}

void map_playback_point_short(const playback_node* node, Point* point) {
    if (!node || !point) return;
    // The shift is done on an unsigned value so that negative coordinates keep their bit pattern:
    // -3 becomes 0xFFFD0000.
    point->h = to_short(map_h(node, Fixed(uint32_t(int32_t(point->h)) << 16)));
    point->v = to_short(map_v(node, Fixed(uint32_t(int32_t(point->v)) << 16)));
}

// A length has no origin, so only the scale applies: 10 at scale 1.5 gives 15. Negative lengths
// are not raised to 0 as points are.
void scale_playback_width(const playback_node* node, int16_t* value) {
    if (!node || !value) return;
    *value = int16_t((fixed_mul(Fixed(uint32_t(int32_t(*value)) << 16), node->scale_h) + 0x8000) >> 16);
}

void scale_playback_height(const playback_node* node, int16_t* value) {
    if (!node || !value) return;
    *value = int16_t((fixed_mul(Fixed(uint32_t(int32_t(*value)) << 16), node->scale_v) + 0x8000) >> 16);
}

void map_frisket_points(const playback_node* node, frisket* path) {
    if (node) map_frisket_tree(node, path, 0);
}

void map_selected_friskets(const playback_node* node, list_node* frisket_list) {
    if (!node || !frisket_list || !frisket_list->next) return;
    for (list_node* n = frisket_list->next; n != frisket_list; n = n->next) {
        auto* path = reinterpret_cast<frisket*>(n);
        if (path->flags & frisket_selected) map_frisket_points(node, path);
    }
}

void map_playback_real_point(const playback_node* node, double* point) {
    if (!node || !point) return;
    // The result is a multiple of 1/65536, and input beyond the 16.16 range is clamped first.
    point[0] = double(map_h(node, to_fixed(point[0]))) / 65536.0;
    point[1] = double(map_v(node, to_fixed(point[1]))) / 65536.0;
}
