#pragma once
// Shape layers (layer kind 2): a path of cubic Bezier points in 16.16 canvas coordinates, its child
// shapes (the other sub-paths of a compound path), fill and stroke attributes each with its opacity and
// composite method, and the cached pixel renderings of the two parts that compositing uses.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"
#include "Pictures/picture.h"

// Shape meaning of the layer header's flags.
constexpr uint32_t shape_flag_open = 0x1;
constexpr uint32_t shape_flag_filled = 0x2;
constexpr uint32_t shape_flag_stroked = 0x4;
constexpr uint32_t shape_flag_even_odd = 0x8;
constexpr uint32_t shape_flag_points_in_use = 0x20;
constexpr uint32_t shape_flag_renderings_current = 0x100;
constexpr uint32_t shape_flag_path_mark = 0x80000;
constexpr int kShapeFillMethodShift = 20;   // bits 20-25
constexpr int kShapeStrokeMethodShift = 26; // bits 26-31

constexpr int16_t kShapeTypePath = 100;
constexpr int16_t kShapeTypeRectangle = 101;
constexpr int16_t kShapeTypeEllipse = 102;
constexpr int16_t kShapeTypeFourth = 103;
constexpr int16_t kShapeTypeGlyph = 104;

// Flags word of a path point.
constexpr uint32_t path_point_kind_mask = 0xF0000;
constexpr uint32_t path_point_cubic = 0x10000; // a cubic segment leaves this point
constexpr uint32_t path_point_corner = 0x100000;
constexpr uint32_t path_point_selected = 0x200000;
constexpr uint32_t path_point_changed = 0x400000;
constexpr uint32_t path_point_handles_shown = 0x800000;

// Segment i runs anchor(i), control1(i), control2(i), anchor(i + 1). The same ten words in memory and in
// documents.
struct path_point {
    uint32_t flags;
    FixedPoint anchor;
    FixedPoint control1; // leaves this anchor
    FixedPoint control2; // arrives at the next anchor
    int32_t kept[3];     // zero when built here, carried unchanged
};
static_assert(sizeof(path_point) == 40);

struct shape_layer : layer_header {
    int16_t shape_type; // kShapeType*
    uint8_t cap_join;   // low nibble cap 0..2, high nibble join 0..2
    uint8_t attr_reserved;
    uint32_t fill_color;   // 0x00RRGGBB
    uint32_t stroke_color; // 0x00RRGGBB
    int32_t stroke_width;  // 16.16
    int32_t miter_limit;   // 16.16
    int16_t flatness;      // 1..100
    int16_t point_count;   // anchors; the block holds point_count + 1 records
    Handle points;         // path_point records; for a closed path the last copies the first
    list_node children;    // child shapes; an empty list points to itself
    LongRect outline_bounds; // 16.16, stroke included (compute_shape_bounds)
    uint16_t fill_opacity;   // 0xFFFF full
    uint16_t stroke_opacity;
    picture* fill_rendering;
    picture* stroke_rendering;
};

inline shape_layer* as_shape(layer_header* l) {
    return static_cast<shape_layer*>(l);
}
inline const shape_layer* as_shape(const layer_header* l) {
    return static_cast<const shape_layer*>(l);
}
// The point block's records; null without a block.
inline path_point* shape_points(const shape_layer* shape) {
    return shape->points != nullptr ? reinterpret_cast<path_point*>(*shape->points) : nullptr;
}
// The records the block really holds, whatever the count says.
int32_t shape_points_held(const shape_layer* shape);
inline bool shape_is_open(const shape_layer* shape) {
    return (shape->flags & shape_flag_open) != 0;
}
// Bracket every read or change of the point block; lock answers whether this call set the mark.
bool lock_shape_points(shape_layer* shape);
void unlock_shape_points(shape_layer* shape, bool locked_here);
int16_t shape_fill_method(const shape_layer* shape);
int16_t shape_stroke_method(const shape_layer* shape);
// Has the tile library choose the float-combine proc of the stroke's rendition (stroke opacity, the method in
// bits 26-31 of the flags) or the fill's (fill opacity, bits 20-25).
void setup_shape_float_combine(const shape_layer* shape, bool stroke);

// The image every new shape is copied from.
extern shape_layer default_shape_attributes;
// Zeroes the defaults and sets kind 2, depth 1, filled, a free path, cap and join 1, stroke width 3.0,
// miter limit 7.0, flatness 1, both opacities full.
void init_default_shape_attributes();

// A zeroed record of kind 2 with an empty child list; null when memory is short.
shape_layer* new_shape_record();
// Frees the point block, the renderings and the child shapes (innermost first) with the record. The
// header's own resources are the layer disposal's.
void free_shape_layer(shape_layer* shape);
// Frees the fill and stroke renderings, which no longer follow the path or the attributes: they are made
// again when the shape is next drawn. For a child path, those of every shape of the current document that
// holds it go too, since they draw it.
void drop_shape_renditions(shape_layer* shape);
// What drop_shape_renditions calls after, since what is drawn of the shape changed: the pictures install
// the drop of the thumbnails of its layer and of its document (none installed: nothing).
void set_shape_look_changed_proc(void (*proc)(shape_layer* shape));
// A block of count + 1 zeroed points; 0, or -1 with point_count 0 when the block cannot be had.
int16_t alloc_shape_points(shape_layer* shape, int16_t count);
// The five points of a rectangle or an ellipse over the 16.16 box (left, top, right, bottom).
void make_rectangle_path(path_point* points, const LongRect& box);
void make_ellipse_path(path_point* points, const LongRect& box);
// Allocates count points and fills them with the rectangle (type 101) or ellipse (102) of rect (whole
// pixels; null: an empty box); other types leave the zeroed points to the caller. As alloc_shape_points.
int16_t build_basic_shape_path(shape_layer* shape, const Rect* rect, int16_t count, int16_t type);
// Raises the canvas's shape counter and names the shape from its type's format in string list 25
// (numbered_pstring_from_list: a format that is not one whole-number conversion gives way to "Shape %d"),
// at most 31 characters.
void name_new_shape(canvas* c, shape_layer* shape, int16_t type);

// Recomputes the outline bounds of the shape and of every shape below it (the flattened tree, the root
// widened by its stroke, caps and miter tips), then the root's header Rect and origin. Called after any
// change of points, stroke width, stroked flag, cap or join; a shape without a path keeps its bounds.
// (shape_bounds.cpp)
void compute_shape_bounds(shape_layer* shape);
// Moves the shape tree by a 16.16 offset: every point, the closing copies, and the root's bounds; the
// renditions made at the old place are dropped. (path_visitor.cpp)
void offset_shape(shape_layer* shape, FixedPoint offset);

// A shape layer copied from default_shape_attributes with room for point_count points (and the closing
// copy): the rectangle (type 101) or ellipse (102) of rect, zeroed points for other types; flags other than
// -1 replace the defaults' flags, and the defaults' filled, stroked and even-odd bits are always added.
// Named after the canvas's shape counter, raised by one. Null, with the counter unchanged, when memory is
// short. Not linked into any list.
shape_layer* create_shape(canvas* c, const Rect* rect, int16_t type, int16_t point_count, int32_t flags);

// Renders the fill (when filled) and the stroke (when stroked with a positive width) anti-aliased into new
// layer pictures over the shape's bounds (computed afresh), each with its part's colour, opacity, composite
// method and the shape's name; a part not drawn gives null. False, with nothing made, when neither part is
// drawn, the shape has a single point, or a picture or one of its tiles cannot be had.
bool rasterize_shape(shape_layer* shape, picture** fill_out, picture** stroke_out);
// Whether a canvas pixel's centre lies inside the fill or the stroke of the shape.
bool shape_covers(const shape_layer* shape, int32_t x, int32_t y, bool stroke);
