#include "Shapes/shape_layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_point_marks.h"
#include "Shapes/shape_render.h"

namespace {

constexpr int16_t kShapeNameList = 25;
constexpr size_t kShapeNameBytes = 32; // 31 characters and the length byte: what a document keeps
constexpr int32_t kEllipseNear = 29374;
constexpr int32_t kEllipseFar = 36162;
constexpr uint32_t kDefaultShapeBits = shape_flag_filled | shape_flag_stroked | shape_flag_even_odd;

struct line_piece {
    double x0, y0, x1, y1;
};

// The flattened path of the shape and of its children, as straight pieces in canvas pixels; an open
// path is closed back to its first anchor for the fill.
struct piece_collector {
    path_visitor visitor;
    std::vector<line_piece>* out;
    FixedPoint last;
};

int16_t take_first(flat_point_record* p, path_point*) {
    auto* self = reinterpret_cast<piece_collector*>(current_path_visitor());
    self->last = FixedPoint{p->h, p->v};
    return 0;
}

int16_t take_flat(flat_point_record* p, path_point*) {
    auto* self = reinterpret_cast<piece_collector*>(current_path_visitor());
    self->out->push_back(line_piece{self->last.h / 65536.0, self->last.v / 65536.0, p->h / 65536.0,
                                    p->v / 65536.0});
    self->last = FixedPoint{p->h, p->v};
    return 0;
}

std::vector<line_piece> outline_pieces(const shape_layer* shape) {
    std::vector<line_piece> out;
    if (shape == nullptr || shape->points == nullptr || shape->point_count < 1 || !init_shape_buffers())
        return out;
    piece_collector c{};
    init_path_visitor(&c.visitor, path_visit_flattened | path_visit_raw | path_visit_close_open);
    c.visitor.tolerance = kOutlineFlatness;
    c.visitor.first_point = take_first;
    c.visitor.flat_point = take_flat;
    c.out = &out;
    visit_shape_tree(const_cast<shape_layer*>(shape), &c.visitor);
    return out;
}

bool inside_fill(const std::vector<line_piece>& segs, double px, double py, bool winding) {
    int crossings = 0;
    for (const line_piece& s : segs) {
        if ((s.y0 <= py) == (s.y1 <= py)) continue;
        const double x = s.x0 + (py - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0);
        if (x > px) crossings += winding ? (s.y1 > s.y0 ? 1 : -1) : 1;
    }
    return winding ? crossings != 0 : (crossings & 1) != 0;
}

bool inside_stroke(const std::vector<line_piece>& segs, double px, double py, double half) {
    for (const line_piece& s : segs) {
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
        if (ex * ex + ey * ey <= half * half) return true;
    }
    return false;
}

bool covers(const shape_layer* shape, const std::vector<line_piece>& segs, double px, double py, bool stroke) {
    if (stroke) return inside_stroke(segs, px, py, shape->stroke_width / 131072.0);
    return inside_fill(segs, px, py, (shape->flags & shape_flag_even_odd) == 0);
}

// The two weights add up to one, so the sum lies between near and far; it is formed in 64 bits because
// each product alone may come near the 16.16 range at a box side near the ends of a picture coordinate.
Fixed mix(Fixed near, Fixed far) {
    return static_cast<Fixed>(int64_t{fixed_mul(kEllipseNear, near)} + fixed_mul(kEllipseFar, far));
}

void set_point(path_point& p, uint32_t flags, Fixed h, Fixed v, Fixed c1h, Fixed c1v, Fixed c2h, Fixed c2v) {
    p.flags = flags;
    p.anchor = FixedPoint{h, v};
    p.control1 = FixedPoint{c1h, c1v};
    p.control2 = FixedPoint{c2h, c2v};
}

} // namespace

int32_t shape_points_held(const shape_layer* shape) {
    if (shape->points == nullptr || *shape->points == nullptr) return 0;
    return get_handle_size(shape->points) / static_cast<int32_t>(sizeof(path_point));
}

bool lock_shape_points(shape_layer* shape) {
    if (shape->flags & shape_flag_points_in_use) return false;
    shape->flags |= shape_flag_points_in_use;
    return true;
}

void unlock_shape_points(shape_layer* shape, bool locked_here) {
    if (locked_here) shape->flags &= ~shape_flag_points_in_use;
}

int16_t shape_fill_method(const shape_layer* shape) {
    return static_cast<int16_t>((shape->flags >> kShapeFillMethodShift) & 0x3F);
}

int16_t shape_stroke_method(const shape_layer* shape) {
    return static_cast<int16_t>((shape->flags >> kShapeStrokeMethodShift) & 0x3F);
}

void setup_shape_float_combine(const shape_layer* shape, bool stroke) {
    if (stroke)
        RIP_instance().float_combine_setup_shapes(shape->stroke_opacity, shape_stroke_method(shape));
    else
        RIP_instance().float_combine_setup_shapes(shape->fill_opacity, shape_fill_method(shape));
}

namespace {

// Kind 2, depth 1, filled, a free path, cap and join 1, width 3.0, miter 7.0, flatness 1, full opacities;
// everything else (colours included) 0.
shape_layer starting_shape_attributes() {
    shape_layer d;
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    d.kind = picture_kind_shape;
    d.depth = 1;
    d.flags = shape_flag_filled;
    d.shape_type = kShapeTypePath;
    d.cap_join = 0x11;
    d.stroke_width = 0x30000;
    d.miter_limit = 0x70000;
    d.flatness = 1;
    d.fill_opacity = d.stroke_opacity = 0xFFFF;
    return d;
}

} // namespace

// Set from the start, so that a shape made before the start-up's call is still a shape.
shape_layer default_shape_attributes = starting_shape_attributes();

void init_default_shape_attributes() {
    default_shape_attributes = starting_shape_attributes();
}

shape_layer* new_shape_record() {
    auto* shape = reinterpret_cast<shape_layer*>(alloc_ptr_clear(sizeof(shape_layer)));
    if (shape == nullptr) return nullptr;
    // A zeroed kind would read as a pixel picture to the layer disposal.
    shape->kind = picture_kind_shape;
    list_init(&shape->children);
    return shape;
}

namespace {
void (*g_look_changed)(shape_layer* shape) = nullptr;
} // namespace

void set_shape_look_changed_proc(void (*proc)(shape_layer* shape)) {
    g_look_changed = proc;
}

namespace {
void drop_own_renditions(shape_layer* shape) {
    dispose_layer(shape->fill_rendering);
    dispose_layer(shape->stroke_rendering);
    shape->fill_rendering = nullptr;
    shape->stroke_rendering = nullptr;
    // Every edit of a shape's path or attributes drops its renditions: a thumbnail made before is as old.
    if (g_look_changed != nullptr) g_look_changed(shape);
}
} // namespace

void drop_shape_renditions(shape_layer* shape) {
    if (shape == nullptr) return;
    drop_own_renditions(shape);
    // A child path is drawn in the renditions of the shapes that hold it, which followed its old path too.
    if (current_canvas != nullptr)
        for (shape_layer* holder : shapes_holding(current_canvas, shape))
            drop_own_renditions(holder);
}

void free_shape_layer(shape_layer* shape) {
    if (shape == nullptr) return;
    free_handle(shape->points);
    shape->points = nullptr;
    dispose_layer(shape->fill_rendering);
    dispose_layer(shape->stroke_rendering);
    if (shape->children.next != nullptr) {
        while (!list_is_empty(&shape->children)) {
            list_node* n = shape->children.next;
            list_remove(n);
            dispose_layer(as_picture(as_layer(n)));
        }
    }
    free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(shape)));
}

int16_t alloc_shape_points(shape_layer* shape, int16_t count) {
    free_handle(shape->points);
    shape->points = nullptr;
    shape->point_count = 0;
    if (count < 0) return -1;
    shape->points = NewHandleClear(static_cast<int32_t>((count + 1) * sizeof(path_point)));
    if (shape->points == nullptr) return -1;
    shape->point_count = count;
    return 0;
}

void make_rectangle_path(path_point* p, const LongRect& b) {
    std::memset(p, 0, 5 * sizeof(path_point));
    const FixedPoint a[4] = {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}};
    for (int i = 0; i < 4; ++i) {
        const FixedPoint& next = a[(i + 1) % 4];
        set_point(p[i], path_point_cubic | path_point_corner, a[i].h, a[i].v, a[i].h, a[i].v, next.h, next.v);
    }
    p[4] = p[0];
}

void make_ellipse_path(path_point* p, const LongRect& b) {
    std::memset(p, 0, 5 * sizeof(path_point));
    // Halves of 64-bit sums: two sides near the ends of the 16.16 range overflow a 32-bit sum.
    const Fixed cx = static_cast<Fixed>((int64_t{b.left} + b.right) / 2);
    const Fixed cy = static_cast<Fixed>((int64_t{b.top} + b.bottom) / 2);
    const Fixed L = b.left, T = b.top, R = b.right, B = b.bottom;
    set_point(p[0], path_point_cubic, cx, B, mix(cx, R), B, R, mix(cy, B));
    set_point(p[1], path_point_cubic, R, cy, R, mix(cy, T), mix(cx, R), T);
    set_point(p[2], path_point_cubic, cx, T, mix(cx, L), T, L, mix(cy, T));
    set_point(p[3], path_point_cubic, L, cy, L, mix(cy, B), mix(cx, L), B);
    p[4] = p[0];
}

int16_t build_basic_shape_path(shape_layer* shape, const Rect* rect, int16_t count, int16_t type) {
    LongRect box{0, 0, 0, 0};
    if (rect != nullptr) {
        const auto fix = [](int16_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 16); };
        box = LongRect{fix(rect->left), fix(rect->top), fix(rect->right), fix(rect->bottom)};
    }
    const int16_t status = alloc_shape_points(shape, count);
    if (status != 0) return status;
    // Both paths take five records: a count below four has no room for them.
    if (count >= 4 && type == kShapeTypeRectangle) make_rectangle_path(shape_points(shape), box);
    if (count >= 4 && type == kShapeTypeEllipse) make_ellipse_path(shape_points(shape), box);
    return 0;
}

void name_new_shape(canvas* c, shape_layer* shape, int16_t type) {
    ++c->shape_count;
    const int16_t item = type == kShapeTypeRectangle ? 2 : type == kShapeTypeEllipse ? 3 : type == kShapeTypeFourth ? 4 : 1;
    numbered_pstring_from_list(shape->name, kShapeNameBytes, kShapeNameList, item, c->shape_count, "Shape %d");
}

shape_layer* create_shape(canvas* c, const Rect* rect, int16_t type, int16_t point_count, int32_t flags) {
    if (c == nullptr || point_count < 1) return nullptr;
    shape_layer* shape = new_shape_record();
    if (shape == nullptr) return nullptr;
    std::memcpy(static_cast<void*>(shape), static_cast<const void*>(&default_shape_attributes), sizeof *shape);
    shape->next = shape->prev = nullptr;
    shape->kind = picture_kind_shape;
    shape->points = nullptr;
    shape->note = nullptr;
    shape->layer_mask = nullptr;
    shape->masked_copy = nullptr;
    shape->fill_rendering = shape->stroke_rendering = nullptr;
    shape->shape_type = type;
    if (flags != -1) shape->flags = static_cast<uint32_t>(flags);
    shape->flags |= default_shape_attributes.flags & kDefaultShapeBits;
    list_init(&shape->children);
    if (build_basic_shape_path(shape, rect, point_count, type) != 0) {
        dispose_layer(as_picture(shape));
        return nullptr;
    }
    name_new_shape(c, shape, type);
    return shape;
}

bool shape_covers(const shape_layer* shape, int32_t x, int32_t y, bool stroke) {
    return covers(shape, outline_pieces(shape), x + 0.5, y + 0.5, stroke);
}

namespace {

// The part drawn into every tile of the picture over its bounds, each tile first filled with the part's
// colour, not covered. False at the first tile that cannot be loaded.
bool render_shape_into_layer(shape_layer* shape, picture* layer, int16_t part) {
    IPictureDatabase* db = slot_database(layer->image_plane);
    if (db == nullptr) return false;
    const uint32_t fill = ((part == kShapeStrokePart ? shape->stroke_color : shape->fill_color) & 0x00FFFFFFu) |
                          0xFF000000u;
    // Database coordinates: the bounds less the origin.
    const int32_t top = layer->bounds.top - layer->origin_v, left = layer->bounds.left - layer->origin_h;
    const int32_t bottom = layer->bounds.bottom - layer->origin_v, right = layer->bounds.right - layer->origin_h;
    for (int32_t row = std::max(top, 0) / kRipTileSide; row * kRipTileSide < bottom; ++row) {
        for (int32_t column = std::max(left, 0) / kRipTileSide; column * kRipTileSide < right; ++column) {
            ITile* tile = db->load_tile(static_cast<short>(column), static_cast<short>(row), true, true);
            if (tile == nullptr || tile->GetData() == nullptr) return false;
            const bool was_locked = (tile->tile_flags & tf_locked) != 0;
            tile->Lock();
            uint32_t* pixels = tile->GetData();
            std::fill(pixels, pixels + kRipTileWords, fill);
            const int32_t t0 = row * kRipTileSide, l0 = column * kRipTileSide;
            const Rect overlap{static_cast<int16_t>(std::max(top, t0) - t0), static_cast<int16_t>(std::max(left, l0) - l0),
                               static_cast<int16_t>(std::min(bottom, t0 + kRipTileSide) - t0),
                               static_cast<int16_t>(std::min(right, l0 + kRipTileSide) - l0)};
            const Point origin{static_cast<int16_t>(overlap.top + t0 + layer->origin_v),
                               static_cast<int16_t>(overlap.left + l0 + layer->origin_h)};
            render_shape(shape, origin, 1, pixels, kRipTileSide, kRipTileSide, overlap, part, true, false);
            if (!was_locked) tile->Unlock();
        }
    }
    return true;
}

// A picture over the shape's bounds holding the part, with the part's opacity and composite method;
// null when the picture cannot be had or a tile of it cannot be loaded.
picture* rasterize_part(shape_layer* shape, int16_t part) {
    const Rect& b = shape->bounds;
    if (b.bottom <= b.top || b.right <= b.left) return nullptr;
    const bool stroke = part == kShapeStrokePart;
    picture* pic = new_picture(static_cast<int16_t>(b.bottom - b.top), static_cast<int16_t>(b.right - b.left),
                               0xFF000000u);
    if (pic == nullptr) return nullptr;
    pic->origin_h = b.left;
    pic->origin_v = b.top;
    pic->bounds = b;
    pic->transparency_on = 1; // combined by its own coverage
    pic->opacity = stroke ? shape->stroke_opacity : shape->fill_opacity;
    pic->composite_method = stroke ? shape_stroke_method(shape) : shape_fill_method(shape);
    std::memcpy(pic->name, shape->name, sizeof pic->name);
    if (!render_shape_into_layer(shape, pic, part)) {
        dispose_layer(pic);
        return nullptr;
    }
    return pic;
}

} // namespace

bool rasterize_shape(shape_layer* shape, picture** fill_out, picture** stroke_out) {
    if (shape == nullptr || fill_out == nullptr || stroke_out == nullptr) return false;
    *fill_out = *stroke_out = nullptr;
    const bool filled = (shape->flags & shape_flag_filled) != 0;
    const bool stroked = (shape->flags & shape_flag_stroked) != 0 && shape->stroke_width > 0;
    if ((!filled && !stroked) || shape->point_count == 1) return false;
    compute_shape_bounds(shape);
    picture* fill = nullptr;
    picture* stroke = nullptr;
    if (filled) {
        fill = rasterize_part(shape, kShapeFillPart);
        if (fill == nullptr) return false;
    }
    if (stroked) {
        stroke = rasterize_part(shape, kShapeStrokePart);
        // Nothing is kept of a rasterization that failed part-way.
        if (stroke == nullptr) {
            dispose_layer(fill);
            return false;
        }
    }
    *fill_out = fill;
    *stroke_out = stroke;
    return true;
}
