#include "Shapes/shape_creation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"
#include "Shapes/shape_defaults.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr int16_t kShapeNameList = 25;
constexpr int16_t kShapeNameItem = 1;
constexpr uint32_t kDefaultShapeBits = 0x0002 | 0x0004 | 0x0008;

void name_shape(canvas* c, shape_layer* shape) {
    Str255 format{};
    get_indexed_pstring(format, kShapeNameList, kShapeNameItem);
    char pattern[256] = {};
    std::memcpy(pattern, format + 1, format[0]);
    if (std::strstr(pattern, "%d") == nullptr) std::strcpy(pattern, "Shape %d");
    char text[64] = {};
    std::snprintf(text, sizeof text, pattern, static_cast<int>(c->shape_count));
    set_pstring(shape->name, text, 32);
}

// Twice the signed area of the anchors' polygon; positive for clockwise on the screen (y down).
int64_t anchor_area(const path_segment* s, int16_t n) {
    int64_t sum = 0;
    for (int16_t i = 0; i < n; ++i) {
        const FixedPoint& a = s[i].anchor;
        const FixedPoint& b = s[(i + 1) % n].anchor;
        sum += (static_cast<int64_t>(a.h) * b.v - static_cast<int64_t>(b.h) * a.v) >> 16;
    }
    return sum;
}

// The same ring walked the other way: each piece runs from the next anchor back, its controls exchanged.
void reverse_segments(path_segment* s, int16_t n) {
    std::vector<path_segment> old(s, s + n);
    for (int16_t j = 0; j < n; ++j) {
        const path_segment& from = old[static_cast<size_t>((n - j) % n)];
        const path_segment& piece = old[static_cast<size_t>(n - 1 - j)]; // runs into `from`'s anchor
        s[j].kind = from.kind;
        s[j].anchor = from.anchor;
        s[j].control_out = piece.control_in;
        s[j].control_in = piece.control_out;
    }
}

void order_points(shape_layer* shape, bool clockwise) {
    frisket* path = shape->path;
    const int16_t n = path_segment_count(path);
    if (n < 3) return;
    path->flags |= frisket_segments_in_use;
    auto* s = reinterpret_cast<path_segment*>(*path->cpoints);
    if ((anchor_area(s, n) > 0) != clockwise) {
        reverse_segments(s, n);
        if (get_handle_size(path->cpoints) >= static_cast<int32_t>((n + 1) * sizeof(path_segment)))
            s[n] = s[0];
    }
    path->flags &= static_cast<uint16_t>(~frisket_segments_in_use);
    flatten_path(path);
}

} // namespace

shape_layer* create_shape(canvas* c, const Rect* rect, int16_t type, int16_t point_count, int32_t flags) {
    (void)type;
    if (c == nullptr || point_count < 1) return nullptr;
    shape_layer* shape = new_shape_layer();
    if (shape == nullptr) return nullptr;
    shape->path = new_frisket();
    if (shape->path != nullptr)
        shape->path->cpoints = NewHandleClear(static_cast<int32_t>((point_count + 1) * sizeof(path_segment)));
    if (shape->path == nullptr || shape->path->cpoints == nullptr) {
        free_shape_layer(shape);
        return nullptr;
    }
    shape->path->cpoint_count = point_count;
    shape->path->flags = frisket_bezier_closed;
    shape->point_count = point_count;
    const uint32_t bits = flags == -1 ? shape_defaults.flags : static_cast<uint32_t>(flags);
    shape->flags = (shape->flags & ~kDefaultShapeBits) | (bits & kDefaultShapeBits) |
                   (shape_defaults.flags & ~(kDefaultShapeBits | 1u));
    shape->fill_color = shape_defaults.fill_color;
    if (rect != nullptr) shape->bounds = *rect;
    ++c->shape_count;
    name_shape(c, shape);
    return shape;
}

void set_shape_winding(shape_layer* shape, int16_t level) {
    if (shape == nullptr || shape->path == nullptr) return;
    order_points(shape, (level & 1) == 0);
    if (shape->sub_shapes.next == nullptr) return;
    for (list_node* n = shape->sub_shapes.next; n != &shape->sub_shapes; n = n->next) {
        layer_header* child = reinterpret_cast<layer_header*>(n);
        if (child->kind == picture_kind_shape)
            set_shape_winding(as_shape(child), static_cast<int16_t>(level + 1));
    }
}

void update_shape_bounds(shape_layer* shape) {
    if (shape == nullptr || shape->path == nullptr) return;
    flatten_path(shape->path);
    compute_shape_bounds(shape);
    if (current_canvas != nullptr) invalidate_canvas_rect(current_canvas, &shape->bounds);
}
