/*
 * Maintains layers that show a source picture through an affine transform in 16.16 fixed point.
 * The source is held directly (mode 1) or through a reference-counted pyramid of halved copies
 * (mode 2). Creating a layer sizes it to the transformed bounds of its source and renders it;
 * after the transform changes, rerendering replaces its planes, draws them and rebuilds the
 * outlines. Bounds and outlines use the forward matrix while rendering walks the target with the
 * backward one, so the two must be kept as inverses.
 */
#include "EditOps/layer_transform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/ring_list.h"
#include "Controls/cursor_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/plane_access.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/layer_mask_copy.h"
#include "Selections/mask_channel.h"
#include "Strokes/impasto_depth.h"

static_assert(sizeof(layer_transform) == sizeof(picture::transform), "a layer keeps the twelve values");

namespace {

constexpr uint32_t kEngineEmptyPixel = 0xFF000000u;
constexpr int16_t kRenderBusyCursor = 4;
constexpr int16_t kRenderExtraPlane = 4;
constexpr uint16_t kRectangleOutlineFlags = 0x2002;

// The extra plane is optional, and this test decides whether it takes part in creating, rendering
// and swapping.
bool engine_plane_valid(const picture_database& slot) {
    return database_is_valid(slot) && slot_database(slot) != nullptr;
}

} // namespace

// Returns a copy, so changes to it reach the layer only through set_layer_transform. The size
// assertion above is what lets both functions copy the values as raw bytes.
layer_transform layer_transform_of(const picture* layer) {
    layer_transform t{};
    std::memcpy(&t, layer->transform, sizeof t);
    return t;
}

void set_layer_transform(picture* layer, const layer_transform& t) {
    std::memcpy(layer->transform, &t, sizeof t);
}

bool invert_layer_transform(layer_transform* t) {
    // The determinant is itself 16.16, so a very small scale can vanish: 1/512 on both axes is 128
    // × 128 / 65536 = 0.25, which becomes 0.
    const Fixed det = pinned_fixed_sum(fixed_mul(t->forwards_xx, t->forwards_yy),
                                       -int64_t(fixed_mul(t->forwards_xy, t->forwards_yx)));
    // A matrix that cannot be inverted leaves the old backward values untouched, so the caller
    // must look at the result before rendering.
    if (det == 0) return false;
    // The usual 2 × 2 inverse: diagonal swapped, the other two negated, all divided by the
    // determinant. A scale of 2 on both axes has determinant 4 and gives 2 / 4 = 0.5 backward. The
    // source and destination points need no inverse, as the point functions exchange their roles.
    t->backwards_xx = fixed_div(t->forwards_yy, det);
    t->backwards_xy = -fixed_div(t->forwards_xy, det);
    t->backwards_yx = -fixed_div(t->forwards_yx, det);
    t->backwards_yy = fixed_div(t->forwards_xx, det);
    return true;
}

// Takes the offset from the source point, applies the matrix and adds the destination point, so
// the source point lands on the destination. With source (10, 10), destination (100, 50) and scale
// 2, the point (15, 10) goes to (110, 50).
void transform_point_fixed(const layer_transform& t, FixedPoint* p) {
    const Fixed x = pinned_fixed_sum(p->h, -int64_t(t.source_x)),
                y = pinned_fixed_sum(p->v, -int64_t(t.source_y));
    p->h = pinned_fixed_sum(fixed_mul(t.forwards_xx, x), fixed_mul(t.forwards_xy, y), t.dest_x);
    p->v = pinned_fixed_sum(fixed_mul(t.forwards_yx, x), fixed_mul(t.forwards_yy, y), t.dest_y);
}

// Relies on the stored backward matrix and does not derive it, so invert_layer_transform has to
// run after any change to the forward values.
void inverse_transform_point_fixed(const layer_transform& t, FixedPoint* p) {
    const Fixed x = pinned_fixed_sum(p->h, -int64_t(t.dest_x)),
                y = pinned_fixed_sum(p->v, -int64_t(t.dest_y));
    p->h = pinned_fixed_sum(fixed_mul(t.backwards_xx, x), fixed_mul(t.backwards_xy, y), t.source_x);
    p->v = pinned_fixed_sum(fixed_mul(t.backwards_yx, x), fixed_mul(t.backwards_yy, y), t.source_y);
}

// Fills box as left, top, right, bottom. All four corners are mapped because a turn or a shear can
// make any of them the outermost, and the first one seeds the box.
void transformed_rect_bounds(const Rect& r, const layer_transform& t, Fixed box[4]) {
    const FixedPoint corners[4] = {{long_to_fixed(r.left), long_to_fixed(r.top)},
                                   {long_to_fixed(r.right), long_to_fixed(r.top)},
                                   {long_to_fixed(r.left), long_to_fixed(r.bottom)},
                                   {long_to_fixed(r.right), long_to_fixed(r.bottom)}};
    for (int i = 0; i < 4; ++i) {
        FixedPoint p = corners[i];
        transform_point_fixed(t, &p);
        if (i == 0 || p.h < box[0]) box[0] = p.h;
        if (i == 0 || p.v < box[1]) box[1] = p.v;
        if (i == 0 || p.h > box[2]) box[2] = p.h;
        if (i == 0 || p.v > box[3]) box[3] = p.v;
    }
}

Rect transformed_integer_bounds(const Rect& rect, const layer_transform& t) {
    Fixed box[4];
    transformed_rect_bounds(rect, t, box);
    // A corner at the top of the 16.16 range rounds up to the largest 16-bit coordinate, not past it.
    auto up = [](Fixed v) {
        return static_cast<int16_t>(std::min<int64_t>((static_cast<int64_t>(v) + 0xFFFF) >> 16, INT16_MAX));
    };
    // Rect is filled in the order top, left, bottom, right, unlike box. The low sides round down
    // and the high sides up, so partly covered pixels are included: 10.25 to 20.25 becomes 10 to
    // 21, and -0.5 on a low side becomes -1.
    return Rect{static_cast<int16_t>(box[1] >> 16), static_cast<int16_t>(box[0] >> 16), up(box[3]),
                up(box[2])};
}

bool is_transformed_layer(const picture* layer) {
    return has_pending_transform(layer);
}

// Gives the full-size source in either mode, and null for an untransformed layer. No reference is
// added, so a caller that keeps the picture must retain it.
picture* transform_source_picture(const picture* layer) {
    if (layer == nullptr) return nullptr;
    if (layer->transform_mode == 2)
        return layer->transform_pyramid != nullptr ? layer->transform_pyramid->levels[0] : nullptr;
    if (layer->transform_mode != 1) return nullptr;
    return layer->transform_source;
}

namespace {

constexpr int16_t kPyramidSmallestSide = 120;

// Four pixels' mean per byte, on whole words.
uint32_t mean_of_four(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Each byte is divided before adding: four values of at most 63 make at most 252, so no byte
    // carries into its neighbour.
    const uint32_t quarters = ((a >> 2) & 0x3F3F3F3Fu) + ((b >> 2) & 0x3F3F3F3Fu) + ((c >> 2) & 0x3F3F3F3Fu) +
                              ((d >> 2) & 0x3F3F3F3Fu);
    const uint32_t low =
        (a & 0x03030303u) + (b & 0x03030303u) + (c & 0x03030303u) + (d & 0x03030303u) + 0x02020202u;
    return quarters + ((low >> 2) & 0x01010101u);
}

// The next level: half of from's rows and columns (rounded up), from's rows in pairs, the last pixel
// of an odd row and the last row of an odd height repeated. Null without memory.
picture* half_level(picture* from, int16_t from_top, int16_t from_left, int16_t height, int16_t width) {
    // Rounded up so that an odd last row or column keeps a place: 5 pixels become 3.
    const int16_t h = static_cast<int16_t>((height + 1) / 2), w = static_cast<int16_t>((width + 1) / 2);
    picture* level = new_picture(h, w, kEngineEmptyPixel);
    IPictureDatabase* in = slot_database(from->image_plane);
    IPictureDatabase* out = level ? slot_database(level->image_plane) : nullptr;
    // The width rounded up to even, leaving room for the repeated last pixel of an odd row.
    const size_t even = static_cast<size_t>(w) * 2;
    uint32_t* a = new (std::nothrow) uint32_t[even];
    uint32_t* b = new (std::nothrow) uint32_t[even];
    uint32_t* row = new (std::nothrow) uint32_t[static_cast<size_t>(w)];
    // Everything is tested at once so that a single cleanup below serves success and failure;
    // deleting a null array does nothing.
    const bool made = level != nullptr && in != nullptr && out != nullptr && a && b && row;
    if (made) {
        level->kind = picture_kind_pixel;
        level->bounds = Rect{0, 0, h, w};
        for (int16_t m = 0; m < height; m += 2) {
            in->pb_get(static_cast<short>(from_top + m), from_left, width, a);
            if (m + 1 < height)
                in->pb_get(static_cast<short>(from_top + m + 1), from_left, width, b);
            else
                std::memcpy(b, a, sizeof(uint32_t) * static_cast<size_t>(width));
            // With a width of 5, pixel 5 copies pixel 4, and the third result averages the last
            // column with itself instead of reading an unset value.
            if (width & 1) a[width] = a[width - 1], b[width] = b[width - 1];
            for (int16_t j = 0; j < w; ++j)
                row[j] = mean_of_four(a[2 * j], a[2 * j + 1], b[2 * j], b[2 * j + 1]);
            out->pb_put(static_cast<short>(m / 2), 0, w, row);
        }
    }
    delete[] a;
    delete[] b;
    delete[] row;
    // Without the row buffers or a database, the new picture is discarded and null is returned, so
    // no half-filled level gets into a pyramid.
    if (!made && level != nullptr) {
        dispose_picture(level);
        level = nullptr;
    }
    return level;
}

// The length of one matrix column, which is how far a one-pixel step in the source reaches on the
// canvas. Worked out in doubles, since the squares of 16.16 values do not fit 32 bits.
Fixed axis_scale(Fixed x, Fixed y) {
    return static_cast<Fixed>(std::sqrt(double(x) * double(x) + double(y) * double(y)));
}

} // namespace

// Level 0 is the source itself, retained and not copied, so later changes to its pixels do not
// reach the smaller levels. The pyramid is returned with one reference, which belongs to the
// caller.
layer_pyramid* build_layer_pyramid(picture* source) {
    if (source == nullptr || slot_database(source->image_plane) == nullptr) return nullptr;
    auto* pyramid = new (std::nothrow) layer_pyramid{};
    if (pyramid == nullptr) return nullptr;
    retain_picture(source);
    pyramid->levels[0] = source;
    pyramid->level_count = 1;
    pyramid->reference_count = 1;
    // Level 0's pixels are those within its bounds; every further level starts at its own (0, 0).
    int16_t top = static_cast<int16_t>(source->bounds.top - source->origin_v);
    // Bounds lie on the canvas while pb_get counts from the plane's own corner, so the picture's
    // origin is taken off.
    int16_t left = static_cast<int16_t>(source->bounds.left - source->origin_h);
    int16_t height = static_cast<int16_t>(source->bounds.bottom - source->bounds.top);
    int16_t width = static_cast<int16_t>(source->bounds.right - source->bounds.left);
    // Halving goes on while either side is above 120, as far as kPyramidLevels allows: 500 × 100
    // is followed by 250 × 50, 125 × 25 and 63 × 13.
    while (pyramid->level_count < kPyramidLevels &&
           (height > kPyramidSmallestSide || width > kPyramidSmallestSide)) {
        picture* level = half_level(pyramid->levels[pyramid->level_count - 1], top, left, height, width);
        // Running out of memory merely ends the pyramid early; it stays usable because level 0 is
        // already in place.
        if (level == nullptr) break;
        pyramid->levels[pyramid->level_count++] = level;
        top = left = 0;
        height = level->height;
        width = level->width;
    }
    return pyramid;
}

void retain_pyramid(layer_pyramid* pyramid) {
    if (pyramid != nullptr) ++pyramid->reference_count;
}

// Drops one reference, and the last one frees the levels and the pyramid. A caller must not use
// its pointer afterwards.
void release_pyramid(layer_pyramid* pyramid) {
    if (pyramid == nullptr || --pyramid->reference_count > 0) return;
    if (picture* base = pyramid->levels[0]) {
        // A canvas serving as the base is disposed of outright, while any other source just loses
        // the reference taken when the pyramid was built.
        if (base->is_canvas)
            dispose_picture(base);
        else
            release_picture(base);
    }
    for (int i = 1; i < pyramid->level_count; ++i)
        release_picture(pyramid->levels[i]);
    delete pyramid;
}

// Chooses a level and rewrites w's matrices to suit it, so the caller must pass a copy of the
// layer's transform.
int16_t pyramid_level_for(const layer_pyramid& pyramid, layer_transform* w) {
    Fixed sx = axis_scale(w->forwards_xx, w->forwards_yx), sy = axis_scale(w->forwards_xy, w->forwards_yy);
    int16_t i = 0;
    for (;; ++i) {
        // Going down one level doubles the forward scale, and the walk stops once either axis
        // reaches full size or the levels run out.
        if (sx >= kTransformOne || sy >= kTransformOne || i == pyramid.level_count - 1) break;
        w->forwards_xx *= 2, w->forwards_xy *= 2, w->forwards_yx *= 2, w->forwards_yy *= 2;
        sx *= 2, sy *= 2;
        w->backwards_xx >>= 1, w->backwards_xy >>= 1, w->backwards_yx >>= 1, w->backwards_yy >>= 1;
    }
    // The loop goes one level too far, so one step is taken back. A scale of 0.3 becomes 0.6 and
    // then 1.2 at level 2; stepping back gives level 1 at 0.6, which is shrunk and not enlarged.
    if (i > 0) {
        --i;
        w->forwards_xx /= 2, w->forwards_xy /= 2, w->forwards_yx /= 2, w->forwards_yy /= 2;
        w->backwards_xx *= 2, w->backwards_xy *= 2, w->backwards_yx *= 2, w->backwards_yy *= 2;
    }
    return i;
}

picture* create_transformed_layer(picture* source, const layer_transform& t, bool retain_mask,
                                  bool make_pyramid) {
    canvas* c = current_canvas;
    if (c == nullptr || source == nullptr) return nullptr;
    // The layer is made just large enough for the transformed source bounds; each failure below
    // disposes of it and returns null.
    const Rect bounds = transformed_integer_bounds(source->bounds, t);
    picture* layer = create_layer_picture(c, bounds, kEngineEmptyPixel);
    if (layer == nullptr) return nullptr;
    // Each layer owns its mask, so that each is deleted once with its layer.
    if (!copy_layer_mask(source, layer)) {
        dispose_layer(layer);
        return nullptr;
    }
    // The transform starts from the source as it lies now, which the mask follows when the layer is
    // committed, wherever the source lay when its mask was made.
    if (layer->layer_mask != nullptr) layer->layer_mask->layer_bounds = source->bounds;
    if (engine_plane_valid(source->extra_plane) && !ensure_depth_database(layer)) {
        dispose_layer(layer);
        return nullptr;
    }
    layer->kind = picture_kind_pixel;
    layer->depth = 1;
    // Places the plane so that its content corner falls on the corner of the bounds: origin plus
    // content offset equals bounds.left.
    layer->origin_h = static_cast<int16_t>(bounds.left - layer->content_h);
    layer->origin_v = static_cast<int16_t>(bounds.top - layer->content_v);
    layer->bounds = bounds;
    set_layer_transform(layer, t);
    // If no pyramid can be built, the layer falls back to holding the source directly. Either way
    // it ends up with one reference to the source, taken by the pyramid or by retain_picture.
    layer_pyramid* pyramid = make_pyramid ? build_layer_pyramid(source) : nullptr;
    if (pyramid != nullptr) {
        layer->transform_source = nullptr;
        layer->transform_pyramid = pyramid;
        layer->transform_mode = 2;
    } else {
        layer->transform_source = source;
        layer->transform_pyramid = nullptr;
        layer->transform_mode = 1;
        retain_picture(source);
    }
    layer->retain_mask = retain_mask ? 1 : 0;
    layer->transform_marker = 1;
    layer->interpolation = 0;
    layer->transparency_on = 1;
    layer->thumbnails_dirty = 1;
    render_transformed_layer(layer);
    return layer;
}

// Redraws the layer's pixels inside its present bounds, which must already suit the transform.
// False means no transform, no usable plane or no memory; empty bounds return true with nothing
// drawn.
bool render_transformed_layer(picture* layer) {
    if (layer == nullptr || layer->transform_mode == 0) return false;
    // A working copy, because choosing a pyramid level alters the matrices.
    layer_transform w = layer_transform_of(layer);
    picture* s = transform_source_picture(layer);
    // A pyramid gives the level whose size is nearest above what the transform shows.
    if (layer->transform_mode == 2 && layer->transform_pyramid != nullptr)
        s = layer->transform_pyramid->levels[pyramid_level_for(*layer->transform_pyramid, &w)];
    IPictureDatabase* plane = slot_database(layer->image_plane);
    IPictureDatabase* source_plane = s ? slot_database(s->image_plane) : nullptr;
    if (s == nullptr || plane == nullptr || source_plane == nullptr) return false;
    set_cursor_by_id(kRenderBusyCursor, false);
    const Rect& b = layer->bounds;
    const int32_t count = b.right - b.left;
    if (count <= 0 || b.bottom <= b.top) return true;
    // Sized to the plane's full tiled width, so the layer's bounds must not be wider than its
    // plane.
    uint32_t* row = new (std::nothrow) uint32_t[static_cast<size_t>(plane->GetXTiles()) * kRipTileSide + 1];
    if (row == nullptr) return false;
    const bool bilinear = layer->interpolation == 1;
    // An interpolation value other than 0 or 1 leaves the present pixels alone and still counts as
    // success.
    if (layer->interpolation != 0 && !bilinear) {
        delete[] row;
        return true;
    }
    IPictureDatabase* extra =
        engine_plane_valid(layer->extra_plane) ? slot_database(layer->extra_plane) : nullptr;
    IPictureDatabase* source_extra =
        engine_plane_valid(s->extra_plane) ? slot_database(s->extra_plane) : nullptr;
    FixedPoint corner{long_to_fixed(b.left), long_to_fixed(b.top)};
    // Just the top left corner goes through the full inverse. From there one pixel right adds
    // backwards_xx and backwards_yx, and one row down adds backwards_xy and backwards_yy, which
    // saves a matrix product per pixel.
    inverse_transform_point_fixed(w, &corner);
    // The walk is kept in 64 bits: steps of a transform from a script, added across a row, may leave the
    // 16.16 range; a place outside the source is only the source's constant.
    int64_t start_h = int64_t(corner.h) - long_to_fixed(s->origin_h);
    int64_t start_v = int64_t(corner.v) - long_to_fixed(s->origin_v);
    // Bilinear samples take pixel centres at half-integer positions.
    if (bilinear) {
        start_h += 0x8000;
        start_v += 0x8000;
    }
    const int64_t width = static_cast<int64_t>(s->width) << 16, height = static_cast<int64_t>(s->height)
                                                                         << 16;
    // Tested in 64 bits before the casts to Fixed, so a walk that has left the 16.16 range takes
    // the constant and is not wrapped back into the picture.
    auto outside = [&](int64_t x, int64_t y) { return x < 0 || x >= width || y < 0 || y >= height; };
    // x and y are passed by value, so the extra plane's pass over a row starts at the same place
    // as the colour pass.
    auto walk_row = [&](int64_t x, int64_t y, bool extra_plane) {
        const uint32_t constant = extra_plane ? source_extra->GetConstValue() : source_plane->GetConstValue();
        for (int32_t k = 0; k < count; ++k, x += w.backwards_xx, y += w.backwards_yx) {
            if (outside(x, y)) {
                row[k] = constant;
            } else if (bilinear) {
                row[k] = extra_plane ? sample_extra_plane(s, Fixed(x), Fixed(y))
                                     : sample_picture_bilinear(s, Fixed(x), Fixed(y));
            } else {
                // Rounds to the nearest pixel: 2.25 gives 2 and 2.5 gives 3.
                const int16_t px = static_cast<int16_t>((x + 0x8000) >> 16);
                const int16_t py = static_cast<int16_t>((y + 0x8000) >> 16);
                row[k] = extra_plane ? get_plane_pixel_wrapped(s, kRenderExtraPlane, px, py)
                                     : get_picture_pixel_wrapped(s, px, py);
            }
        }
    };
    // Canvas coordinates become plane coordinates by taking off the layer's origin, here for the
    // column and below for the row.
    const auto h = static_cast<short>(b.left - layer->origin_h);
    for (int32_t r = b.top; r < b.bottom; ++r, start_h += w.backwards_xy, start_v += w.backwards_yy) {
        const auto v = static_cast<short>(r - layer->origin_v);
        walk_row(start_h, start_v, false);
        plane->pb_put(v, h, static_cast<short>(count), row);
        // Runs only when both layer and source have an extra plane. The row buffer is free again
        // by now, since the colour row has been put.
        if (extra != nullptr && source_extra != nullptr) {
            walk_row(start_h, start_v, true);
            extra->pb_put(v, h, static_cast<short>(count), row);
        }
    }
    delete[] row;
    layer->thumbnails_dirty = 1;
    layer->masked_copy_dirty = 1;
    return true;
}

// Gives the layer planes of the new size while the layer itself, with its transform and source,
// stays the same object. The new planes are made in a scratch picture and exchanged, so the old
// ones go when the scratch is disposed of.
void rerender_transformed_layer(picture* layer) {
    picture* s0 = transform_source_picture(layer);
    canvas* c = current_canvas;
    if (s0 == nullptr || c == nullptr) return;
    const Rect bounds = transformed_integer_bounds(s0->bounds, layer_transform_of(layer));
    picture* scratch = create_layer_picture(c, bounds, kEngineEmptyPixel);
    const bool extra = engine_plane_valid(layer->extra_plane);
    // Everything that can run out of memory here comes before the first swap, so a failure beeps
    // and leaves the old planes, size and bounds.
    if (scratch == nullptr || (extra && !ensure_depth_database(scratch))) {
        if (scratch != nullptr) dispose_picture(scratch);
        beep();
        return;
    }
    layer->height = scratch->height;
    layer->width = scratch->width;
    std::swap(layer->image_plane, scratch->image_plane);
    std::swap(layer->content_h, scratch->content_h);
    std::swap(layer->content_v, scratch->content_v);
    if (extra) std::swap(layer->extra_plane, scratch->extra_plane);
    // The swap carried the owner pointers along with the slots. Each must name its present holder
    // again before the scratch is disposed of, or the layer's planes would point at a deleted
    // picture.
    layer->image_plane.owner = layer;
    scratch->image_plane.owner = scratch;
    if (extra) {
        layer->extra_plane.owner = layer;
        scratch->extra_plane.owner = scratch;
    }
    dispose_picture(scratch);
    // Worked out from the content offsets just swapped in, and needed by both the rendering and
    // the outlines that follow.
    layer->origin_h = static_cast<int16_t>(bounds.left - layer->content_h);
    layer->origin_v = static_cast<int16_t>(bounds.top - layer->content_v);
    layer->bounds = bounds;
    render_transformed_layer(layer);
    rebuild_transform_outlines(layer);
}

namespace {

// Points in from_x, from_y's frame mapped forward into the frame of origin_x, origin_y.
struct outline_mapping {
    layer_transform t;
    Fixed origin_x, origin_y;
    Fixed from_x, from_y;
};

void map_outline_point(Fixed* x, Fixed* y, void* context) {
    const auto* m = static_cast<const outline_mapping*>(context);
    // Lifts the point from its own frame onto the canvas, where the transform applies; the result
    // is then made relative to the layer's origin. With a source origin of 100, a point at 5 is
    // transformed as 105.
    FixedPoint p{pinned_fixed_sum(*x, m->from_x), pinned_fixed_sum(*y, m->from_y)};
    transform_point_fixed(m->t, &p);
    *x = pinned_fixed_sum(p.h, -int64_t(m->origin_x));
    *y = pinned_fixed_sum(p.v, -int64_t(m->origin_y));
}

// One closed rectangle around the transformed source bounds, named with the next automatic name.
void add_rectangle_outline(picture* layer, const picture* source, const outline_mapping& m) {
    frisket* path = new_frisket();
    if (path == nullptr) return;
    // Room for five points although point_count is 4: the fifth repeats the first to close the
    // path.
    Handle block = NewHandleClear(5 * frisket_point_bytes);
    if (block == nullptr) {
        free_frisket(path);
        return;
    }
    path->points = block;
    path->flags = kRectangleOutlineFlags;
    path->point_count = 4;
    const Rect& b = source->bounds;
    const frisket_point corners[5] = {{long_to_fixed(b.left), long_to_fixed(b.top)},
                                      {long_to_fixed(b.right), long_to_fixed(b.top)},
                                      {long_to_fixed(b.right), long_to_fixed(b.bottom)},
                                      {long_to_fixed(b.left), long_to_fixed(b.bottom)},
                                      {long_to_fixed(b.left), long_to_fixed(b.top)}};
    const bool marked = mark_frisket_tree(path);
    // The raw pointer is taken from the handle after marking and is not used once the path is
    // unmarked.
    auto* points = reinterpret_cast<frisket_point*>(*block);
    for (int i = 0; i < 5; ++i) {
        points[i] = corners[i];
        map_outline_point(&points[i].x, &points[i].y, const_cast<outline_mapping*>(&m));
    }
    unmark_frisket_tree(path, marked ? 1 : 0);
    // Comes after the mapping, so the bounds describe the points in the layer's frame.
    compute_frisket_bounds(path);
    name_new_frisket(path);
    // A list head still zeroed is set up first, as its prev could not be followed. Inserting after
    // prev appends at the end, and the cast needs the list node to be the first part of a frisket.
    if (layer->friskets.next == nullptr) list_init(&layer->friskets);
    list_insert_after(layer->friskets.prev, reinterpret_cast<list_node*>(path));
}

} // namespace

void rebuild_transform_outlines(picture* layer) {
    if (layer == nullptr) return;
    // The old outlines go first in every case, so a layer without a transform or a source ends
    // with an empty list.
    free_frisket_list(&layer->friskets);
    list_init(&layer->friskets);
    picture* source = transform_source_picture(layer);
    if (layer->transform_mode == 0 || source == nullptr) return;
    // The zero offsets suit the rectangle, whose corners are already canvas coordinates.
    outline_mapping m{layer_transform_of(layer), long_to_fixed(layer->origin_h),
                      long_to_fixed(layer->origin_v), 0, 0};
    // The source's own outlines lie in its frame; the rectangle is built in canvas coordinates.
    outline_mapping from_source = m;
    from_source.from_x = long_to_fixed(source->origin_h);
    from_source.from_y = long_to_fixed(source->origin_v);
    // Copied outlines need the retain flag and a directly held source. With a pyramid, a failed
    // copy or a source without outlines, the layer gets the rectangle instead.
    if (layer->retain_mask == 1 && layer->transform_mode == 1 &&
        copy_frisket_list(&layer->friskets, &source->friskets) && !list_is_empty(&layer->friskets)) {
        for_each_frisket_in_list(&layer->friskets, [&from_source](frisket* path) {
            for_each_frisket_point(path, map_outline_point, &from_source);
            // Mapping moves the points but not the stored bounds, so these are computed again for
            // each path.
            compute_frisket_bounds(path);
        });
        return;
    }
    add_rectangle_outline(layer, source, m);
}
