#include "Shapes/shape_layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/frisket.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

struct segment {
    double x0, y0, x1, y1;
};

std::vector<segment> outline_segments(const shape_layer* shape);

// The closed polygons of the shape's hole shapes: they cut their areas out by the fill rule.
void add_hole_segments(const shape_layer* shape, std::vector<segment>& out) {
    if (shape->sub_shapes.next == nullptr) return;
    for (const list_node* n = shape->sub_shapes.next; n != &shape->sub_shapes; n = n->next) {
        const auto* child = reinterpret_cast<const layer_header*>(n);
        if (child->kind != picture_kind_shape) continue;
        const std::vector<segment> hole = outline_segments(static_cast<const shape_layer*>(child));
        out.insert(out.end(), hole.begin(), hole.end());
    }
}

// The outline's closed polygon in canvas pixels, followed by those of its holes.
std::vector<segment> outline_segments(const shape_layer* shape) {
    std::vector<segment> out;
    const frisket* path = shape->path;
    if (path == nullptr || path->points == nullptr || path->point_count < 2) return out;
    const int32_t stored = get_handle_size(path->points) / static_cast<int32_t>(sizeof(frisket_point));
    const int n = std::min<int32_t>(path->point_count, stored);
    const auto* p = reinterpret_cast<const frisket_point*>(*path->points);
    for (int i = 0; i < n; ++i) {
        const frisket_point& a = p[i];
        const frisket_point& b = p[(i + 1) % n];
        out.push_back(segment{a.x / 65536.0, a.y / 65536.0, b.x / 65536.0, b.y / 65536.0});
    }
    add_hole_segments(shape, out);
    return out;
}

bool inside_fill(const std::vector<segment>& segs, double px, double py, bool winding) {
    int crossings = 0;
    for (const segment& s : segs) {
        if ((s.y0 <= py) == (s.y1 <= py)) continue;
        const double x = s.x0 + (py - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0);
        if (x > px) crossings += winding ? (s.y1 > s.y0 ? 1 : -1) : 1;
    }
    return winding ? crossings != 0 : (crossings & 1) != 0;
}

bool inside_stroke(const std::vector<segment>& segs, double px, double py, double half) {
    for (const segment& s : segs) {
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
        if (ex * ex + ey * ey <= half * half) return true;
    }
    return false;
}

bool covers(const shape_layer* shape, const std::vector<segment>& segs, double px, double py, bool stroke) {
    if (stroke) return inside_stroke(segs, px, py, shape->stroke_width / 131072.0);
    return inside_fill(segs, px, py, shape->path && (shape->path->flags & frisket_winding));
}

} // namespace

int16_t shape_fill_method(const shape_layer* shape) {
    return static_cast<int16_t>((shape->flags >> kShapeFillMethodShift) & 0x3F);
}

int16_t shape_stroke_method(const shape_layer* shape) {
    return static_cast<int16_t>((shape->flags >> kShapeStrokeMethodShift) & 0x3F);
}

shape_layer* new_shape_layer() {
    auto* shape = reinterpret_cast<shape_layer*>(alloc_ptr_clear(sizeof(shape_layer)));
    if (shape == nullptr) return nullptr;
    shape->kind = picture_kind_shape;
    shape->flags = shape_flag_filled;
    shape->fill_opacity = 0xFFFF;
    shape->stroke_opacity = 0xFFFF;
    list_init(&shape->sub_shapes);
    return shape;
}

void free_shape_layer(shape_layer* shape) {
    if (shape == nullptr) return;
    if (shape->path != nullptr) free_frisket(shape->path);
    dispose_layer(shape->fill_rendition);
    dispose_layer(shape->stroke_rendition);
    if (shape->sub_shapes.next != nullptr) {
        while (!list_is_empty(&shape->sub_shapes)) {
            list_node* n = shape->sub_shapes.next;
            list_remove(n);
            dispose_layer(as_picture(as_layer(n)));
        }
    }
    free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(shape)));
}

void compute_shape_bounds(shape_layer* shape) {
    const std::vector<segment> segs = outline_segments(shape);
    if (segs.empty()) return;
    double l = segs[0].x0, t = segs[0].y0, r = l, b = t;
    for (const segment& s : segs) {
        l = std::min(l, s.x0), r = std::max(r, s.x0);
        t = std::min(t, s.y0), b = std::max(b, s.y0);
    }
    const double half = (shape->flags & shape_flag_stroked) ? shape->stroke_width / 131072.0 : 0.0;
    auto clamp16 = [](double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); };
    shape->bounds = Rect{clamp16(std::floor(t - half)), clamp16(std::floor(l - half)),
                         clamp16(std::ceil(b + half)), clamp16(std::ceil(r + half))};
}

bool shape_covers(const shape_layer* shape, int32_t x, int32_t y, bool stroke) {
    return covers(shape, outline_segments(shape), x + 0.5, y + 0.5, stroke);
}

void render_shape(shape_layer* shape, const Rect* clip, uint32_t* buffer, int16_t rows, int16_t row_length,
                  const Rect* buffer_rect, bool stroke) {
    if (shape == nullptr || clip == nullptr || buffer == nullptr || buffer_rect == nullptr) return;
    if (stroke && shape->stroke_width <= 0) return;
    const std::vector<segment> segs = outline_segments(shape);
    if (segs.empty()) return;
    const int top = std::max<int>({clip->top, buffer_rect->top, shape->bounds.top});
    const int bottom = std::min<int>({clip->bottom, buffer_rect->top + rows, shape->bounds.bottom});
    const int left = std::max<int>({clip->left, buffer_rect->left, shape->bounds.left});
    const int right = std::min<int>({clip->right, buffer_rect->left + row_length, shape->bounds.right});
    if (bottom <= top || right <= left) return;
    RIP_instance().float_combine_setup_shapes(stroke ? shape->stroke_opacity : shape->fill_opacity,
                                              stroke ? shape_stroke_method(shape) : shape_fill_method(shape));
    const combine_proc proc = RIP_instance().GetFloatCombineProc();
    // The part's colour, fully covered; runs of covered pixels are combined in one call each.
    std::vector<uint32_t> colour(static_cast<size_t>(right - left),
                                 (stroke ? shape->stroke_color : shape->fill_color) & 0x00FFFFFFu);
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = buffer + static_cast<std::ptrdiff_t>(y - buffer_rect->top) * row_length;
        int run = -1;
        for (int x = left; x <= right; ++x) {
            const bool in = x < right && covers(shape, segs, x + 0.5, y + 0.5, stroke);
            if (in && run < 0) run = x;
            if (!in && run >= 0) {
                proc(row + (run - buffer_rect->left), colour.data(), static_cast<short>(x - run));
                run = -1;
            }
        }
    }
}

namespace {

picture* rasterize_part(shape_layer* shape, const std::vector<segment>& segs, bool stroke) {
    const Rect& b = shape->bounds;
    if (b.bottom <= b.top || b.right <= b.left) return nullptr;
    const auto height = static_cast<int16_t>(b.bottom - b.top),
               width = static_cast<int16_t>(b.right - b.left);
    picture* pic = new_picture(height, width, 0xFF000000u);
    if (pic == nullptr) return nullptr;
    pic->origin_h = b.left;
    pic->origin_v = b.top;
    pic->bounds = b;
    pic->transparency_on = 1; // combined by its own coverage
    pic->opacity = stroke ? shape->stroke_opacity : shape->fill_opacity;
    pic->composite_method = stroke ? shape_stroke_method(shape) : shape_fill_method(shape);
    const uint32_t colour = (stroke ? shape->stroke_color : shape->fill_color) & 0x00FFFFFFu;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    IPictureDatabase* db = slot_database(pic->image_plane);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] =
                covers(shape, segs, b.left + x + 0.5, b.top + y + 0.5, stroke) ? colour : 0xFF000000u;
        db->pb_put(static_cast<short>(y), 0, width, row.data());
    }
    return pic;
}

} // namespace

bool rasterize_shape(shape_layer* shape, picture** fill_out, picture** stroke_out) {
    if (shape == nullptr || fill_out == nullptr || stroke_out == nullptr) return false;
    *fill_out = *stroke_out = nullptr;
    const std::vector<segment> segs = outline_segments(shape);
    picture* fill = nullptr;
    picture* stroke = nullptr;
    if (shape->flags & shape_flag_filled) {
        fill = rasterize_part(shape, segs, false);
        if (fill == nullptr) return false;
    }
    if ((shape->flags & shape_flag_stroked) && shape->stroke_width > 0) {
        stroke = rasterize_part(shape, segs, true);
        if (stroke == nullptr) {
            dispose_layer(fill);
            return false;
        }
    }
    *fill_out = fill;
    *stroke_out = stroke;
    return true;
}
