/*
 * Builds runs of impasto depth for a canvas, along a row or down a column, and uses them to light
 * composite pixels in place. A depth run starts flat, takes the canvas's own depth, then gathers
 * depth and coverage from each visible layer below the stop layer. The shading routines build the
 * current run and its neighbour, derive normals from the differences and blend the lit colour in
 * by each depth pixel's top byte. Two depth buffers and three cache keys persist between calls, so
 * consecutive rows or columns can reuse the neighbour's run, and scratch row buffers are shared by
 * all the steps.
 */
#include "Pictures/impasto_rows.h"

#include <algorithm>
#include <cstddef>

#include "Color/color_blend.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Strokes/impasto_depth.h"

namespace {

constexpr uint32_t kDepthStart = kCompositeDepthStart;

IPictureDatabase* depth_plane(picture* p) {
    return slot_database(p->extra_plane);
}

// Only pixel and plug-in layers can add depth, and only with a valid depth plane; any other layer
// can still lower the lighting amount through its coverage.
bool carries_impasto(const picture* l) {
    return (l->kind == picture_kind_pixel || l->kind == picture_kind_plugin) &&
           database_is_valid(l->extra_plane);
}

bool shading_on(canvas* c) {
    return c && database_is_valid(c->extra_plane) && c->impasto_shown && lighting_ready(c->lighting);
}

// Lights count pixels of out from the depth that build writes for a given row and span. The
// callers have already checked that shading is on and count is positive. With keep_top the pixel's
// own top byte survives; with whole_colour any nonzero amount takes the lit colour in full instead
// of a blend.
template <typename Build>
void shade(canvas* c, int16_t row, int16_t start, int16_t count, uint32_t* out, bool keep_top,
           bool whole_colour, Build build) {
    composite_depth_rows rows = composite_depth_buffers();
    if (rows.current == nullptr) return;
    // The run begins one pixel early so that the first pixel has a left neighbour to slope
    // against. A span at start 5 with count 20 builds 21 values from column 4; at start 0 there is
    // nothing to the left and no extra value.
    const int16_t first = start > 0 ? static_cast<int16_t>(start - 1) : 0;
    const int16_t length = start > 0 ? static_cast<int16_t>(count + 1) : count;
    // The keys hold the start row, start column and count of the last shaded run. After row 10 at
    // start 5 and count 20 they are 10, 4 and 20, so row 11 with the same span finds its upper
    // neighbour ready and builds one run instead of two.
    int32_t* keys = composite_cache_keys();
    if (row > 0 && !(keys[0] == row - 1 && keys[1] == first && keys[2] >= count))
        build(static_cast<int16_t>(row - 1), first, length, rows.previous);
    build(row, first, length, rows.current);
    const int lead = start > 0 ? 1 : 0;
    uint32_t* cur = rows.current + lead;
    // Row 0 has no row above, so it is compared with itself and shows no vertical slope.
    uint32_t* prev = row == 0 ? cur : rows.previous + lead;
    uint32_t* a = composite_row_buffer();
    // The buffer a first receives the normals, then the lit colours written over them. build uses
    // the same scratch buffer, so both depth runs must be complete before this point.
    compute_depth_normals(c->lighting, cur, prev, a, rows.current[0], count);
    shade_impasto_row(c->lighting, out, a, a, count);
    for (int i = 0; i < count; ++i) {
        // The depth pixel's top byte says how much lighting shows: 0 leaves the composite pixel as
        // it was. Multiplying by 257 stretches 0 to 255 over 0 to 65535, so an amount of 128
        // blends with weight 32896.
        const uint32_t amount = cur[i] >> 24;
        if (amount == 0) continue;
        const uint32_t top = keep_top ? (out[i] & 0xFF000000u) : (a[i] & 0xFF000000u);
        if (amount == 255 || whole_colour)
            out[i] = top | (a[i] & 0x00FFFFFFu);
        else
            out[i] = top | blend_rgb(out[i], a[i], amount * 257);
    }
    keys[0] = row;
    keys[1] = first;
    keys[2] = count;
    // The run just built becomes the previous one for the next call, which is what the keys
    // written above describe.
    swap_composite_depth_rows();
}

// Folds a layer's coverage (top byte of its pixels: 255 minus the coverage) into the depth run's top byte:
// a raising impasto layer lifts it to the layer's coverage, any other layer lowers it to the top byte.
void merge_layer_coverage(uint32_t* out, const uint32_t* pixels, int n, bool raises) {
    // A pixel with top byte 55 has coverage 200. Over an amount of 100, a raising layer gives 200
    // and any other layer gives 55. The low 24 bits, the depth itself, stay as they were.
    for (int i = 0; i < n; ++i) {
        const uint32_t t = pixels[i] >> 24, amount = out[i] >> 24;
        const uint32_t next = raises ? std::max(amount, 255 - t) : std::min(amount, t);
        out[i] = (next << 24) | (out[i] & 0x00FFFFFFu);
    }
}

// Reads count values of a database from (row, column) along the row, or down the column when down is set,
// extended beyond the database's edges.
void get_extended_run(IPictureDatabase* db, bool down, short row, short column, short count, uint32_t* out) {
    if (down)
        db->pb_get_column_extended(row, column, count, out);
    else
        db->pb_get_extended(row, column, count, out);
}

// Builds a depth run of count values from canvas (row, column), along the row or down the column: the
// canvas's own depth, then each visible layer up to stop_layer adds its impasto depth, combined by its own
// method, and its coverage, which add_coverage merges into the run (it is given the layer, whether the layer
// raises the depth, and a free buffer of count values). Shapes and text add no coverage here.
template <typename AddCoverage>
void build_depth_run(canvas* c, picture* stop_layer, bool down, int16_t row, int16_t column, int16_t count,
                     uint32_t* out, AddCoverage add_coverage) {
    // The run is filled before any early return, so the caller gets a flat surface even without a
    // canvas or scratch buffer.
    std::fill(out, out + count, kDepthStart);
    uint32_t* a = composite_row_buffer();
    uint32_t* b = composite_second_row_buffer();
    if (c == nullptr || a == nullptr) return;
    if (IPictureDatabase* depth = depth_plane(c)) {
        get_extended_run(depth, down, row, column, count, a);
        add_depth_row(out, a, nullptr, 0, count);
    }
    if (list_is_empty(&c->children)) return;
    for_each_layer_start(&c->children, 1);
    for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk()) {
        // The stop layer itself is left out, along with everything after it in the walk; a null
        // stop layer lets the walk run to its end.
        if (l == stop_layer) break;
        if (l->kind == picture_kind_group || (l->flags & layer_flag_hidden)) continue;
        const bool impasto = carries_impasto(l);
        if (impasto) {
            // The planes are addressed from the layer's origin, so canvas row 50 is plane row 20
            // for a layer whose origin_v is 30. Extended reads supply all count values even where
            // the span leaves the plane.
            const auto lr = static_cast<short>(row - l->origin_v),
                       lc = static_cast<short>(column - l->origin_h);
            get_extended_run(depth_plane(l), down, lr, lc, count, a);
            get_extended_run(slot_database(l->image_plane), down, lr, lc, count, b);
            // Selecting sets the procedure called on the next line, so it has to be repeated for
            // each layer.
            select_depth_combine_proc(l);
            current_depth_combine_proc(out, a, b, kLayerDepthOffset, count);
        }
        // Shapes and text are drawn by their own subsystems, not built yet.
        if (l->kind == picture_kind_shape || l->kind == picture_kind_text) continue;
        // The depth in a has been used up by now, so add_coverage may overwrite it. A layer with
        // impasto but depth method 0 does not raise the amount; it lowers it like a flat layer.
        add_coverage(l, impasto && l->depth_composite_method != 0, a);
    }
}

} // namespace

void build_depth_row(canvas* c, picture* stop_layer, int16_t row, int16_t start, int16_t count,
                     uint32_t* out) {
    build_depth_row_with_override(c, stop_layer, row, start, count, out, nullptr, nullptr);
}

void build_depth_row_with_override(canvas* c, picture* stop_layer, int16_t row, int16_t start, int16_t count,
                                   uint32_t* out, picture* override_layer,
                                   const override_rows* override_row) {
    build_depth_run(c, stop_layer, false, row, start, count, out, [&](picture* l, bool raises, uint32_t* a) {
        // The override layer is clipped to its whole plane, whatever its bounds say.
        const bool overridden =
            l == override_layer && override_row != nullptr && is_pixel_layer_kind(l->kind);
        // Rect fields run top, left, bottom, right, so the vertical origin comes first.
        const Rect clip = overridden
                              ? Rect{l->origin_v, l->origin_h, static_cast<int16_t>(l->origin_v + l->height),
                                     static_cast<int16_t>(l->origin_h + l->width)}
                              : l->bounds;
        if (row < clip.top || row >= clip.bottom) return;
        int32_t first = std::max<int32_t>(start, clip.left);
        const int32_t end =
            std::min({start + count, static_cast<int32_t>(clip.right), l->origin_h + l->width});
        // Bounds can begin left of the plane. With origin_h 10 and first 7, lc is -3, so first
        // moves to 10 and lc to 0, keeping canvas and plane columns in step.
        int32_t lc = first - l->origin_h;
        if (lc < 0) first -= lc, lc = 0;
        if (end - first < 1 || row - l->origin_v < 0 || row - l->origin_v >= l->height) return;
        const auto n = static_cast<short>(end - first);
        const uint32_t* coverage = a;
        if (overridden)
            coverage = override_row->pixels +
                       static_cast<std::ptrdiff_t>(row - l->origin_v) * override_row->stride + lc;
        else
            slot_database(l->image_plane)
                ->pb_get(static_cast<short>(row - l->origin_v), static_cast<short>(lc), n, a);
        // Only the clipped part of the run is merged; pixels outside the layer keep the amount
        // they had.
        merge_layer_coverage(out + (first - start), coverage, n, raises);
    });
}

void build_layer_depth_row(canvas* c, picture* layer, int16_t row, int16_t start, int16_t count,
                           uint32_t* out) {
    std::fill(out, out + count, kDepthStart);
    uint32_t* a = composite_row_buffer();
    uint32_t* b = composite_second_row_buffer();
    if (layer == nullptr || a == nullptr || depth_plane(layer) == nullptr) return;
    depth_plane(layer)->pb_get_extended(row, start, count, a);
    // The canvas has no coverage to combine with, so its depth is added plainly; a layer's depth
    // is combined with its image pixels by its own method.
    if (layer == c || layer->is_canvas) {
        add_depth_row(out, a, nullptr, 0, count);
        return;
    }
    slot_database(layer->image_plane)->pb_get_extended(row, start, count, b);
    select_depth_combine_proc(layer);
    current_depth_combine_proc(out, a, b, kLayerDepthOffset, count);
}

void shade_composite_row(canvas* c, picture* stop_layer, int16_t row, int16_t start, int16_t count,
                         uint32_t* out) {
    if (!shading_on(c) || count <= 0) return;
    shade(c, row, start, count, out, true, false, [&](int16_t r, int16_t s, int16_t n, uint32_t* depth) {
        build_depth_row(c, stop_layer, r, s, n, depth);
    });
}

void shade_preview_row(canvas* c, int16_t row, int16_t start, int16_t count, uint32_t* out,
                       picture* override_layer, const override_rows* override_row) {
    if (!shading_on(c) || count <= 0) return;
    shade(c, row, start, count, out, true, false, [&](int16_t r, int16_t s, int16_t n, uint32_t* depth) {
        build_depth_row_with_override(c, nullptr, r, s, n, depth, override_layer, override_row);
    });
}

void get_cached_composite_row(canvas* c, picture* layer, int16_t row, int16_t start, int16_t count,
                              uint32_t* out) {
    if (layer == nullptr || count <= 0) return;
    // The plain row is fetched first, so it is the result whenever one of the tests below rules
    // shading out.
    fetch_layer_row(layer, row, start, count, out);
    if (!shading_on(c) || !database_is_valid(layer->extra_plane)) return;
    const bool is_canvas = layer == c || layer->is_canvas;
    if (!is_canvas && layer->depth_composite_method == 0) return;
    // The canvas passes whole_colour, so any nonzero amount replaces its colour outright, while a
    // layer's colour is blended by the amount.
    shade(c, row, start, count, out, true, is_canvas, [&](int16_t r, int16_t s, int16_t n, uint32_t* depth) {
        build_layer_depth_row(c, layer, r, s, n, depth);
    });
}

// The vertical twin of the row builder: the column is tested once and the clipping runs over rows.
// For a span from row 0 with bounds.top 20 and origin_v 25, reading starts at plane row 0 and
// merging at out + 25.
void build_depth_column(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                        uint32_t* out) {
    build_depth_run(c, stop_layer, true, row, column, count, out, [&](picture* l, bool raises, uint32_t* a) {
        const auto lc = static_cast<short>(column - l->origin_h);
        if (column < l->bounds.left || column >= l->bounds.right || lc < 0 || lc >= l->width) return;
        int32_t first = std::max<int32_t>(row, l->bounds.top);
        const int32_t end =
            std::min({row + count, static_cast<int32_t>(l->bounds.bottom), l->origin_v + l->height});
        int32_t lr = first - l->origin_v;
        if (lr < 0) first -= lr, lr = 0;
        if (end - first < 1) return;
        const auto n = static_cast<short>(end - first);
        slot_database(l->image_plane)->pb_get_column(static_cast<short>(lr), lc, n, a);
        merge_layer_coverage(out + (first - row), a, n, raises);
    });
}

// Works as the row shading does with the axes exchanged: the kept run is the column to the left,
// and the extra leading value is the pixel above the span.
void shade_composite_column(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                            uint32_t* out) {
    if (!shading_on(c) || count <= 0) return;
    composite_depth_rows rows = composite_depth_buffers();
    if (rows.current == nullptr) return;
    const int16_t first = row > 0 ? static_cast<int16_t>(row - 1) : 0;
    const int16_t length = row > 0 ? static_cast<int16_t>(count + 1) : count;
    int32_t* keys = composite_cache_keys();
    if (column > 0 && !(keys[1] == column - 1 && keys[0] == first && keys[2] >= count))
        build_depth_column(c, stop_layer, first, static_cast<int16_t>(column - 1), length, rows.previous);
    build_depth_column(c, stop_layer, first, column, length, rows.current);
    const int lead = row > 0 ? 1 : 0;
    uint32_t* cur = rows.current + lead;
    // Column 0 has no left neighbour, so each pixel is compared with itself.
    uint32_t* left = column == 0 ? cur : rows.previous + lead;
    uint32_t* a = composite_row_buffer();
    for (int i = 0; i < count; ++i) {
        // The pixel above: the one before it in the column, above the span, or itself on row 0.
        const uint32_t* above = (i == 0 && row == 0) ? &cur[0] : &cur[i - 1];
        // Normals are computed one pixel at a time because both neighbours change at each step:
        // the upper one lies in this run, the left one in the other. For i 0 below row 0, cur[-1]
        // is the extra leading value.
        compute_depth_normals(c->lighting, &cur[i], above, &a[i], left[i], 1);
        shade_impasto_row(c->lighting, &out[i], &a[i], &a[i], 1);
        const uint32_t amount = cur[i] >> 24;
        if (amount == 0) continue;
        const uint32_t top = out[i] & 0xFF000000u;
        out[i] = amount == 255 ? top | (a[i] & 0x00FFFFFFu) : top | blend_rgb(out[i], a[i], amount * 257);
    }
    keys[0] = first;
    keys[1] = column;
    keys[2] = count;
    swap_composite_depth_rows();
}
