// Filling and stroking shapes and primitives into pixel maps: the coverage each drawing gives is checked
// against a supersampled reference worked out from the figure, and the pixels against the span's own
// arithmetic applied to that coverage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DrawKit/coverage_spans.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/row_compositors.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/shape_rendering.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "stroke_reference.h"

namespace {

using stroke_reference::Cap;
using stroke_reference::Join;
using stroke_reference::PolygonRegion;
using stroke_reference::Pt;
using stroke_reference::StrokeRegion;

// One whole unit in 16.16 fixed point. The same scale serves coordinates, coverage and amounts, so
// 0x8000 is half a pixel, half coverage or half opacity depending on where it stands.
constexpr int32_t kOne = 0x10000;
// Sixteen by sixteen samples measure a pixel crossed by straight boundaries to well within a sixteenth.
constexpr double kSampling = 1.0 / 16;

// Rounds to the nearest 1/65536 of a pixel. Quarters and halves come out exact, while a value such
// as 11.1 becomes 727450 / 65536, which is why comparisons with figures worked out in doubles
// carry a tolerance.
FixedPoint px(double x, double y) {
    return {Fixed(std::lround(x * kOne)), Fixed(std::lround(y * kOne))};
}

// The sides are kept as given and not sorted, so an inverted rectangle such as (5, 5, 4, 8) can be
// built on purpose to stand for an empty figure.
LongRect px_rect(double l, double t, double r, double b) {
    const FixedPoint a = px(l, t), c = px(r, b);
    return {a.h, a.v, c.h, c.v};
}

FixedMatrix identity() {
    FixedMatrix m;
    m.SetIdentity();
    return m;
}

// Scopes the allocation countdown to a block. The destructor sets it back to 0, so the refusal
// does not reach into the checks and tests that run afterwards.
struct RefuseAllocation {
    explicit RefuseAllocation(int32_t n) { set_memory_fail_countdown(n); }
    ~RefuseAllocation() { set_memory_fail_countdown(0); }
};

// A pixel map over a vector of the test's own, top-down or bottom-up.
template <typename T> struct Map {
    // The storage that `map` describes: drawing through the map changes these elements directly.
    // The vector must therefore keep its size and place for as long as the map is used.
    std::vector<T> pixels;
    CPixmap map;
    int32_t w, h;

    Map(int32_t width, int32_t height, T fill, bool bottom_up = false)
        : pixels(size_t(width * height), fill), w(width), h(height) {
        map.DescribePixels(pixels.data(), width, height, int32_t(sizeof(T) * 8));
        // A bottom-up map steps backwards through memory from one row to the next. The row step is
        // negated, and the step less span has to be worked out again because it derives from the
        // row step; leaving the old value would send row-by-row loops to the wrong place.
        if (bottom_up) {
            map.top_down = 0;
            map.row_step = -map.row_bytes;
            map.row_step_less_span = map.row_step - map.row_span;
        }
    }
    // Pixel (x, y), y = 0 the top row, wherever the rows lie in memory.
    T& at(int32_t x, int32_t y) {
        // In a bottom-up map of 5 rows, y = 0 is memory row 4 and y = 4 is memory row 0. Rows are
        // taken to lie exactly w pixels apart, so this holds only for maps without padding at the
        // row ends.
        const int32_t memory_row = map.top_down ? y : h - 1 - y;
        return pixels[size_t(memory_row * w + x)];
    }
};

// The real converter, keeping a copy of every span it hands out (row and column relative to the device
// rectangle) before passing it on.
class CapturingConverter : public CScanConverter {
  public:
    // Clears the copy to the size of the device rectangle, so a pixel that no span reports reads
    // as coverage 0. Width and height let the tests check which rectangle the drawing chose before
    // they compare pixels.
    bool Begin(uint8_t rule, int16_t w, int16_t h) override {
        ++begins;
        width = w;
        height = h;
        coverage.assign(size_t(w) * size_t(h), 0);
        return CScanConverter::Begin(rule, w, h);
    }
    // Puts this object in place of the caller's context and Capture in place of its span
    // procedure. The caller's pair has to be stored before the base class runs, because the spans
    // arrive during that call and Capture forwards each of them to the stored pair.
    bool Render(void* context, ScanSpanProc proc) override {
        inner_context = context;
        inner_proc = proc;
        return CScanConverter::Render(this, &CapturingConverter::Capture);
    }
    // Static because a span procedure is a plain function; the object comes back through the
    // context pointer. The values are copied unclamped before the real procedure sees them, so
    // expected pixels can be worked out from exactly the numbers the span was given.
    static void Capture(void* self, int32_t row, int32_t x, int32_t count, const int32_t* values) {
        auto* me = static_cast<CapturingConverter*>(self);
        for (int32_t i = 0; i < count; ++i)
            me->coverage[size_t(row) * size_t(me->width) + size_t(x + i)] = values[i];
        me->inner_proc(me->inner_context, row, x, count, values);
    }
    // 0 .. 1 for each pixel of the device rectangle.
    std::vector<double> Fractions() const {
        // Raw coverage may stray slightly outside 0 to 0x10000, so it is clamped here for
        // comparison with the reference, which is a fraction of a pixel. Only this copy is
        // clamped; `coverage` keeps the raw values.
        std::vector<double> out;
        for (int32_t c : coverage)
            out.push_back(std::clamp(c / 65536.0, 0.0, 1.0));
        return out;
    }
    int32_t At(int32_t x, int32_t y) const { return coverage[size_t(y) * size_t(width) + size_t(x)]; }

    int begins = 0;
    int32_t width = 0, height = 0;
    // Row by row, `width` values to a row, in 16.16. Index 0 is the top-left pixel of the device
    // rectangle, not of the pixel map, so users subtract device.left and device.top first.
    std::vector<int32_t> coverage;
    void* inner_context = nullptr;
    ScanSpanProc inner_proc = nullptr;
};

// A converter that only counts what it is asked.
class CountingConverter : public CScanConverterBase {
  public:
    // Each method reports success, so a drawing that gets this far carries on and every further
    // request is counted as well. Render does not call the span procedure, hence nothing reaches
    // the pixels through this converter.
    bool Begin(uint8_t, int16_t, int16_t) override {
        ++calls;
        return true;
    }
    bool AddLineFloat(float, float, float, float) override {
        ++calls;
        return true;
    }
    bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
        ++calls;
        // Edges are kept in the order given, start point first, so a test can check that each one
        // begins where the previous one ended. Edges sent through AddLineFloat are counted but not
        // kept.
        edges.push_back({{x0, y0}, {x1, y1}});
        return true;
    }
    bool Render(void*, ScanSpanProc) override {
        ++calls;
        return true;
    }
    int calls = 0;
    std::vector<std::pair<FixedPoint, FixedPoint>> edges;
};

// The device rectangle the drawing should use: the bounds mapped, in whole pixels, within the clip.
LongRect expected_device(LongRect bounds, const FixedMatrix& m, int32_t grow, const LongRect& clip) {
    // `bounds` is a copy, so the caller's rectangle stays unmapped. `grow` is in fixed point and
    // widens the mapped box on all sides before rounding outwards: a left side at 6.5 with a grow
    // of 2.5 gives floor(4.0) = 4. Dividing by a double makes negative coordinates round down too.
    // A box that misses the clip comes out inverted, so the figure must meet the clip.
    m.TransformRect(bounds);
    const LongRect d{int32_t(std::floor((bounds.left - grow) / 65536.0)),
                     int32_t(std::floor((bounds.top - grow) / 65536.0)),
                     int32_t(std::ceil((bounds.right + grow) / 65536.0)),
                     int32_t(std::ceil((bounds.bottom + grow) / 65536.0))};
    return {std::max(d.left, clip.left), std::max(d.top, clip.top), std::min(d.right, clip.right),
            std::min(d.bottom, clip.bottom)};
}

double worst_difference(const std::vector<double>& a, const std::vector<double>& b) {
    // The largest error of a single pixel, not an average, so one wrong pixel in a large figure is
    // enough to fail. The loop follows the length of `a`; `b` must hold at least as many values,
    // in the same row order.
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

std::unique_ptr<CShape> polygon(const std::vector<Pt>& points) {
    auto s = std::make_unique<CShape>();
    s->BeginPath();
    // The first point is read unconditionally, so the list must not be empty. The last point need
    // not repeat the first.
    s->MoveTo(px(points[0].x, points[0].y));
    for (size_t i = 1; i < points.size(); ++i)
        s->LineTo(px(points[i].x, points[i].y));
    s->Finish();
    return s;
}

// A simple star: points tips at radius r and as many inner corners at radius r_in, clockwise on the screen.
std::vector<Pt> star_polygon(double cx, double cy, double r, double r_in, int points) {
    std::vector<Pt> out;
    for (int i = 0; i < 2 * points; ++i) {
        // The angle starts at the top, since y grows downwards, and increases clockwise. Even
        // steps take the outer radius and odd steps the inner one: five points give ten corners 36
        // degrees apart.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / points, rr = i % 2 ? r_in : r;
        out.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return out;
}

// A polygram: every turn-th of the points, which crosses itself.
std::vector<Pt> star(double cx, double cy, double r, int points, double turn) {
    std::vector<Pt> out;
    for (int i = 0; i < points; ++i) {
        // With 5 points and a turn of 2 each step is 144 degrees, so the outline goes round the
        // centre twice and the middle has winding number 2. That is what separates the nonzero
        // rule from the even-odd rule.
        const double a = -std::numbers::pi / 2 + i * turn * 2 * std::numbers::pi / points;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// The 32-bit pixels a colour span should leave: the compositor applied to each captured row.
void composite_expected(Map<uint32_t>& before, const CapturingConverter& sc, const LongRect& device,
                        int16_t method, int32_t opacity, uint32_t color) {
    // Works in place, so `before` must start with the same pixels as the map that was drawn into.
    // The coverage is what the converter really delivered, so this checks the compositing alone;
    // the geometry is checked separately against the supersampled reference.
    for (int32_t y = 0; y < sc.height; ++y)
        composite_color_fixed_coverage_row(method, opacity, &before.at(device.left, device.top + y), color,
                                           &sc.coverage[size_t(y) * size_t(sc.width)], int16_t(sc.width));
}

// ---- Span arithmetic ---------------------------------------------------------------------------------

TEST(CoverageSpans, MaskUnionAsStated) {
    struct Case {
        uint8_t m;
        int32_t c, amount;
        uint8_t want;
    };
    // The results agree with m + (((255 - m) * (c' >> 1) + 0x4000) >> 15), where c' is the
    // coverage scaled by the amount. Negative coverage adds nothing and coverage above 0x10000
    // counts as full. In the pair 0x20000 and 0x10001 the product no longer fits 32 bits, yet the
    // mask must still end at 255.
    const Case cases[] = {
        {128, 0x10000, 0x10000, 255}, // full coverage fills
        {128, 0x8000, 0x10000, 192},  // 128 + 64
        {0, 0x8000, 0x10000, 128},    {200, 0, 0x10000, 200},      {200, -5, 0x10000, 200},
        {10, 0x12000, 0x10000, 255},  {255, 0x4000, 0x10000, 255}, {100, 1, 0x10000, 100},
        {0, 0x10000, 0x8000, 128},   // c' = 0x8000
        {100, 0x10000, 0x8000, 178}, // 100 + ((155 * 0x4000 + 0x4000) >> 15)
        {0, 0x8000, 0x8000, 64},     // c' = 0x4000
        {50, 0x20000, 0x10001, 255},  {50, 0x8000, 0, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.m) + " " + std::to_string(k.c) + " " + std::to_string(k.amount));
        uint8_t m = k.m;
        union_mask_row(&m, &k.c, 1, k.amount);
        EXPECT_EQ(m, k.want);
    }
}

TEST(CoverageSpans, TopByteUnionAsStated) {
    struct Case {
        uint8_t t;
        int32_t c, amount;
        uint8_t want;
    };
    // Here the top byte runs the other way: 255 is uncovered and 0 fully covered. It falls by (t *
    // (c' >> 1) + 0x4000) >> 15, so 255 at half coverage loses 128 and leaves 127, while 100 at a
    // quarter loses 25 and leaves 75. A byte already at 0 stays there.
    const Case cases[] = {
        {255, 0x10000, 0x10000, 0}, {17, 0x10000, 0x10000, 0},  {255, 0x8000, 0x10000, 127},
        {200, 0, 0x10000, 200},     {100, 0x4000, 0x10000, 75}, {255, 0x10000, 0x8000, 127},
        {255, 0x8000, 0x8000, 191}, {0, 0x8000, 0x8000, 0},     {1, 0xffff, 0x10000, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.t) + " " + std::to_string(k.c) + " " + std::to_string(k.amount));
        // The low 24 bits get a recognisable value because the union may change the top byte only.
        uint32_t pixel = uint32_t(k.t) << 24 | 0x123456;
        union_inverted_row(&pixel, &k.c, 1, k.amount);
        EXPECT_EQ(pixel >> 24, k.want);
        EXPECT_EQ(pixel & 0xffffff, 0x123456u);
    }
}

TEST(CoverageSpans, SixteenBitColourForm) {
    struct Case {
        uint32_t color;
        uint16_t want;
    };
    // Each channel loses its low three bits without rounding, so 7 becomes 0 and 8 becomes 1. For
    // 0x00ff8040 that is 31, 16 and 8, giving 0x7c00 + 0x200 + 8 = 0x7e08. Bit 15 copies the top
    // bit of the colour's high byte: 0x80 sets it and 0x7f does not.
    const Case cases[] = {
        {0x00ff8040, 0x7e08}, {0x80ff8040, 0xfe08}, {0x7fff8040, 0x7e08}, {0xff000000, 0x8000},
        {0x00070707, 0x0000}, {0x00080808, 0x0421}, {0x00ffffff, 0x7fff},
    };
    for (const Case& k : cases)
        EXPECT_EQ(color_to_rgb555(k.color), k.want) << std::hex << k.color;
}

TEST(CoverageSpans, BlendPixelWithTransparency) {
    struct Case {
        const char* name;
        uint32_t pixel, color;
        int32_t amount;
        uint32_t want;
    };
    // The colour's top byte is transparency, 0 for opaque and 0xff for clear, and the amount is
    // the share given to the pixel. At half amount the opaque case averages each channel: 0x10 and
    // 0x20 give 0x18. Half-clear red over black keeps its red at 0xff, as the channels are stored
    // unmultiplied and the transparency is carried in the top byte.
    const Case cases[] = {
        {"a clear colour only sets the top byte", 0x00123456, 0xff000000, 0x10000, 0x00123456},
        {"a clear colour at amount 0", 0x00123456, 0xff000000, 0, 0xff123456},
        {"a clear colour at half amount", 0x00123456, 0xff000000, 0x8000, 0x80123456},
        {"an opaque colour at amount 0", 0x00102030, 0x00a0b0c0, 0, 0x00a0b0c0},
        {"an opaque colour at full amount gives the pixel", 0x00102030, 0x00a0b0c0, 0x10000, 0x00102030},
        {"an opaque colour at half amount", 0x00102030, 0x00201020, 0x8000, 0x00181828},
        {"half-clear red over black, unmixed", 0x00000000, 0x80ff0000, 0, 0x80ff0000},
        {"the pixel's own colour keeps it", 0x00123456, 0x40123456, 0, 0x40123456},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(blend_pixel_with_transparency(k.pixel, k.color, k.amount), k.want)
            << std::hex << blend_pixel_with_transparency(k.pixel, k.color, k.amount);
    }
}

TEST(CoverageSpans, SixteenBitPixelsReadTheWayTheSpansWrite) {
    for (bool bottom_up : {false, true}) {
        SCOPED_TRACE(bottom_up);
        Map<uint16_t> m(7, 5, 0, bottom_up);
        // Each pixel gets a value of its own, so a wrong row or column cannot pass by chance. The
        // part taken below starts at column 2 of row 1, so its first pixel reads 102.
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 7; ++x)
                m.at(x, y) = uint16_t(x + 100 * y);
        CPixmap view;
        m.map.SubPixmap({0, 0, 7, 5}, {2, 1, 6, 4}, view);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                uint16_t v = 0;
                // The reader hands back a reference to the variable it was given. Comparing
                // addresses checks that, and the next line checks the value stored through it.
                EXPECT_EQ(&view.GetPixel16(v, int16_t(x), int16_t(y)), &v);
                EXPECT_EQ(v, (x + 2) + 100 * (y + 1));
                // The address used for writing a span must lead to the same pixel that the reader
                // found, in both memory orders. If only one of the two followed the row step, the
                // bottom-up pass would fail.
                EXPECT_EQ(reinterpret_cast<uint16_t*>(span_row_address(view, y)) + x, &m.at(x + 2, y + 1));
            }
    }
}

TEST(CoverageSpans, MaskFillOverHalfAndWholePixels) {
    // Columns 0 to 3 of one row: half covered, twice fully, then not at all, over a mask holding 128.
    CShape s;
    s.MakeRect(px_rect(0.5, 0, 3, 1));
    Map<uint8_t> mask(5, 1, 128);
    std::unique_ptr<CScanConverter> sc(new_scan_converter());
    fill_shape_mask(sc.get(), s, identity(), mask.map, {0, 0, 5, 1});
    EXPECT_EQ(mask.pixels, (std::vector<uint8_t>{192, 255, 255, 128, 128}));
}

// ---- The common frame ----------------------------------------------------------------------------------

TEST(ShapeRendering, FiguresOutsideTheClipNeverTouchTheConverter) {
    Map<uint32_t> dst(40, 30, 0xff000000);
    // The clip covers only the left half of the map. The figures to its right would still fit
    // inside the pixel map, so nothing but the clip can rule them out.
    const LongRect clip{0, 0, 20, 30};
    CountingConverter sc;
    auto shape = polygon({{25, 5}, {35, 5}, {30, 15}});
    fill_shape(&sc, *shape, kCompositeNormal, identity(), dst.map, clip, 0, 0, 0);
    fill_shape_mask(&sc, *shape, identity(), dst.map, clip);
    fill_fixed_rect(&sc, px_rect(21, 1, 39, 29), 0, kOne, kCompositeNormal, identity(), dst.map, clip);
    // The left side lies exactly on the clip's right side. That side is exclusive, so touching it
    // counts as lying outside.
    fill_fixed_oval(&sc, px_rect(20, 0, 30, 10), 0, kOne, kCompositeNormal, identity(), dst.map, clip);
    fill_quad(&sc, px_rect(20, 0, 30, 10), px(20, 0), px(30, 0), px(30, 10), px(20, 10), 0, kOne, 0,
              identity(), dst.map, clip);
    // Moved there by the matrix.
    FixedMatrix away = identity();
    // The rectangle drawn next spans 1 to 5, inside the clip as given, and lands on 31 to 35. The
    // test for lying outside has to be made after mapping.
    away.Translate(px(30, 0));
    fill_fixed_rect(&sc, px_rect(1, 1, 5, 5), 0, kOne, kCompositeNormal, away, dst.map, clip);
    // Empty figures.
    CShape empty;
    fill_shape(&sc, empty, kCompositeNormal, identity(), dst.map, clip, 0, 0, 0);
    fill_fixed_rect(&sc, px_rect(5, 5, 4, 8), 0, kOne, kCompositeNormal, identity(), dst.map, clip);
    fill_fixed_rect(&sc, px_rect(5, 5, 5, 5), 0, kOne, kCompositeNormal, identity(), dst.map, clip);
    // Begin counts as a call too, so the figures must be rejected before the converter is even
    // started. The pixel check that follows would catch any drawing done without it.
    EXPECT_EQ(sc.calls, 0);
    EXPECT_TRUE(
        std::all_of(dst.pixels.begin(), dst.pixels.end(), [](uint32_t p) { return p == 0xff000000; }));
}

// ---- Shape fills against the reference -------------------------------------------------------------------

TEST(ShapeRendering, FillsMatchTheSupersampledFigure) {
    struct Case {
        const char* name;
        std::vector<std::vector<Pt>> contours; // the first outer, the rest its children
        bool even_odd;
        bool reversed; // drawn counter-clockwise, then oriented for filling
    };
    const Case cases[] = {
        {"star nonzero", {star_polygon(24, 22, 18, 7.5, 5)}, false, false},
        {"star even-odd", {star_polygon(24, 22, 18, 7.5, 5)}, true, false},
        {"star drawn counter-clockwise", {star_polygon(24, 22, 18, 7.5, 5)}, false, true},
        {"seven-pointed star", {star_polygon(23.3, 21.7, 17.2, 9.1, 7)}, false, false},
        // The hole runs the other way, as the fill orients it.
        {"square with a hole, nonzero",
         {{{4.25, 3.5}, {40.75, 3.5}, {40.75, 38.2}, {4.25, 38.2}},
          {{12.5, 11.1}, {12.5, 29.9}, {30.3, 29.9}, {30.3, 11.1}}},
         false,
         false},
        {"square with a hole, even-odd",
         {{{4.25, 3.5}, {40.75, 3.5}, {40.75, 38.2}, {4.25, 38.2}},
          {{12.5, 11.1}, {12.5, 29.9}, {30.3, 29.9}, {30.3, 11.1}}},
         true,
         false},
        {"thin sliver", {{{2.1, 4.0}, {44.0, 7.3}, {2.1, 5.1}}}, false, false},
    };
    const LongRect clip{0, 0, 48, 44};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A copy, since a reversed case turns its contours round before drawing. The reference
        // below takes the same turned list: filling by either rule does not depend on which way a
        // single outline runs.
        std::vector<std::vector<Pt>> contours = k.contours;
        if (k.reversed)
            for (auto& c : contours)
                std::reverse(c.begin(), c.end());
        auto shape = polygon(contours[0]);
        // release() gives up the local hold on each child contour, leaving it to the parent shape
        // from here on.
        for (size_t i = 1; i < contours.size(); ++i)
            shape->AddChild(polygon(contours[i]).release());
        if (k.even_odd) shape->flags |= kShapeEvenOdd;
        // Comes after the children are attached, because the nonzero rule leaves the hole empty
        // only when it runs against the outer contour. The bounds are computed after that for the
        // complete shape.
        shape->SetOrientation(0);
        shape->ComputeBounds();
        shape->fill_color = 0x00336699;
        shape->fill_opacity = 0xc000;

        Map<uint32_t> dst(48, 44, 0xff804020);
        Map<uint32_t> want(48, 44, 0xff804020);
        CapturingConverter sc;
        // The last three arguments have no counterpart in the expected pixels, so the result here
        // must not depend on them.
        fill_shape(&sc, *shape, kCompositeMultiply, identity(), dst.map, clip, 1, 2, 3);
        const LongRect device = expected_device(shape->bounds, identity(), 0, clip);
        // The sizes are asserted first because the coverage and the reference are then compared
        // element by element. With a different width the rows would be out of step and the
        // differences would mean nothing.
        ASSERT_EQ(sc.width, device.right - device.left);
        ASSERT_EQ(sc.height, device.bottom - device.top);

        const PolygonRegion region(contours, !k.even_odd);
        const auto reference =
            stroke_reference::supersample(region, sc.width, sc.height, device.left, device.top);
        EXPECT_LT(worst_difference(sc.Fractions(), reference), kSampling);

        composite_expected(want, sc, device, kCompositeMultiply, 0xc000, 0x00336699);
        EXPECT_EQ(dst.pixels, want.pixels);

        // The mask form unites the same coverage at full amount, whatever the shape's opacity.
        Map<uint8_t> mask(48, 44, 40);
        CapturingConverter sc8;
        fill_shape_mask(&sc8, *shape, identity(), mask.map, clip);
        EXPECT_EQ(sc8.coverage, sc.coverage);
        // Drawing a mask must leave the shape's own opacities as they were, even though the mask
        // is laid at full amount.
        EXPECT_EQ(shape->fill_opacity, 0xc000);
        EXPECT_EQ(shape->stroke_opacity, kOne);
        for (int32_t y = 0; y < 44; ++y)
            for (int32_t x = 0; x < 48; ++x) {
                // Pixels outside the device rectangle must keep the 40 they started with. Inside
                // it, the expected byte is 40 united with the captured coverage at kOne and not at
                // the shape's 0xc000.
                uint8_t m = 40;
                const bool in = x >= device.left && x < device.right && y >= device.top && y < device.bottom;
                if (in)
                    union_mask_row(
                        &m, &sc.coverage[size_t(y - device.top) * size_t(sc.width) + size_t(x - device.left)],
                        1, kOne);
                ASSERT_EQ(mask.at(x, y), m) << x << "," << y;
            }
    }
}

TEST(ShapeRendering, CurvedShapeMatchesTheEllipse) {
    CShape oval;
    oval.MakeOval(px_rect(3.5, 4.25, 41.5, 30.75));
    oval.flags &= ~kShapeOpen;
    oval.SetOrientation(0);
    Map<uint8_t> mask(48, 36, 0);
    CapturingConverter sc;
    const LongRect clip{0, 0, 48, 36};
    fill_shape_mask(&sc, oval, identity(), mask.map, clip);
    const LongRect device = expected_device(oval.bounds, identity(), 0, clip);
    struct Ellipse {
        bool Contains(Pt p) const {
            // The rectangle 3.5 to 41.5 by 4.25 to 30.75 gives the centre (22.5, 17.5) and the
            // radii 19 and 13.25.
            return std::pow((p.x - 22.5) / 19, 2) + std::pow((p.y - 17.5) / 13.25, 2) <= 1;
        }
        stroke_reference::Overlap Classify(const stroke_reference::Box&) const {
            // No box is claimed to lie wholly inside or outside, so the decision is left to
            // Contains.
            return stroke_reference::Overlap::Mixed;
        }
    };
    const auto reference =
        stroke_reference::supersample(Ellipse{}, sc.width, sc.height, device.left, device.top, 8);
    // The cubic arcs stray from the ellipse by 0.03 % of the radius, the flattening by a quarter pixel.
    EXPECT_LT(worst_difference(sc.Fractions(), reference), 2.0 / 8 + 0.25);
}

TEST(ShapeRendering, OpenPathFillsAsIfClosed) {
    CShape open;
    open.BeginPath();
    open.MoveTo(px(3.5, 2.25));
    open.LineTo(px(30.5, 9.75));
    open.LineTo(px(8.25, 27.5));
    // The path is neither finished nor led back to its start. The fill has to supply the edge from
    // (8.25, 27.5) to (3.5, 2.25) itself, and the bounds are requested here explicitly.
    open.ComputeBounds();
    auto closed = polygon({{3.5, 2.25}, {30.5, 9.75}, {8.25, 27.5}});
    Map<uint8_t> a(32, 30, 0), b(32, 30, 0);
    std::unique_ptr<CScanConverter> sc(new_scan_converter());
    fill_shape_mask(sc.get(), open, identity(), a.map, {0, 0, 32, 30});
    fill_shape_mask(sc.get(), *closed, identity(), b.map, {0, 0, 32, 30});
    EXPECT_EQ(a.pixels, b.pixels);
    // The triangle covers about 323 pixels, so more than 100 full ones are certain. Without this
    // check two empty masks would compare equal and pass.
    EXPECT_GT(std::count(a.pixels.begin(), a.pixels.end(), 255), 100);
}

TEST(ShapeRendering, ClippedFillMatchesTheWholeInsideTheClip) {
    auto shape = polygon(star_polygon(20, 20, 17, 7, 5));
    for (bool bottom_up : {false, true}) {
        SCOPED_TRACE(bottom_up);
        Map<uint8_t> whole(40, 40, 0, bottom_up), part(40, 40, 0, bottom_up);
        std::unique_ptr<CScanConverter> sc(new_scan_converter());
        fill_shape_mask(sc.get(), *shape, identity(), whole.map, {0, 0, 40, 40});
        const LongRect clip{9, 13, 31, 26};
        fill_shape_mask(sc.get(), *shape, identity(), part.map, clip);
        // Counts the pixels that the whole figure covers beyond the clip. If there were few of
        // them, the clipped drawing could match without the clip having done anything.
        int outside = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (in) {
                    // Edges that start above the clip enter it from a rounded position.
                    ASSERT_NEAR(part.at(x, y), whole.at(x, y), 2) << x << "," << y;
                } else {
                    ASSERT_EQ(part.at(x, y), 0) << x << "," << y;
                    outside += whole.at(x, y) != 0;
                }
            }
        EXPECT_GT(outside, 100);
    }
}

TEST(ShapeRendering, RulesDecideTheWindingTwiceCentre) {
    auto shape = polygon(star(24, 22, 18, 5, 2));
    Map<uint8_t> nonzero(48, 44, 0), even_odd(48, 44, 0);
    std::unique_ptr<CScanConverter> sc(new_scan_converter());
    fill_shape_mask(sc.get(), *shape, identity(), nonzero.map, {0, 0, 48, 44});
    shape->flags |= kShapeEvenOdd;
    fill_shape_mask(sc.get(), *shape, identity(), even_odd.map, {0, 0, 48, 44});
    EXPECT_EQ(nonzero.at(24, 22), 255);
    // The tip is at (24, 4). Four rows below it the point is about 2.6 pixels wide, so pixel (24,
    // 8) is wholly covered and has winding number 1.
    EXPECT_EQ(even_odd.at(24, 22), 0);
    // A point of the star is filled either way.
    EXPECT_EQ(nonzero.at(24, 8), 255);
    EXPECT_EQ(even_odd.at(24, 8), 255);
}

TEST(ShapeRendering, SixteenBitFillsAndStrokes) {
    auto shape = polygon({{3.5, 2.5}, {26.25, 6}, {12, 21.75}});
    shape->fill_color = 0x00ff8040;
    shape->stroke_color = 0x8010f0a0;
    shape->stroke_width = 3 * kOne;
    // The join sits in the upper four bits of the style byte and the cap in the lower four, which
    // stay 0 here.
    shape->line_styles = kJoinRound << 4;
    const LongRect clip{0, 0, 32, 28};
    for (bool stroke : {false, true}) {
        SCOPED_TRACE(stroke);
        Map<uint16_t> dst(32, 28, 0x1234), want(32, 28, 0x1234);
        CapturingConverter sc;
        if (stroke)
            stroke_shape16(&sc, *shape, kCompositeNormal, identity(), dst.map, clip);
        else
            fill_shape16(&sc, *shape, kCompositeNormal, identity(), dst.map, clip);
        // A stroke reaches half its width beyond the path, 1.5 pixels here, so its device
        // rectangle is larger than that of the fill.
        const LongRect device = expected_device(shape->bounds, identity(), stroke ? 3 * kOne / 2 : 0, clip);
        ASSERT_EQ(sc.width, device.right - device.left);
        // The stroke colour 0x8010f0a0 packs to the channels 2, 30 and 20 with bit 15 set, written
        // out here so that the expected value does not come from the conversion itself. The
        // opacities are not set above, so both drawings are expected at full amount.
        for (int32_t y = 0; y < sc.height; ++y)
            composite_color16_fixed_coverage_row(
                kCompositeNormal, kOne, &want.at(device.left, device.top + y),
                stroke ? 0x8000 | (2 << 10) | (30 << 5) | 20 : 0x7e08,
                &sc.coverage[size_t(y) * size_t(sc.width)], int16_t(sc.width));
        EXPECT_EQ(dst.pixels, want.pixels);
        EXPECT_GT(std::count_if(sc.coverage.begin(), sc.coverage.end(), [](int32_t c) { return c >= kOne; }),
                  20);
    }
}

TEST(ShapeRendering, StrokesMatchTheSupersampledStroke) {
    struct Case {
        Cap cap;
        Join join;
        double limit;
    };
    // The two corners measure about 41 and 54 degrees, giving miter ratios 1 / sin(half the angle)
    // of about 2.9 and 2.2. A limit of 4 admits both miters and a limit of 1.5 neither, so the
    // last case exercises the fallback at both corners.
    const Case cases[] = {{Cap::Butt, Join::Miter, 4},
                          {Cap::Square, Join::Bevel, 4},
                          {Cap::Round, Join::Round, 4},
                          {Cap::Butt, Join::Miter, 1.5}};
    const std::vector<Pt> points = {{6.5, 8}, {34, 11.5}, {12, 26}, {38, 36}};
    const LongRect clip{0, 0, 46, 44};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(int(k.cap)) + " " + std::to_string(int(k.join)) + " " +
                     std::to_string(k.limit));
        CShape s;
        // The path is left open so that its two ends show the caps; the `false` in the reference
        // stroke says the same.
        s.BeginPath();
        s.MoveTo(px(points[0].x, points[0].y));
        for (size_t i = 1; i < points.size(); ++i)
            s.LineTo(px(points[i].x, points[i].y));
        s.flags |= kShapeStroked;
        s.stroke_width = 5 * kOne;
        s.line_styles = uint8_t((k.cap == Cap::Round    ? kCapRound
                                 : k.cap == Cap::Square ? kCapSquare
                                                        : kCapButt) |
                                (k.join == Join::Round   ? kJoinRound
                                 : k.join == Join::Bevel ? kJoinBevel
                                                         : kJoinMiter)
                                    << 4);
        s.miter_limit = Fixed(std::lround(k.limit * kOne));
        s.stroke_color = 0x00c08040;
        s.stroke_opacity = kOne;
        s.ComputeBounds();
        Map<uint32_t> dst(46, 44, 0xff000000), want(46, 44, 0xff000000);
        CapturingConverter sc;
        stroke_shape(&sc, s, kCompositeNormal, identity(), dst.map, clip, 0, 0, 0);
        const LongRect device = expected_device(s.bounds, identity(), 5 * kOne / 2, clip);
        ASSERT_EQ(sc.width, device.right - device.left);
        const StrokeRegion region({points, false, 2.5, k.cap, k.join, k.limit});
        const auto reference =
            stroke_reference::supersample(region, sc.width, sc.height, device.left, device.top);
        // Round parts are drawn as chords, which fall inside the true arc. The allowance is the
        // sagitta of a chord with a half angle of 0.75 * 40 = 30 degrees: 2.5 * (1 - cos 30) is
        // about 0.33 pixel. Butt and square ends with miter or bevel joins have only straight
        // sides and get no allowance.
        const double arc = k.cap == Cap::Round ? 2.5 * (1 - std::cos(0.75 * 2 * std::numbers::pi / 9)) : 0;
        EXPECT_LT(worst_difference(sc.Fractions(), reference), kSampling + arc);
        composite_expected(want, sc, device, kCompositeNormal, kOne, 0x00c08040);
        EXPECT_EQ(dst.pixels, want.pixels);
    }
}

TEST(ShapeRendering, MixedFillLaysTheMaskedColourOverTheMix) {
    auto shape = polygon({{2.5, 1.5}, {29.5, 3.25}, {27.75, 22.5}, {3.25, 20.5}});
    shape->fill_color = 0x00f02010;
    shape->fill_opacity = 0xe000;
    const uint32_t second = 0x00103080;
    const int32_t mix = 0x6000;
    Map<uint8_t> mask(10, 6, 0);
    // The values run from 0 to 240 and no two are equal, so a mask read with a shifted row or
    // column changes the result.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x)
            mask.at(x, y) = uint8_t(x * 25 + y * 3);
    const LongRect clip{0, 0, 32, 24};
    const LongRect device = expected_device(shape->bounds, identity(), 0, clip);
    // The mix, channel by channel, keeping the fill's top byte.
    uint32_t mixed = 0;
    // A mix of 0x6000 moves each channel three eighths of the way to the second colour. Red goes
    // from 240 by (-224 * 0x3000 + 0x4000) >> 15 = -84 to 156, green from 32 to 38 and blue from
    // 16 to 58, so `mixed` is 0x009c263a. The shift rounds the negative step down.
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t f = (0x00f02010 >> shift) & 0xff, s = (second >> shift) & 0xff;
        mixed |= uint32_t(std::min(255, f + (((s - f) * (mix >> 1) + 0x4000) >> 15))) << shift;
    }
    // The mask past the shape's right side, and from left of its left side, where spans start inside it.
    const LongRect mask_rects[] = {{22, 15, 32, 21}, {-1, 3, 9, 9}};
    for (const LongRect& mask_rect : mask_rects) {
        SCOPED_TRACE(mask_rect.left);
        Map<uint32_t> dst(32, 24, 0xff102030), want(32, 24, 0xff102030);
        CapturingConverter sc;
        fill_shape_mixed(&sc, *shape, kCompositeScreen, identity(), dst.map, clip, mask.map, mask_rect,
                         second, mix, kCompositeNormal);
        ASSERT_EQ(sc.width, device.right - device.left);
        for (int32_t y = 0; y < sc.height; ++y) {
            const int32_t row = device.top + y;
            // Every row starts again from the plain mix. The unmixed fill colour is laid over it
            // through the mask, at full opacity by the mask's own method, and only then does the
            // finished row go to the destination with the shape's coverage, opacity and method.
            // Laying the two colours on the destination one after the other would give other
            // pixels.
            std::vector<uint32_t> buffer(size_t(sc.width), mixed);
            const int32_t* coverage = &sc.coverage[size_t(y) * size_t(sc.width)];
            if (row >= mask_rect.top && row < mask_rect.bottom) {
                // Only where the row has coverage is the mask laid (outside it the pixels stay anyway).
                for (int32_t x = std::max(device.left, mask_rect.left);
                     x < std::min(device.right, mask_rect.right); ++x) {
                    if (coverage[x - device.left] == 0) continue;
                    composite_color_coverage_row(kCompositeNormal, kOne, &buffer[size_t(x - device.left)],
                                                 0x00f02010,
                                                 &mask.at(x - mask_rect.left, row - mask_rect.top), 1);
                }
            }
            composite_pixels_fixed_coverage_row(kCompositeScreen, 0xe000, &want.at(device.left, row),
                                                buffer.data(), coverage, int16_t(sc.width));
        }
        EXPECT_EQ(dst.pixels, want.pixels);
    }

    // Without its row buffer nothing is drawn.
    Map<uint32_t> untouched(32, 24, 0xff102030);
    CapturingConverter sc;
    {
        RefuseAllocation refuse(1);
        fill_shape_mixed(&sc, *shape, kCompositeScreen, identity(), untouched.map, clip, mask.map,
                         mask_rects[0], second, mix, kCompositeNormal);
    }
    // Begin was not reached, so the row buffer has to be obtained before the converter is started.
    // A failure after that could leave a figure half drawn.
    EXPECT_EQ(sc.begins, 0);
    EXPECT_TRUE(std::all_of(untouched.pixels.begin(), untouched.pixels.end(),
                            [](uint32_t p) { return p == 0xff102030; }));
}

// ---- Primitives
// --------------------------------------------------------------------------------------------

TEST(PrimitiveRendering, RotatedRectangleFillsTheSquareAroundIt) {
    // 45 degrees about (20, 20).
    const double c = std::cos(std::numbers::pi / 4);
    FixedMatrix m;
    // Turns about the origin. The centre is then mapped to see where it went, and the difference
    // is added as a translation, which brings (20, 20) back to its place whatever the rounding of
    // the matrix entries.
    m.Set(Fixed(std::lround(c * kOne)), Fixed(std::lround(c * kOne)), Fixed(std::lround(-c * kOne)),
          Fixed(std::lround(c * kOne)), 0, 0);
    FixedPoint centre = px(20, 20), mapped = centre;
    m.TransformPoint(mapped);
    m.Translate({centre.h - mapped.h, centre.v - mapped.v});
    const LongRect rect = px_rect(14, 16, 26, 24);
    LongRect box = rect;
    // Becomes the upright box around the turned rectangle. The fill is expected to cover all of
    // this box, area 200, and not the tilted 12 by 8 rectangle with its area of 96.
    m.TransformRect(box);

    Map<uint8_t> mask(40, 40, 0);
    Map<uint32_t> dst(40, 40, 0xff000000);
    CapturingConverter sc;
    fill_fixed_rect(&sc, rect, 0x00ffffff, kOne, kCompositeNormal, m, dst.map, {0, 0, 40, 40});
    const LongRect device = expected_device(rect, m, 0, {0, 0, 40, 40});
    const PolygonRegion region({{{box.left / 65536.0, box.top / 65536.0},
                                 {box.right / 65536.0, box.top / 65536.0},
                                 {box.right / 65536.0, box.bottom / 65536.0},
                                 {box.left / 65536.0, box.bottom / 65536.0}}},
                               true);
    const auto reference =
        stroke_reference::supersample(region, sc.width, sc.height, device.left, device.top);
    EXPECT_LT(worst_difference(sc.Fractions(), reference), kSampling);
    // The square around it is (6 + 4) sqrt 2 = 14.1 pixels a side.
    double area = 0;
    for (double f : sc.Fractions())
        area += f;
    EXPECT_NEAR(area, 200, 0.1);
}

TEST(PrimitiveRendering, OvalVerticesGrowWithTheRadius) {
    struct Case {
        double radius;
        size_t edges;
    };
    // The counts follow 2 pi / sqrt(0.5 / radius) cut to a whole number, kept between 8 and 300.
    // Radius 1 gives 8.9 and so 8, radius 10 gives 28.1 and so 28; radius 0.25 would give 4 and is
    // raised to 8, and radius 2000 would give 397 and is held at 300.
    const Case cases[] = {{1, 8}, {2000, 300}, {10, 28}, {0.25, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radius);
        CountingConverter sc;
        // Centred at 5000, the largest circle reaches 7000, still within the 16.16 range. It
        // extends far beyond the device rectangle, yet all 300 edges are expected, so an oval that
        // meets the rectangle is passed on whole.
        const LongRect rect = px_rect(5000 - k.radius, 5000 - k.radius, 5000 + k.radius, 5000 + k.radius);
        const LongRect device{4990, 4990, 5010, 5010};
        add_oval_edges(&sc, rect, identity(), device);
        ASSERT_EQ(sc.edges.size(), k.edges);
        // A closed clockwise polygon on the circle, the device's top-left pixel at the origin.
        double area2 = 0;
        for (size_t i = 0; i < sc.edges.size(); ++i) {
            const auto& [a, b] = sc.edges[i];
            // Compared exactly, with the last edge leading back to the first. A gap of even one
            // unit between neighbours would leave the outline open.
            EXPECT_EQ(b, sc.edges[(i + 1) % sc.edges.size()].first);
            // Edge coordinates count from the device rectangle's corner at 4990. Adding that and
            // taking off the centre gives the offset from the middle of the circle, whose length
            // must be the radius to within about one fixed-point unit, or in proportion for large
            // circles.
            const double x = a.h / 65536.0 + 4990 - 5000, y = a.v / 65536.0 + 4990 - 5000;
            EXPECT_NEAR(std::hypot(x, y), k.radius, 2e-5 * std::max(1.0, k.radius));
            // Sums the cross products of the edges, which gives twice the signed area. With y
            // growing downwards a positive sum means clockwise.
            area2 += a.h / 65536.0 * (b.v / 65536.0) - b.h / 65536.0 * (a.v / 65536.0);
        }
        EXPECT_GT(area2, 0); // clockwise on the screen
    }
    // The rows of an ellipse that miss the device rectangle add nothing.
    CountingConverter sc;
    add_oval_edges(&sc, px_rect(0, 0, 10, 10), identity(), {0, 20, 40, 40});
    EXPECT_TRUE(sc.edges.empty());
}

TEST(PrimitiveRendering, OvalMatchesItsPolygonAndTheEllipse) {
    Map<uint32_t> dst(44, 34, 0xff000000), want(44, 34, 0xff000000);
    CapturingConverter sc;
    const LongRect rect = px_rect(2.25, 3.5, 41.75, 30.25);
    fill_fixed_oval(&sc, rect, 0x00ff00ff, 0x8000, kCompositeNormal, identity(), dst.map, {0, 0, 44, 34});
    const LongRect device = expected_device(rect, identity(), 0, {0, 0, 44, 34});
    // From the rectangle 2.25 to 41.75 by 3.5 to 30.25: half the sides are the radii and the
    // midpoints the centre. The polygon allowance further down comes to about 0.06 pixel on top of
    // the sampling error.
    const double rx = 19.75, ry = 13.375, cx = 22, cy = 16.875;
    struct Ellipse {
        double rx, ry, cx, cy;
        bool Contains(Pt p) const { return std::pow((p.x - cx) / rx, 2) + std::pow((p.y - cy) / ry, 2) <= 1; }
        stroke_reference::Overlap Classify(const stroke_reference::Box&) const {
            return stroke_reference::Overlap::Mixed;
        }
    };
    const auto reference = stroke_reference::supersample(Ellipse{rx, ry, cx, cy}, sc.width, sc.height,
                                                         device.left, device.top, 8);
    // n = 2 pi / sqrt(0.5 / 19.75) = 39 vertices: the polygon falls inside by up to rx (1 - cos(pi / 39)).
    EXPECT_LT(worst_difference(sc.Fractions(), reference),
              2.0 / 8 + rx * (1 - std::cos(std::numbers::pi / 39)));
    composite_expected(want, sc, device, kCompositeNormal, 0x8000, 0x00ff00ff);
    EXPECT_EQ(dst.pixels, want.pixels);
}

TEST(PrimitiveRendering, QuadrilateralsByColourMaskAndTopByte) {
    const FixedPoint p0 = px(3.25, 2.5), p1 = px(28.5, 6.75), p2 = px(24.25, 25.5), p3 = px(5.5, 19.25);
    // The box around the four corners is passed separately from them and decides the device
    // rectangle; the corners only give the edges. It must therefore enclose all four.
    const LongRect bounds = px_rect(3.25, 2.5, 28.5, 25.5);
    const LongRect clip{0, 0, 32, 28};
    const PolygonRegion region({{{3.25, 2.5}, {28.5, 6.75}, {24.25, 25.5}, {5.5, 19.25}}}, true);

    Map<uint32_t> dst(32, 28, 0xff000000), want(32, 28, 0xff000000);
    CapturingConverter sc;
    fill_quad(&sc, bounds, p0, p1, p2, p3, 0x00406080, kOne, kCompositeNormal, identity(), dst.map, clip);
    const LongRect device = expected_device(bounds, identity(), 0, clip);
    const auto reference =
        stroke_reference::supersample(region, sc.width, sc.height, device.left, device.top);
    EXPECT_LT(worst_difference(sc.Fractions(), reference), kSampling);
    composite_expected(want, sc, device, kCompositeNormal, kOne, 0x00406080);
    EXPECT_EQ(dst.pixels, want.pixels);

    // Full amount and 0x5000, just under a third. The amount affects only how the coverage is
    // laid, so the coverage itself has to equal that of the colour fill both times.
    for (int32_t amount : {kOne, 0x5000}) {
        SCOPED_TRACE(amount);
        Map<uint8_t> mask(32, 28, 90);
        CapturingConverter sm;
        fill_quad_mask(&sm, bounds, p0, p1, p2, p3, amount, identity(), mask.map, clip);
        EXPECT_EQ(sm.coverage, sc.coverage);
        Map<uint32_t> alpha(32, 28, 0);
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 32; ++x)
                alpha.at(x, y) = uint32_t(x * 8) << 24 | 0x00abcdef;
        CapturingConverter sa;
        fill_quad_alpha(&sa, bounds, p0, p1, p2, p3, amount, identity(), alpha.map, clip);
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                uint8_t m = 90;
                uint32_t a = uint32_t(x * 8) << 24 | 0x00abcdef;
                if (x >= device.left && x < device.right && y >= device.top && y < device.bottom) {
                    // Coverage is indexed from the device rectangle's corner. Both expected values
                    // start from the untouched pixel and take this same coverage, one as a mask
                    // and one as an inverted top byte; pixels outside the rectangle keep what they
                    // had.
                    const int32_t c = sc.At(x - device.left, y - device.top);
                    union_mask_row(&m, &c, 1, amount);
                    union_inverted_row(&a, &c, 1, amount);
                    // Full coverage at full amount: the top byte says fully covered, whatever it was.
                    if (amount == kOne && c >= kOne) {
                        ASSERT_EQ(alpha.at(x, y) >> 24, 0u);
                    }
                }
                ASSERT_EQ(mask.at(x, y), m) << x << "," << y;
                ASSERT_EQ(alpha.at(x, y), a) << x << "," << y;
            }
    }
}

TEST(PrimitiveRendering, FrameIsTheRectangleLessItsInside) {
    FixedMatrix corner = identity();
    corner.Translate(px(1, 2));
    FixedMatrix m = identity();
    m.Translate(px(2, 1));
    Map<uint32_t> dst(36, 30, 0xff000000);
    std::unique_ptr<CScanConverter> sc(new_scan_converter());
    frame_fixed_rect(sc.get(), px_rect(2, 3, 28, 23), corner, 3 * kOne, 2 * kOne, 0x00a0b0c0, kOne,
                     kCompositeNormal, m, dst.map, {0, 0, 36, 30});
    // Moved by (3, 3) in all: outside (5, 6) - (31, 26), inside (8, 8) - (28, 24); whole pixels, each
    // covered fully once or not at all.
    uint32_t full = 0xff000000;
    const int32_t whole = kOne;
    // The expected colour comes from the compositor at full coverage, so the test depends on which
    // pixels are covered and not on the colour arithmetic.
    composite_color_fixed_coverage_row(kCompositeNormal, kOne, &full, 0x00a0b0c0, &whole, 1);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 36; ++x) {
            // The frame is 3 wide at the sides and 2 high at the top and bottom, so the inside
            // runs from 5 + 3 = 8 to 31 - 3 = 28 across and from 6 + 2 = 8 to 26 - 2 = 24 down.
            // Pixels within it must still hold the background.
            const bool outer = x >= 5 && x < 31 && y >= 6 && y < 26;
            const bool inner = x >= 8 && x < 28 && y >= 8 && y < 24;
            ASSERT_EQ(dst.at(x, y), outer && !inner ? full : 0xff000000u) << x << "," << y;
        }
}

} // namespace
