// Fitting cubic segments to sampled strokes: smooth strokes (circles, S-curves, sines) lie within 1.5 pixels
// of the fitted path at every sample, a circle gets its anchors at its axis extremes, two samples give one
// straight-looking segment, the closing test takes ends under four window pixels apart, collinear and
// coinciding samples are thinned, and a stroke that collapses to one point gives no shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <vector>

#include "Base/ring_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Shapes/quick_curve_fit.h"
#include "Shapes/shape_layer.h"

namespace {

// Strokes given in picture pixels become 16.16 fixed samples through fx, the fixture's fit hands
// them to fit_curve_samples with one pressure each, and the new shape is linked into the canvas
// the fixture owns. To judge a fit, flatten evaluates the cubic segments in doubles and
// distance_to measures each original sample against that fine polyline. Table rows then cover the
// closing limit at two zooms and strokes too short to give a shape. The thinning test needs no
// canvas: it calls thin_curve_samples directly and checks that points and pressures stay paired.
constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest 1/65536 pixel, so 0.05 becomes 3277 (0.05 * 65536 = 3276.8). Horizontal
// comes first.
FixedPoint fx(double h, double v) {
    return FixedPoint{static_cast<Fixed>(std::lround(h * 65536)), static_cast<Fixed>(std::lround(v * 65536))};
}

struct xy {
    double x, y;
};

// A segment is spread over two records: p holds the start anchor and both controls, and the end is
// the next record's anchor, hence the separate argument. The weights are doubles, so products of
// fixed values cannot overflow. At t = 0 the result is p.anchor, at t = 1 it is end.
xy cubic_at(const path_point& p, const FixedPoint& end, double t) {
    const double u = 1 - t;
    auto f = [&](Fixed a, Fixed b, Fixed c, Fixed d) {
        return (u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d) / 65536.0;
    };
    return xy{f(p.anchor.h, p.control1.h, p.control2.h, end.h), f(p.anchor.v, p.control1.v, p.control2.v, end.v)};
}

// The path as a fine polyline.
std::vector<xy> flatten(const shape_layer* s) {
    std::vector<xy> out;
    const path_point* p = shape_points(s);
    // A closed path has as many segments as anchors, and the last one ends at record point_count,
    // the closing copy. An open path has one fewer: four anchors give four segments closed, three
    // open.
    const int16_t segments = shape_is_open(s) ? int16_t(s->point_count - 1) : s->point_count;
    // Both ends of a segment are emitted, so neighbouring segments repeat their shared anchor. The
    // zero-length piece this makes is handled by the len2 test in distance_to.
    for (int16_t i = 0; i < segments; ++i)
        for (int k = 0; k <= 400; ++k)
            out.push_back(cubic_at(p[i], p[i + 1].anchor, k / 400.0));
    return out;
}

// Tries every piece of the polyline and keeps the smallest distance. A line of fewer than two
// points leaves 1e30, which fails any limit a test sets.
double distance_to(const std::vector<xy>& line, xy q) {
    double best = 1e30;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((q.x - line[i].x) * dx + (q.y - line[i].y) * dy) / len2 : 0;
        // Clamping keeps the foot of the perpendicular on the piece; beyond either end the
        // distance is taken to that end point.
        t = std::fmax(0, std::fmin(1, t));
        best = std::fmin(best, std::hypot(line[i].x + t * dx - q.x, line[i].y + t * dy - q.y));
    }
    return best;
}

class QuickCurveFit : public ::testing::Test {
  protected:
    void SetUp() override {
        c_ = new canvas{};
        // The list head must be set up before a fit links a shape into it and before TearDown asks
        // whether it is empty.
        list_init(&c_->children);
        c_->width = 800;
        c_->height = 800;
    }
    void TearDown() override {
        while (!list_is_empty(&c_->children)) {
            list_node* n = c_->children.next;
            // Each layer is unlinked before it is freed, so the head's next is read from a live
            // list on every turn. The canvas goes last because it holds the list head.
            list_remove(n);
            dispose_layer(as_picture(as_layer(n)));
        }
        delete c_;
    }
    // Fits the samples at zoom 1 (a window pixel is a picture pixel).
    shape_layer* fit(std::vector<xy> samples, Fixed inverse_zoom = 0x10000) {
        std::vector<FixedPoint> points;
        std::vector<int32_t> pressures;
        for (const xy& s : samples) {
            points.push_back(fx(s.x, s.y));
            pressures.push_back(0x10000);
        }
        // The two arrays run in parallel and share this one count. The returned shape belongs to
        // the canvas list, so tests must not free it; TearDown does.
        return fit_curve_samples(c_, inverse_zoom, points.data(), pressures.data(), int16_t(points.size()));
    }
    int layers() const { return int(list_count(&c_->children)); }
    canvas* c_ = nullptr;
};

TEST_F(QuickCurveFit, SmoothStrokesLieWithinAPixelAndAHalfOfTheFittedPath) {
    struct stroke {
        const char* name;
        std::vector<xy> samples;
        bool closed;
    };
    std::vector<stroke> strokes;
    {
        std::vector<xy> circle;
        // The inclusive end repeats the first sample at (550, 400), so the two ends coincide and
        // the stroke is expected to close.
        for (int i = 0; i <= 240; ++i) {
            const double a = 2 * kPi * i / 240;
            circle.push_back({400 + 150 * std::cos(a), 400 + 150 * std::sin(a)});
        }
        strokes.push_back({"circle", circle, true});
        std::vector<xy> small_circle;
        for (int i = 0; i <= 90; ++i) {
            const double a = 2 * kPi * i / 90;
            small_circle.push_back({200 + 40 * std::sin(a), 300 - 40 * std::cos(a)});
        }
        strokes.push_back({"small circle", small_circle, true});
        std::vector<xy> s_curve;
        for (int i = 0; i <= 200; ++i) {
            const double t = i / 200.0;
            s_curve.push_back({100 + 500 * t, 400 + 120 * std::tanh((t - 0.5) * 6)});
        }
        strokes.push_back({"S-curve", s_curve, false});
        std::vector<xy> sine;
        for (int i = 0; i <= 300; ++i)
            sine.push_back({50 + 2.0 * i, 400 + 60 * std::sin(i * 2.0 / 50)});
        strokes.push_back({"sine", sine, false});
    }
    for (const stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        shape_layer* shape = fit(s.samples);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape_is_open(shape), !s.closed);
        EXPECT_EQ(shape->shape_type, kShapeTypePath);
        const path_point* p = shape_points(shape);
        // Checked for the open strokes too: the record after the last anchor equals record 0
        // whether or not the path is closed.
        EXPECT_EQ(std::memcmp(&p[shape->point_count], &p[0], sizeof(path_point)), 0) << "the closing copy";
        const std::vector<xy> line = flatten(shape);
        // Only the worst distance decides the test; the mean is just printed.
        double worst = 0, sum = 0;
        for (const xy& q : s.samples) {
            const double d = distance_to(line, q);
            worst = std::fmax(worst, d);
            sum += d;
        }
        std::printf("%s: %d anchors, max %.3f, mean %.3f pixels\n", s.name, shape->point_count, worst,
                    sum / double(s.samples.size()));
        EXPECT_LE(worst, 1.5);
    }
}

TEST_F(QuickCurveFit, ACircleGetsItsAnchorsAtItsAxisExtremes) {
    std::vector<xy> circle;
    for (int i = 0; i <= 240; ++i) {
        const double a = 2 * kPi * i / 240;
        circle.push_back({400 + 150 * std::cos(a), 400 + 150 * std::sin(a)});
    }
    shape_layer* shape = fit(circle);
    ASSERT_NE(shape, nullptr);
    ASSERT_FALSE(shape_is_open(shape));
    // Anchors are rounded to whole pixels and sorted, so neither tiny fitting differences nor the
    // starting point and direction of the path affect the comparison.
    std::vector<std::pair<long, long>> anchors;
    for (int16_t i = 0; i < shape->point_count; ++i)
        anchors.emplace_back(std::lround(shape_points(shape)[i].anchor.h / 65536.0),
                             std::lround(shape_points(shape)[i].anchor.v / 65536.0));
    std::sort(anchors.begin(), anchors.end());
    const std::vector<std::pair<long, long>> want{{250, 400}, {400, 250}, {400, 550}, {550, 400}};
    EXPECT_EQ(anchors, want) << "the first sample and the leftmost, topmost and bottommost ones";
}

TEST_F(QuickCurveFit, ShortStrokesClosingAndThinning) {
    struct row {
        const char* name;
        std::vector<xy> samples;
        Fixed inverse_zoom;
        bool made;
        bool open;
        // Zero means the number of anchors is left unchecked for that row.
        int16_t anchors;
    } const rows[] = {
        {"two samples", {{10, 10}, {40, 10}}, 0x10000, true, true, 2},
        {"ends 3 window pixels apart close", {{100, 100}, {160, 100}, {160, 160}, {103, 103}}, 0x10000, true, false, 0},
        {"ends 4 window pixels apart stay open", {{100, 100}, {160, 100}, {160, 160}, {104, 103}}, 0x10000, true, true,
         0},
        {"at zoom 2 the 4 picture pixels are 8 window pixels", {{100, 100}, {160, 100}, {160, 160}, {103, 103}}, 0x8000,
         true, true, 0},
        {"collinear samples keep their ends", {{10, 10}, {20, 20}, {30, 30}, {40, 40}}, 0x10000, true, true, 2},
        {"samples within 1/16 pixel are a click", {{10, 10}, {10.03, 10.03}, {10.05, 10}}, 0x10000, false, false, 0},
        {"a closed stroke of one sample is a click", {{10, 10}, {10.5, 10}}, 0x10000, false, false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const int before = layers();
        // Ends (3, 3) apart close at zoom 1 although the straight line between them is 4.24, while
        // (4, 3) stays open. With an inverse zoom of 0x8000, one half, the same 3 picture pixels
        // are 6 window pixels and the stroke stays open.
        shape_layer* shape = fit(r.samples, r.inverse_zoom);
        EXPECT_EQ(shape != nullptr, r.made);
        EXPECT_EQ(layers(), before + (r.made ? 1 : 0)) << "linked after the last layer, or nothing linked";
        if (shape == nullptr) continue;
        // The newest layer must be the tail of the list, which the head's prev reaches. The cast
        // relies on the list node lying at the start of the layer header.
        EXPECT_EQ(reinterpret_cast<list_node*>(static_cast<layer_header*>(shape)), c_->children.prev);
        EXPECT_EQ(shape_is_open(shape), r.open);
        if (r.anchors != 0) {
            EXPECT_EQ(shape->point_count, r.anchors);
        }
    }
    // Two samples 30 pixels apart: one segment with its controls at the thirds, and an end point whose
    // controls sit on its anchor.
    shape_layer* two = fit({{10, 10}, {40, 10}});
    ASSERT_NE(two, nullptr);
    const path_point* p = shape_points(two);
    EXPECT_EQ(p[0].flags & path_point_kind_mask, path_point_cubic);
    EXPECT_EQ(p[0].control1, fx(20, 10));
    EXPECT_EQ(p[0].control2, fx(30, 10));
    EXPECT_EQ(p[1].flags, 0u);
    EXPECT_EQ(p[1].control1, p[1].anchor);
    EXPECT_EQ(p[1].control2, p[1].anchor);
}

TEST(QuickCurveThinning, CoincidingAndCollinearSamplesGo) {
    std::vector<FixedPoint> points{fx(0, 0), fx(0.05, 0), fx(10, 0), fx(20, 0), fx(20, 10), fx(20, 10.01)};
    std::vector<int32_t> pressures{1, 2, 3, 4, 5, 6};
    // Thins both arrays in place and returns the new count. (0, 0) lies within 1/16 pixel of
    // (0.05, 0) and goes, (10, 0) is on the line to (20, 0) and goes, and (20, 10) gives way to
    // the last sample 0.01 below it.
    const int16_t n = thin_curve_samples(points.data(), pressures.data(), int16_t(points.size()));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(points[0], fx(0.05, 0)) << "the later of two close samples survives";
    EXPECT_EQ(points[1], fx(20, 0)) << "the middle of three collinear ones goes";
    EXPECT_EQ(points[2], fx(20, 10.01)) << "the last sample is never removed";
    // Each pressure must move with its point: the survivors were samples 2, 4 and 6.
    EXPECT_EQ(pressures[0], 2);
    EXPECT_EQ(pressures[1], 4);
    EXPECT_EQ(pressures[2], 6);
}

} // namespace
