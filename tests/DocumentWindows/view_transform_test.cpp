// Mapping between window, picture and scroll space under zoom and rotation, checked against the plain
// real-number form of the view (a picture point P shows at W + z R (P - C)), plus the affine record's
// rounding and the quad bounds that turn mapped corners into rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "DocumentWindows/view_transform.h"
#include "Effects/fixed_affine.h"
#include "FileFormats/quad_bounds.h"
#include "Pictures/picture.h"

namespace {

// Units per pixel in 16.16. Being a double, it turns fixed values into real pixels without losing
// the fraction.
constexpr double kUnit = 65536.0;

// One view to test: zoom as a plain factor, 2.0 showing a picture pixel two window pixels wide.
struct view_case {
    double zoom;
    double angle; // radians
};

// A bare canvas record with the view fields of a document window; nothing else of the canvas is used.
class ViewCanvas : public ::testing::Test {
  protected:
    // The braces zero every field without an initialiser of its own. The record comes from plain
    // new, so plain delete ends it and no canvas disposal is involved.
    void SetUp() override { c_ = new canvas{}; }
    void TearDown() override { delete c_; }

    // Sets the view so that picture point (cx, cy) shows at window point (wx, wy), all in pixels.
    // Height comes before width, but horizontal before vertical in the points.
    void set_view(int16_t height, int16_t width, double cx, double cy, double wx, double wy, double zoom,
                  double angle) {
        c_->height = height;
        c_->width = width;
        c_->view_centre[0] = static_cast<int32_t>(std::lround(cx * kUnit));
        c_->view_centre[1] = static_cast<int32_t>(std::lround(cy * kUnit));
        c_->view_anchor[0] = static_cast<int32_t>(std::lround(wx * kUnit));
        c_->view_anchor[1] = static_cast<int32_t>(std::lround(wy * kUnit));
        c_->zoom = static_cast<int32_t>(std::lround(zoom * kUnit));
        // Rounding makes the quarter turn exact: the cosine of pi / 2 comes out as 0 and the sine
        // as 65536, which lets some tests below compare with equality.
        const auto cs = static_cast<int32_t>(std::lround(std::cos(angle) * kUnit));
        const auto sn = static_cast<int32_t>(std::lround(std::sin(angle) * kUnit));
        c_->view_rotation[0] = cs;
        c_->view_rotation[1] = sn;
        c_->view_rotation[2] = -sn;
        c_->view_rotation[3] = cs;
        // The reference must use the zoom the view really holds. 0.01 is stored as 655 / 65536,
        // about 0.009995, and over hundreds of pixels the difference would show up as a false
        // error.
        zoom_ = c_->zoom / kUnit; // the view holds the zoom to 1/65536
        angle_ = angle;
        // Has to come last, as it derives the mapping from the fields set above; a field changed
        // later needs another rebuild before the mappings can follow it.
        rebuild_canvas_view(c_);
    }

    // The reference, in pixels.
    void picture_to_window_ref(double px, double py, double* wx, double* wy) const {
        // Offset from the centre first, then rotation, zoom and the anchor, in doubles throughout,
        // so the reference shares no rounding with the code under test.
        const double dx = px - c_->view_centre[0] / kUnit, dy = py - c_->view_centre[1] / kUnit;
        const double cs = std::cos(angle_), sn = std::sin(angle_);
        *wx = c_->view_anchor[0] / kUnit + zoom_ * (cs * dx + sn * dy);
        *wy = c_->view_anchor[1] / kUnit + zoom_ * (-sn * dx + cs * dy);
    }
    void window_to_picture_ref(double wx, double wy, double* px, double* py) const {
        // The exact inverse: the anchor is taken off and the zoom divided out before the rotation
        // is undone with its transpose, which for a rotation is the inverse.
        const double dx = (wx - c_->view_anchor[0] / kUnit) / zoom_,
                     dy = (wy - c_->view_anchor[1] / kUnit) / zoom_;
        const double cs = std::cos(angle_), sn = std::sin(angle_);
        *px = c_->view_centre[0] / kUnit + cs * dx - sn * dy;
        *py = c_->view_centre[1] / kUnit + sn * dx + cs * dy;
    }

    canvas* c_ = nullptr;
    double zoom_ = 1.0, angle_ = 0.0;
};

// Covers plain scaling up and down, which can take a simpler path than rotation, as well as
// quarter and half turns, odd angles of both signs and an extreme zoom-out.
const std::vector<view_case>& view_cases() {
    static const std::vector<view_case> cases = {
        {1.0, 0.0},
        {0.5, 0.0},
        {0.25, 0.0},
        {2.0, 0.0},
        {16.0, 0.0},
        {1.25, 0.0},
        {1.0, 0.5},
        {2.0, -1.2},
        {0.3, 2.6},
        {4.0, 3.141592653589793},
        {1.0, std::numbers::pi / 2},
        {0.01, 0.8},
        {7.5, -2.9},
    };
    return cases;
}

// Integer points spread over a few hundred pixels around the view centre.
std::vector<Point> sample_points() {
    // Gives 17 rows of 13 points, v from -150 to 442 and h from -120 to 516. The odd steps avoid a
    // regular pattern, and the negative values exercise rounding below zero.
    std::vector<Point> out;
    for (int v = -150; v <= 450; v += 37)
        for (int h = -120; h <= 520; h += 53)
            out.push_back(Point{static_cast<int16_t>(v), static_cast<int16_t>(h)});
    return out;
}

TEST_F(ViewCanvas, PicturePointsLandWhereTheRealNumberViewPutsThem) {
    for (const auto& vc : view_cases()) {
        SCOPED_TRACE(::testing::Message() << "zoom " << vc.zoom << " angle " << vc.angle);
        set_view(300, 400, 170.25, 140.5, 310.5, 220.0, vc.zoom, vc.angle);
        for (Point p : sample_points()) {
            double wx, wy;
            picture_to_window_ref(p.h, p.v, &wx, &wy);
            // The result is 16.16, so it is divided by kUnit before being compared with pixels.
            const FixedPoint f = map_picture_point_to_window_fixed(c_, p);
            // The matrix holds each coefficient to 1/65536; over a few hundred zoomed pixels that is
            // well within a tenth of a pixel.
            const double tolerance = 0.02 + 600.0 * vc.zoom / kUnit;
            EXPECT_NEAR(f.h / kUnit, wx, tolerance);
            EXPECT_NEAR(f.v / kUnit, wy, tolerance);
            // Takes 16.16 input and returns doubles that still count 1/65536 units, not pixels.
            // Note the member order: FixedPoint lists h first, Point lists v first.
            const DoublePoint d = map_picture_to_window_double(c_, FixedPoint{p.h * 65536, p.v * 65536});
            EXPECT_NEAR(d.x / kUnit, wx, tolerance);
            EXPECT_NEAR(d.y / kUnit, wy, tolerance);
            // The unrounded form differs from the rounded one by at most half a unit.
            EXPECT_LE(std::fabs(d.x - f.h), 0.5);
            EXPECT_LE(std::fabs(d.y - f.v), 0.5);
        }
    }
}

TEST_F(ViewCanvas, WindowPointsLandWhereTheRealNumberViewPutsThem) {
    for (const auto& vc : view_cases()) {
        SCOPED_TRACE(::testing::Message() << "zoom " << vc.zoom << " angle " << vc.angle);
        set_view(300, 400, 170.25, 140.5, 310.5, 220.0, vc.zoom, vc.angle);
        for (Point w : sample_points()) {
            double px, py;
            // At zoom 0.01 a window point 430 pixels from the anchor already lies some 43000
            // picture pixels from the centre, too far for 16.16, so such points are left out.
            window_to_picture_ref(w.h, w.v, &px, &py);
            // 16.16 holds picture positions up to 32767 pixels either way; far zoomed-out points lie beyond.
            if (std::fabs(px) > 32000 || std::fabs(py) > 32000) continue;
            const FixedPoint f = map_window_to_picture(c_, w);
            // Going back to the picture divides by the zoom, which enlarges the error of the
            // inverse coefficients: at zoom 0.01 this allows about 1.1 pixels, at zoom 1 about
            // 0.04.
            const double tolerance = 0.02 + 700.0 / vc.zoom / kUnit + 700.0 / kUnit;
            EXPECT_NEAR(f.h / kUnit, px, tolerance);
            EXPECT_NEAR(f.v / kUnit, py, tolerance);
            const FixedPoint g = map_window_to_picture_fixed(c_, FixedPoint{w.h * 65536, w.v * 65536});
            // For a whole window pixel the Point form and the 16.16 form must agree to the last
            // unit, so no tolerance is given.
            EXPECT_EQ(g.h, f.h);
            EXPECT_EQ(g.v, f.v);
        }
    }
}

TEST_F(ViewCanvas, RoundTripsComeBackToTheStartingPoint) {
    for (const auto& vc : view_cases()) {
        SCOPED_TRACE(::testing::Message() << "zoom " << vc.zoom << " angle " << vc.angle);
        set_view(300, 400, 200.0, 150.0, 300.0, 250.0, vc.zoom, vc.angle);
        for (Point p : sample_points()) {
            const FixedPoint w = map_picture_point_to_window_fixed(c_, p);
            const FixedPoint back = map_window_to_picture_fixed(c_, w);
            // The window position is rounded to a unit on the way, and the way back multiplies
            // that loss by 1 / zoom. At zoom 0.01 the allowance is about 1.56 pixels.
            const double tolerance = 0.02 + 1000.0 / kUnit * (1.0 + 1.0 / vc.zoom);
            EXPECT_NEAR(back.h / kUnit, p.h, tolerance);
            EXPECT_NEAR(back.v / kUnit, p.v, tolerance);
        }
        // Whole window pixels through the 16-bit forms, where one pixel covers at least one picture pixel.
        if (vc.zoom <= 1.0 && vc.angle == 0.0) {
            for (Point w : sample_points()) {
                // Both conversions drop to whole pixels, so the result may be off by one.
                const Point p = map_window_to_picture_short(c_, w);
                const Point again = map_picture_to_window_short(c_, p);
                EXPECT_LE(std::abs(again.h - w.h), 1);
                EXPECT_LE(std::abs(again.v - w.v), 1);
            }
        }
    }
}

TEST_F(ViewCanvas, VectorsUseTheLinearPartOnly) {
    set_view(300, 400, 10.0, 20.0, 500.0, 600.0, 2.0, 0.0);
    // Centre and anchor are far from zero on purpose: if either leaked into a vector, the result
    // would not be simply 10 / 2 and -4 / 2.
    const FixedPoint v = map_window_vector_to_picture(c_, FixedPoint{10 << 16, -4 << 16});
    EXPECT_EQ(v.h, 5 << 16);
    EXPECT_EQ(v.v, -2 << 16);
    set_view(300, 400, 10.0, 20.0, 500.0, 600.0, 1.0, std::numbers::pi / 2);
    const FixedPoint r = map_window_vector_to_picture(c_, FixedPoint{3 << 16, 0});
    // Picture = C + R^-1 (Q - W): a window step to the right is a step down the picture at 90 degrees.
    EXPECT_EQ(r.h, 0);
    EXPECT_EQ(r.v, 3 << 16);
}

TEST_F(ViewCanvas, IdentityViewAtAnchor200AndCentre50) {
    set_view(100, 100, 50.0, 50.0, 200.0, 200.0, 1.0, 0.0);
    // The anchor itself must map to the view centre.
    const FixedPoint p = map_window_to_picture(c_, Point{200, 200});
    EXPECT_EQ(p.h, 50 << 16);
    EXPECT_EQ(p.v, 50 << 16);
    // 50 + (10 - 200) = -140: points outside the picture get negative coordinates and are not
    // clamped.
    const Point s = map_window_to_picture_short(c_, Point{10, 10});
    EXPECT_EQ(s.v, -140);
    EXPECT_EQ(s.h, -140);
}

TEST_F(ViewCanvas, SixteenBitResultsAddFifteenUnitsBeforeTheShift) {
    // Centre and anchor coincide at zoom 1, so the mapping changes nothing and just the final
    // rounding is seen.
    set_view(100, 100, 50.0, 50.0, 50.0, 50.0, 1.0, 0.0);
    // 0xFFF0 + 15 = 0xFFFF, which shifts down to 0; one unit more reaches 0x10000 and gives 1. A
    // position is thus taken to the next pixel only when it is within 15 units of it.
    EXPECT_EQ(map_picture_to_window(c_, FixedPoint{0xFFF0, 0}).h, 0);
    EXPECT_EQ(map_picture_to_window(c_, FixedPoint{0xFFF1, 0}).h, 1);
    // Below zero the shift rounds down: -1 unit still gives 0, -16 units gives -1.
    EXPECT_EQ(map_picture_to_window(c_, FixedPoint{0, -1}).v, 0);
    // -16 + 15 = -1, and the arithmetic shift takes that to -1.
    EXPECT_EQ(map_picture_to_window(c_, FixedPoint{0, -16}).v, -1);
}

TEST_F(ViewCanvas, QuarterTurnPutsTheTopLeftCornerBelowAndLeftOfTheAnchor) {
    for (double zoom : {1.0, 0.5, 2.0}) {
        set_view(80, 120, 60.0, 40.0, 300.0, 200.0, zoom, std::numbers::pi / 2);
        // The corner lies (-60, -40) from the centre. The turn makes that (-40, 60), so at zoom 1
        // it lands at (260, 260) and at zoom 2 at (220, 320). These zooms and the quarter turn are
        // exact in 16.16, hence the equality checks.
        const FixedPoint w = map_picture_point_to_window_fixed(c_, Point{0, 0});
        EXPECT_EQ(w.h, static_cast<int32_t>((300.0 - zoom * 80 / 2) * kUnit));
        EXPECT_EQ(w.v, static_cast<int32_t>((200.0 + zoom * 120 / 2) * kUnit));
    }
}

TEST_F(ViewCanvas, LengthsAndZoomFactors) {
    set_view(10, 10, 5, 5, 5, 5, 0.5, 0.0);
    int16_t a = 3, b = 100;
    // Works in place on whole 16-bit pixels, while the opposite direction below works in place on
    // 16.16 values.
    picture_lengths_to_window(c_, &a, &b);
    EXPECT_EQ(a, 2); // (3 * 0x8000 + 0x8000) >> 16
    // (100 * 0x8000 + 0x8000) >> 16: the added half does not carry an exact 50 any further.
    EXPECT_EQ(b, 50);
    Fixed x = 3 << 16, y = -(1 << 16);
    window_lengths_to_picture(c_, &x, &y);
    EXPECT_EQ(x, 6 << 16);
    EXPECT_EQ(y, -(2 << 16));
    EXPECT_EQ(get_inverse_zoom(c_), 2 << 16);
    // Below zoom 1 this equals the inverse zoom, but it does not fall under 1: at zoom 2 it stays
    // 1 while the inverse becomes a half.
    EXPECT_EQ(get_zoom_out_factor(c_), 2 << 16);
    set_view(10, 10, 5, 5, 5, 5, 2.0, 0.0);
    EXPECT_EQ(get_zoom_out_factor(c_), 1 << 16);
    EXPECT_EQ(get_inverse_zoom(c_), 0x8000);
    set_view(10, 10, 5, 5, 5, 5, 0.25, 0.0);
    EXPECT_EQ(get_zoom_out_factor(c_), 4 << 16);
}

// Rectangles: the mapped corners' bounds, with bottom and right one past the last covered pixel.
TEST_F(ViewCanvas, RectanglesCoverTheirMappedCorners) {
    const Rect r{10, 20, 60, 90};
    for (const auto& vc : view_cases()) {
        SCOPED_TRACE(::testing::Message() << "zoom " << vc.zoom << " angle " << vc.angle);
        set_view(300, 400, 170.0, 140.0, 310.0, 220.0, vc.zoom, vc.angle);
        // Under rotation any corner can be the outermost one, so the extremes are gathered over
        // all four.
        double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
        for (Point p : {Point{r.top, r.left}, Point{r.top, r.right}, Point{r.bottom, r.left},
                        Point{r.bottom, r.right}}) {
            double wx, wy;
            picture_to_window_ref(p.h, p.v, &wx, &wy);
            min_x = std::min(min_x, wx);
            max_x = std::max(max_x, wx);
            min_y = std::min(min_y, wy);
            max_y = std::max(max_y, wy);
        }
        const Rect w = map_picture_rect_to_window(c_, r);
        // The floor and the 15 units repeat the 16-bit rounding rule. One pixel of slack remains
        // because a tiny coefficient error can tip a corner across a pixel edge.
        EXPECT_NEAR(w.left, std::floor(min_x + 15 / kUnit), 1);
        EXPECT_NEAR(w.top, std::floor(min_y + 15 / kUnit), 1);
        EXPECT_NEAR(w.right, std::floor(max_x + 15 / kUnit) + 1, 1);
        EXPECT_NEAR(w.bottom, std::floor(max_y + 15 / kUnit) + 1, 1);
        // The overload that takes the view instead of the canvas must agree on the edges compared
        // here.
        const Rect same = map_picture_rect_to_window(c_->view, r);
        EXPECT_EQ(same.top, w.top);
        EXPECT_EQ(same.right, w.right);

        // Back to the picture: the window rectangle's bounds hold the original rectangle.
        const Rect back = map_window_rect_to_picture(c_, w);
        // Containment is the rule, not equality. The bounds of a turned rectangle grow on each
        // pass, and at zoom 0.01 a single window pixel already spans about 100 picture pixels.
        EXPECT_LE(back.top, r.top);
        EXPECT_LE(back.left, r.left);
        EXPECT_GE(back.bottom, r.bottom);
        EXPECT_GE(back.right, r.right);
    }
}

TEST_F(ViewCanvas, QuadCornersComeInTheirFixedOrder) {
    // With centre and anchor at zero the mapping is a plain doubling: top 1, left 2, bottom 3,
    // right 4 become 2, 4, 6, 8.
    set_view(300, 400, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0);
    FixedPoint quad[4];
    // The corners go row by row, not around the outline, so code that draws the quad as a polygon
    // must swap the last two. No pixel is added at the bottom or right here.
    map_picture_rect_to_window_quad(c_, Rect{1, 2, 3, 4}, quad);
    // (top, left), (top, right), (bottom, left), (bottom, right).
    EXPECT_EQ(quad[0].h, 4 << 16);
    EXPECT_EQ(quad[0].v, 2 << 16);
    EXPECT_EQ(quad[1].h, 8 << 16);
    EXPECT_EQ(quad[1].v, 2 << 16);
    EXPECT_EQ(quad[2].h, 4 << 16);
    EXPECT_EQ(quad[2].v, 6 << 16);
    EXPECT_EQ(quad[3].h, 8 << 16);
    EXPECT_EQ(quad[3].v, 6 << 16);
}

TEST_F(ViewCanvas, PictureRectToWindowRectIsClippedToTheContent) {
    set_view(300, 400, 200.0, 150.0, 100.0, 100.0, 1.0, 0.0);
    // Set by hand, since set_view does not fill it; it is the rectangle the result is clipped to.
    c_->content_rect = Rect{0, 0, 200, 200};
    // The whole picture spans window -100..300 across and -50..250 down.
    const Rect whole = picture_rect_to_window_rect(c_, nullptr);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.bottom, 200);
    EXPECT_EQ(whole.right, 200);
    const Rect part{60, 110, 70, 120};
    // Across, 110 - 200 + 100 = 10 and 120 becomes 20; right is then one past that, 21. Down, 60 -
    // 150 + 100 = 10 in the same way.
    const Rect w = picture_rect_to_window_rect(c_, &part);
    EXPECT_EQ(w.top, 10);
    EXPECT_EQ(w.left, 10);
    EXPECT_EQ(w.bottom, 21);
    EXPECT_EQ(w.right, 21);
    const Rect outside{290, 390, 300, 400};
    // The part maps to about 290 across and 240 down, beyond the content's 200. Callers must test
    // for emptiness, as no particular empty rectangle is promised.
    const Rect none = picture_rect_to_window_rect(c_, &outside);
    EXPECT_TRUE(none.bottom <= none.top || none.right <= none.left);
}

TEST_F(ViewCanvas, ThePictureCentreLandsInTheMiddleOfTheScrollSpace) {
    for (const auto& vc : view_cases()) {
        SCOPED_TRACE(::testing::Message() << "zoom " << vc.zoom << " angle " << vc.angle);
        // Centre and anchor are deliberately unrelated to the picture's middle: scroll space
        // depends on the picture's size, zoom and angle, not on where the view stands.
        set_view(301, 400, 10.0, 10.0, 0.0, 0.0, vc.zoom, vc.angle);
        // Odd heights check the halving: 301 / 2 gives the picture row 150 and 1001 / 2 the scroll
        // row 500, both rounded down.
        c_->view_height = 1001;
        c_->view_width = 2000;
        const LongPoint s = picture_to_scroll_point(c_, FixedPoint{200 << 16, 150 << 16});
        EXPECT_EQ(s.h, 1000);
        EXPECT_EQ(s.v, 500);
        // A point right of the centre moves by zoom times its offset along the rotated axes.
        const LongPoint t = picture_to_scroll_point(c_, FixedPoint{300 << 16, 150 << 16});
        // At zoom 1 and a quarter turn, 100 pixels to the right in the picture become 100 pixels
        // up in scroll space.
        EXPECT_NEAR(t.h - s.h, vc.zoom * 100 * std::cos(vc.angle), 1.0);
        EXPECT_NEAR(t.v - s.v, -vc.zoom * 100 * std::sin(vc.angle), 1.0);
        // The whole picture's scroll rectangle is the bounding box of its corners.
        const LongRect r = picture_rect_to_scroll_rect(c_, nullptr);
        // Absolute values, because both sides of the picture add to the box whichever way it is
        // turned. At a quarter turn and zoom 1 the box is 301 wide and 400 high.
        const double cs = std::fabs(std::cos(vc.angle)), sn = std::fabs(std::sin(vc.angle));
        EXPECT_NEAR(r.right - r.left, vc.zoom * (400 * cs + 301 * sn), 2.0);
        EXPECT_NEAR(r.bottom - r.top, vc.zoom * (400 * sn + 301 * cs), 2.0);
    }
}

// The affine record's own rules: exact translation, ties to even, origins and the bounding rectangle.
TEST(FixedAffineOps, RoundingAndPaths) {
    FixedAffine t;
    // After the four coefficients come the translation and then the origin, which is subtracted
    // before the matrix applies: 1 * (0 - 4) + 10 = 6.
    fixed_affine_set(&t, 0x10000, 0, 0, 0x10000, 10, 0, 4, 0);
    LongPoint p{0, 0};
    fixed_affine_map_point(&t, &p);
    EXPECT_EQ(p.h, 6);

    fixed_affine_set(&t, 0x8000, 0, 0, 0x8000, 0, 0, 0, 0);
    struct row {
        int32_t in, out;
    };
    // Halving odd numbers produces exact ties, which go to the even neighbour: 1.5 and 2.5 both
    // give 2, 3.5 gives 4, and -2.5 gives -2. Points and vectors must agree.
    for (row r : {row{3, 2}, row{5, 2}, row{1, 0}, row{7, 4}, row{-3, -2}, row{-5, -2}, row{-1, 0}}) {
        LongPoint q{r.in, r.in};
        fixed_affine_map_point(&t, &q);
        EXPECT_EQ(q.h, r.out) << r.in;
        EXPECT_EQ(q.v, r.out) << r.in;
        LongPoint v{r.in, r.in};
        fixed_affine_map_vector(&t, &v);
        EXPECT_EQ(v.h, r.out) << r.in;
    }
    // The general path rounds the same way as the scaling path.
    fixed_affine_set(&t, 0x8000, 1, 0, 0x8000, 0, 0, 0, 0);
    // The coefficient of 1 feeds h into v, so it forces the general path without disturbing h: 2.5
    // still rounds to 2.
    LongPoint g{5, 0};
    fixed_affine_map_point(&t, &g);
    EXPECT_EQ(g.h, 2);

    fixed_affine_set(&t, 0x20000, 0, 0, 0x20000, 100, 0, 0, 0);
    LongPoint s{10, 0};
    fixed_affine_map_point(&t, &s);
    EXPECT_EQ(s.h, 120);

    // Large 16.16 coordinates with a rotated matrix: the products are formed exactly.
    fixed_affine_set(&t, 0x7FFF0000, 0x10000, -0x10000, 0x7FFF0000, 0, 0, 0, 0);
    // The product needs about 46 bits and would overflow 32. After the shift the result is 32767 *
    // 32767 - 3 = 1073676286, which fits again.
    LongPoint big{0x7FFF, 3};
    fixed_affine_map_point(&t, &big);
    EXPECT_EQ(big.h, static_cast<int32_t>((int64_t{0x7FFF0000} * 0x7FFF - int64_t{0x10000} * 3) >> 16));

    LongPoint shift{3, 4};
    // Translation and origin both start at zero, so the two shifts show up as plain 3 and 4, and
    // the matrix stays as it was.
    fixed_affine_shift(&t, &shift);
    fixed_affine_shift_origin(&t, &shift);
    int32_t tx, ty, ox, oy, a;
    // Outputs that are not wanted may be passed as null.
    fixed_affine_get(&t, &a, nullptr, nullptr, nullptr, &tx, &ty, &ox, &oy);
    EXPECT_EQ(a, 0x7FFF0000);
    EXPECT_EQ(tx, 3);
    EXPECT_EQ(ty, 4);
    EXPECT_EQ(ox, 3);
    EXPECT_EQ(oy, 4);
}

TEST(FixedAffineOps, Rectangles) {
    FixedAffine t;
    fixed_affine_set(&t, 0, 0x10000, -0x10000, 0, 0, 0, 0, 0); // a quarter turn
    // LongRect runs left, top, right, bottom, unlike Rect. With left 10 beyond right 5 it is empty
    // and keeps those edges, although a quarter turn would have moved them.
    LongRect empty{10, 0, 5, 20};
    fixed_affine_map_rect(&t, &empty);
    EXPECT_EQ(empty.left, 10);
    EXPECT_EQ(empty.right, 5);
    LongRect square{0, 0, 10, 10};
    // This matrix sends (h, v) to (-v, h), so the square ends up left of the origin, from -10 to 0
    // across. The edges are sorted again so that left stays below right.
    fixed_affine_map_rect(&t, &square);
    EXPECT_EQ(square.right - square.left, 10);
    EXPECT_EQ(square.bottom - square.top, 10);
    EXPECT_EQ(square.left, -10);
    EXPECT_EQ(square.top, 0);
}

TEST(QuadBounds, WholePixelsWithFifteenUnitsAdded) {
    const FixedPoint unit[4] = {{0, 0}, {65536, 0}, {0, 65536}, {65536, 65536}};
    Rect r;
    // The far corner at 65536 gives (65536 + 15) >> 16 = 1, and bottom and right go one past that,
    // to 2.
    fixed_quad_bounds(unit, &r);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 2);
    EXPECT_EQ(r.right, 2);
    // One unit below zero is absorbed by the added 15, as 14 >> 16 = 0; at 16 units below, the
    // bounds take in row -1.
    const FixedPoint just_below[4] = {{0, -1}, {10, 0}, {0, 0}, {0, 0}};
    fixed_quad_bounds(just_below, &r);
    EXPECT_EQ(r.top, 0);
    const FixedPoint below[4] = {{0, -16}, {10, 0}, {0, 0}, {0, 0}};
    fixed_quad_bounds(below, &r);
    EXPECT_EQ(r.top, -1);
    int32_t raw[4];
    // The raw form returns top, left, bottom, right in 16.16, with neither the 15 units nor the
    // extra pixel added.
    fixed_quad_bounds_fixed(below, raw);
    EXPECT_EQ(raw[0], -16);
    EXPECT_EQ(raw[1], 0);
    EXPECT_EQ(raw[2], 0);
    EXPECT_EQ(raw[3], 10);
}

} // namespace
