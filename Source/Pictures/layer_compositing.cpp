#include "Pictures/layer_compositing.h"

#include <algorithm>
#include <cstddef>

#include "Color/layer_combine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/impasto_rows.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"
#include "Pictures/subpixel_sampling.h"
#include "Pictures/vector_layers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_render.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"

uint32_t g_outside_color = 0x606060;
int32_t g_wet_paint_amount = 0x10000;
uint8_t g_canvas_wet_paint = 1;

namespace {

// One block: row A and row B of 16384 words, then the two depth rows of 16385 and 16384.
constexpr int32_t kRowBlockWords = 4 * kCompositeRowPixels + 1;
uint32_t* g_rows = nullptr;
uint8_t* g_mask_row = nullptr;
int32_t g_depth_cache[3] = {-1, -1, -1};
bool g_depth_swapped = false;

uint32_t* row_a() {
    return g_rows;
}
uint32_t* row_b() {
    return g_rows + kCompositeRowPixels;
}
uint32_t* depth_row(bool second) {
    return g_rows + 2 * kCompositeRowPixels + (second ? kCompositeRowPixels + 1 : 0);
}
uint32_t* current_depth_row() {
    return depth_row(g_depth_swapped);
}

bool buffers_ready() {
    return g_rows != nullptr || alloc_composite_buffers();
}

bool hidden(const picture* l) {
    return (l->flags & layer_flag_hidden) != 0;
}

IPictureDatabase* image_of(const picture* p) {
    return slot_database(p->image_plane);
}
IPictureDatabase* wet_paint_of(const picture* p) {
    return slot_database(p->aux_plane);
}

// The picture to composite for a layer: its clean masked rendition while its mask is active.
picture* composited_picture(picture* layer) {
    mask_channel* mask = layer->layer_mask;
    if (mask == nullptr || !mask->active) return layer;
    if (layer->masked_copy == nullptr) {
        layer->masked_copy_dirty = 1;
        return layer;
    }
    return layer->masked_copy_dirty ? layer : layer->masked_copy;
}

// A layer's part of a horizontal span: the output offset, the first layer column and the count.
struct span_clip {
    int offset;
    int16_t layer_column;
    int16_t count;
};

bool clip_span(const picture* l, int row, int column, int count, span_clip& clip) {
    if (row < l->bounds.top || row >= l->bounds.bottom) return false;
    const int layer_row = row - l->origin_v;
    if (layer_row < 0 || layer_row >= l->height) return false;
    int start = std::max<int>(column, l->bounds.left);
    // Never past the layer's own plane, whatever its bounds say.
    int end = std::min({column + count, static_cast<int>(l->bounds.right), l->origin_h + l->width});
    int lc = start - l->origin_h;
    if (lc < 0) {
        start -= lc;
        lc = 0;
    }
    if (end - start < 1) return false;
    clip = span_clip{start - column, static_cast<int16_t>(lc), static_cast<int16_t>(end - start)};
    return true;
}

// Each covered pixel of the row loses coverage by its mask value m: top = 255 - m * (255 - top) / 256.
void apply_layer_mask(const mask_channel* mask, int row, int canvas_column, uint32_t* pixels, int count) {
    IPictureDatabase* plane = slot_database(mask->plane);
    if (plane == nullptr) return;
    Rect mb;
    get_mask_bounds(mask, &mb);
    const int mrow = row - mb.top;
    const int mcol = canvas_column - mb.left;
    const int mask_width = plane->GetXTiles() * kRipTileSide * 4;
    const int mask_height = plane->GetYTiles() * kRipTileSide;
    std::fill(g_mask_row, g_mask_row + count, uint8_t{255});
    if (mrow >= 0 && mrow < mask_height) {
        int first = std::max(0, -mcol);
        int last = std::min(count, mask_width - mcol);
        if (last > first)
            plane->pb_get_mask_packed(static_cast<short>(mrow), static_cast<short>(mcol + first),
                                      static_cast<short>(last - first), g_mask_row + first, false);
    }
    for (int i = 0; i < count; ++i) {
        uint32_t t = pixels[i] >> 24;
        if (t == 255) continue;
        uint32_t m = g_mask_row[i];
        pixels[i] = ((255u - ((m * (255u - t)) >> 8)) << 24) | (pixels[i] & 0x00FFFFFFu);
    }
}

void combine_into(const picture* source, uint32_t* dst, uint32_t* src, int count) {
    setup_layer_float_combine(source, false);
    RIP_instance().GetFloatCombineProc()(dst, src, static_cast<short>(count));
}

// The part of out a compositor fills: a block covering the canvas rectangle area, its rows one after
// another in out. A column span is a block one pixel wide whose planes are read by column. Vector layers
// draw only inside limit when one is given.
struct composite_block {
    Rect area;
    uint32_t* out;
    bool by_column = false;
    const Rect* limit = nullptr;

    int rows() const { return area.bottom - area.top; }
    int row_length() const { return area.right - area.left; }
    uint32_t* at(int row, int column) const {
        return out + static_cast<std::ptrdiff_t>(row - area.top) * row_length() + (column - area.left);
    }
};

composite_block row_block(int16_t row, int16_t column, int16_t count, uint32_t* out) {
    return composite_block{
        Rect{row, column, static_cast<int16_t>(row + 1), static_cast<int16_t>(column + count)}, out};
}

composite_block column_block(int16_t row, int16_t column, int16_t count, uint32_t* out) {
    return composite_block{
        Rect{row, column, static_cast<int16_t>(row + count), static_cast<int16_t>(column + 1)}, out, true};
}

// How a pixel-kind layer is read before it is combined.
struct pixel_reading {
    bool masks = false;      // an active layer mask honoured, or the clean masked rendition taken instead
    bool wet_paint = false;  // the layer's wet paint laid on its pixels
    bool view_clear = false; // combined as if the layer's channel view were clear
};

// Whether fetch_layer_row would change the plane's pixels: wet paint still drying is laid on them.
bool wet_paint_applies(const picture* p) {
    return p->wet_paint != nullptr && wet_paint_of(p) != nullptr && !p->wet_paint->AllDry();
}

// One layer over one row of out (a span starting at column); pixel kinds only. A row that needs no
// change before it is combined (no mask, no wet paint) is combined straight from the plane's tiles.
void composite_layer_row(picture* layer, int row, int column, int count, uint32_t* out,
                         const pixel_reading& how) {
    picture* src = how.masks ? composited_picture(layer) : layer;
    span_clip clip;
    if (!clip_span(src, row, column, count, clip)) return;
    // A masked rendition standing in for the layer is combined with its own view.
    const bool view = !(how.view_clear && src == layer) && src->channel_view != 0;
    const auto layer_row = static_cast<int16_t>(row - src->origin_v);
    const bool masked = how.masks && src->layer_mask && src->layer_mask->active;
    const bool wet = how.wet_paint && wet_paint_applies(src);
    if (!masked && !wet) {
        setup_layer_float_combine_with_view(src, false, view);
        image_of(src)->pb_combine(layer_row, clip.layer_column, clip.count, out + clip.offset,
                                  RIP_instance().GetFloatCombineProc());
        return;
    }
    uint32_t* a = row_a();
    if (wet)
        fetch_layer_row(src, layer_row, clip.layer_column, clip.count, a);
    else
        image_of(src)->pb_get(layer_row, clip.layer_column, clip.count, a);
    if (masked) apply_layer_mask(src->layer_mask, row, clip.layer_column + src->origin_h, a, clip.count);
    setup_layer_float_combine_with_view(src, false, view);
    RIP_instance().GetFloatCombineProc()(out + clip.offset, a, static_cast<short>(clip.count));
}

// One layer over a column span of out; pixel kinds only. Columns look at no masks, and lay wet paint
// without the dry test that rows make.
void column_of_layer(picture* l, int row, int column, int count, uint32_t* out, const pixel_reading& how) {
    if (column < l->bounds.left || column >= l->bounds.right) return;
    const int lc = column - l->origin_h;
    if (lc < 0 || lc >= l->width) return;
    int start = std::max<int>(row, l->bounds.top);
    int end = std::min({row + count, static_cast<int>(l->bounds.bottom), l->origin_v + l->height});
    int lr = start - l->origin_v;
    if (lr < 0) {
        start -= lr;
        lr = 0;
    }
    if (end - start < 1) return;
    uint32_t* a = row_a();
    const auto n = static_cast<short>(end - start);
    image_of(l)->pb_get_column(static_cast<short>(lr), static_cast<short>(lc), n, a);
    IPictureDatabase* wet = wet_paint_of(l);
    if (how.wet_paint && l->wet_paint && wet) {
        wet->pb_get_column(static_cast<short>(lr), static_cast<short>(lc), n, current_depth_row());
        l->wet_paint->ApplyWetPaintLayer(a, current_depth_row(), n, g_wet_paint_amount);
    }
    setup_layer_float_combine_with_view(l, false, !how.view_clear && l->channel_view != 0);
    RIP_instance().GetFloatCombineProc()(out + (start - row), a, n);
}

// A pixel-kind layer over a block: row by row, or along its column.
void composite_pixel_layer(picture* l, const composite_block& b, const pixel_reading& how) {
    if (b.by_column) {
        column_of_layer(l, b.area.top, b.area.left, b.rows(), b.out, how);
        return;
    }
    for (int r = b.area.top; r < b.area.bottom; ++r)
        composite_layer_row(l, r, b.area.left, b.row_length(), b.at(r, b.area.left), how);
}

// One pixel of a shape rendition at a canvas position, combined into *out.
void column_of_rendition(picture* r, int row, int column, uint32_t* out) {
    span_clip clip;
    if (!clip_span(r, row, column, 1, clip)) return;
    uint32_t* a = row_a();
    image_of(r)->pb_get(static_cast<short>(row - r->origin_v), clip.layer_column, 1, a);
    combine_into(r, out, a, 1);
}

bool is_shape(const picture* l) {
    return l->kind == picture_kind_shape;
}

bool is_text(const picture* l) {
    return l->kind == picture_kind_text;
}

// The part of a block that a vector layer's bounds cover, inside the block's limit; empty when none.
Rect vector_part(const picture* l, const composite_block& b) {
    Rect part = rect_intersection_of_edges(b.area, l->bounds);
    if (b.limit != nullptr) part = rect_intersection_of_edges(part, *b.limit);
    return part;
}

// A text layer draws itself over the part of the block its bounds cover.
void composite_text_block(picture* l, const composite_block& b) {
    const Rect part = vector_part(l, b);
    if (rect_is_empty(part)) return;
    const float_affine to_block{
        1, 0, 0, 1, -static_cast<float>(b.area.left), -static_cast<float>(b.area.top)};
    draw_text_layer_pixels(as_text(static_cast<layer_header*>(l))->block, to_block, b.out, b.rows(),
                           b.row_length(), rect_offset(part, -b.area.left, -b.area.top));
}

// How a compositor takes a shape: from its renditions when it has them, or drawn from its outline.
enum class shape_source { renditions_first, outline_only };

// A shape's fill, then its stroke, over the part of the block its bounds cover.
void composite_shape_block(picture* l, const composite_block& b, shape_source source) {
    shape_layer* shape = as_shape(l);
    Rect clip = vector_part(l, b);
    if (rect_is_empty(clip)) return;
    struct part {
        picture* rendition;
        uint32_t flag;
        bool stroke;
    } parts[] = {{shape->fill_rendering, shape_flag_filled, false},
                 {shape->stroke_rendering, shape_flag_stroked, true}};
    for (const part& p : parts) {
        if (source == shape_source::renditions_first && p.rendition != nullptr) {
            picture* r = p.rendition;
            for (int y = clip.top; y < clip.bottom; ++y) {
                if (b.by_column)
                    column_of_rendition(r, y, b.area.left, b.at(y, b.area.left));
                else
                    composite_layer_row(r, y, clip.left, clip.right - clip.left, b.at(y, clip.left),
                                        pixel_reading{});
            }
        } else if (l->flags & p.flag) {
            const Rect in_block{static_cast<int16_t>(clip.top - b.area.top), static_cast<int16_t>(clip.left - b.area.left),
                                static_cast<int16_t>(clip.bottom - b.area.top),
                                static_cast<int16_t>(clip.right - b.area.left)};
            render_shape(shape, Point{clip.top, clip.left}, 1, b.out, static_cast<int16_t>(b.rows()),
                         static_cast<int16_t>(b.row_length()), in_block, p.stroke ? kShapeStrokePart : kShapeFillPart,
                         false, false);
        }
    }
}

// The walk every compositor shares: the canvas's layers bottom to top up to stop_layer (not included),
// hidden ones passed over, each handed to the action for its kind.
template <typename Text, typename Shape, typename Pixels>
void walk_layers(canvas* c, picture* stop_layer, Text&& text, Shape&& shape, Pixels&& pixels) {
    if (list_is_empty(&c->children)) return;
    // Groups are returned too, so that a group can be the stop layer; they add nothing themselves.
    for_each_layer_start(&c->children, 1);
    for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk()) {
        if (l == stop_layer) break;
        if (hidden(l) || l->kind == picture_kind_group) continue;
        if (is_text(l))
            text(l);
        else if (is_shape(l))
            shape(l);
        else
            pixels(l);
    }
}

// How a compositor takes the layers over its block.
struct layer_pass {
    picture* stop_layer = nullptr;   // the walk ends before it; null takes every layer
    bool shapes_marked_only = false; // the vector fast path: shapes without flag 0x100 are left to the window
    bool text_marked_only = false;   // the same for text
    shape_source shapes = shape_source::renditions_first;
    pixel_reading pixels;
};

bool vector_shown(const picture* l, bool marked_only) {
    return !marked_only || (l->flags & layer_flag_from_pixels);
}

void composite_layers(canvas* c, const composite_block& b, const layer_pass& pass) {
    // A vector layer whose mask is active and whose masked rendition is clean is composited from the
    // rendition, a pixel picture that carries the mask.
    const auto rendition = [&](picture* l) -> picture* {
        if (!pass.pixels.masks) return nullptr;
        picture* r = composited_picture(l);
        return r != l ? r : nullptr;
    };
    walk_layers(
        c, pass.stop_layer,
        [&](picture* l) {
            if (!vector_shown(l, pass.text_marked_only)) return;
            if (picture* r = rendition(l))
                composite_pixel_layer(r, b, pass.pixels);
            else
                composite_text_block(l, b);
        },
        [&](picture* l) {
            if (!vector_shown(l, pass.shapes_marked_only)) return;
            if (picture* r = rendition(l))
                composite_pixel_layer(r, b, pass.pixels);
            else
                composite_shape_block(l, b, pass.shapes);
        },
        [&](picture* l) { composite_pixel_layer(l, b, pass.pixels); });
}

} // namespace

bool alloc_composite_buffers() {
    if (g_rows == nullptr)
        g_rows =
            reinterpret_cast<uint32_t*>(alloc_ptr(kRowBlockWords * static_cast<int32_t>(sizeof(uint32_t))));
    if (g_rows == nullptr) return false;
    if (g_mask_row == nullptr) g_mask_row = reinterpret_cast<uint8_t*>(alloc_ptr(kCompositeMaskBytes));
    return g_mask_row != nullptr;
}

void reset_composite_cache() {
    g_depth_cache[0] = g_depth_cache[1] = g_depth_cache[2] = -1;
}

void fetch_canvas_row(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out) {
    image_of(c)->pb_get(row, column, count, out);
    IPictureDatabase* wet = wet_paint_of(c);
    if (c->wet_paint && wet && !c->wet_paint->AllDry() && buffers_ready()) {
        wet->pb_get(row, column, count, current_depth_row());
        c->wet_paint->ApplyWetPaint(out, current_depth_row(), count, g_wet_paint_amount);
    }
}

void fetch_layer_row(picture* layer, int16_t row, int16_t column, int16_t count, uint32_t* out) {
    image_of(layer)->pb_get(row, column, count, out);
    IPictureDatabase* wet = wet_paint_of(layer);
    if (layer->wet_paint && wet && !layer->wet_paint->AllDry() && buffers_ready()) {
        wet->pb_get(row, column, count, current_depth_row());
        if (layer->is_canvas && g_canvas_wet_paint)
            layer->wet_paint->ApplyWetPaint(out, current_depth_row(), count, g_wet_paint_amount);
        else
            layer->wet_paint->ApplyWetPaintLayer(out, current_depth_row(), count, g_wet_paint_amount);
    }
}

void composite_canvas_row(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out,
                          bool vector_fast_path) {
    if (c == nullptr || count <= 0) return;
    fetch_canvas_row(c, row, column, count, out);
    if (!buffers_ready()) return;
    composite_layers(c, row_block(row, column, count, out),
                     layer_pass{.shapes_marked_only = vector_fast_path,
                                .text_marked_only = vector_fast_path,
                                .pixels = {.masks = true, .wet_paint = true}});
    shade_composite_row(c, nullptr, row, column, count, out);
}

void composite_layers_over_row(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out,
                               bool clear_channel_view) {
    if (c == nullptr || count <= 0 || !buffers_ready()) return;
    composite_layers(
        c, row_block(row, column, count, out),
        layer_pass{.pixels = {.masks = true, .wet_paint = true, .view_clear = clear_channel_view}});
}

uint32_t* composite_row_buffer() {
    return buffers_ready() ? row_a() : nullptr;
}

uint32_t* composite_second_row_buffer() {
    return buffers_ready() ? row_b() : nullptr;
}

composite_depth_rows composite_depth_buffers() {
    if (!buffers_ready()) return composite_depth_rows{nullptr, nullptr};
    return composite_depth_rows{depth_row(g_depth_swapped), depth_row(!g_depth_swapped)};
}

void swap_composite_depth_rows() {
    g_depth_swapped = !g_depth_swapped;
}

int32_t* composite_cache_keys() {
    return g_depth_cache;
}

void composite_canvas_row_clipped(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out) {
    if (c == nullptr || count <= 0) return;
    const int end = column + count;
    if (row < 0 || row >= c->height || column >= c->width || end <= 0) {
        std::fill(out, out + count, g_outside_color);
        return;
    }
    int start = column;
    if (start < 0) {
        std::fill(out, out + (-start), g_outside_color);
        start = 0;
    }
    int stop = end;
    if (stop > c->width) {
        std::fill(out + (c->width - column), out + count, g_outside_color);
        stop = c->width;
    }
    composite_canvas_row(c, row, static_cast<int16_t>(start), static_cast<int16_t>(stop - start),
                         out + (start - column), false);
}

void composite_canvas_column(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out,
                             bool vector_fast_path) {
    if (c == nullptr || count <= 0 || !buffers_ready()) return;
    image_of(c)->pb_get_column(row, column, count, out);
    IPictureDatabase* wet = wet_paint_of(c);
    // No dry test, here or in the other forms that read the wet plane themselves: drying lays the paint
    // into the image, so an all-dry wet plane adds nothing, and the test in fetch_canvas_row only spares
    // the read.
    if (c->wet_paint && wet) {
        wet->pb_get_column(row, column, count, current_depth_row());
        c->wet_paint->ApplyWetPaint(out, current_depth_row(), count, g_wet_paint_amount);
    }
    // Only shapes follow the fast path here: nothing draws text as vectors over a column, so a column
    // always carries its text.
    composite_layers(c, column_block(row, column, count, out),
                     layer_pass{.shapes_marked_only = vector_fast_path, .pixels = {.wet_paint = true}});
    shade_composite_column(c, nullptr, row, column, count, out);
}

void composite_row_below_layer(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                               uint32_t* out) {
    if (c == nullptr || count <= 0 || !buffers_ready()) return;
    image_of(c)->pb_get_extended(row, column, count, out);
    IPictureDatabase* wet = wet_paint_of(c);
    if (c->wet_paint && wet) {
        wet->pb_get_extended(row, column, count, current_depth_row());
        c->wet_paint->ApplyWetPaint(out, current_depth_row(), count, g_wet_paint_amount);
    }
    composite_layers(c, row_block(row, column, count, out),
                     layer_pass{.stop_layer = stop_layer, .pixels = {.wet_paint = true}});
    shade_composite_row(c, stop_layer, row, column, count, out);
}

void composite_column_below_layer(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                                  uint32_t* out) {
    if (c == nullptr || count <= 0 || !buffers_ready()) return;
    image_of(c)->pb_get_column_extended(row, column, count, out);
    IPictureDatabase* wet = wet_paint_of(c);
    if (c->wet_paint && wet && column >= 0 && column < c->width) {
        // The wet-paint plane has no extended column read: only the rows inside the canvas.
        int first = std::max(0, -static_cast<int>(row));
        int last = std::min(static_cast<int>(count), c->height - row);
        if (last > first) {
            wet->pb_get_column(static_cast<short>(row + first), column, static_cast<short>(last - first),
                               current_depth_row());
            c->wet_paint->ApplyWetPaint(out + first, current_depth_row(), static_cast<short>(last - first),
                                        g_wet_paint_amount);
        }
    }
    composite_layers(c, column_block(row, column, count, out),
                     layer_pass{.stop_layer = stop_layer, .pixels = {.wet_paint = true}});
    // Lit by the depth below stop_layer only, as the row form is: layers above it change nothing here.
    shade_composite_column(c, stop_layer, row, column, count, out);
}

void composite_canvas_rect(canvas* c, uint32_t* out, int16_t rows, int16_t count, const Rect* rect) {
    if (c == nullptr || rect == nullptr || rows <= 0 || count <= 0 || !buffers_ready()) return;
    for (int i = 0; i < rows; ++i)
        fetch_canvas_row(c, static_cast<int16_t>(rect->top + i), rect->left, count, out + i * count);
    const composite_block block{Rect{rect->top, rect->left, static_cast<int16_t>(rect->top + rows),
                                     static_cast<int16_t>(rect->left + count)},
                                out};
    // Shapes are drawn from their outlines, and the channel view of a pixel layer counts as clear here.
    composite_layers(c, block,
                     layer_pass{.shapes = shape_source::outline_only,
                                .pixels = {.masks = true, .wet_paint = true, .view_clear = true}});
    for (int i = 0; i < rows; ++i)
        shade_composite_row(c, nullptr, static_cast<int16_t>(rect->top + i), rect->left, count,
                            out + i * count);
}

void composite_preview_rect(canvas* c, uint32_t* out, int16_t rows, int16_t count, const Rect* rect,
                            uint32_t* preview, bool whole_layer, picture* preview_layer) {
    if (c == nullptr || rect == nullptr || out == nullptr || rows <= 0 || count <= 0) return;
    const int top = std::max<int>(rect->top, 0), left = std::max<int>(rect->left, 0);
    const int bottom = std::min<int>(rect->top + rows, c->height),
              right = std::min<int>(rect->left + count, c->width);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < count; ++x) {
            const int cy = rect->top + y, cx = rect->left + x;
            if (cy < top || cy >= bottom || cx < left || cx >= right) out[y * count + x] = g_outside_color;
        }
    if (bottom <= top || right <= left || !buffers_ready()) return;
    const int width = right - left;
    auto out_at = [&](int cy, int cx) { return out + (cy - rect->top) * count + (cx - rect->left); };
    for (int cy = top; cy < bottom; ++cy) {
        if (preview_layer == c && preview)
            std::copy_n(preview + (cy - rect->top) * count + (left - rect->left), width, out_at(cy, left));
        else
            image_of(c)->pb_get(static_cast<short>(cy), static_cast<short>(left), static_cast<short>(width),
                                out_at(cy, left));
    }
    const auto* channel = static_cast<const channel_entry*>(c->current_channel);
    // Vector layers are drawn only over the part inside the canvas; the rest of out holds the outside
    // colour.
    const Rect inside{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                      static_cast<int16_t>(right)};
    const composite_block block{Rect{rect->top, rect->left, static_cast<int16_t>(rect->top + rows),
                                     static_cast<int16_t>(rect->left + count)},
                                out, false, &inside};
    auto text = [&](picture* l) { composite_text_block(l, block); };
    auto shape = [&](picture* l) { composite_shape_block(l, block, shape_source::outline_only); };
    walk_layers(c, nullptr, text, shape, [&](picture* l) {
        uint32_t* a = row_a();
        if (l == preview_layer && preview && whole_layer && is_pixel_layer_kind(l->kind)) {
            // The preview holds the layer's whole plane.
            const int t = std::max(top, static_cast<int>(l->origin_v));
            const int b = std::min(bottom, l->origin_v + l->height);
            const int lft = std::max(left, static_cast<int>(l->origin_h));
            const int r = std::min(right, l->origin_h + l->width);
            if (b <= t || r <= lft) return;
            setup_layer_float_combine(l, false);
            combine_proc proc = RIP_instance().GetFloatCombineProc();
            for (int cy = t; cy < b; ++cy)
                proc(out_at(cy, lft), preview + (cy - l->origin_v) * l->width + (lft - l->origin_h),
                     static_cast<short>(r - lft));
            return;
        }
        const int t = std::max<int>(top, l->bounds.top), b = std::min<int>(bottom, l->bounds.bottom);
        for (int cy = t; cy < b; ++cy) {
            span_clip clip;
            if (!clip_span(l, cy, left, width, clip)) continue;
            image_of(l)->pb_get(static_cast<short>(cy - l->origin_v), clip.layer_column, clip.count, a);
            uint32_t* dst = out_at(cy, left + clip.offset);
            if (l == preview_layer && preview) {
                uint32_t* p = preview + (cy - rect->top) * count + (left + clip.offset - rect->left);
                if (l->channel_view || (channel && channel->kind == channel_transparency)) {
                    std::copy_n(p, clip.count, dst);
                    continue;
                }
                // The preview's colours with the layer's own coverage.
                for (int i = 0; i < clip.count; ++i)
                    p[i] = (a[i] & 0xFF000000u) | (p[i] & 0x00FFFFFFu);
                combine_into(l, dst, p, clip.count);
            } else {
                combine_into(l, dst, a, clip.count);
            }
        }
    });
    // The preview's own coverage shapes the lit surface when it holds the layer's whole plane.
    const bool whole = whole_layer && preview && preview_layer && preview_layer != c &&
                       is_pixel_layer_kind(preview_layer->kind);
    const override_rows preview_rows{preview, whole ? preview_layer->width : 0};
    for (int cy = top; cy < bottom; ++cy)
        shade_preview_row(c, static_cast<int16_t>(cy), static_cast<int16_t>(left),
                          static_cast<int16_t>(width), out_at(cy, left), whole ? preview_layer : nullptr,
                          whole ? &preview_rows : nullptr);
}

void sample_composite_point(canvas* c, int32_t x, int32_t y, picture* stop_layer, uint32_t* top_pair,
                            uint32_t* bottom_pair, int32_t* fx, int32_t* fy) {
    if (c == nullptr) return;
    fetch_plane_neighbourhood(c, plane_image, x, y, top_pair, bottom_pair, fx, fy, nullptr, 0);
    if (c->channel_view) {
        for (uint32_t* p : {&top_pair[0], &top_pair[1], &bottom_pair[0], &bottom_pair[1]})
            *p = (*p >> 24) * 0x010101u;
    } else if (c->wet_paint && wet_paint_of(c)) {
        uint32_t wt[2], wb[2];
        int32_t gx, gy;
        fetch_plane_neighbourhood(c, plane_aux, x, y, wt, wb, &gx, &gy, nullptr, 0);
        c->wet_paint->ApplyWetPaint(top_pair, wt, 2, g_wet_paint_amount);
        c->wet_paint->ApplyWetPaint(bottom_pair, wb, 2, g_wet_paint_amount);
    }
    int32_t cx[4], cy[4], gx, gy;
    neighbourhood_coords(c, x, y, nullptr, 0, cx, cy, &gx, &gy);
    auto holds_point = [&](const picture* l) {
        return x >= (static_cast<int32_t>(l->bounds.left) << 16) &&
               x < (static_cast<int32_t>(l->bounds.right) << 16) &&
               y >= (static_cast<int32_t>(l->bounds.top) << 16) &&
               y < (static_cast<int32_t>(l->bounds.bottom) << 16);
    };
    auto combine_pairs = [&](const picture* l, uint32_t* lt, uint32_t* lb) {
        setup_layer_float_combine(l, false);
        combine_proc proc = RIP_instance().GetFloatCombineProc();
        proc(top_pair, lt, 2);
        proc(bottom_pair, lb, 2);
    };
    walk_layers(
        c, stop_layer, [](picture*) {}, // text has no plane to sample
        [&](picture* l) {
            if (!holds_point(l)) return;
            // Shapes are sampled from their renditions, made anew when one that is needed is missing.
            if (!ensure_shape_renditions(l)) return;
            const shape_layer* s = as_shape(l);
            for (picture* r : {s->fill_rendering, s->stroke_rendering}) {
                if (r == nullptr) continue;
                uint32_t lt[2], lb[2];
                fetch_layer_pairs_at(r, cx, cy, lt, lb, false);
                combine_pairs(r, lt, lb);
            }
        },
        [&](picture* l) {
            if (!holds_point(l)) return;
            uint32_t lt[2], lb[2];
            fetch_layer_pairs_at(l, cx, cy, lt, lb, true);
            combine_pairs(l, lt, lb);
        });
}

bool layer_needs_pixel_compositing(const picture* layer) {
    if (layer == nullptr) return false;
    if (hidden(layer)) return true;
    if (layer->kind == picture_kind_group) return false;
    if (layer->kind == picture_kind_shape) {
        const auto* shape = static_cast<const shape_layer*>(static_cast<const layer_header*>(layer));
        const int16_t method = shape_fill_method(shape);
        return ((layer->flags & shape_flag_filled) && shape->fill_opacity != 0xFFFF) ||
               ((layer->flags & shape_flag_stroked) && shape->stroke_opacity != 0xFFFF) ||
               (method != 0 && method != 8);
    }
    if (layer->kind == picture_kind_text) return text_needs_pixel_compositing(as_text(layer));
    return layer->transparency_on || layer->drawing_limited || layer->opacity != 0xFFFF ||
           layer->composite_method != 0 || layer->channel_view;
}
