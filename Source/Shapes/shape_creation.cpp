#include "Shapes/shape_creation.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_layer.h"

namespace {


// Twice the signed area of the anchors' polygon; positive for clockwise on the screen (y down).
int64_t anchor_area(const path_point* s, int16_t n) {
    int64_t sum = 0;
    for (int16_t i = 0; i < n; ++i) {
        const FixedPoint& a = s[i].anchor;
        const FixedPoint& b = s[(i + 1) % n].anchor;
        sum += (static_cast<int64_t>(a.h) * b.v - static_cast<int64_t>(b.h) * a.v) >> 16;
    }
    return sum;
}

// The same ring walked the other way: each piece runs from the next anchor back, its controls exchanged.
void reverse_points(path_point* s, int16_t n) {
    std::vector<path_point> old(s, s + n);
    for (int16_t j = 0; j < n; ++j) {
        const path_point& from = old[static_cast<size_t>((n - j) % n)];
        const path_point& piece = old[static_cast<size_t>(n - 1 - j)]; // runs into `from`'s anchor
        s[j] = from;
        s[j].control1 = piece.control2;
        s[j].control2 = piece.control1;
    }
}

void order_points(shape_layer* shape, bool clockwise) {
    const int16_t n = shape->point_count;
    if (n < 3 || shape_points_held(shape) < n + 1) return;
    const bool locked = lock_shape_points(shape);
    path_point* s = shape_points(shape);
    if ((anchor_area(s, n) > 0) != clockwise) {
        reverse_points(s, n);
        s[n] = s[0];
    }
    unlock_shape_points(shape, locked);
}

} // namespace

void set_shape_winding(shape_layer* shape, int16_t level) {
    // An open path has no inside to turn about, and its last record is its own end, not a closing copy.
    if (shape == nullptr || shape->points == nullptr || shape_is_open(shape)) return;
    order_points(shape, (level & 1) == 0);
    if (shape->children.next == nullptr) return;
    for (list_node* n = shape->children.next; n != &shape->children; n = n->next) {
        layer_header* child = reinterpret_cast<layer_header*>(n);
        if (child->kind == picture_kind_shape)
            set_shape_winding(as_shape(child), static_cast<int16_t>(level + 1));
    }
}

void update_shape_bounds(shape_layer* shape) {
    if (shape == nullptr || shape->points == nullptr) return;
    compute_shape_bounds(shape);
    if (current_canvas != nullptr) invalidate_canvas_rect(current_canvas, &shape->bounds);
}
