// Filling and stroking shape trees, and the frame that every figure drawing shares.
#include "DrawKit/shape_rendering.h"

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/coverage_spans.h"
#include "DrawKit/figure_frame.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/fixed_product.h"
#include "DrawKit/kit_memory.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/stroker.h"

namespace {

constexpr int32_t kFull = 0x10000;
constexpr int32_t kQuarterPixel = 0x4000;

bool nonzero_rule(const CShape& shape) {
    return (shape.flags & kShapeEvenOdd) == 0;
}

void add_edge(CScanConverterBase* converter, const FixedPoint& a, const FixedPoint& b) {
    // An edge that misses every row is refused and changes nothing.
    static_cast<void>(converter->AddLine(a.h, a.v, b.h, b.v));
}

// The edges of one shape and its children, m already moving the device's top-left pixel to the origin.
void add_tree_edges(CScanConverterBase* converter, const CShape& shape, const FixedMatrix& m,
                    int32_t height) {
    if (shape.elements && shape.count > 0) {
        const PathElement* e = shape.elements;
        const bool open = (shape.flags & kShapeOpen) != 0;
        // With four anchors, a closed path has four segments; an open one has three, plus the
        // straight edge added after the loop.
        const int32_t segments = open ? shape.count - 1 : shape.count;
        for (int32_t i = 0; i < segments; ++i) {
            // The last segment of a closed path ends at the first anchor, as the closing element does.
            const FixedPoint& a0 = e[i].anchor;
            const FixedPoint& a3 = i + 1 < shape.count ? e[i + 1].anchor : e[0].anchor;
            FixedPoint p0, p3;
            m.TransformPoint(a0, p0);
            m.TransformPoint(a3, p3);
            // Control points lying on the segment's ends keep the curve on its chord, so a single
            // edge replaces the flattening. The unmapped points are compared, because rounding in
            // the matrix could make distinct points equal.
            const bool c1_on_chord = e[i].c1 == a0 || e[i].c1 == a3;
            const bool c2_on_chord = e[i].c2 == a0 || e[i].c2 == a3;
            if (c1_on_chord && c2_on_chord) {
                add_edge(converter, p0, p3);
                continue;
            }
            FixedPoint c1, c2;
            m.TransformPoint(e[i].c1, c1);
            m.TransformPoint(e[i].c2, c2);
            LongRect control, rows;
            bezier_control_bounds(p0, c1, c2, p3, control);
            control.FixedToInt(rows);
            // Only rows are tested. A curve beside the rectangle cannot be skipped the same way,
            // because an edge to the left still changes the winding of the pixels to its right.
            // The control box encloses the curve, so no curve that reaches these rows is lost.
            if (rows.top >= height || rows.bottom < 0) continue;
            // The flattener is shared by the whole kit, so its points are turned into edges before
            // another curve goes through it.
            CBezierFlattener& flattener = kit_flattener();
            flattener.Flatten(p0, c1, c2, p3, kQuarterPixel);
            int16_t n = 0;
            FixedPoint* points = nullptr;
            flattener.GetPoints(n, points);
            // n points make n - 1 edges; none or one adds nothing.
            for (int16_t k = 1; k < n; ++k)
                add_edge(converter, points[k - 1], points[k]);
        }
        if (open) {
            FixedPoint last, first;
            m.TransformPoint(e[shape.count - 1].anchor, last);
            m.TransformPoint(e[0].anchor, first);
            add_edge(converter, last, first);
        }
    }
    // Children go into the same converter as their parent, so holes come from the combined
    // winding. The rule was fixed by the root when the converter began; a child's own even-odd
    // flag is not consulted.
    for (const CShape* child = shape.FirstChild(); child; child = shape.NextChild(child))
        add_tree_edges(converter, *child, m, height);
}

// The shape's fill into the destination through proc; the view is made before proc's context needs it.
template <typename MakeContext>
void render_shape(CScanConverterBase* converter, CShape& shape, const FixedMatrix& matrix, CPixmap& dst,
                  const LongRect& clip, bool stroke, ScanSpanProc proc, MakeContext make_context) {
    LongRect device;
    // The growth is added after mapping, in destination units, so the matrix does not scale it.
    const int32_t grow = stroke ? shape.stroke_width / 2 : 0;
    if (!figure_device_rect(shape.bounds, matrix, grow, clip, device)) return;
    CPixmap view;
    device_view(dst, device, view);
    // Strokes use the nonzero rule whatever the shape's flag says, since even-odd would open holes
    // where parts of a stroke overlap. On failure nothing has been written to the destination.
    if (!begin_device(converter, stroke || nonzero_rule(shape), device)) return;
    if (stroke) {
        CStroker stroker(converter, &kit_flattener(), &shape, matrix, device);
        stroker.Stroke();
    } else {
        add_shape_edges(converter, shape, matrix, device);
    }
    // The context keeps the address of view, so it is made only once view is set, and both stay
    // alive until Render returns.
    auto context = make_context(view);
    static_cast<void>(converter->Render(&context, proc));
}

} // namespace

// Finds the whole pixels to draw, or returns false when there are none, in which case device must
// not be used. A figure mapped to columns 10..50 under a clip of 0..30 gives 10..30.
bool figure_device_rect(const LongRect& bounds, const FixedMatrix& matrix, int32_t grow, const LongRect& clip,
                        LongRect& device) {
    // Inverted bounds mark an empty figure. Equal edges pass here and are judged below, after
    // conversion to whole pixels.
    if (bounds.left > bounds.right || bounds.top > bounds.bottom) return false;
    LongRect mapped = bounds;
    matrix.TransformRect(mapped);
    if (grow != 0) mapped.Inset(-grow, -grow);
    mapped.FixedToInt(device);
    if (int16_t(device.right - device.left) <= 0 || int16_t(device.bottom - device.top) <= 0) return false;
    // Checked before Intersect, so the intersection below always has something in common to keep.
    if (device.IsDisjoint(clip)) return false;
    device.Intersect(clip);
    return true;
}

// Makes the device rectangle's top-left pixel the view's (0, 0), matching the converter's cells,
// so span procedures need no offset. The device rectangle must lie within dst, which holds when
// the clip does.
void device_view(CPixmap& dst, const LongRect& device, CPixmap& view) {
    const LongRect whole{0, 0, dst.width, dst.height};
    dst.SubPixmap(whole, device, view);
}

// Sizes the converter to the device rectangle. This has to precede the edges, and when it returns
// false the callers neither add edges nor render.
bool begin_device(CScanConverterBase* converter, bool nonzero, const LongRect& device) {
    return converter->Begin(nonzero ? 1 : 0, int16_t(device.right - device.left),
                            int16_t(device.bottom - device.top));
}

// Subtracts the device corner in 16.16: with device.left 3, a point mapped to h = 3.5 lands at
// 0.5. The shift is done unsigned because a negative left would be a problem for a signed shift,
// and the subtraction wraps instead of overflowing.
FixedMatrix device_matrix(const FixedMatrix& matrix, const LongRect& device) {
    FixedMatrix m = matrix;
    m.Translate({wrap_sub32(0, int32_t(uint32_t(device.left) << 16)),
                 wrap_sub32(0, int32_t(uint32_t(device.top) << 16))});
    return m;
}

void add_shape_edges(CScanConverterBase* converter, const CShape& shape, const FixedMatrix& matrix,
                     const LongRect& device) {
    add_tree_edges(converter, shape, device_matrix(matrix, device), device.bottom - device.top);
}

void fill_shape(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                CPixmap& dst, const LongRect& clip, int32_t extra0, int32_t extra1, int32_t extra2) {
    render_shape(converter, shape, matrix, dst, clip, false, write_span_argb, [&](CPixmap& view) {
        return ColorSpanContext{
            &view, shape.fill_color, shape.fill_opacity, int16_t(method), {extra0, extra1, extra2}};
    });
}

void fill_shape16(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                  CPixmap& dst, const LongRect& clip) {
    render_shape(converter, shape, matrix, dst, clip, false, write_span_rgb555, [&](CPixmap& view) {
        // The colour is converted once, when the context is made, not for each span.
        return ColorSpanContext{
            &view, color_to_rgb555(shape.fill_color), shape.fill_opacity, int16_t(method), {0, 0, 0}};
    });
}

void fill_shape_mask(CScanConverterBase* converter, CShape& shape, const FixedMatrix& matrix, CPixmap& dst,
                     const LongRect& clip) {
    // Masks take the shape whole, whatever opacity it is drawn with elsewhere.
    const int32_t fill_opacity = shape.fill_opacity, stroke_opacity = shape.stroke_opacity;
    // The lambda reads fill_opacity while render_shape runs, so the change must come before the
    // call and the restoring after it. The shape is altered for that time and must not be read
    // elsewhere meanwhile.
    shape.fill_opacity = kFull;
    shape.stroke_opacity = kFull;
    render_shape(converter, shape, matrix, dst, clip, false, write_span_mask8, [&](CPixmap& view) {
        return MaskSpanContext{&view, shape.fill_opacity};
    });
    shape.fill_opacity = fill_opacity;
    shape.stroke_opacity = stroke_opacity;
}

void stroke_shape(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                  CPixmap& dst, const LongRect& clip, int32_t extra0, int32_t extra1, int32_t extra2) {
    // Passing true makes CStroker supply the edges in place of add_shape_edges and widens the
    // device rectangle by half the stroke width.
    render_shape(converter, shape, matrix, dst, clip, true, write_span_argb, [&](CPixmap& view) {
        return ColorSpanContext{
            &view, shape.stroke_color, shape.stroke_opacity, int16_t(method), {extra0, extra1, extra2}};
    });
}

void stroke_shape16(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                    CPixmap& dst, const LongRect& clip) {
    render_shape(converter, shape, matrix, dst, clip, true, write_span_rgb555, [&](CPixmap& view) {
        return ColorSpanContext{
            &view, color_to_rgb555(shape.stroke_color), shape.stroke_opacity, int16_t(method), {0, 0, 0}};
    });
}

// Follows the same steps as render_shape, but its spans also need a scratch row that has to live
// through the rendering.
void fill_shape_mixed(CScanConverterBase* converter, CShape& shape, uint16_t method,
                      const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip, const CPixmap& mask,
                      const LongRect& mask_rect, uint32_t second_color, int32_t mix, uint16_t mask_method) {
    LongRect device;
    if (!figure_device_rect(shape.bounds, matrix, 0, clip, device)) return;
    CPixmap view;
    device_view(dst, device, view);
    const uint32_t width = uint32_t(device.right - device.left);
    // One 32-bit value per pixel of a device row, enough for the widest span. figure_device_rect
    // has succeeded, so width is above zero. If the allocation fails, the function returns before
    // the converter is touched.
    auto* row_buffer = static_cast<uint32_t*>(kit_alloc_block(width * sizeof(uint32_t)));
    if (!row_buffer) return;
    if (begin_device(converter, nonzero_rule(shape), device)) {
        add_shape_edges(converter, shape, matrix, device);
        // The mask is placed relative to the view, whose top-left pixel is the device rectangle's.
        const LongRect relative{mask_rect.left - device.left, mask_rect.top - device.top,
                                mask_rect.right - device.left, mask_rect.bottom - device.top};
        MixedSpanContext context{
            &view, shape.fill_color,     shape.fill_opacity, int16_t(method), &mask, relative, second_color,
            mix,   int16_t(mask_method), row_buffer};
        static_cast<void>(converter->Render(&context, write_span_mixed));
    }
    // Freed whether or not the converter began, and only after Render, which works through the
    // pointer in context.
    kit_free_block(row_buffer);
}
