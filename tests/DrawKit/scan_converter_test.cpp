#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "DrawKit/scan_converter.h"

namespace {

constexpr int32_t kOne = 0x10000;

struct FixedPt {
    int32_t x, y; // 16.16
};
using Contour = std::vector<FixedPt>;
using Figure = std::vector<Contour>;

// What the span procedure was given, cell by cell, and whether it was called as promised: rows in
// increasing order, each at most once, never outside the target, never empty.
struct Canvas {
    int32_t w = 0, h = 0;
    std::vector<int32_t> coverage;
    std::vector<int32_t> rows_called;
    bool in_bounds = true;

    int32_t at(int32_t x, int32_t y) const { return coverage[size_t(y) * size_t(w) + size_t(x)]; }
};

void collect_span(void* context, int32_t row, int32_t x, int32_t count, const int32_t* values) {
    auto* canvas = static_cast<Canvas*>(context);
    if (row < 0 || row >= canvas->h || x < 0 || count <= 0 || x + count > canvas->w) {
        canvas->in_bounds = false;
        return;
    }
    canvas->rows_called.push_back(row);
    for (int32_t i = 0; i < count; ++i)
        canvas->coverage[size_t(row) * size_t(canvas->w) + size_t(x + i)] += values[i];
}

std::unique_ptr<CScanConverter> make_converter() {
    std::unique_ptr<CScanConverter> sc(new_scan_converter());
    EXPECT_NE(sc, nullptr);
    return sc;
}

void add_figure(CScanConverter& sc, const Figure& figure) {
    for (const Contour& c : figure)
        for (size_t i = 0; i < c.size(); ++i) {
            const FixedPt& a = c[i];
            const FixedPt& b = c[(i + 1) % c.size()];
            // Edges that miss every row are refused; the figure is still drawn from the rest.
            static_cast<void>(sc.AddLine(a.x, a.y, b.x, b.y));
        }
}

Canvas blank_canvas(int32_t w, int32_t h) {
    Canvas canvas;
    canvas.w = w;
    canvas.h = h;
    canvas.coverage.assign(size_t(w) * size_t(h), 0);
    return canvas;
}

Canvas render(CScanConverter& sc, uint8_t nonzero, int32_t w, int32_t h, const Figure& figure,
              bool* rendered = nullptr) {
    Canvas canvas = blank_canvas(w, h);
    EXPECT_TRUE(sc.Begin(nonzero, int16_t(w), int16_t(h)));
    add_figure(sc, figure);
    const bool ok = sc.Render(&canvas, collect_span);
    if (rendered) *rendered = ok;
    EXPECT_TRUE(canvas.in_bounds);
    EXPECT_TRUE(std::is_sorted(canvas.rows_called.begin(), canvas.rows_called.end()));
    EXPECT_EQ(std::adjacent_find(canvas.rows_called.begin(), canvas.rows_called.end()),
              canvas.rows_called.end());
    return canvas;
}

FixedPt px(double x, double y) {
    return {int32_t(std::lround(x * 65536)), int32_t(std::lround(y * 65536))};
}

Contour rect(double l, double t, double r, double b) {
    return {px(l, t), px(r, t), px(r, b), px(l, b)};
}

Contour reversed(Contour c) {
    std::reverse(c.begin(), c.end());
    return c;
}

// ---- The reference: exact areas computed here -----------------------------------------------------

struct Pt {
    double x, y;
};

std::vector<Pt> to_pixels(const Contour& c) {
    std::vector<Pt> out;
    for (const FixedPt& p : c)
        out.push_back({p.x / 65536.0, p.y / 65536.0});
    return out;
}

// Clips the polygon to one side of an axis line (Sutherland-Hodgman); the clipped polygon of a concave
// figure may run back along itself, which leaves its signed area right.
std::vector<Pt> clip_side(const std::vector<Pt>& poly, bool vertical, double at, bool keep_above) {
    std::vector<Pt> out;
    out.reserve(poly.size() + 2);
    const auto inside = [&](const Pt& p) {
        const double v = vertical ? p.x : p.y;
        return keep_above ? v >= at : v <= at;
    };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& a = poly[i];
        const Pt& b = poly[(i + 1) % poly.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            const double t = vertical ? (at - a.x) / (b.x - a.x) : (at - a.y) / (b.y - a.y);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

// Positive for a polygon running clockwise on the screen (y down).
double signed_area(const std::vector<Pt>& poly) {
    double sum = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& a = poly[i];
        const Pt& b = poly[(i + 1) % poly.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// The exact area of each pixel covered by a figure whose outlines run clockwise and holes
// counter-clockwise, as 16.16 coverage.
std::vector<double> exact_coverage(const Figure& figure, int32_t w, int32_t h) {
    std::vector<double> out(size_t(w) * size_t(h), 0.0);
    for (const Contour& c : figure) {
        const std::vector<Pt> poly = to_pixels(c);
        for (int32_t y = 0; y < h; ++y) {
            std::vector<Pt> band = clip_side(clip_side(poly, false, y, true), false, y + 1, false);
            if (band.empty()) continue;
            for (int32_t x = 0; x < w; ++x) {
                const std::vector<Pt> cell = clip_side(clip_side(band, true, x, true), true, x + 1, false);
                if (!cell.empty()) out[size_t(y) * size_t(w) + size_t(x)] += signed_area(cell) * kOne;
            }
        }
    }
    return out;
}

// The exact coverage of the pixels of row y by one clockwise outline given in pixels.
std::vector<double> exact_row(const std::vector<Pt>& poly, int32_t y, int32_t w) {
    std::vector<double> out(size_t(w), 0.0);
    const std::vector<Pt> band = clip_side(clip_side(poly, false, y, true), false, y + 1, false);
    if (band.empty()) return out;
    for (int32_t x = 0; x < w; ++x) {
        const std::vector<Pt> cell = clip_side(clip_side(band, true, x, true), true, x + 1, false);
        if (!cell.empty()) out[size_t(x)] += signed_area(cell) * kOne;
    }
    return out;
}

// How many edges of the outline have a bounding box meeting each pixel of row y.
std::vector<int32_t> edges_meeting_row(const Contour& c, int32_t y, int32_t w) {
    std::vector<int32_t> n(size_t(w), 0);
    const int64_t t = int64_t(y) << 16;
    for (size_t i = 0; i < c.size(); ++i) {
        const FixedPt& a = c[i];
        const FixedPt& b = c[(i + 1) % c.size()];
        if (std::max(a.y, b.y) < t || std::min(a.y, b.y) > t + kOne) continue;
        const int32_t from = std::max(0, (std::min(a.x, b.x) - kOne) >> 16);
        const int32_t to = std::min(w - 1, std::max(a.x, b.x) >> 16);
        for (int32_t x = from; x <= to; ++x)
            ++n[size_t(x)];
    }
    return n;
}

// The largest difference between the converter's coverage and a reference, in 16.16.
double max_error(const Canvas& canvas, const std::vector<double>& expected) {
    double worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(canvas.coverage[i] - expected[i]));
    return worst;
}

// A star-shaped polygon around (cx, cy) with vertices on the 17.15 grid, running clockwise on the screen
// (angles grow, y down).
Contour random_star(std::mt19937& rng, double cx, double cy, double r_min, double r_max) {
    std::uniform_int_distribution<int> count(5, 16);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = count(rng);
    Contour c;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.8 * unit(rng)) * 2 * M_PI / n;
        const double r = r_min + (r_max - r_min) * unit(rng);
        FixedPt p = px(cx + r * std::cos(a), cy + r * std::sin(a));
        p.x &= ~1;
        p.y &= ~1;
        c.push_back(p);
    }
    return c;
}

// ---- Tests -----------------------------------------------------------------------------------------

// Truncation of the partial areas, the rounded slopes and their steps from row to row stay within this
// many 16.16 units of a pixel (a thousandth of a pixel) for figures of a few dozen edges.
constexpr double kTruncation = 64;

// Each figure given both ways round: outlines clockwise and holes counter-clockwise, then every contour
// reversed.
TEST(ScanConverter, RandomPolygonsMatchTheirExactArea) {
    struct Case {
        const char* name;
        uint8_t nonzero;
        bool hole;
    };
    const Case cases[] = {
        {"nonzero", 1, false},
        {"even-odd", 0, false},
        {"nonzero with a hole", 1, true},
        {"even-odd with a hole", 0, true},
    };
    constexpr int32_t w = 24, h = 20;
    auto sc = make_converter();
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> cx(-6.0, w + 6.0), cy(-6.0, h + 6.0), size(2.0, 16.0);
    for (const Case& c : cases) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(testing::Message() << c.name << ", trial " << trial);
            const double x = cx(rng), y = cy(rng), r = size(rng);
            Figure figure{random_star(rng, x, y, r * 0.6, r)};
            if (c.hole) figure.push_back(reversed(random_star(rng, x, y, r * 0.1, r * 0.5)));
            const std::vector<double> exact = exact_coverage(figure, w, h);
            EXPECT_LE(max_error(render(*sc, c.nonzero, w, h, figure), exact), kTruncation);
            Figure backwards = figure;
            for (Contour& contour : backwards)
                contour = reversed(contour);
            EXPECT_LE(max_error(render(*sc, c.nonzero, w, h, backwards), exact), kTruncation)
                << "counter-clockwise";
        }
    }
}

// Rows crossed by many edges, whose order the converter carries from row to row: nested stars of many
// points (outlines clockwise, holes counter-clockwise), where edges enter and leave the order as the rows
// go down, and tilings of squares and slanted parallelograms whose neighbours share edges, so that every
// row has crossings at equal x. Both rules give the exact area, the figures partly outside the target.
TEST(ScanConverter, RowsOfManyCrossingsMatchTheirExactArea) {
    constexpr int32_t w = 40, h = 30;
    auto sc = make_converter();
    std::mt19937 rng(7031);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto nested_stars = [&](double cx, double cy, double r) {
        Figure figure;
        for (int ring = 0; ring < 6; ++ring, r *= 0.8) {
            const int n = 20 + int(rng() % 21);
            Contour c;
            for (int i = 0; i < n; ++i) {
                const double a = (i + 0.8 * unit(rng)) * 2 * M_PI / n;
                const double radius = r * (0.85 + 0.15 * unit(rng));
                c.push_back(px(cx + radius * std::cos(a), cy + radius * std::sin(a)));
            }
            figure.push_back(ring % 2 == 0 ? c : reversed(c));
        }
        return figure;
    };
    // Columns by rows of cells size wide, each row of cells moved right by slant.
    const auto tiling = [](double left, double top, double size, double slant, int columns, int rows) {
        Figure figure;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const double x = left + i * size + j * slant, y = top + j * size;
                figure.push_back(
                    {px(x, y), px(x + size, y), px(x + size + slant, y + size), px(x + slant, y + size)});
            }
        return figure;
    };
    struct Case {
        const char* name;
        Figure figure;
    };
    std::vector<Case> cases;
    for (int trial = 0; trial < 4; ++trial)
        cases.push_back(
            {"nested stars", nested_stars(8 + 24 * unit(rng), 6 + 18 * unit(rng), 14 + 8 * unit(rng))});
    // Circles of edges a third of a pixel long, as curves are flattened: rows where each outline's short
    // edges follow one another down the row, a ring whose two outlines share rows, and circles side by
    // side, one partly outside the target.
    const auto circle = [](double cx, double cy, double r, bool clockwise) {
        const int n = int(2 * M_PI * r * 3);
        Contour c;
        for (int i = 0; i < n; ++i) {
            const double a = (clockwise ? 1 : -1) * (i + 0.37) * 2 * M_PI / n;
            c.push_back(px(cx + r * std::cos(a), cy + r * std::sin(a)));
        }
        return c;
    };
    cases.push_back({"finely flattened circle", {circle(11.3, 9.6, 7.7, true)}});
    cases.push_back({"finely flattened ring", {circle(20.2, 14.1, 13.4, true), circle(20.6, 14.4, 6.1, false)}});
    cases.push_back({"finely flattened circles side by side",
                     {circle(9.6, 13.2, 9.1, true), circle(28.3, 15.8, 8.4, true), circle(38.5, 4.2, 6.3, true)}});
    cases.push_back({"squares", tiling(0.4, -1.3, 3.25, 0, 12, 10)});
    cases.push_back({"squares on whole pixels", tiling(0, 0, 3, 0, 14, 11)});
    cases.push_back({"parallelograms", tiling(-4.1, 0.7, 3.5, 0.75, 13, 8)});
    for (const Case& c : cases)
        for (uint8_t nonzero : {uint8_t(1), uint8_t(0)}) {
            SCOPED_TRACE(testing::Message() << c.name << ", nonzero " << int(nonzero));
            const Canvas got = render(*sc, nonzero, w, h, c.figure);
            EXPECT_LE(max_error(got, exact_coverage(c.figure, w, h)), kTruncation);
        }
}

TEST(ScanConverter, WholeRowRectangleFromOneAndAQuarter) {
    struct Case {
        const char* name;
        Contour outline;
        int32_t rows;
    };
    const Case cases[] = {
        {"inside the target", rect(1.25, 0, 3.75, 3), 3},
        {"clipped above and below", rect(1.25, -1, 3.75, 4), 3},
        {"given as floats", {}, 3},
    };
    auto sc = make_converter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        if (c.outline.empty()) {
            canvas.w = 6;
            canvas.h = 3;
            canvas.coverage.assign(18, 0);
            ASSERT_TRUE(sc->Begin(1, 6, 3));
            EXPECT_TRUE(sc->AddLineFloat(1.25f, 0.0f, 3.75f, 0.0f));
            EXPECT_TRUE(sc->AddLineFloat(3.75f, 0.0f, 3.75f, 3.0f));
            EXPECT_FALSE(sc->AddLineFloat(3.75f, 3.0f, 1.25f, 3.0f)); // starts at the row below the target
            EXPECT_TRUE(sc->AddLineFloat(1.25f, 3.0f, 1.25f, 0.0f));
            EXPECT_TRUE(sc->Render(&canvas, collect_span));
        } else {
            canvas = render(*sc, 1, 6, c.rows, {c.outline});
        }
        for (int32_t y = 0; y < c.rows; ++y) {
            SCOPED_TRACE(y);
            const int32_t row[6] = {0, canvas.at(1, y), canvas.at(2, y), canvas.at(3, y), 0, 0};
            EXPECT_EQ(canvas.at(0, y), 0);
            EXPECT_EQ(row[1], 0xC000);
            EXPECT_EQ(row[2], 0x10000);
            EXPECT_EQ(row[3], 0xC000);
            EXPECT_EQ(canvas.at(4, y), 0);
        }
    }
}

TEST(ScanConverter, SpanCallsCoverOnlyTheWrittenColumns) {
    auto sc = make_converter();
    struct Call {
        int32_t row, x, count;
    };
    std::vector<Call> calls;
    ASSERT_TRUE(sc->Begin(1, 10, 8));
    add_figure(*sc, {rect(1.25, 2, 3.75, 3.5)});
    ASSERT_TRUE(sc->Render(&calls, [](void* context, int32_t row, int32_t x, int32_t count, const int32_t*) {
        static_cast<std::vector<Call>*>(context)->push_back({row, x, count});
    }));
    ASSERT_EQ(calls.size(), 2u); // rows without coverage give no call
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[size_t(i)].row, 2 + i);
        EXPECT_EQ(calls[size_t(i)].x, 1);
        EXPECT_EQ(calls[size_t(i)].count, 3);
    }
}

TEST(ScanConverter, NestedSquaresByRule) {
    // Both clockwise: the inner square's winding is 2.
    const Figure figure{rect(1, 1, 9, 9), rect(3, 3, 7, 7)};
    auto sc = make_converter();
    const Canvas even_odd = render(*sc, 0, 10, 10, figure);
    const Canvas nonzero = render(*sc, 1, 10, 10, figure);
    EXPECT_EQ(even_odd.at(5, 5), 0);
    EXPECT_EQ(even_odd.at(2, 5), kOne);
    EXPECT_EQ(nonzero.at(5, 5), kOne);
    EXPECT_EQ(nonzero.at(2, 5), kOne);
    EXPECT_EQ(nonzero.at(0, 0), 0);
}

// A pentagram drawn as one self-crossing outline and filled by the nonzero rule, against the exact area of
// the star it encloses (given as one clockwise outline of ten points). The edges that cross the inner
// pentagon lie inside a run of winding 2 and bound nothing there: no seam may run along them. Only the
// pixels where two edges cross within a row may miss by more than a little. Coverage above full counts
// as full, as the span procedures take it.
TEST(ScanConverter, SelfCrossingOutlineByNonzeroLeavesNoSeam) {
    constexpr double kPi = 3.14159265358979323846;
    const auto at = [](double cx, double cy, double r, double degrees) {
        return px(cx + r * std::cos(degrees * kPi / 180), cy + r * std::sin(degrees * kPi / 180));
    };
    const double cx = 16.3, cy = 15.7, big = 13.2;
    const double small = big * std::cos(72 * kPi / 180) / std::cos(36 * kPi / 180);
    Contour pentagram, outline;
    for (int k = 0; k < 5; ++k) {
        pentagram.push_back(at(cx, cy, big, -90 + 144 * k));
        outline.push_back(at(cx, cy, big, -90 + 72 * k));
        outline.push_back(at(cx, cy, small, -54 + 72 * k));
    }
    constexpr int32_t w = 32, h = 32;
    auto sc = make_converter();
    const Canvas got = render(*sc, 1, w, h, {pentagram});
    const std::vector<double> exact = exact_coverage({outline}, w, h);
    int32_t off = 0;
    double worst = 0;
    for (size_t i = 0; i < exact.size(); ++i) {
        const double error = std::abs(std::min<double>(got.coverage[i], kOne) - exact[i]);
        worst = std::max(worst, error);
        if (error > kOne / 8) ++off;
    }
    EXPECT_LE(off, 6) << "worst " << worst / kOne;
    EXPECT_LE(worst, 0.4 * kOne);
}

TEST(ScanConverter, ParallelogramLeaningRight) {
    // One pixel of lean over eight rows: each boundary pixel holds a trapezoid.
    const Contour clockwise{px(2, 0), px(6, 0), px(7, 8), px(3, 8)};
    const Figure figure{clockwise};
    auto sc = make_converter();
    const Canvas got = render(*sc, 1, 10, 8, figure);
    const std::vector<double> exact = exact_coverage(figure, 10, 8);
    EXPECT_LE(max_error(got, exact), kTruncation);
    // Counter-clockwise, the same pixels.
    const Canvas ccw = render(*sc, 1, 10, 8, {reversed(clockwise)});
    EXPECT_LE(max_error(ccw, exact), kTruncation);
}

// The exact coverage of a figure of axis-aligned rectangles by a rule: each pixel cut along every side
// that passes through it, the winding taken at the middle of each piece (1 inside a clockwise rectangle,
// -1 inside a counter-clockwise one).
std::vector<double> rectangles_by_rule(const Figure& figure, uint8_t nonzero, int32_t w, int32_t h) {
    struct Box {
        double l, t, r, b;
        int winding;
    };
    std::vector<Box> boxes;
    for (const Contour& c : figure) {
        const std::vector<Pt> p = to_pixels(c);
        double l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
        for (const Pt& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            r = std::max(r, q.x);
            b = std::max(b, q.y);
        }
        boxes.push_back({l, t, r, b, signed_area(p) > 0 ? 1 : -1});
    }
    const auto cuts = [&](double from, bool across) {
        std::vector<double> at{from, from + 1};
        for (const Box& box : boxes) {
            const double sides[2] = {across ? box.l : box.t, across ? box.r : box.b};
            for (double v : sides)
                if (v > from && v < from + 1) at.push_back(v);
        }
        std::sort(at.begin(), at.end());
        return at;
    };
    std::vector<double> out(size_t(w) * size_t(h), 0.0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const std::vector<double> xs = cuts(x, true), ys = cuts(y, false);
            double area = 0;
            for (size_t j = 0; j + 1 < ys.size(); ++j)
                for (size_t i = 0; i + 1 < xs.size(); ++i) {
                    const double mx = (xs[i] + xs[i + 1]) / 2, my = (ys[j] + ys[j + 1]) / 2;
                    int winding = 0;
                    for (const Box& box : boxes)
                        if (mx > box.l && mx < box.r && my > box.t && my < box.b) winding += box.winding;
                    if (nonzero ? winding != 0 : (winding & 1) != 0)
                        area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
                }
            out[size_t(y) * size_t(w) + size_t(x)] = area * kOne;
        }
    return out;
}

// Exact coverage, whichever way each outline runs and however outlines overlap, by both rules: squares at
// fractional positions either way round, overlapping squares the same way and opposite ways, holes,
// sides that end inside another square's filled run, a pile of three, and slanted figures inside others.
// Rectangles are measured cut by cut; a slanted figure lies wholly inside a square, so its area adds to
// the square's or is taken from it.
TEST(ScanConverter, ExactCoverageOfOverlappingOutlines) {
    constexpr int32_t w = 16, h = 12;
    const Contour square = rect(1.25, 0.75, 6.5, 5.125);
    const Contour big = rect(1.5, 1.25, 8.5, 8.75);
    // Its left side ends inside big's run at 3.5 and 6.5; its top and bottom begin inside it.
    const Contour crossing_big = rect(3.25, 3.5, 12.75, 6.5);
    const Contour hole = rect(3.375, 3.625, 6.875, 6.125);
    const Contour triangle{px(4, 2.5), px(7.75, 5.25), px(2.625, 7.875)};
    const Contour frame = rect(1.5, 1.5, 9.5, 9.5);
    const std::vector<double> frame_area = exact_coverage({frame}, w, h);
    const std::vector<double> triangle_area = exact_coverage({triangle}, w, h);
    std::vector<double> frame_less_triangle(frame_area.size());
    for (size_t i = 0; i < frame_area.size(); ++i)
        frame_less_triangle[i] = frame_area[i] - triangle_area[i];
    struct Case {
        const char* name;
        Figure figure;
        uint8_t nonzero;
        std::vector<double> expected; // empty: the rectangles' own measure
    };
    const Case cases[] = {
        {"square clockwise", {square}, 1, {}},
        {"square counter-clockwise", {reversed(square)}, 1, {}},
        {"square counter-clockwise, even-odd", {reversed(square)}, 0, {}},
        {"overlapping squares clockwise", {big, crossing_big}, 1, {}},
        {"overlapping squares clockwise, even-odd", {big, crossing_big}, 0, {}},
        {"overlapping squares counter-clockwise", {reversed(big), reversed(crossing_big)}, 1, {}},
        {"overlapping squares opposite ways", {big, reversed(crossing_big)}, 1, {}},
        {"overlapping squares opposite ways, even-odd", {reversed(big), crossing_big}, 0, {}},
        {"hole", {big, reversed(hole)}, 1, {}},
        {"hole, even-odd", {big, reversed(hole)}, 0, {}},
        {"hole given the same way round", {big, hole}, 1, {}},
        {"hole given the same way round, even-odd", {reversed(big), reversed(hole)}, 0, {}},
        {"three squares piled", {big, crossing_big, hole}, 1, {}},
        {"three squares piled, even-odd", {big, crossing_big, hole}, 0, {}},
        {"triangle inside a square, same way", {frame, triangle}, 1, frame_area},
        {"triangle inside a square, same way, even-odd", {frame, triangle}, 0, frame_less_triangle},
        {"triangle inside a square, opposite ways", {frame, reversed(triangle)}, 1, frame_less_triangle},
        {"triangle inside a square counter-clockwise", {reversed(frame), triangle}, 1, frame_less_triangle},
    };
    auto sc = make_converter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas got = render(*sc, c.nonzero, w, h, c.figure);
        const std::vector<double> expected =
            c.expected.empty() ? rectangles_by_rule(c.figure, c.nonzero, w, h) : c.expected;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                EXPECT_NEAR(got.at(x, y), expected[size_t(y) * size_t(w) + size_t(x)], kTruncation)
                    << "pixel " << x << "," << y;
    }
}

// A pentagram as one self-crossing outline: by the nonzero rule its star, by the even-odd rule the star
// without the pentagon in its middle, where the winding is 2.
TEST(ScanConverter, SelfCrossingOutlineByEitherRule) {
    constexpr double kPi = 3.14159265358979323846;
    const auto at = [](double cx, double cy, double r, double degrees) {
        return px(cx + r * std::cos(degrees * kPi / 180), cy + r * std::sin(degrees * kPi / 180));
    };
    const double cx = 12.3, cy = 11.7, big = 10.2;
    const double small = big * std::cos(72 * kPi / 180) / std::cos(36 * kPi / 180);
    Contour pentagram, star, pentagon;
    for (int k = 0; k < 5; ++k) {
        pentagram.push_back(at(cx, cy, big, -90 + 144 * k));
        star.push_back(at(cx, cy, big, -90 + 72 * k));
        star.push_back(at(cx, cy, small, -54 + 72 * k));
        pentagon.push_back(at(cx, cy, small, -54 + 72 * k));
    }
    constexpr int32_t w = 25, h = 24;
    const std::vector<double> star_area = exact_coverage({star}, w, h);
    std::vector<double> rim = star_area;
    const std::vector<double> middle = exact_coverage({pentagon}, w, h);
    for (size_t i = 0; i < rim.size(); ++i)
        rim[i] -= middle[i];
    auto sc = make_converter();
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "counter-clockwise" : "clockwise");
        const Contour outline = backwards ? reversed(pentagram) : pentagram;
        // The crossings lie where the rounded edges meet, within a few units of the star's corners.
        EXPECT_LE(max_error(render(*sc, 1, w, h, {outline}), star_area), 2 * kTruncation);
        EXPECT_LE(max_error(render(*sc, 0, w, h, {outline}), rim), 2 * kTruncation);
    }
}

TEST(ScanConverter, RefusesEdgesThatMissEveryRow) {
    auto sc = make_converter();
    ASSERT_TRUE(sc->Begin(1, 10, 10));
    EXPECT_FALSE(sc->AddLine(0, -5 * kOne, 5 * kOne, -kOne / 2)); // wholly above row 0
    EXPECT_FALSE(sc->AddLine(0, 10 * kOne, 5 * kOne, 12 * kOne)); // starts at row 10 of 10
    EXPECT_TRUE(sc->AddLine(0, -5 * kOne, 5 * kOne, kOne / 2));
    EXPECT_TRUE(sc->AddLine(0, 9 * kOne, 5 * kOne, 12 * kOne));
    Canvas canvas;
    canvas.w = canvas.h = 10;
    canvas.coverage.assign(100, 0);
    EXPECT_TRUE(sc->Render(&canvas, collect_span));
    EXPECT_FALSE(sc->Begin(1, -1, 10));
    EXPECT_FALSE(sc->Begin(1, 10, -1));
}

void expect_only_pixel_1_1(const Canvas& canvas) {
    for (int32_t y = 0; y < canvas.h; ++y)
        for (int32_t x = 0; x < canvas.w; ++x)
            EXPECT_EQ(canvas.at(x, y), x == 1 && y == 1 ? kOne : 0) << x << "," << y;
}

TEST(ScanConverter, SingleEdgeDrawsNothing) {
    auto sc = make_converter();
    ASSERT_TRUE(sc->Begin(1, 8, 8));
    EXPECT_TRUE(sc->AddLine(3 * kOne, kOne, 3 * kOne, 6 * kOne));
    Canvas unused;
    EXPECT_FALSE(sc->Render(&unused, collect_span));
    EXPECT_TRUE(unused.rows_called.empty());
    expect_only_pixel_1_1(render(*sc, 1, 8, 8, {rect(1, 1, 2, 2)}));
}

TEST(ScanConverter, DrawingBegunAgainWithoutRenderingLeavesNoTrace) {
    // The abandoned drawing's last two edges start in row 1, where the next drawing's edges start too.
    auto sc = make_converter();
    ASSERT_TRUE(sc->Begin(1, 8, 8));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(sc->AddLine(3 * kOne, 5 * kOne, 3 * kOne, 7 * kOne));
    EXPECT_TRUE(sc->AddLine(4 * kOne, kOne, 4 * kOne, 6 * kOne));
    EXPECT_TRUE(sc->AddLine(6 * kOne, 6 * kOne, 6 * kOne, kOne));
    expect_only_pixel_1_1(render(*sc, 1, 8, 8, {rect(1, 1, 2, 2)}));
}

// Input no caller should give still leaves the program running: a slope too steep for its 16.16 quotient,
// and a pile of same-signed edges in one cell, wrap in 32 bits.
TEST(ScanConverter, ExtremeInputWrapsInsteadOfStopping) {
    auto sc = make_converter();
    Canvas canvas;
    canvas.w = canvas.h = 4;
    canvas.coverage.assign(16, 0);
    ASSERT_TRUE(sc->Begin(1, 4, 4));
    // Nearly 65536 pixels across in just under two rows, starting above the target.
    EXPECT_TRUE(sc->AddLine(INT32_MAX, -131068, INT32_MIN, 2));
    EXPECT_TRUE(sc->AddLine(INT32_MIN, 2, INT32_MAX, -131068));
    EXPECT_TRUE(sc->Render(&canvas, collect_span));
    EXPECT_TRUE(canvas.in_bounds);

    ASSERT_TRUE(sc->Begin(1, 2, 2));
    for (int32_t i = 0; i < 70000; ++i)
        ASSERT_TRUE(sc->AddLine(0, 0, kOne, 0));
    canvas.w = canvas.h = 2;
    canvas.coverage.assign(4, 0);
    EXPECT_TRUE(sc->Render(&canvas, collect_span));
    EXPECT_TRUE(canvas.in_bounds);
}

// A polygon of n edges around a circle, clockwise on the screen.
Contour circle(int32_t n, double cx, double cy, double r) {
    Contour c;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        c.push_back(px(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return c;
}

TEST(ScanConverter, DrawingsOfManyEdgesRender) {
    // Counts that a 16-bit edge count would read as negative or as one.
    auto sc = make_converter();
    for (int32_t n : {32768, 40000, 65537}) {
        SCOPED_TRACE(n);
        const Contour c = circle(n, 50, 50, 40);
        bool rendered = false;
        const Canvas got = render(*sc, 1, 100, 100, {c}, &rendered);
        EXPECT_TRUE(rendered);
        // Each edge's partial areas are truncated by at most about a unit of 1/32768 pixel.
        const std::vector<Pt> poly = to_pixels(c);
        double total = 0;
        for (int32_t v : got.coverage)
            total += v;
        EXPECT_NEAR(total / kOne, signed_area(poly), 0.5 + 2.0 * n / 32768);
        for (int32_t y : {10, 30, 50}) {
            const std::vector<double> exact = exact_row(poly, y, 100);
            const std::vector<int32_t> edges = edges_meeting_row(c, y, 100);
            for (int32_t x = 0; x < 100; ++x)
                EXPECT_NEAR(got.at(x, y), exact[size_t(x)], kTruncation + 4.0 * edges[size_t(x)])
                    << x << "," << y;
        }
    }
}

// The part of the polygon inside the convex clockwise outline q (Sutherland-Hodgman against each side).
std::vector<Pt> inside_convex(std::vector<Pt> poly, const std::vector<Pt>& q) {
    for (size_t i = 0; i < q.size() && !poly.empty(); ++i) {
        const Pt& a = q[i];
        const Pt& b = q[(i + 1) % q.size()];
        // Clockwise on the screen with y down: inside is where the cross product is positive.
        const auto side = [&](const Pt& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        std::vector<Pt> out;
        for (size_t k = 0; k < poly.size(); ++k) {
            const Pt& c = poly[k];
            const Pt& d = poly[(k + 1) % poly.size()];
            const double sc = side(c), sd = side(d);
            if (sc >= 0) out.push_back(c);
            if ((sc >= 0) != (sd >= 0)) {
                const double t = sc / (sc - sd);
                out.push_back({c.x + t * (d.x - c.x), c.y + t * (d.y - c.y)});
            }
        }
        poly = std::move(out);
    }
    return poly;
}

// Contours of many short edges lie along one another, the same way or opposite ways round, overlapping
// or touching, so that the pieces of one row fall into clusters that change the winding by one, by
// two, or both ways: each pixel has the exact area by both rules, measured from the two clockwise
// polygons and their overlap. A tall slanted sliver checks the edges' x stepped over thousands of rows.
TEST(ScanConverter, OutlinesOfShortEdgesAlongOneAnother) {
    constexpr int32_t w = 24, h = 20;
    // Vertices on the 17.15 grid, where the converter keeps them.
    const auto on_grid = [](Contour c) {
        for (FixedPt& p : c) {
            p.x &= ~1;
            p.y &= ~1;
        }
        return c;
    };
    const Contour a = on_grid(circle(40, 10.3, 9.7, 7.2));
    const Contour near_a = on_grid(circle(40, 10.55, 9.9, 7.2));
    const Contour apart = on_grid(circle(40, 12.4, 10.1, 7.2));
    const Contour inner = on_grid(circle(36, 10.4, 9.8, 6.8));
    // One outline that runs round a, over to apart's first point and round it, and back the same way:
    // it touches itself along the way across.
    Contour joined = a;
    joined.push_back(a[0]);
    joined.insert(joined.end(), apart.begin(), apart.end());
    joined.push_back(apart[0]);
    const auto area_of = [&](const Contour& c) { return exact_coverage({c}, w, h); };
    const auto overlap = [&](const Contour& c, const Contour& d) {
        const std::vector<Pt> both = inside_convex(to_pixels(c), to_pixels(d));
        std::vector<double> out(size_t(w) * size_t(h), 0.0);
        if (both.size() < 3) return out;
        for (int32_t y = 0; y < h; ++y) {
            const std::vector<double> row = exact_row(both, y, w);
            std::copy(row.begin(), row.end(), out.begin() + ptrdiff_t(y) * w);
        }
        return out;
    };
    // Coverage as c1 * first + c2 * second + c3 * their overlap.
    const auto mix = [&](const Contour& c, const Contour& d, double k1, double k2, double k3) {
        const std::vector<double> one = area_of(c), two = area_of(d), both = overlap(c, d);
        std::vector<double> out(one.size());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = k1 * one[i] + k2 * two[i] + k3 * both[i];
        return out;
    };
    // Two triangles the same way round, one inside the other, their tips at one x in one row: each side of
    // the tips has two pieces at the same heights. A bar beside them puts a gap in the row.
    const Contour bar = rect(1.25, 0.5, 3.5, 6.25);
    const Contour cap = on_grid({px(10, 1.25), px(14.5, 5.5), px(5.5, 5.5)});
    const Contour inner_cap = on_grid({px(10, 1.75), px(12.5, 4.5), px(7.5, 4.5)});
    const auto sum = [&](std::initializer_list<std::pair<double, const Contour*>> terms) {
        std::vector<double> out(size_t(w) * size_t(h), 0.0);
        for (const auto& [k, c] : terms) {
            const std::vector<double> one = area_of(*c);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] += k * one[i];
        }
        return out;
    };
    struct Case {
        const char* name;
        Figure figure;
        uint8_t nonzero;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"one outline", {a}, 1, area_of(a)},
        {"nested tips the same way", {bar, cap, inner_cap}, 1, sum({{1, &bar}, {1, &cap}})},
        {"nested tips the same way, even-odd", {bar, cap, inner_cap}, 0,
         sum({{1, &bar}, {1, &cap}, {-1, &inner_cap}})},
        {"nested tips, the inner the other way", {bar, cap, reversed(inner_cap)}, 1,
         sum({{1, &bar}, {1, &cap}, {-1, &inner_cap}})},
        {"one outline counter-clockwise, even-odd", {reversed(a)}, 0, area_of(a)},
        {"a quarter pixel apart, the same way", {a, near_a}, 1, mix(a, near_a, 1, 1, -1)},
        {"a quarter pixel apart, the same way, even-odd", {a, near_a}, 0, mix(a, near_a, 1, 1, -2)},
        {"a quarter pixel apart, opposite ways", {a, reversed(near_a)}, 1, mix(a, near_a, 1, 1, -2)},
        {"two pixels apart, the same way", {reversed(a), reversed(apart)}, 1, mix(a, apart, 1, 1, -1)},
        {"two pixels apart, the same way, even-odd", {a, apart}, 0, mix(a, apart, 1, 1, -2)},
        {"hole the same way round", {a, inner}, 1, area_of(a)},
        {"hole the same way round, even-odd", {a, inner}, 0, mix(a, inner, 1, -1, 0)},
        {"hole the other way round", {reversed(a), inner}, 1, mix(a, inner, 1, -1, 0)},
        {"outline touching itself", {joined}, 1, mix(a, apart, 1, 1, -1)},
        {"outline touching itself, even-odd", {reversed(joined)}, 0, mix(a, apart, 1, 1, -2)},
    };
    auto sc = make_converter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(max_error(render(*sc, c.nonzero, w, h, c.figure), c.expected), kTruncation);
    }

    constexpr int32_t tall = 3000;
    const Contour sliver = on_grid({px(1.3, -2.25), px(4.1, -2.25), px(1234.567 + 4.1, tall + 3.5),
                                    px(1234.567 + 1.3, tall + 3.5)});
    const Canvas got = render(*sc, 1, 1300, tall, {sliver});
    const std::vector<Pt> poly = to_pixels(sliver);
    for (int32_t y : {0, 1, 1499, 2998, 2999}) {
        SCOPED_TRACE(y);
        const std::vector<double> exact = exact_row(poly, y, 1300);
        for (int32_t x = 0; x < 1300; ++x)
            ASSERT_NEAR(got.at(x, y), exact[size_t(x)], kTruncation) << x;
    }
}

TEST(ScanConverter, RowsCrossedByMoreThan32767Edges) {
    // 16384 one-pixel teeth: 32768 crossings in every row they span. Their edges go in shuffled, so that
    // the crossings must be sorted to pair up.
    constexpr int32_t w = 32767, h = 3, teeth = 16384;
    std::vector<int32_t> order(teeth);
    for (int32_t i = 0; i < teeth; ++i)
        order[size_t(i)] = i;
    std::mt19937 rng(5);
    auto sc = make_converter();
    for (uint8_t nonzero : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(nonzero));
        ASSERT_TRUE(sc->Begin(nonzero, w, h));
        std::shuffle(order.begin(), order.end(), rng);
        for (int32_t i : order) {
            EXPECT_TRUE(sc->AddLine(2 * i * kOne, kOne / 2, (2 * i + 1) * kOne, kOne / 2));
            EXPECT_TRUE(sc->AddLine((2 * i + 1) * kOne, 5 * kOne / 2, 2 * i * kOne, 5 * kOne / 2));
            EXPECT_TRUE(sc->AddLine(2 * i * kOne, 5 * kOne / 2, 2 * i * kOne, kOne / 2));
        }
        std::shuffle(order.begin(), order.end(), rng);
        for (int32_t i : order)
            EXPECT_TRUE(sc->AddLine((2 * i + 1) * kOne, kOne / 2, (2 * i + 1) * kOne, 5 * kOne / 2));
        Canvas got;
        got.w = w;
        got.h = h;
        got.coverage.assign(size_t(w) * h, 0);
        ASSERT_TRUE(sc->Render(&got, collect_span));
        for (int32_t x = 0; x < w; ++x) {
            ASSERT_EQ(got.at(x, 1), x % 2 == 0 ? kOne : 0) << x;
            ASSERT_EQ(got.at(x, 0), x % 2 == 0 ? kOne / 2 : 0) << x;
        }
    }
}

// A figure and the winding inside its outlines when they lie apart, or 0.
struct WindingCase {
    const char* name;
    Figure figure;
    int32_t sign;
};

// Outlines that neither cross nor touch and whose inside has one winding are filled piece by piece, without
// bands; anything else must be left to the rule. Each figure's answer, then its coverage by the nonzero rule:
// never more than a whole pixel, and where a figure is answered for, its exact area.
TEST(ScanConverter, OutlinesApartWithOneWindingInside) {
    const auto polygon = [](std::initializer_list<std::pair<double, double>> pts) {
        Contour c;
        for (const auto& [x, y] : pts)
            c.push_back(px(x, y));
        return c;
    };
    const auto ring_of = [](double cx, double cy, double r, int n) {
        Contour c;
        for (int i = 0; i < n; ++i)
            c.push_back(px(cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n)));
        return c;
    };
    Contour star;
    for (int i = 0; i < 40; ++i)
        star.push_back(px(20 + ((i & 1) ? 6.0 : 14.0) * std::cos(2 * M_PI * i / 40),
                          15 + ((i & 1) ? 6.0 : 14.0) * std::sin(2 * M_PI * i / 40)));
    const WindingCase cases[] = {
        {"a square clockwise", {rect(2, 2, 10, 10)}, -1},
        {"a square counter-clockwise", {reversed(rect(2, 2, 10, 10))}, 1},
        {"a square with a hole wound against it", {rect(2, 2, 20, 20), reversed(rect(6, 6, 10, 10))}, -1},
        {"a hole wound the same way", {rect(2, 2, 20, 20), rect(6, 6, 10, 10)}, 0},
        {"three nested, alternating", {rect(2, 2, 28, 28), reversed(rect(5, 5, 25, 25)), rect(8, 8, 22, 22)}, -1},
        {"two apart, the same way", {rect(2, 2, 8, 8), rect(12, 2, 18, 8)}, -1},
        {"two apart, opposite ways", {rect(2, 2, 8, 8), reversed(rect(12, 2, 18, 8))}, 0},
        {"overlapping rectangles", {rect(2, 2, 12, 8), rect(6, 4, 16, 12)}, 0},
        {"a cross of two bars", {rect(2, 8, 30, 12), rect(14, 2, 18, 20)}, 0},
        {"sharing a side", {rect(2, 2, 8, 8), rect(8, 2, 14, 8)}, 0},
        {"touching at a corner", {rect(2, 2, 8, 8), rect(8, 8, 14, 14)}, 0},
        {"a hole along its outline", {rect(2, 2, 20, 20), reversed(rect(2, 6, 10, 10))}, 0},
        {"a hole's corner on its outline", {rect(2, 2, 20, 20), polygon({{2, 10}, {8, 14}, {8, 6}})}, 0},
        {"a bow tie", {polygon({{2, 2}, {10, 10}, {10, 2}, {2, 10}})}, 0},
        {"overlapping diamonds", {polygon({{10, 4}, {16, 10}, {10, 16}, {4, 10}}), polygon({{15, 6}, {21, 12}, {15, 18}, {9, 12}})}, 0},
        {"a diamond in a diamond", {polygon({{10, 2}, {18, 10}, {10, 18}, {2, 10}}), polygon({{10, 6}, {6, 10}, {10, 14}, {14, 10}})}, -1},
        {"a spike back along itself", {polygon({{2, 2}, {10, 2}, {10, 10}, {16, 16}, {10, 10}, {2, 10}})}, 0},
        {"partly above the target, an edge kept aside", {rect(2, -8, 10, 5)}, -1},
        {"a star of 40 points", {star}, -1},
        {"a ring of short edges", {ring_of(20, 15, 12, 96), reversed(ring_of(20, 15, 7, 64))}, -1},
    };
    constexpr int32_t w = 40, h = 30;
    auto sc = make_converter();
    for (const WindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sc->Begin(1, w, h));
        add_figure(*sc, c.figure);
        EXPECT_EQ(sc->OneWindingSign(), c.sign);
        const Canvas canvas = render(*sc, 1, w, h, c.figure);
        for (int32_t v : canvas.coverage)
            EXPECT_LE(v, kOne + int32_t(kTruncation));
        if (c.sign != 0) {
            Figure clockwise = c.figure;
            if (c.sign > 0)
                for (Contour& contour : clockwise)
                    contour = reversed(contour);
            EXPECT_LE(max_error(canvas, exact_coverage(clockwise, w, h)), kTruncation);
        }
    }
    // An outline left open is not answered for.
    ASSERT_TRUE(sc->Begin(1, w, h));
    const Contour square = rect(2, 2, 10, 10);
    for (size_t i = 0; i + 1 < square.size(); ++i)
        EXPECT_TRUE(sc->AddLine(square[i].x, square[i].y, square[i + 1].x, square[i + 1].y));
    EXPECT_EQ(sc->OneWindingSign(), 0);
}

} // namespace

namespace {

// A figure moved by (dx, dy) in 16.16.
Figure moved(const Figure& figure, int32_t dx, int32_t dy) {
    Figure out = figure;
    for (Contour& c : out)
        for (FixedPt& p : c) {
            p.x += dx;
            p.y += dy;
        }
    return out;
}

TEST(ScanConverter, OneWindingFilledAlikeEdgeByEdgeAndRowByRow) {
    // Small drawings of one winding are filled edge by edge in a block of cells, large ones row by row:
    // the same figures in a target too wide for the block must give the same coverage where both reach
    // (the last runs past the narrow target's right side).
    const Figure figures[] = {
        {rect(2, 2, 20, 20), reversed(rect(6, 6, 10, 10))},
        {{px(10.3, 1.2), px(18.7, 10.1), px(10.5, 18.9), px(1.6, 10.4)}},
        {rect(2.25, -6.5, 9.75, 5.5)},
        {{px(3.1, 0.4), px(30.8, 2.6), px(29.2, 3.1), px(2.7, 1.1)}},
        {{px(5.5, 2.25), px(6.0, 27.75), px(5.75, 28.0), px(5.25, 2.5)}},
        {rect(-4.5, 3.5, 12.25, 12.5), rect(30.5, 4.25, 44.75, 9.5)},
    };
    constexpr int32_t h = 30;
    auto sc = make_converter();
    for (size_t i = 0; i < std::size(figures); ++i) {
        SCOPED_TRACE(i);
        const Canvas small = render(*sc, 1, 40, h, figures[i]);
        ASSERT_NE(sc->one_winding, 0);
        const Canvas wide = render(*sc, 1, 400, h, figures[i]);
        ASSERT_NE(sc->one_winding, 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(small.at(x, y), wide.at(x, y)) << x << ", " << y;
    }
}

} // namespace

namespace {

std::vector<ScanLine> lines_of(const Figure& figure) {
    std::vector<ScanLine> lines;
    for (const Contour& c : figure)
        for (size_t i = 0; i < c.size(); ++i)
            lines.push_back({c[i].x, c[i].y, c[(i + 1) % c.size()].x, c[(i + 1) % c.size()].y});
    return lines;
}

TEST(ScanConverter, RunsOfLinesDrawnAgainKeepTheirAnswer) {
    const WindingCase cases[] = {
        {"a square", {rect(2, 2, 10, 10)}, -1},
        {"a square with a hole", {rect(2, 2, 10, 10), reversed(rect(4, 4, 6, 6))}, -1},
        {"a hole the same way", {rect(2, 2, 10, 10), rect(4, 4, 6, 6)}, 0},
        {"a square the other way", {reversed(rect(2, 2, 10, 10))}, 1},
        {"a diamond partly left of the target", {{px(1, 2), px(7, 8), px(1, 14), px(-5, 8)}}, -1},
        {"a square partly below the target", {rect(3.5, 12.25, 9.5, 26)}, -1},
        // Slanted lines inside the target, across one row or many and one column side or many.
        {"a leaning four-sided figure", {{px(3.3, 2.1), px(14.7, 5.6), px(9.2, 17.4), px(1.6, 11.9)}}, -1},
        {"a ring of chords", {circle(40, 11.6, 9.3, 7.7), reversed(circle(23, 11.2, 9.9, 3.1))}, -1},
        {"a thin sliver across the target", {{px(1.2, 3.3), px(21.7, 6.1), px(21.9, 6.8), px(1.1, 4.0)}}, -1},
    };
    struct Offset {
        int32_t dx, dy;
    };
    // Whole 17.15 steps, and half a step, which is never taken for the same run moved.
    const Offset offsets[] = {{0, 0}, {3 * 1024, 5 * 1024}, {5 * kOne + 2, 3 * kOne + 6}, {-2 * kOne, 1 * kOne},
                              {1, 1}, {0, 0}};
    struct Target {
        int32_t w, h;
    };
    // A target too large for a block of cells is filled row by row.
    const Target targets[] = {{24, 20}, {400, 40}};
    auto sc = make_converter();
    auto plain = make_converter();
    for (const Target& t : targets)
        for (const WindingCase& c : cases) {
            forget_remembered_windings();
            const std::vector<ScanLine> run = lines_of(c.figure);
            for (const Offset& o : offsets) {
                SCOPED_TRACE(::testing::Message() << c.name << " moved by " << o.dx << ", " << o.dy << " in "
                                                  << t.w << " x " << t.h);
                Canvas canvas = blank_canvas(t.w, t.h);
                ASSERT_TRUE(sc->Begin(1, int16_t(t.w), int16_t(t.h)));
                ASSERT_TRUE(sc->RenderLines(run.data(), uint32_t(run.size()), o.dx, o.dy, &canvas, collect_span));
                EXPECT_TRUE(canvas.in_bounds);
                EXPECT_EQ(sc->one_winding, c.sign);
                const Canvas expected = render(*plain, 1, t.w, t.h, moved(c.figure, o.dx, o.dy));
                EXPECT_EQ(canvas.coverage, expected.coverage);
            }
        }

    // The same run changed in place is looked at again: a square drawn, then its corners swapped into a
    // bow tie.
    forget_remembered_windings();
    std::vector<ScanLine> run = lines_of({rect(2, 2, 10, 10)});
    for (int k = 0; k < 2; ++k) {
        Canvas canvas = blank_canvas(24, 20);
        ASSERT_TRUE(sc->Begin(1, 24, 20));
        ASSERT_TRUE(sc->RenderLines(run.data(), uint32_t(run.size()), 2048, 0, &canvas, collect_span));
        EXPECT_EQ(sc->one_winding, -1);
    }
    const Figure bow_tie{{px(2, 2), px(10, 2), px(2, 10), px(10, 10)}};
    run = lines_of(bow_tie);
    Canvas crossed = blank_canvas(24, 20);
    ASSERT_TRUE(sc->Begin(1, 24, 20));
    ASSERT_TRUE(sc->RenderLines(run.data(), uint32_t(run.size()), 2048, 0, &crossed, collect_span));
    EXPECT_EQ(sc->one_winding, 0);
    EXPECT_EQ(crossed.coverage, render(*plain, 1, 24, 20, moved(bow_tie, 2048, 0)).coverage);

    // A run with fewer than two edges in the rows draws nothing, remembered or not.
    const std::vector<ScanLine> high = lines_of({rect(2, -10, 10, 0.5)});
    for (int k = 0; k < 2; ++k) {
        bool called = false;
        ASSERT_TRUE(sc->Begin(1, 24, 20));
        sc->RenderLines(high.data(), uint32_t(high.size()), 0, -kOne, &called,
                        [](void* context, int32_t, int32_t, int32_t, const int32_t*) {
                            *static_cast<bool*>(context) = true;
                        });
        EXPECT_FALSE(called);
    }
}

} // namespace

namespace {

Contour ellipse(int32_t n, double cx, double cy, double rx, double ry) {
    Contour c;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        c.push_back(px(cx + rx * std::cos(a), cy + ry * std::sin(a)));
    }
    return c;
}

TEST(ScanConverter, RunsFilledInTheBlockMatchTheRowByRowFillAtEveryFraction) {
    // Outlines of many short chords, as letters are flattened, drawn again and again from their remembered
    // lines at fractions of a pixel in targets the block takes (widths about a multiple of four, the
    // block's row length), against the same figure filled row by row in a target too wide for the block:
    // the block's own arithmetic for pieces within a column, across one column side and across several,
    // against the general one. Some placements run past the narrow target's right side or its bottom; only
    // the columns both targets have are compared.
    struct Shape {
        const char* name;
        Figure figure;
    };
    const Shape shapes[] = {
        {"a bowl with its counter", {circle(40, 8.3, 9.1, 6.7), reversed(circle(28, 8.6, 9.0, 3.9))}},
        {"a slanted stroke", {{px(2.2, 16.8), px(9.7, 1.3), px(12.1, 1.4), px(4.6, 16.9)}}},
        {"a dot and a thin sliver",
         {circle(12, 3.4, 3.1, 1.2), {px(1.1, 14.2), px(15.8, 12.9), px(15.9, 13.4), px(1.2, 14.6)}}},
        {"a wide flat ring", {ellipse(36, 9.4, 10.2, 8.1, 2.6), reversed(ellipse(24, 9.4, 10.2, 5.2, 1.1))}},
    };
    constexpr int32_t kPhase = kOne / 64; // whole 17.15 steps
    const int32_t phases_x[] = {0, 1, 7, 21, 32, 50, 63};
    const int32_t phases_y[] = {0, 5, 31, 63};
    struct Whole {
        int32_t x, y;
    };
    // In place, moved a few pixels, and pushed past the narrow target's right side and its bottom.
    const Whole wholes[] = {{0, 0}, {2, 1}, {6, 0}, {0, 6}};
    constexpr int32_t h = 22;
    auto sc = make_converter();
    auto plain = make_converter();
    for (int32_t w : {19, 20, 21, 23})
        for (const Shape& shape : shapes) {
            forget_remembered_windings();
            const std::vector<ScanLine> run = lines_of(shape.figure);
            for (const Whole& whole : wholes)
                for (int32_t fx : phases_x)
                    for (int32_t fy : phases_y) {
                        const int32_t dx = whole.x * kOne + fx * kPhase, dy = whole.y * kOne + fy * kPhase;
                        SCOPED_TRACE(::testing::Message() << shape.name << " moved by " << dx << ", " << dy
                                                          << " in " << w << " x " << h);
                        Canvas block = blank_canvas(w, h);
                        ASSERT_TRUE(sc->Begin(1, int16_t(w), int16_t(h)));
                        ASSERT_TRUE(
                            sc->RenderLines(run.data(), uint32_t(run.size()), dx, dy, &block, collect_span));
                        ASSERT_TRUE(block.in_bounds);
                        const Canvas rows = render(*plain, 1, 400, h, moved(shape.figure, dx, dy));
                        for (int32_t y = 0; y < h; ++y)
                            for (int32_t x = 0; x < w; ++x)
                                ASSERT_EQ(block.at(x, y), rows.at(x, y)) << x << ", " << y;
                    }
        }
}

} // namespace
