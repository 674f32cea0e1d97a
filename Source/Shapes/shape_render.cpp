#include "Shapes/shape_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Base/fixed_affine_record.h"
#include "DrawKit/bezier_flattener.h"
#include "DrawKit/coverage_spans.h"
#include "DrawKit/figure_frame.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/kit_memory.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/shape_rendering.h"
#include "DrawKit/stroker.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr int32_t kFullCoverage = 0x10000;
// Child shapes nest no deeper than this in what is drawn.
constexpr int kDeepestChild = 64;

uint32_t* g_render_buffer = nullptr;

// 255 for none, 0 for full.
uint32_t inverted_coverage(int32_t c) {
    if (c >= kFullCoverage) return 0;
    if (c <= 0) return 255;
    return 255 - ((static_cast<uint32_t>(c) >> 8) & 0xFF);
}

int32_t part_opacity(const shape_layer* shape, int16_t part) {
    const uint16_t stored = part == kShapeStrokePart ? shape->stroke_opacity : shape->fill_opacity;
    return stored == 0xFFFF ? kFullCoverage : stored;
}

// The kit's image of a shape tree, each path copied (the two point records share their layout) with
// every segment marked cubic: the kit's stroker strokes only such segments, while a shape's segment
// kinds say nothing about whether it is straight. Null when memory is short.
CShape* kit_image(const shape_layer* shape, const shape_layer* root, int depth) {
    auto* k = new (std::nothrow) CShape;
    if (k == nullptr) return nullptr;
    k->flags = (shape_is_open(shape) ? uint32_t{kShapeOpen} : 0u) |
               ((root->flags & shape_flag_even_odd) ? uint32_t{kShapeEvenOdd} : 0u);
    k->line_styles = root->cap_join;
    k->stroke_width = root->stroke_width;
    k->miter_limit = root->miter_limit;
    const int32_t count = std::min<int32_t>(shape->point_count, shape_points_held(shape));
    if (count > 0) {
        k->elements = static_cast<PathElement*>(kit_alloc_block(static_cast<uint32_t>(count) * sizeof(PathElement)));
        if (k->elements == nullptr) {
            delete k;
            return nullptr;
        }
        std::memcpy(static_cast<void*>(k->elements), shape_points(shape), static_cast<size_t>(count) * sizeof(PathElement));
        // The last anchor of an open path starts no segment.
        for (int32_t i = 0; i < count; ++i)
            set_segment_kind(k->elements[i], shape_is_open(shape) && i == count - 1 ? kSegmentNone : kSegmentCubic);
        k->count = static_cast<int16_t>(count);
        k->capacity = static_cast<int16_t>(count);
    } else {
        k->count = 0;
    }
    const list_node* head = &shape->children;
    if (depth < kDeepestChild && head->next != nullptr) {
        for (const list_node* n = head->next; n != head; n = n->next) {
            const auto* child = as_shape(as_layer(const_cast<list_node*>(n)));
            if (child->kind != picture_kind_shape) continue;
            CShape* c = kit_image(child, root, depth + 1);
            if (c == nullptr) {
                delete k;
                return nullptr;
            }
            k->AddChild(c);
        }
    }
    return k;
}

// Asks the cache for the pixels of the next row under this row's span, a line at a time: a figure's
// rows lie a whole row of the picture apart, a stride the processor's own read-ahead does not follow,
// and its edge pixels are read back while the next row's coverage is being worked out. Always inlined:
// the compiler counts a function of nothing but prefetches as one without effects and drops its calls.
[[gnu::always_inline]] inline void prefetch_next_span(uint8_t* next_row, int32_t x, int32_t count) {
    const uint32_t* span = reinterpret_cast<const uint32_t*>(next_row) + x;
    constexpr int32_t kLinePixels = 16;
    for (int32_t h = 0; h < count - 1; h += kLinePixels)
        __builtin_prefetch(span + h, 1);
    __builtin_prefetch(span + count - 1, 1);
}

CScanConverter* shared_scan_converter() {
    if (scan_converter == nullptr) scan_converter = new_scan_converter();
    return scan_converter;
}

// The composite of the buffer's first count entries, their top bytes the coverage times the opacity.
void blend_through_buffer(shape_span_record* r, uint32_t* pixels, int32_t count, const int32_t* coverage,
                          combine_proc proc) {
    if (r->row_buffer_length < count) {
        std::fill(r->row_buffer + r->row_buffer_length, r->row_buffer + count, r->color & 0x00FFFFFFu);
        r->row_buffer_length = static_cast<int16_t>(count);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = coverage[i] >= kFullCoverage ? r->opacity
                          : static_cast<int32_t>((static_cast<int64_t>(std::max(coverage[i], 0)) * r->opacity) >> 16);
        r->row_buffer[i] = (r->row_buffer[i] & 0x00FFFFFFu) | inverted_coverage(c) << 24;
    }
    proc(pixels, r->row_buffer, static_cast<short>(count));
}

// Hands the edges it is given on to a converter, mapped by a matrix less the device's top-left.
class mapped_edges : public CScanConverterBase {
  public:
    mapped_edges(CScanConverterBase* into, const FixedMatrix& to_device) : into_(into), m_(to_device) {}
    bool Begin(uint8_t, int16_t, int16_t) override { return true; }
    bool AddLineFloat(float x0, float y0, float x1, float y1) override {
        return AddLine(static_cast<int32_t>(x0 * 65536.0f), static_cast<int32_t>(y0 * 65536.0f),
                       static_cast<int32_t>(x1 * 65536.0f), static_cast<int32_t>(y1 * 65536.0f));
    }
    bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
        FixedPoint a{x0, y0}, b{x1, y1};
        m_.TransformPoint(a);
        m_.TransformPoint(b);
        return into_->AddLine(a.h, a.v, b.h, b.v);
    }
    bool Render(void*, ScanSpanProc) override { return false; }

  private:
    CScanConverterBase* into_;
    FixedMatrix m_;
};

// The stroke outline's edges. The width is the shape's, in shape coordinates: a matrix that only turns,
// mirrors and scales evenly strokes the mapped path with the width scaled alike, so that curves are
// flattened to a quarter of a device pixel; any other matrix strokes the path where it lies and maps the
// outline.
void stroke_edges(CScanConverterBase* sc, CShape* image, const FixedMatrix& matrix, const LongRect& device) {
    const bool similar = (matrix.a == matrix.d && matrix.b == -matrix.c) || (matrix.a == -matrix.d && matrix.b == matrix.c);
    if (similar) {
        const double scale = std::sqrt(matrix.Determinant());
        image->stroke_width = static_cast<int32_t>(std::min(image->stroke_width * scale, 2147483647.0));
        CStroker stroker(sc, &kit_flattener(), image, matrix, device);
        stroker.Stroke();
        return;
    }
    mapped_edges mapped(sc, device_matrix(matrix, device));
    FixedMatrix identity{};
    identity.SetIdentity();
    CStroker stroker(&mapped, &kit_flattener(), image, identity, LongRect{0, 0, 0, 0});
    stroker.Stroke();
}

FixedMatrix scaled_matrix(Point origin, int16_t scale, const Rect& destination) {
    const int32_t l = std::max<int16_t>(scale, 1);
    FixedMatrix m{};
    const int32_t ratio = kFullCoverage / l;
    const int32_t tx = static_cast<int32_t>(static_cast<uint32_t>(destination.left) << 16) -
                       static_cast<int32_t>(static_cast<uint32_t>(origin.h) << 16) / l;
    const int32_t ty = static_cast<int32_t>(static_cast<uint32_t>(destination.top) << 16) -
                       static_cast<int32_t>(static_cast<uint32_t>(origin.v) << 16) / l;
    m.Set(ratio, 0, 0, ratio, tx, ty);
    return m;
}

void render_part(shape_layer* shape, const FixedMatrix& matrix, uint32_t* pixels, int16_t rows, int16_t width,
                 const Rect& destination, int16_t part, bool direct, bool coverage_only) {
    if (shape == nullptr || pixels == nullptr || width <= 0) return;
    const int32_t opacity = part_opacity(shape, part);
    if (opacity == 0) return;
    const bool stroke = part == kShapeStrokePart;
    if (stroke && shape->stroke_width <= 0) return;
    const int32_t height = std::abs(static_cast<int32_t>(rows));
    // Only the destination that lies within the pixels is drawn.
    LongRect clip{std::max<int32_t>(destination.left, 0), std::max<int32_t>(destination.top, 0),
                  std::min<int32_t>(destination.right, width), std::min<int32_t>(destination.bottom, height)};
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    LongRect device;
    if (!figure_device_rect(shape->outline_bounds, matrix, 0, clip, device)) return;
    const int16_t method = stroke ? shape_stroke_method(shape) : shape_fill_method(shape);
    const bool buffered = !direct && !coverage_only && method != 0 && method != 8;
    if (buffered && !alloc_shape_render_buffer()) return;
    CScanConverter* sc = shared_scan_converter();
    if (sc == nullptr) return;
    const bool locked = lock_shape_points(shape);
    CShape* image = kit_image(shape, shape, 0);
    unlock_shape_points(shape, locked);
    if (image == nullptr) return;
    CPixmap whole;
    whole.DescribePixels(pixels, width, height, 32);
    CPixmap view;
    device_view(whole, device, view);
    if (begin_device(sc, stroke || (shape->flags & shape_flag_even_odd) == 0, device)) {
        if (stroke) {
            stroke_edges(sc, image, matrix, device);
        } else {
            add_shape_edges(sc, *image, matrix, device);
        }
        // The address of a row is linear in it, bottom-up rows too.
        uint8_t* const first_row = span_row_address(view, 0);
        const intptr_t row_bytes = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(span_row_address(view, 1)) -
                                                          reinterpret_cast<uintptr_t>(first_row));
        shape_span_record record{&view,         (stroke ? shape->stroke_color : shape->fill_color) & 0x00FFFFFFu,
                                 direct,        coverage_only,
                                 g_render_buffer, 0,
                                 method,        opacity,
                                 first_row,     row_bytes};
        if (buffered) setup_shape_float_combine(shape, stroke);
        static_cast<void>(sc->Render(&record, shape_span_writer));
    }
    delete image;
}

} // namespace

bool alloc_shape_render_buffer() {
    if (g_render_buffer != nullptr) return true;
    g_render_buffer = static_cast<uint32_t*>(std::calloc(kShapeRenderBufferPixels, sizeof(uint32_t)));
    return g_render_buffer != nullptr;
}

void shape_span_writer(void* record, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    auto* r = static_cast<shape_span_record*>(record);
    if (count <= 0) return;
    uint8_t* const row_start = r->first_row + intptr_t{row} * r->row_bytes;
    auto* pixels = reinterpret_cast<uint32_t*>(row_start) + x;
    if (row + 1 < r->view->height) prefetch_next_span(row_start + r->row_bytes, x, count);
    if (r->coverage_only) {
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t t = std::min(pixels[i] >> 24, inverted_coverage(coverage[i]));
            pixels[i] = (pixels[i] & 0x00FFFFFFu) | t << 24;
        }
        return;
    }
    if (r->direct) {
        for (int32_t i = 0; i < count; ++i)
            pixels[i] = (r->color & 0x00FFFFFFu) | inverted_coverage(coverage[i]) << 24;
        return;
    }
    if (r->method == 0 || r->method == 8) {
        // Both are the kit's normal method.
        if (r->opacity == kFullCoverage) {
            // The direct blend passes over runs of no coverage and fills runs of full coverage itself.
            full_normal_colour_fixed_row(pixels, r->color, coverage, count);
            return;
        }
        for (int32_t i = 0; i < count; i += INT16_MAX)
            composite_color_fixed_coverage_row(0, r->opacity, pixels + i, r->color, coverage + i,
                                               static_cast<int16_t>(std::min(count - i, int32_t(INT16_MAX))));
        return;
    }
    const combine_proc proc = RIP_instance().GetFloatCombineProc();
    if (proc == nullptr || r->row_buffer == nullptr) return;
    // A span wider than the buffer is blended a buffer's width at a time.
    for (int32_t done = 0; done < count; done += kShapeRenderBufferPixels)
        blend_through_buffer(r, pixels + done, std::min(count - done, kShapeRenderBufferPixels), coverage + done,
                             proc);
}

void render_shape(shape_layer* shape, Point origin, int16_t scale, uint32_t* pixels, int16_t rows, int16_t width,
                  const Rect& destination, int16_t part, bool direct, bool coverage_only) {
    render_part(shape, scaled_matrix(origin, scale, destination), pixels, rows, width, destination, part, direct,
                coverage_only);
}

void render_shape_transformed(shape_layer* shape, const FixedAffine& affine, uint32_t* pixels, int16_t rows,
                              int16_t width, const Rect& destination, int16_t part) {
    // The affine's source origin folds into its translation, once rounded.
    const int64_t oh = (static_cast<int64_t>(affine.a) * affine.ox + static_cast<int64_t>(affine.c) * affine.oy + 0x8000) >> 16;
    const int64_t ov = (static_cast<int64_t>(affine.b) * affine.ox + static_cast<int64_t>(affine.d) * affine.oy + 0x8000) >> 16;
    FixedMatrix m{};
    m.Set(affine.a, affine.b, affine.c, affine.d,
          static_cast<int32_t>(affine.tx - oh + (static_cast<int64_t>(destination.left) << 16)),
          static_cast<int32_t>(affine.ty - ov + (static_cast<int64_t>(destination.top) << 16)));
    render_part(shape, m, pixels, rows, width, destination, part, false, false);
}

