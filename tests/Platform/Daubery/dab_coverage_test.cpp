// Coverage of built dabs: areas against the analytic integral of each profile, squeeze and angle,
// smooth sub-pixel movement, the shaped, bristle, captured and single-pixel dabs.
#include <cmath>
#include <vector>

#include "Brushes/captured_dab.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "dab_test_support.h"

namespace {

using namespace dabtest;

constexpr double kPi = 3.141592653589793;

// Coverage of one dab over the plane, as a map from pixel to value.
struct Footprint {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<float> cov;
    double sum() const {
        double s = 0;
        for (float c : cov)
            s += c;
        return s;
    }
    float at(int x, int y) const {
        if (x < left || y < top || x >= left + width || y >= top + height) return 0.0f;
        return cov[static_cast<size_t>(y - top) * width + (x - left)];
    }
    // Second moments about the centre along x and y.
    void moments(double cx, double cy, double* mxx, double* myy) const {
        *mxx = *myy = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double c = cov[static_cast<size_t>(y) * width + x];
                *mxx += c * (left + x + 0.5 - cx) * (left + x + 0.5 - cx);
                *myy += c * (top + y + 0.5 - cy) * (top + y + 0.5 - cy);
            }
    }
    double centroid_x() const {
        double s = 0, m = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double c = cov[static_cast<size_t>(y) * width + x];
                s += c;
                m += c * (left + x + 0.5);
            }
        return m / s;
    }
};

Footprint raster(const DabInstance& d) {
    Footprint f;
    DabRaster r;
    if (!r.begin(*current_brush_dab(), d)) return f;
    f.left = r.left();
    f.top = r.top();
    f.width = r.width();
    f.height = r.height();
    f.cov.resize(static_cast<size_t>(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
        r.row(f.top + y, f.cov.data() + static_cast<size_t>(y) * f.width);
    return f;
}

TEST(DabCoverage, HardRoundDabCoversPiRSquaredTimesSqueeze) {
    struct Case {
        float radius, thinness, angle, tolerance;
    };
    // A dab under two pixels across is sampled more coarsely.
    const Case cases[] = {{10.0f, 1.0f, 0.0f, 0.01f},
                          {20.0f, 0.5f, 0.3f, 0.01f},
                          {6.5f, 0.25f, 1.0f, 0.03f},
                          {40.0f, 0.8f, 2.5f, 0.01f}};
    for (const Case& c : cases) {
        set_variant(dab_circular, pen_opacity, c.radius, profile_flat);
        DabInstance d = dab_at(50.3f, 40.7f, c.radius);
        d.thinness = c.thinness;
        d.angle = c.angle;
        double expected = kPi * c.radius * c.radius * c.thinness;
        EXPECT_NEAR(raster(d).sum(), expected, expected * c.tolerance)
            << "radius " << c.radius << " thin " << c.thinness;
    }
}

// Each radial profile covers the share of the full dab that its fall-off integrates to.
TEST(DabCoverage, RadialProfilesMatchTheirIntegrals) {
    struct Case {
        uint32_t profile;
        double share;
    };
    const Case cases[] = {
        {profile_cusp, 1.0 / 15},         {profile_cubic, 3.0 / 10},
        {profile_linear, 1.0 / 3},        {profile_rounded, 2.0 / 3},
        {profile_water_color, 11.0 / 15}, {profile_trapezoid, 7.0 / 12},
        {profile_soft_round, 1.0 / 3},    {profile_flat, 1.0},
    };
    for (const Case& c : cases) {
        set_variant(dab_circular, pen_opacity, 24.0f, c.profile);
        double expected = kPi * 24.0 * 24.0 * c.share;
        EXPECT_NEAR(raster(dab_at(60.5f, 60.5f, 24.0f)).sum(), expected, expected * 0.015) << c.profile;
    }
}

TEST(DabCoverage, RadialProfilesFallFromTheCentre) {
    for (uint32_t p : {profile_cusp, profile_cubic, profile_linear, profile_rounded, profile_trapezoid,
                       profile_soft_round}) {
        set_variant(dab_circular, pen_opacity, 16.0f, p);
        Footprint f = raster(dab_at(32.5f, 32.5f, 16.0f));
        float previous = f.at(32, 32);
        EXPECT_GT(previous, 0.9f) << p;
        for (int x = 33; x < 52; ++x) {
            EXPECT_LE(f.at(x, 32), previous + 1e-5f) << p << " at " << x;
            previous = f.at(x, 32);
        }
        EXPECT_EQ(f.at(50, 32), 0.0f) << p;
    }
    // Half way out the cusp is lightest, the dome heaviest.
    auto half = [](uint32_t p) {
        set_variant(dab_circular, pen_opacity, 16.0f, p);
        return raster(dab_at(32.5f, 32.5f, 16.0f)).at(40, 32);
    };
    EXPECT_LT(half(profile_cusp), half(profile_linear));
    EXPECT_LT(half(profile_linear), half(profile_rounded));
    // The watercolour profile is darker at its rim than inside.
    set_variant(dab_circular, pen_opacity, 16.0f, profile_water_color);
    Footprint w = raster(dab_at(32.5f, 32.5f, 16.0f));
    EXPECT_GT(w.at(46, 32), w.at(33, 32));
}

TEST(DabCoverage, SqueezeAndAngleTurnTheDab) {
    set_variant(dab_circular, pen_opacity, 20.0f, profile_flat);
    struct Case {
        float angle;
        bool wide;
    };
    for (const Case& c : {Case{0.0f, true}, Case{1.5707963f, false}, Case{3.1415926f, true}}) {
        DabInstance d = dab_at(40.0f, 40.0f, 20.0f);
        d.thinness = 0.3f;
        d.angle = c.angle;
        double mxx, myy;
        raster(d).moments(40.0, 40.0, &mxx, &myy);
        // Moments of an ellipse of axes a, b: pi a^3 b / 4 and pi a b^3 / 4; their ratio is (a / b)^2.
        double ratio = c.wide ? mxx / myy : myy / mxx;
        EXPECT_NEAR(ratio, 1.0 / (0.3 * 0.3), 0.6) << c.angle;
    }
    // At 45 degrees the two moments are equal.
    DabInstance d = dab_at(40.0f, 40.0f, 20.0f);
    d.thinness = 0.3f;
    d.angle = 0.7853982f;
    double mxx, myy;
    raster(d).moments(40.0, 40.0, &mxx, &myy);
    EXPECT_NEAR(mxx / myy, 1.0, 0.02);
}

// Moving a hard dab by a tenth of a pixel moves its coverage a little and its centre by a tenth.
TEST(DabCoverage, SubPixelShiftMovesCoverageSmoothly) {
    for (float radius : {2.5f, 7.0f}) {
        set_variant(dab_circular, pen_opacity, radius, profile_flat);
        Footprint before = raster(dab_at(20.0f, 20.5f, radius));
        for (int step = 1; step <= 10; ++step) {
            float x = 20.0f + 0.1f * static_cast<float>(step);
            Footprint now = raster(dab_at(x, 20.5f, radius));
            EXPECT_NEAR(now.centroid_x(), x, 0.02) << radius;
            EXPECT_NEAR(now.sum(), before.sum(), before.sum() * 0.02);
            for (int py = 10; py < 31; ++py)
                for (int px = 10; px < 32; ++px)
                    EXPECT_LE(std::fabs(now.at(px, py) - before.at(px, py)), 0.2f) << px << "," << py;
            before = now;
        }
    }
}

TEST(DabCoverage, SinglePixelDabCoversThePixelUnderItsCentre) {
    set_variant(dab_single_pixel, pen_opacity, 10.0f);
    Footprint f = raster(dab_at(7.9f, 3.2f, 10.0f));
    ASSERT_EQ(f.width, 1);
    ASSERT_EQ(f.height, 1);
    EXPECT_EQ(f.left, 7);
    EXPECT_EQ(f.top, 3);
    EXPECT_EQ(f.at(7, 3), 1.0f);
}

TEST(DabCoverage, ShapedProfiles) {
    // Wedge: heavier on one side across the dab.
    set_variant(dab_circular, pen_opacity, 16.0f, profile_wedge);
    Footprint w = raster(dab_at(32.0f, 32.0f, 16.0f));
    EXPECT_GT(w.at(32, 42), w.at(32, 22) + 0.4f);
    EXPECT_NEAR(w.sum(), kPi * 256.0 * 0.5, kPi * 256.0 * 0.02);
    // Chisel: solid in the middle, soft at the ends along the dab.
    set_variant(dab_circular, pen_opacity, 16.0f, profile_chisel);
    Footprint c = raster(dab_at(32.0f, 32.0f, 16.0f));
    EXPECT_NEAR(c.at(32, 32), 1.0f, 0.01f);
    EXPECT_LT(c.at(46, 32), 0.5f);
    EXPECT_NEAR(c.at(32, 46), 1.0f, 0.01f);
    // Rakes: stripes along the dab with gaps between them across it.
    for (uint32_t p : {profile_flat_rake, profile_pointed_rake}) {
        set_variant(dab_circular, pen_opacity, 21.0f, p);
        Footprint r = raster(dab_at(32.0f, 32.0f, 21.0f));
        int gaps = 0;
        for (int y = 14; y < 50; ++y)
            gaps += r.at(32, y) < 0.2f && r.at(32, y - 1) >= 0.2f;
        EXPECT_GE(gaps, 5) << p;
    }
    // The pointed rake's bristles are shorter at its sides than the flat rake's.
    set_variant(dab_circular, pen_opacity, 21.0f, profile_pointed_rake);
    double pointed = raster(dab_at(32.0f, 32.0f, 21.0f)).sum();
    set_variant(dab_circular, pen_opacity, 21.0f, profile_flat_rake);
    EXPECT_LT(pointed, raster(dab_at(32.0f, 32.0f, 21.0f)).sum());
}

TEST(DabCoverage, StaticBristlesFollowTheirSettings) {
    auto coverage = [](float fraction, float feature) {
        set_variant(dab_static_bristle, pen_opacity, 30.0f, profile_flat);
        world().variant.bristle_fraction = fraction;
        world().variant.feature_size = feature;
        EXPECT_EQ(rebuild(), 0);
        return raster(dab_at(40.0f, 40.0f, 30.0f));
    };
    Footprint all = coverage(1.0f, 6.0f);
    Footprint some = coverage(0.4f, 6.0f);
    double full = kPi * 900.0;
    EXPECT_LT(all.sum(), full * 0.95); // gaps between bristles
    EXPECT_GT(all.sum(), full * 0.2);
    EXPECT_LT(some.sum(), all.sum() * 0.7);
    EXPECT_GT(some.sum(), all.sum() * 0.2);
    // Built twice from the same settings, the bristles are the same.
    Footprint again = coverage(0.4f, 6.0f);
    EXPECT_EQ(again.cov, some.cov);
    // A minimum feature size keeps tiny features from turning into noise.
    set_variant(dab_static_bristle, pen_opacity, 30.0f, profile_flat);
    world().variant.feature_size = 0.1f;
    world().variant.min_feature_size = 6.0f;
    ASSERT_EQ(rebuild(), 0);
    EXPECT_NEAR(raster(dab_at(40.0f, 40.0f, 30.0f)).sum(), all.sum(), all.sum() * 0.01);
}

TEST(DabCoverage, CapturedDabPaintsItsPicture) {
    World& w = world();
    // A picture whose left half is paint: 10 rows of 20 columns.
    std::vector<uint8_t> picture_bytes(200, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            picture_bytes[static_cast<size_t>(y) * 20 + x] = 255;
    ASSERT_TRUE(set_captured_dab(picture_bytes.data(), 10, 20));
    w.context.slot[ctx_captured_dab_rows] = &captured_dab_rows;
    w.context.slot[ctx_captured_dab_cols] = &captured_dab_cols;
    w.functions.read_captured_dab = &read_captured_dab;

    set_variant(dab_captured, pen_opacity, 20.0f);
    ASSERT_EQ(rebuild(), 0);
    Footprint f = raster(dab_at(40.0f, 40.0f, 20.0f));
    EXPECT_GT(f.at(30, 40), 0.9f); // left half of the dab
    EXPECT_EQ(f.at(50, 40), 0.0f); // right half
    EXPECT_EQ(f.at(30, 27), 0.0f); // above the picture: it is half as tall as wide
    EXPECT_NEAR(f.sum(), 20.0 * 20.0, 20.0);

    // Without a picture the build fails and nothing is left built.
    clear_captured_dab();
    EXPECT_NE(rebuild(), 0);
    EXPECT_FALSE(current_brush_dab()->built);
    w.functions.read_captured_dab = nullptr;
}

TEST(DabCoverage, OtherDabTypesDoNotBuild) {
    for (int32_t type : {4, 8, 12, 23, 99}) {
        set_variant(type, pen_opacity, 10.0f);
        EXPECT_NE(rebuild(), 0) << type;
    }
}

TEST(DabCoverage, WetMediaDabTypesBuildAsTheirComputedShapes) {
    struct row {
        int32_t type, form;
    } rows[] = {{dab_liquid_ink_camel_hair, dab_static_bristle},
                {dab_liquid_ink_flat, dab_circular},
                {dab_liquid_ink_palette_knife, dab_circular},
                {dab_liquid_ink_bristle_spray, dab_static_bristle},
                {dab_liquid_ink_airbrush, dab_circular},
                {dab_water_color_camel_hair, dab_static_bristle},
                {dab_water_color_flat, dab_circular},
                {dab_water_color_palette_knife, dab_circular},
                {dab_water_color_bristle_spray, dab_static_bristle},
                {dab_water_color_airbrush, dab_circular}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.type);
        BrushVariant v{};
        v.dab_type = r.type;
        v.radius = 10.0f;
        v.feature_size = 2.0f;
        v.profile = profile_flat;
        BrushDab dab;
        ASSERT_EQ(build_dab_from_variant(dab, v), 0);
        EXPECT_EQ(dab_form(dab), r.form);
        EXPECT_EQ(dab.dab_type, r.type);
        EXPECT_EQ(!dab.bristles.empty(), r.form == dab_static_bristle);
    }
}

} // namespace
