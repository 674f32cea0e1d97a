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
constexpr uint32_t kNotSelectedTop = 0x80000000u; // a top byte from 0x80 up is outside the selection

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

// ---- tracing ----------------------------------------------------------------------------------------

struct corner {
    int32_t x, y;
};

// The boundary of the selected pixels as closed rings of pixel corners, the selected side on the right
// of each ring (outer rings clockwise on the screen, holes counter-clockwise), straight runs joined.
std::vector<std::vector<corner>> trace_rings(const std::vector<uint8_t>& in, int32_t w, int32_t h) {
    auto inside = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && in[static_cast<size_t>(y) * w + x] != 0;
    };
    struct edge {
        corner from, to;
        int32_t next_out; // the next edge leaving the same corner
        bool used;
    };
    std::vector<edge> edges;
    std::vector<int32_t> first_out(static_cast<size_t>(w + 1) * (h + 1), -1);
    auto add = [&](corner a, corner b) {
        const size_t key = static_cast<size_t>(a.y) * (w + 1) + a.x;
        edges.push_back(edge{a, b, first_out[key], false});
        first_out[key] = static_cast<int32_t>(edges.size() - 1);
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!inside(x, y)) continue;
            if (!inside(x, y - 1)) add({x, y}, {x + 1, y});
            if (!inside(x + 1, y)) add({x + 1, y}, {x + 1, y + 1});
            if (!inside(x, y + 1)) add({x + 1, y + 1}, {x, y + 1});
            if (!inside(x - 1, y)) add({x, y + 1}, {x, y});
        }
    std::vector<std::vector<corner>> rings;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (edges[start].used) continue;
        std::vector<corner> ring;
        size_t e = start;
        while (!edges[e].used) {
            edges[e].used = true;
            ring.push_back(edges[e].from);
            const corner at = edges[e].to;
            // Where two selected pixels touch only at this corner, turn right (towards the selected
            // pixel just followed) so that each stays an area of its own.
            const int32_t in_x = edges[e].to.x - edges[e].from.x, in_y = edges[e].to.y - edges[e].from.y;
            int32_t pick = -1;
            for (int32_t o = first_out[static_cast<size_t>(at.y) * (w + 1) + at.x]; o >= 0;
                 o = edges[static_cast<size_t>(o)].next_out) {
                const edge& out = edges[static_cast<size_t>(o)];
                const int32_t turn = in_x * (out.to.y - out.from.y) - in_y * (out.to.x - out.from.x);
                if (pick < 0 || turn > 0) pick = o;
            }
            if (pick < 0) break;
            e = static_cast<size_t>(pick); // a used edge ends the ring: it led back to the start
        }
        // Keep only the corners where the direction turns.
        std::vector<corner> kept;
        const size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            const corner& p = ring[(i + n - 1) % n];
            const corner& q = ring[i];
            const corner& r = ring[(i + 1) % n];
            if ((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x) != 0) kept.push_back(q);
        }
        if (kept.size() >= 3) rings.push_back(std::move(kept));
    }
    return rings;
}

int64_t ring_area(const std::vector<corner>& r) {
    int64_t sum = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const corner& a = r[i];
        const corner& b = r[(i + 1) % r.size()];
        sum += static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(b.x) * a.y;
    }
    return sum;
}

// Even-odd test of a point (twice the pixel coordinates, so pixel centres are whole) against a ring.
bool ring_contains(const std::vector<corner>& r, int64_t px2, int64_t py2) {
    bool in = false;
    for (size_t i = 0; i < r.size(); ++i) {
        const corner& a = r[i];
        const corner& b = r[(i + 1) % r.size()];
        const int64_t ay = 2 * a.y, by = 2 * b.y;
        if ((ay <= py2) == (by <= py2)) continue;
        // x of the crossing, compared without division.
        const int64_t num = 2 * a.x * (by - ay) + (py2 - ay) * (2 * b.x - 2 * a.x);
        if ((by > ay) ? num > px2 * (by - ay) : num < px2 * (by - ay)) in = !in;
    }
    return in;
}

frisket* ring_path(const std::vector<corner>& r, int32_t dx, int32_t dy) {
    frisket* f = new_frisket();
    if (f == nullptr) return nullptr;
    const size_t n = r.size();
    f->points = NewHandle(static_cast<int32_t>((n + 1) * sizeof(frisket_point)));
    if (f->points == nullptr) {
        free_frisket(f);
        return nullptr;
    }
    auto* p = reinterpret_cast<frisket_point*>(*f->points);
    Fixed l = 0x7fffffff, t = 0x7fffffff, rt = -0x7fffffff, b = -0x7fffffff;
    for (size_t i = 0; i <= n; ++i) {
        const corner& c = r[i % n];
        p[i] = frisket_point{static_cast<Fixed>((c.x + dx) * 65536), static_cast<Fixed>((c.y + dy) * 65536)};
        l = std::min(l, p[i].x), rt = std::max(rt, p[i].x);
        t = std::min(t, p[i].y), b = std::max(b, p[i].y);
    }
    f->point_count = static_cast<int16_t>(n);
    f->bounds[0] = l, f->bounds[1] = t, f->bounds[2] = rt, f->bounds[3] = b;
    f->flags = frisket_bezier_closed | frisket_points_pinned;
    return f;
}

// Which pixels of the bounds are selected: the rectangle of a rectangular selection, otherwise the
// selection mask's top bytes. False when the canvas has no selection.
bool selected_pixels(canvas* c, const Rect& r, std::vector<uint8_t>& out) {
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    out.assign(static_cast<size_t>(w) * h, 0);
    if (c->selection_active && c->selection_is_rect) {
        const Rect& s = c->selection_bounds;
        for (int32_t y = std::max<int32_t>(s.top, r.top); y < std::min<int32_t>(s.bottom, r.bottom); ++y)
            for (int32_t x = std::max<int32_t>(s.left, r.left); x < std::min<int32_t>(s.right, r.right); ++x)
                out[static_cast<size_t>(y - r.top) * w + (x - r.left)] = 1;
        return true;
    }
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!c->selection_mask_present || db == nullptr) return false;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int32_t y = 0; y < h; ++y) {
        db->pb_get(static_cast<short>(r.top + y), r.left, static_cast<short>(w), row.data());
        for (int32_t x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * w + x] = (row[static_cast<size_t>(x)] & kNotSelectedTop) == 0;
    }
    return true;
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

frisket* trace_selection_to_paths(canvas* c, const Rect* bounds) {
    if (c == nullptr || bounds == nullptr) return nullptr;
    Rect r = *bounds;
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min<int16_t>(r.bottom, c->height);
    r.right = std::min<int16_t>(r.right, c->width);
    if (r.bottom <= r.top || r.right <= r.left) return nullptr;
    std::vector<std::vector<corner>> rings;
    try {
        std::vector<uint8_t> in;
        if (!selected_pixels(c, r, in)) return nullptr;
        rings = trace_rings(in, r.right - r.left, r.bottom - r.top);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (rings.empty()) return nullptr;
    frisket* group = new_frisket();
    if (group == nullptr) return nullptr;
    group->group = 1;
    std::vector<frisket*> outers(rings.size(), nullptr);
    bool ok = true;
    for (size_t i = 0; ok && i < rings.size(); ++i) {
        if (ring_area(rings[i]) <= 0) continue;
        outers[i] = ring_path(rings[i], r.left, r.top);
        if (outers[i] == nullptr)
            ok = false;
        else
            list_insert_after(group->holes.prev, as_node(outers[i]));
    }
    // Each hole joins the smallest outer ring around it.
    for (size_t i = 0; ok && i < rings.size(); ++i) {
        if (ring_area(rings[i]) > 0) continue;
        const corner& a = rings[i][0];
        const corner& b = rings[i][1];
        // The pixel beside the hole's first unit of edge on its selected side (the right): its centre lies
        // inside the outer ring. Coordinates are doubled so that centres are whole.
        const int32_t sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
        const int64_t px2 = 2 * a.x + sx - sy, py2 = 2 * a.y + sy + sx;
        size_t best = rings.size();
        for (size_t k = 0; k < rings.size(); ++k) {
            if (outers[k] == nullptr || !ring_contains(rings[k], px2, py2)) continue;
            if (best == rings.size() || ring_area(rings[k]) < ring_area(rings[best])) best = k;
        }
        if (best == rings.size()) continue;
        frisket* hole = ring_path(rings[i], r.left, r.top);
        if (hole == nullptr)
            ok = false;
        else
            list_insert_after(outers[best]->holes.prev, as_node(hole));
    }
    if (!ok || list_is_empty(&group->holes)) {
        free_frisket(group);
        return nullptr;
    }
    return group;
}
