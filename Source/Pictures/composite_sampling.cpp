/*
 * Computes the document's colour at a point by starting from its own pixel and combining each
 * visible layer that covers the point over it, in walk order. Integer points go through
 * composite_point, and 16.16 points through composite_neighbourhood, which builds the four
 * surrounding pixels for a bilinear blend. Both take a stop layer, where null means the whole
 * list. For each layer the combine is set up first and the procedure fetched after it, since
 * RIP_instance() holds that state between the two calls.
 */
#include "Pictures/composite_sampling.h"

#include "Color/layer_combine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/five_point_average.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"
#include "Pictures/subpixel_sampling.h"
#include "Pictures/vector_layers.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Shapes/shape_layer.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"

namespace {

// Bounds are in canvas coordinates and half open: a layer with left 10 and right 20 covers columns
// 10 to 19.
bool takes_part(const picture* l, int32_t x, int32_t y) {
    return !(l->flags & layer_flag_hidden) && y >= l->bounds.top && y < l->bounds.bottom &&
           x >= l->bounds.left && x < l->bounds.right;
}

// The same test for 16.16 positions: right 20 becomes 0x140000, so x = 0x138000 (19.5) is still
// inside.
bool takes_part_fixed(const picture* l, int32_t x, int32_t y) {
    return !(l->flags & layer_flag_hidden) && x >= (static_cast<int32_t>(l->bounds.left) << 16) &&
           x < (static_cast<int32_t>(l->bounds.right) << 16) &&
           y >= (static_cast<int32_t>(l->bounds.top) << 16) &&
           y < (static_cast<int32_t>(l->bounds.bottom) << 16);
}

// Pixel, plug-in, watercolour and liquid ink layers combine their pixels; shapes combine those of their
// renditions and text draws itself; groups add nothing (their children come from the walk).
bool combines_pixels(const picture* l) {
    return is_pixel_layer_kind(l->kind) || l->kind == picture_kind_plugin;
}

// A shape's fill rendition, then its stroke's, made anew when one it draws with is missing (and kept for
// the next samples); nothing for a shape that draws nothing or cannot be rendered.
template <typename Fn> void each_rendition(picture* l, Fn fn) {
    if (!ensure_shape_renditions(l)) return;
    const shape_layer* shape = as_shape(l);
    for (picture* r : {shape->fill_rendering, shape->stroke_rendering})
        if (r != nullptr) fn(r);
}

// The value of a shape's renditions at canvas point (x, y) combined over v.
void combine_shape_point(picture* l, uint32_t* v, int32_t x, int32_t y) {
    each_rendition(l, [&](picture* r) {
        // A rendition has an origin of its own, so the canvas point is made relative to the
        // rendition and not to the shape layer.
        combine_pixel_as_layer(r, v,
                               get_picture_pixel_wrapped(r, static_cast<int16_t>(x - r->origin_h),
                                                         static_cast<int16_t>(y - r->origin_v)));
    });
}

// A text layer draws canvas point (x, y) over v, as the compositor draws it over a one-pixel block.
void draw_text_point(picture* l, uint32_t* v, int16_t x, int16_t y) {
    // The transform moves canvas point (x, y) to (0, 0), the only pixel of the 1 by 1 block that v
    // stands for.
    const float_affine to_point{1, 0, 0, 1, -static_cast<float>(x), -static_cast<float>(y)};
    draw_text_layer_pixels(as_text(static_cast<layer_header*>(l))->block, to_point, v, 1, 1,
                           Rect{0, 0, 1, 1});
}

// Every layer of list head in walk order up to (not including) stop.
template <typename Fn> void each_layer(list_node* head, picture* stop, Fn fn) {
    if (list_is_empty(head)) return;
    // The position of the walk is not kept here, as next_layer_in_walk takes no argument; fn
    // should therefore not start a walk of its own.
    for_each_layer_start(head, 1);
    for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk()) {
        // Tested before the group check, so a group can be the stop layer too. A stop layer that
        // the walk never meets lets the whole list through.
        if (l == stop) return;
        if (l->kind != picture_kind_group) fn(l);
    }
}

// With_text: text layers draw themselves in; the composite below a layer leaves them out.
uint32_t composite_point(canvas* doc, picture* stop, int16_t x, int16_t y, bool with_text) {
    // The wet pixel of the document is the bottom of the stack; each layer then changes v in
    // place, so the order of the walk decides the result.
    uint32_t v = get_wet_pixel(doc, x, y);
    each_layer(&doc->children, stop, [&](picture* l) {
        if (!takes_part(l, x, y)) return;
        if (l->kind == picture_kind_shape) return combine_shape_point(l, &v, x, y);
        if (l->kind == picture_kind_text) {
            if (with_text) draw_text_point(l, &v, x, y);
            return;
        }
        if (!combines_pixels(l)) return;
        int32_t lx = x - l->origin_h;
        // A column left of the layer's origin reads column 0: x = 5 with origin_h = 8 gives -3,
        // then 0.
        if (lx < 0) lx = 0;
        const auto ly = static_cast<int16_t>(y - l->origin_v);
        combine_pixel_as_layer(l, &v, get_wet_pixel(l, static_cast<int16_t>(lx), ly));
    });
    return v;
}

void composite_neighbourhood(canvas* doc, picture* stop, int32_t x, int32_t y, uint32_t* upper,
                             uint32_t* lower, int32_t* fx, int32_t* fy, const int32_t* area,
                             int32_t area_shift) {
    fetch_plane_neighbourhood(doc, plane_image, x, y, upper, lower, fx, fy, area, area_shift);
    if (doc == nullptr || list_is_empty(&doc->children)) return;
    // The fractions were already set by the fetch above, so gx and gy only receive values that are
    // not used.
    int32_t cx[4], cy[4], gx, gy;
    neighbourhood_coords(doc, x, y, area, area_shift, cx, cy, &gx, &gy);
    auto combine_pairs = [&](picture* l) {
        uint32_t lu[2], ll[2];
        // The layer's wet paint is left out here, while composite_point reads its wet pixel.
        fetch_layer_pairs_at(l, cx, cy, lu, ll, false);
        setup_layer_float_combine(l, false);
        combine_proc proc = RIP_instance().GetFloatCombineProc();
        proc(upper, lu, 2);
        proc(lower, ll, 2);
    };
    // Text has no pixels to sample between: the neighbourhood leaves it out.
    each_layer(&doc->children, stop, [&](picture* l) {
        // The one sampled position decides for all four pixels. A layer that covers it adds to
        // every corner, and corners outside its plane take its nearest pixel.
        if (!takes_part_fixed(l, x, y)) return;
        if (l->kind == picture_kind_shape)
            each_rendition(l, combine_pairs);
        else if (combines_pixels(l))
            combine_pairs(l);
    });
}

} // namespace

void fetch_layer_pairs_at(picture* layer, const int32_t* cx, const int32_t* cy, uint32_t* upper,
                          uint32_t* lower, bool with_wet) {
    uint32_t v[4], w[4];
    // The array w is filled only when this is true, so every later use of it must stay behind the
    // same test.
    const bool wet = with_wet && layer->wet_paint && plane_database(layer, plane_aux);
    for (int i = 0; i < 4; ++i) {
        const auto lx = static_cast<int16_t>(cx[i] - layer->origin_h);
        const auto ly = static_cast<int16_t>(cy[i] - layer->origin_v);
        v[i] = get_plane_value_wrapped(layer, plane_image, lx, ly);
        if (wet) w[i] = get_plane_value_wrapped(layer, plane_aux, lx, ly);
    }
    // Indices 0 and 1 are the upper pair and 2 and 3 the lower one, matching the order of cx and
    // cy.
    upper[0] = v[0], upper[1] = v[1], lower[0] = v[2], lower[1] = v[3];
    if (wet) {
        const uint32_t wu[2] = {w[0], w[1]}, wl[2] = {w[2], w[3]};
        layer->wet_paint->ApplyWetPaintLayer(upper, wu, 2, g_wet_paint_amount);
        layer->wet_paint->ApplyWetPaintLayer(lower, wl, 2, g_wet_paint_amount);
    }
}

void combine_pixel_as_layer(const picture* layer, uint32_t* dst, uint32_t src) {
    setup_layer_float_combine(layer, false);
    RIP_instance().GetFloatCombineProc()(dst, &src, 1);
}

uint32_t get_composite_pixel(canvas* doc, int16_t x, int16_t y) {
    if (doc == nullptr) return 0;
    // Without layers the document's pixel is returned as read; only the composited value has its
    // top byte cleared.
    if (list_is_empty(&doc->children)) return get_wet_pixel(doc, x, y);
    return composite_point(doc, nullptr, x, y, true) & 0x00FFFFFFu;
}

uint32_t get_composite_pixel_below(canvas* doc, picture* stop_layer, int16_t x, int16_t y) {
    if (doc == nullptr) return 0;
    int32_t wx = x, wy = y;
    // The position is wrapped before the layers are tested, so their bounds are compared with the
    // wrapped point.
    wrap_position(doc, wx, wy);
    return composite_point(doc, stop_layer, static_cast<int16_t>(wx), static_cast<int16_t>(wy), false) &
           0x00FFFFFFu;
}

uint32_t get_composite_pixel_averaged(canvas* doc, int16_t x, int16_t y, int32_t radius) {
    // From a radius of 0x18000 on this costs five full composites. A radius of 0x40000 (4.0) reads
    // the point and its neighbours 2 pixels away.
    return five_point_average(x, y, radius,
                              [&](int16_t px, int16_t py) { return get_composite_pixel(doc, px, py); });
}

void fetch_composite_neighbourhood(canvas* doc, int32_t x, int32_t y, uint32_t* upper, uint32_t* lower,
                                   int32_t* fx, int32_t* fy, const int32_t* area, int32_t area_shift) {
    composite_neighbourhood(doc, nullptr, x, y, upper, lower, fx, fy, area, area_shift);
}

void fetch_composite_neighbourhood_below(canvas* doc, picture* stop_layer, int32_t x, int32_t y,
                                         uint32_t* upper, uint32_t* lower, int32_t* fx, int32_t* fy,
                                         const int32_t* area, int32_t area_shift) {
    composite_neighbourhood(doc, stop_layer, x, y, upper, lower, fx, fy, area, area_shift);
}

uint32_t sample_picture_color(canvas* doc, int32_t x, int32_t y) {
    uint32_t upper[2], lower[2];
    int32_t fx, fy;
    // The coordinates are 16.16; with no area given, fx and fy weigh the four pixels in the blend.
    fetch_composite_neighbourhood(doc, x, y, upper, lower, &fx, &fy, nullptr, 0);
    return blend_pixels_bilinear(upper, lower, fx, fy) & 0x00FFFFFFu;
}

uint32_t sample_layer_color(canvas* doc, picture* stop_layer, int32_t x, int32_t y) {
    uint32_t upper[2], lower[2];
    int32_t fx, fy;
    fetch_composite_neighbourhood_below(doc, stop_layer, x, y, upper, lower, &fx, &fy, nullptr, 0);
    return blend_pixels_bilinear(upper, lower, fx, fy) & 0x00FFFFFFu;
}

uint32_t get_layer_pixel_over_paper(canvas* doc, picture* layer, int16_t x, int16_t y) {
    if (doc == nullptr || layer == nullptr) return 0;
    uint32_t v = doc->paper_color;
    // The point is in the layer's own coordinates, so no origin is subtracted, and neither the
    // hidden flag nor the bounds are looked at.
    combine_pixel_as_layer(layer, &v, get_picture_pixel_wrapped(layer, x, y));
    return v & 0x00FFFFFFu;
}

uint32_t get_children_composite_pixel(picture* container, int16_t x, int16_t y) {
    list_node* head = layer_children(container);
    // A container without children returns 0xFFFFFFFF, which differs from a composited white,
    // 0x00FFFFFF.
    if (head == nullptr || head->next == nullptr || list_is_empty(head)) return 0xFFFFFFFFu;
    uint32_t v = 0xFFFFFFFFu;
    // The point is relative to the container: x = 3 with origin_h = 10 is canvas column 13, which
    // a child with origin_h = 8 reads as its column 5.
    const int32_t cx = x + container->origin_h, cy = y + container->origin_v;
    each_layer(head, nullptr, [&](picture* l) {
        if (!takes_part(l, cx, cy)) return;
        if (l->kind == picture_kind_shape) return combine_shape_point(l, &v, cx, cy);
        if (!combines_pixels(l)) return;
        combine_pixel_as_layer(l, &v,
                               get_picture_pixel_wrapped(l, static_cast<int16_t>(cx - l->origin_h),
                                                         static_cast<int16_t>(cy - l->origin_v)));
    });
    return v & 0x00FFFFFFu;
}
