// Shape layers drawn by render_shape into a 1024 x 1024 32-bit map against cairo_fill and cairo_stroke of
// the same paths on an ARGB32 image surface, in one run: a 200-point star by the nonzero and by the
// even-odd rule, 2000 small ellipses (each its own shape), 100 glyph-like outlines (rounded letters of
// cubics with a hole each, compound shapes) and a round-joined, round-capped stroke of width 8 along a
// wave of 200 cubics. Black over opaque white on both sides, Cairo at its default anti-aliasing.
//
// Before timing, each case draws once on both sides and the total coverage must agree within 2 percent
// (the curves are flattened differently and Cairo samples its coverage, while render_shape computes area);
// a case that does not agree stops the program. Prints the ratios Cairo time / render_shape time after the
// runs: above 1 render_shape is faster. Each side sets its map back to white between iterations outside the
// timed part: the comparison is of the drawing, not of two ways of clearing 4 MB.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_render.h"

namespace {

constexpr int kSide = 1024;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr double kCoverageAgreement = 0.02;

Fixed fx(double v) {
    return Fixed(std::lround(v * 65536.0));
}

uint32_t hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// One contour: anchors with the controls of the segment leaving each.
struct contour {
    struct seg {
        double x, y, c1x, c1y, c2x, c2y;
    };
    std::vector<seg> points;
    bool open = false;
};

shape_layer* contour_shape(const contour& c) {
    shape_layer* s = new_shape_record();
    const auto n = static_cast<int16_t>(c.points.size());
    if (s == nullptr || alloc_shape_points(s, n) != 0) std::abort();
    path_point* p = shape_points(s);
    for (int16_t i = 0; i < n; ++i) {
        const contour::seg& q = c.points[size_t(i)];
        p[i] = path_point{path_point_cubic, {fx(q.x), fx(q.y)}, {fx(q.c1x), fx(q.c1y)}, {fx(q.c2x), fx(q.c2y)}, {0, 0, 0}};
    }
    p[n] = p[0];
    s->flags = c.open ? shape_flag_open : 0;
    s->fill_opacity = s->stroke_opacity = 0xFFFF;
    return s;
}

// A shape of the contours, the first the root: filled, or stroked with width 8 and round caps and joins.
shape_layer* make_shape(const std::vector<contour>& cs, bool even_odd, bool stroke) {
    shape_layer* root = contour_shape(cs[0]);
    for (size_t k = 1; k < cs.size(); ++k)
        list_insert_after(root->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(contour_shape(cs[k]))));
    root->flags |= stroke ? shape_flag_stroked : shape_flag_filled;
    if (even_odd) root->flags |= shape_flag_even_odd;
    root->cap_join = 0x11;
    root->stroke_width = 8 << 16;
    root->miter_limit = 7 << 16;
    compute_shape_bounds(root);
    return root;
}

contour straight(const std::vector<std::pair<double, double>>& pts) {
    contour c;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        c.points.push_back({a.first, a.second, a.first, a.second, b.first, b.second});
    }
    return c;
}

// A rounded box of four corner cubics joined by straight sides, clockwise, or the other way round.
contour rounded_box(double l, double t, double r, double b, double k, bool reverse) {
    const double m = 0.5523 * k;
    std::vector<contour::seg> cw = {
        {l + k, t, l + k, t, r - k, t},           {r - k, t, r - k + m, t, r, t + k - m},
        {r, t + k, r, t + k, r, b - k},           {r, b - k, r, b - k + m, r - k + m, b},
        {r - k, b, r - k, b, l + k, b},           {l + k, b, l + k - m, b, l, b - k + m},
        {l, b - k, l, b - k, l, t + k},           {l, t + k, l, t + k - m, l + k - m, t},
    };
    contour c;
    if (!reverse) {
        c.points = cw;
        return c;
    }
    // The same segments run backwards: each anchor is the old end, its controls swapped.
    const size_t n = cw.size();
    for (size_t i = 0; i < n; ++i) {
        const contour::seg& s = cw[n - 1 - i];
        const contour::seg& next = cw[(2 * n - i) % n];
        c.points.push_back({next.x, next.y, s.c2x, s.c2y, s.c1x, s.c1y});
    }
    return c;
}

struct bench_case {
    const char* name;
    std::vector<shape_layer*> shapes;
    bool stroke = false;
};

std::vector<bench_case>& cases() {
    static std::vector<bench_case> all = [] {
        std::vector<bench_case> out;
        std::vector<std::pair<double, double>> star;
        for (int i = 0; i < 400; ++i) {
            const double a = 2.0 * std::numbers::pi * i / 400, r = (i & 1) ? 200.0 : 500.0;
            star.push_back({512 + r * std::cos(a), 512 + r * std::sin(a)});
        }
        out.push_back({"star_nonzero", {make_shape({straight(star)}, false, false)}});
        out.push_back({"star_even_odd", {make_shape({straight(star)}, true, false)}});
        bench_case ellipses{"ellipses_2000", {}};
        for (uint32_t i = 0; i < 2000; ++i) {
            const uint32_t h = hash(i, 7);
            const double w = 4.0 + (h & 0xFF) / 16.0, ht = 4.0 + ((h >> 8) & 0xFF) / 16.0;
            const double left = ((h >> 16) & 0x3FF) * (kSide - 24) / 1024.0 + (hash(i, 8) & 3) / 4.0;
            const double top = (hash(i, 9) & 0x3FF) * (kSide - 24) / 1024.0 + (hash(i, 10) & 3) / 4.0;
            shape_layer* s = new_shape_record();
            if (s == nullptr || alloc_shape_points(s, 4) != 0) std::abort();
            make_ellipse_path(shape_points(s), LongRect{fx(left), fx(top), fx(left + w), fx(top + ht)});
            s->flags = shape_flag_filled;
            s->fill_opacity = 0xFFFF;
            compute_shape_bounds(s);
            ellipses.shapes.push_back(s);
        }
        out.push_back(std::move(ellipses));
        bench_case glyphs{"glyphs_100", {}};
        for (int i = 0; i < 100; ++i) {
            const double x = 20 + (i % 10) * 100.0 + (hash(i, 3) & 7), y = 20 + (i / 10) * 100.0 + (hash(i, 4) & 7);
            const double w = 40 + (hash(i, 5) & 31), h = 56 + (hash(i, 6) & 15);
            glyphs.shapes.push_back(make_shape({rounded_box(x, y, x + w, y + h, 14, false),
                                                rounded_box(x + 10, y + 12, x + w - 10, y + h - 12, 6, true)},
                                               false, false));
        }
        out.push_back(std::move(glyphs));
        contour wave;
        wave.open = true;
        for (int i = 0; i <= 200; ++i) {
            const double x = 20 + i * 4.9, y = 512 + 400 * std::sin(i * 0.7) * std::cos(i * 0.05);
            const double nx = 20 + (i + 1) * 4.9, ny = 512 + 400 * std::sin((i + 1) * 0.7) * std::cos((i + 1) * 0.05);
            wave.points.push_back({x, y, x + 1.6, y + 90, nx - 1.6, ny - 90});
        }
        bench_case stroke{"round_stroke_width_8", {make_shape({wave}, false, true)}, true};
        out.push_back(std::move(stroke));
        return out;
    }();
    return all;
}

struct ours {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSide) * kSide, kWhite);
    void draw(const bench_case& c) {
        reset();
        render(c);
    }
    void reset() { std::fill(pixels.begin(), pixels.end(), kWhite); }
    void render(const bench_case& c) {
        const Rect all{0, 0, kSide, kSide};
        for (shape_layer* s : c.shapes)
            render_shape(s, Point{0, 0}, 1, pixels.data(), kSide, kSide, all,
                         c.stroke ? kShapeStrokePart : kShapeFillPart, false, false);
    }
    double coverage() const {
        double sum = 0;
        for (uint32_t p : pixels)
            sum += 255 - (p & 0xFF);
        return sum;
    }
};

void append_path(cairo_t* cr, const shape_layer* s) {
    const path_point* p = shape_points(s);
    const auto v = [](Fixed f) { return f / 65536.0; };
    cairo_move_to(cr, v(p[0].anchor.h), v(p[0].anchor.v));
    const int n = shape_is_open(s) ? s->point_count - 1 : s->point_count;
    for (int i = 0; i < n; ++i) {
        const FixedPoint& end = p[i + 1].anchor;
        cairo_curve_to(cr, v(p[i].control1.h), v(p[i].control1.v), v(p[i].control2.h), v(p[i].control2.v), v(end.h),
                       v(end.v));
    }
    if (!shape_is_open(s)) cairo_close_path(cr);
    const list_node* head = &s->children;
    for (const list_node* k = head->next; k != head; k = k->next)
        append_path(cr, as_shape(as_layer(const_cast<list_node*>(k))));
}

struct theirs {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    ~theirs() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void draw(const bench_case& c) {
        reset();
        render(c);
    }
    void reset() {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_surface_flush(surface);
    }
    void render(const bench_case& c) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        for (shape_layer* s : c.shapes) {
            cairo_new_path(cr);
            cairo_set_fill_rule(cr, (s->flags & shape_flag_even_odd) ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            append_path(cr, s);
            if (c.stroke) {
                cairo_set_line_width(cr, s->stroke_width / 65536.0);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
        }
        cairo_surface_flush(surface);
    }
    double coverage() {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        double sum = 0;
        for (int y = 0; y < kSide; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < kSide; ++x)
                sum += 255 - (row[x] & 0xFF);
        }
        return sum;
    }
};

void check_agreement() {
    for (const bench_case& c : cases()) {
        ours a;
        theirs b;
        a.draw(c);
        b.draw(c);
        const double ca = a.coverage(), cb = b.coverage();
        const double diff = std::fabs(ca - cb) / std::max(cb, 1.0);
        std::printf("%-22s coverage: render_shape %.0f, Cairo %.0f (%.3f%% apart)\n", c.name, ca / 255, cb / 255,
                    100 * diff);
        if (diff > kCoverageAgreement) {
            std::fprintf(stderr, "%s: the two drawings disagree\n", c.name);
            std::exit(1);
        }
    }
}

void BM_render_shape(benchmark::State& state) {
    const bench_case& c = cases()[size_t(state.range(0))];
    ours a;
    for (auto _ : state) {
        state.PauseTiming();
        a.reset();
        state.ResumeTiming();
        a.render(c);
        benchmark::DoNotOptimize(a.pixels.data());
    }
    state.SetLabel(c.name);
}

void BM_cairo(benchmark::State& state) {
    const bench_case& c = cases()[size_t(state.range(0))];
    theirs b;
    for (auto _ : state) {
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
        b.render(c);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(b.surface));
    }
    state.SetLabel(c.name);
}

BENCHMARK(BM_render_shape)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cairo)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    check_agreement();
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nCairo time / render_shape time (above 1: render_shape is faster)\n");
        for (size_t i = 0; i < cases().size(); ++i) {
            const std::string k = "/" + std::to_string(i);
            const double mine = r.time_of("BM_render_shape" + k), peer = r.time_of("BM_cairo" + k);
            if (mine > 0 && peer > 0) std::printf("  %-22s %.2f\n", cases()[i].name, peer / mine);
        }
    });
}
