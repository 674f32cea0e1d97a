// Rectangles, frames, ellipses and quadrilaterals.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "DrawKit/coverage_spans.h"
#include "DrawKit/figure_frame.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/fixed_product.h"
#include "DrawKit/float_rounding.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape_rendering.h"

namespace {

// Vertices of an ellipse grow with the square root of its radius, within these.
constexpr double kFewestOvalVertices = 8;
// The cap is reached from a radius of about 1140 pixels: 2 pi sqrt(2 * 1140) is just over 300.
constexpr double kMostOvalVertices = 300;

void add_edge(CScanConverterBase* converter, const FixedPoint& a, const FixedPoint& b) {
    // AddLine also answers false for an edge above or below every row, so a false here need not
    // mean failure and the remaining edges are still added.
    static_cast<void>(converter->AddLine(a.h, a.v, b.h, b.v));
}

// The rectangle's mapped bounding box moved to the device's origin; false when its whole-pixel rows miss
// the device rectangle's.
bool device_box(const LongRect& rect, const FixedMatrix& matrix, const LongRect& device, LongRect& box) {
    box = rect;
    matrix.TransformRect(box);
    LongRect rows;
    box.FixedToInt(rows);
    // Only rows are tested; the converter itself clips what lies beside the target. When this
    // fails the callers add no edges, and Render draws nothing with fewer than two.
    if (rows.top >= device.bottom || rows.bottom < device.top) return false;
    // Whole device pixels become 16.16 (left 3 gives 0x30000). The shift is done unsigned so that
    // a negative origin or a high bit wraps instead of overflowing a signed value.
    box -= FixedPoint{int32_t(uint32_t(device.left) << 16), int32_t(uint32_t(device.top) << 16)};
    return true;
}

// The common frame around a figure whose edges add_edges gives, written by proc through context.
template <typename AddEdges, typename MakeContext>
void render_figure(CScanConverterBase* converter, const LongRect& bounds, const FixedMatrix& matrix,
                   CPixmap& dst, const LongRect& clip, ScanSpanProc proc, AddEdges add_edges,
                   MakeContext make_context) {
    LongRect device;
    if (!figure_device_rect(bounds, matrix, 0, clip, device)) return;
    CPixmap view;
    device_view(dst, device, view);
    // Edges go in only after this call, because the converter's Begin empties its edge table and
    // sets the size that edges are cut to.
    if (!begin_device(converter, true, device)) return;
    add_edges(device);
    // The context points at view, and both are locals: they need to live only until Render
    // returns, since spans are written during that call.
    auto context = make_context(view);
    static_cast<void>(converter->Render(&context, proc));
}

// Each corner is mapped on its own, so a turned or slanted quadrilateral keeps its shape, unlike a
// rectangle or oval, which is reduced to its mapped bounding box.
void add_quad_edges(CScanConverterBase* converter, const FixedPoint (&p)[4], const FixedMatrix& matrix,
                    const LongRect& device) {
    const FixedMatrix m = device_matrix(matrix, device);
    FixedPoint q[4];
    for (int i = 0; i < 4; ++i)
        m.TransformPoint(p[i], q[i]);
    // The modulo joins the last corner to the first (i = 3 gives q[3] to q[0]), closing the
    // outline.
    for (int i = 0; i < 4; ++i)
        add_edge(converter, q[i], q[(i + 1) % 4]);
}

} // namespace

void add_rect_edges(CScanConverterBase* converter, const LongRect& rect, const FixedMatrix& matrix,
                    const LongRect& device) {
    LongRect b;
    if (!device_box(rect, matrix, device, b)) return;
    // The corners run clockwise on the screen, each edge starting where the last ended. The level
    // top and bottom edges fill nothing themselves, but without them the converter's look at
    // outlines would find this one open.
    const FixedPoint tl{b.left, b.top}, tr{b.right, b.top}, br{b.right, b.bottom}, bl{b.left, b.bottom};
    add_edge(converter, tl, tr);
    add_edge(converter, tr, br);
    add_edge(converter, br, bl);
    add_edge(converter, bl, tl);
}

void add_oval_edges(CScanConverterBase* converter, const LongRect& rect, const FixedMatrix& matrix,
                    const LongRect& device) {
    LongRect b;
    if (!device_box(rect, matrix, device, b)) return;
    // Sides become double before they are subtracted or added, so wide boxes cannot overflow 32
    // bits; the results are in pixels.
    const double rx = (double(b.right) - b.left) / 2 / 65536, ry = (double(b.bottom) - b.top) / 2 / 65536;
    const double cx = (double(b.left) + b.right) / 2 / 65536, cy = (double(b.top) + b.bottom) / 2 / 65536;
    // Half the width alone decides the number of vertices; the height plays no part. A half width
    // of 50 gives 2 pi / sqrt(0.01) = 62.8, so 62 vertices.
    const double r = double((b.right - b.left) >> 1) / 65536;
    // About 2 pi sqrt(2 r) vertices; a radius of nothing gives the fewest.
    double n = std::trunc(2 * std::numbers::pi / std::sqrt(0.5 / r));
    if (n >= kMostOvalVertices) n = kMostOvalVertices;
    // Written as a negated test so that a NaN, which the square root gives for a negative radius,
    // also ends at the fewest vertices.
    if (!(n > kFewestOvalVertices)) n = kFewestOvalVertices;
    const double step = 2 * std::numbers::pi / n;
    const auto vertex = [&](double a) {
        return FixedPoint{round_to_int32((cx + rx * std::cos(a)) * 65536),
                          round_to_int32((cy + ry * std::sin(a)) * 65536)};
    };
    // The angle is kept in single precision from step to step.
    float a = 0;
    FixedPoint previous = vertex(a);
    // This adds n - 1 edges; the last one, back to the start, follows the loop.
    for (int32_t i = 1; i < int32_t(n); ++i) {
        a = float(a + step);
        const FixedPoint next = vertex(a);
        add_edge(converter, previous, next);
        previous = next;
    }
    // The end is the point at angle 0 computed afresh, equal to the first vertex to the last bit.
    // Stepping the rounded angle all the way round could miss it by a unit and leave the outline
    // open.
    add_edge(converter, previous, FixedPoint{round_to_int32((cx + rx) * 65536), round_to_int32(cy * 65536)});
}

void fill_fixed_rect(CScanConverterBase* converter, const LongRect& rect, uint32_t color, int32_t opacity,
                     uint16_t method, const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip) {
    render_figure(
        converter, rect, matrix, dst, clip, write_span_argb,
        [&](const LongRect& device) { add_rect_edges(converter, rect, matrix, device); },
        [&](CPixmap& view) {
            return ColorSpanContext{&view, color, opacity, int16_t(method), {0, 0, 0}};
        });
}

void fill_fixed_oval(CScanConverterBase* converter, const LongRect& rect, uint32_t color, int32_t opacity,
                     uint16_t method, const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip) {
    render_figure(
        converter, rect, matrix, dst, clip, write_span_argb,
        [&](const LongRect& device) { add_oval_edges(converter, rect, matrix, device); },
        [&](CPixmap& view) {
            return ColorSpanContext{&view, color, opacity, int16_t(method), {0, 0, 0}};
        });
}

// The device rectangle is worked out from bounds, not from the points, so bounds must hold all
// four, in the same space before matrix. The points are joined in the order given and so must go
// around the figure.
void fill_quad(CScanConverterBase* converter, const LongRect& bounds, const FixedPoint& p0,
               const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3, uint32_t color,
               int32_t opacity, uint16_t method, const FixedMatrix& matrix, CPixmap& dst,
               const LongRect& clip) {
    const FixedPoint p[4] = {p0, p1, p2, p3};
    render_figure(
        converter, bounds, matrix, dst, clip, write_span_argb,
        [&](const LongRect& device) { add_quad_edges(converter, p, matrix, device); },
        [&](CPixmap& view) {
            return ColorSpanContext{&view, color, opacity, int16_t(method), {0, 0, 0}};
        });
}

// Goes the way of fill_quad, with the same demands on bounds and point order, but its spans carry
// only an amount: no colour or composite method takes part.
void fill_quad_mask(CScanConverterBase* converter, const LongRect& bounds, const FixedPoint& p0,
                    const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3, int32_t amount,
                    const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip) {
    const FixedPoint p[4] = {p0, p1, p2, p3};
    render_figure(
        converter, bounds, matrix, dst, clip, write_span_mask8,
        [&](const LongRect& device) { add_quad_edges(converter, p, matrix, device); },
        [&](CPixmap& view) {
            return MaskSpanContext{&view, amount};
        });
}

// Differs from fill_quad_mask only in the span writer; the context is the same.
void fill_quad_alpha(CScanConverterBase* converter, const LongRect& bounds, const FixedPoint& p0,
                     const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3, int32_t amount,
                     const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip) {
    const FixedPoint p[4] = {p0, p1, p2, p3};
    render_figure(
        converter, bounds, matrix, dst, clip, write_span_top_byte,
        [&](const LongRect& device) { add_quad_edges(converter, p, matrix, device); },
        [&](CPixmap& view) {
            return MaskSpanContext{&view, amount};
        });
}

// Draws the frame as four separate quadrilaterals. Each corner goes through corner_matrix first
// and then, inside fill_quad, through matrix, so the frame may be turned without its bands
// becoming upright boxes.
void frame_fixed_rect(CScanConverterBase* converter, const LongRect& rect, const FixedMatrix& corner_matrix,
                      Fixed band_h, Fixed band_v, uint32_t color, int32_t opacity, uint16_t method,
                      const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip) {
    const int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int32_t inner_l = wrap_add32(l, band_h), inner_r = wrap_sub32(r, band_h);
    // The sides take the corners and the top and bottom fit between them, so a translucent colour
    // is not blended twice there. For a rectangle 0, 0, 100, 50 with bands 10 and 5, the left is 0
    // to 10 over the full height and the top is 10 to 90 by 0 to 5. This needs band_h to be at
    // most half the width and band_v at most half the height.
    const LongRect bands[4] = {
        {l, t, inner_l, b},                           // left, the full height
        {inner_r, t, r, b},                           // right
        {inner_l, t, inner_r, wrap_add32(t, band_v)}, // top, between the sides
        {inner_l, wrap_sub32(b, band_v), inner_r, b}, // bottom
    };
    for (const LongRect& band : bands) {
        FixedPoint corners[4] = {{band.left, band.top},
                                 {band.right, band.top},
                                 {band.right, band.bottom},
                                 {band.left, band.bottom}};
        LongRect box;
        // The box has to start empty so that the first corner sets all four sides; starting from
        // zeros would stretch it to the origin.
        box.SetEmptyBounds();
        for (FixedPoint& c : corners) {
            // Mapped in place: the box and the call below both use the mapped corners, which keeps
            // the bounds around the points as fill_quad needs.
            corner_matrix.TransformPoint(c);
            box.left = std::min(box.left, c.h);
            box.top = std::min(box.top, c.v);
            box.right = std::max(box.right, c.h);
            box.bottom = std::max(box.bottom, c.v);
        }
        fill_quad(converter, box, corners[0], corners[1], corners[2], corners[3], color, opacity, method,
                  matrix, dst, clip);
    }
}
