// Each method of the computed dabs against a per-pixel reference on a small picture; grain, the
// selection limit, clone and pattern colours, the changed rectangle and the methods that must paint
// nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Pictures/layer_tree.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "dab_test_support.h"

namespace {

using namespace dabtest;

constexpr int kSide = 24;
// Off the whole numbers, so pixels on opposite sides of the dab get different partial coverage.
// With radius 6 the dab spans about 6.3 to 18.3 and leaves a border of the 24-pixel picture
// untouched.
constexpr float kCentre = 12.3f;
constexpr float kRadius = 6.0f;
// Red 255, green 32, blue 16, a luminance of about 96.9; the worked numbers for the masks and
// colorize below follow from it.
constexpr uint32_t kPaint = 0x00FF2010;

// Doubles keep the reference unrounded, so the one rounding in a comparison is the engine's.
struct Rgb {
    double r, g, b;
};
Rgb rgb(uint32_t p) {
    return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF),
            static_cast<double>(p & 0xFF)};
}
// The weights add up to 1, so white gives 255 and a grey gives its own level.
double lum(const Rgb& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}
// Expected top byte and colour of a pixel: a reference written out from the methods' definitions.
struct Expect {
    // top is in the pixel's own sense: on a layer 0 is opaque and 255 fully transparent, while on
    // a canvas it is the mask.
    double top, r, g, b;
};
// Moves the colour towards t by c and keeps the top byte. With red 40, target 255 and c = 0.6 the
// result is 40 + 215 * 0.6 = 169. With c = 0 it returns the old pixel, which the tests use to say
// "unchanged".
Expect lerp_to(uint32_t d, const Rgb& t, double c) {
    Rgb o = rgb(d);
    return {static_cast<double>(d >> 24), o.r + (t.r - o.r) * c, o.g + (t.g - o.g) * c,
            o.b + (t.b - o.b) * c};
}

using Reference = std::function<Expect(uint32_t old_pixel, double c)>;

// Coverage of the test dab per pixel, from the engine's own rasteriser.
std::vector<float> dab_coverage(const DabInstance& d) {
    // Needs the brush already built, since it rasterises the current one. Because the shape comes
    // from the engine, the tests judge how coverage turns into paint, not the shape itself. A dab
    // that cannot begin gives zero coverage throughout.
    std::vector<float> out(kSide * kSide, 0.0f);
    DabRaster r;
    if (!r.begin(*current_brush_dab(), d)) return out;
    std::vector<float> row(static_cast<size_t>(r.width()));
    for (int y = r.top(); y < r.top() + r.height(); ++y) {
        r.row(y, row.data());
        for (int i = 0; i < r.width(); ++i) {
            int x = r.left() + i;
            // The raster's rectangle may reach past the picture, so positions outside are dropped
            // before they index out.
            if (x >= 0 && x < kSide && y >= 0 && y < kSide) out[y * kSide + x] = row[static_cast<size_t>(i)];
        }
    }
    return out;
}

uint32_t start_pixel(int x, int y, bool layer) {
    // Over the 24 x 24 picture red runs from 40 to 224, green from 200 down to 62 and blue from 90
    // to 183, so no channel spills into its neighbour.
    uint32_t rgbv = (static_cast<uint32_t>(40 + 8 * x) << 16) | (static_cast<uint32_t>(200 - 6 * y) << 8) |
                    static_cast<uint32_t>(90 + 3 * (x ^ y));
    // Layers get many different transparencies, including both ends: (0, 0) is opaque, and (13,
    // 16) gives 143 + 112 = 255, fully transparent and under the dab. A canvas gets 0 everywhere.
    uint32_t top = layer ? static_cast<uint32_t>((x * 11 + y * 7) % 256) : 0;
    return (top << 24) | rgbv;
}

struct MethodCase {
    const char* name;
    int16_t pen_type;
    bool layer;
    bool preserve;
    int coverage_shape; // 0 soft, 1 flat (binary), 2 bandpass
    // Receives the pixel before the dab and the final strength c, with the coverage shape and the
    // dab's opacity already applied.
    Reference ref;
};

const Rgb kP = rgb(kPaint);

Expect cover_canvas(uint32_t d, double c) {
    return lerp_to(d, kP, c);
}
// Source-over with the top byte as inverted coverage. For top 128 and c = 0.6, a = 0.498 and an =
// 0.498 + 0.6 * 0.502 = 0.799, so top becomes about 51. Dividing by an turns the weighted sum back
// into a plain colour. It must not be called with a and c both 0, which the caller ensures by
// skipping c = 0.
Expect cover_layer(uint32_t d, double c) {
    double a = (255.0 - (d >> 24)) / 255.0, an = a + c * (1 - a);
    Rgb o = rgb(d);
    auto ch = [&](double p, double q) { return (p * c + q * a * (1 - c)) / an; };
    return {255.0 - an * 255.0, ch(kP.r, o.r), ch(kP.g, o.g), ch(kP.b, o.b)};
}

std::vector<MethodCase> method_cases() {
    // Multiplies like ink: each channel is scaled by a mix of 1 and the paint's fraction. Red 255
    // leaves red alone, while green 32 at c = 0.6 scales green by 0.4 + 0.6 * 32 / 255 = 0.475.
    auto ink = [](uint32_t d, double c) {
        Rgb o = rgb(d);
        return Expect{static_cast<double>(d >> 24), o.r * (1 - c + c * kP.r / 255),
                      o.g * (1 - c + c * kP.g / 255), o.b * (1 - c + c * kP.b / 255)};
    };
    // Raises each channel's fraction to the power 1 + sign * c. At c = 0.6, a level of 128 goes to
    // about 194 with sign -1 (power 0.4) and to about 85 with sign 1 (power 1.6). Levels 0 and 255
    // stay put.
    auto density = [](double sign) {
        return [sign](uint32_t d, double c) {
            Rgb o = rgb(d);
            double e = 1 + sign * c;
            return Expect{static_cast<double>(d >> 24), 255 * std::pow(o.r / 255, e),
                          255 * std::pow(o.g / 255, e), 255 * std::pow(o.b / 255, e)};
        };
    };
    // Shifts the paint to the pixel's luminance and blends towards that. A pixel of luminance 150
    // shifts by about 53, giving the target 255, 85, 69. Red needs just the upper bound: it starts
    // at 255 and the shift cannot fall below about -97.
    auto colorize = [](uint32_t d, double c) {
        double shift = lum(rgb(d)) - lum(kP);
        Rgb t{std::min(255.0, std::round(kP.r + shift)), std::clamp(std::round(kP.g + shift), 0.0, 255.0),
              std::clamp(std::round(kP.b + shift), 0.0, 255.0)};
        return lerp_to(d, t, c);
    };
    // Moves the canvas mask and leaves the colour alone. This paint pulls the mask towards 255 -
    // 96.9 = 158.1, or towards 96.9 when inverted.
    auto mask_canvas = [](bool invert) {
        return [invert](uint32_t d, double c) {
            double m = d >> 24, target = invert ? lum(kP) : 255 - lum(kP);
            Rgb o = rgb(d);
            return Expect{m + (target - m) * c, o.r, o.g, o.b};
        };
    };
    // Scales the layer's coverage by 1 - c and keeps the colour: top 128 at c = 0.6 leaves 127 *
    // 0.4 = 50.8 of coverage, so top is about 204.
    auto erase_layer = [](uint32_t d, double c) {
        double a = (255.0 - (d >> 24)) / 255.0;
        Rgb o = rgb(d);
        return Expect{255.0 - a * (1 - c) * 255.0, o.r, o.g, o.b};
    };
    // Pulls coverage towards one set by the paint's darkness, here 1 - 96.9 / 255 = 0.62, so it
    // can fall as well as rise. An opaque pixel at c = 0.6 drops to 0.772, a top of about 58.
    auto mask_layer = [](uint32_t d, double c) {
        double a = (255.0 - (d >> 24)) / 255.0, target = 1 - lum(kP) / 255;
        Rgb o = a > 0 ? rgb(d) : kP; // a pixel without coverage takes the paint's colour
        return Expect{255.0 - (a + (target - a) * c) * 255.0, o.r, o.g, o.b};
    };
    // The same pen type appears on canvas and layer where its meaning changes: the top byte is a
    // mask on one and transparency on the other. With kept transparency the opacity method follows
    // the canvas formula, as the top byte may not move.
    return {
        {"FlatOverwrite", 1, false, false, 1, cover_canvas},
        {"Opacity canvas", 2, false, false, 0, cover_canvas},
        {"Opacity layer", 2, true, false, 0, cover_layer},
        {"Opacity layer kept transparency", 2, true, true, 0, cover_canvas},
        {"Drop", 17, false, false, 0, cover_canvas},
        {"HardDrop", 26, true, false, 1, cover_layer},
        {"Subtractive", 3, false, false, 0, ink},
        {"BandpassSubtractive", 10, false, false, 2, ink},
        {"Eraser canvas", 15, false, false, 0,
         [](uint32_t d, double c) {
             // Erasing a canvas blends towards white, where erasing a layer removes coverage
             // instead.
             return lerp_to(d, Rgb{255, 255, 255}, c);
         }},
        {"Eraser layer", 15, true, false, 0, erase_layer},
        {"Eraser layer kept transparency", 15, true, true, 0,
         [](uint32_t d, double) { return lerp_to(d, rgb(d), 0); }},
        {"RemoveDensity canvas", 19, false, false, 0, density(-1)},
        {"RemoveDensity layer", 19, true, false, 0, erase_layer},
        {"IncreaseDensity", 20, false, false, 0, density(1)},
        {"MaskColorize", 16, false, false, 0, colorize},
        {"Frisket canvas", 28, false, false, 0, mask_canvas(false)},
        {"FlatFrisket canvas", 29, false, false, 1, mask_canvas(false)},
        {"Linoleum canvas", 33, false, false, 1, mask_canvas(true)},
        {"Frisket layer", 28, true, false, 0, mask_layer},
        {"Frisket layer kept transparency", 28, true, true, 0,
         [](uint32_t d, double) { return lerp_to(d, rgb(d), 0); }},
    };
}

TEST(DabMethods, EachMethodMatchesItsPerPixelReference) {
    for (const MethodCase& mc : method_cases()) {
        SCOPED_TRACE(mc.name);
        set_variant(dab_circular, mc.pen_type, kRadius, profile_soft_round);
        picture* pic =
            mc.layer ? make_layer(kSide, kSide, 0xFF000000u) : make_canvas(kSide, kSide, 0x00FFFFFF);
        ASSERT_NE(pic, nullptr);
        picture_holder hold(pic);
        // Set before the dab, since it decides whether the top byte may change and whether eraser
        // and mask methods paint at all.
        pic->preserve_transparency = mc.preserve ? 1 : 0;
        fill(pic, [&](int x, int y) { return start_pixel(x, y, mc.layer); });
        target(pic);
        DabInstance d = dab_at(kCentre, kCentre, kRadius, kPaint);
        // The same 0.6 is written into the strengths worked out below; changing one without the
        // others breaks every case that paints.
        d.opacity = 0.6f;
        std::vector<float> cov = dab_coverage(d);
        Rect changed{0, 0, 0, 0};
        // An eraser or a mask method on a layer whose transparency is kept has nothing to do.
        EXPECT_EQ(lay_dab(d, &changed),
                  !((mc.pen_type == pen_eraser || mc.pen_type == pen_frisket) && mc.preserve));
        int mismatches = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                double m = cov[y * kSide + x], c;
                switch (mc.coverage_shape) {
                case 1:
                    // Flat methods are all or nothing: coverage of 0.5 or more paints at the full
                    // dab opacity, anything less not at all.
                    c = m >= 0.5 ? 0.6 : 0.0;
                    break;
                case 2:
                    // A triangle over coverage: 0 at both ends, 0.3 at a quarter and the full 0.6
                    // at one half, so paint gathers in a ring around the dab.
                    c = m > 0 ? (1 - std::fabs(2 * m - 1)) * 0.6 : 0.0;
                    break;
                default:
                    c = m * 0.6;
                }
                uint32_t old = start_pixel(x, y, mc.layer);
                uint32_t got = pixel(pic, x, y);
                // With no strength the pixel must come back as it was. This also keeps cover_layer
                // from dividing by zero on a fully transparent pixel.
                Expect e = c > 0 ? mc.ref(old, c) : lerp_to(old, rgb(old), 0);
                // The engine stores whole levels and the reference does not, so each channel and
                // the top byte may be off by one level, plus a little for floating point.
                bool ok = std::fabs(static_cast<double>(got >> 24) - e.top) <= 1.01 &&
                          std::fabs(rgb(got).r - e.r) <= 1.01 && std::fabs(rgb(got).g - e.g) <= 1.01 &&
                          std::fabs(rgb(got).b - e.b) <= 1.01;
                // Counts each bad pixel but prints just the first three of a case, which is enough
                // to fail it without flooding the log.
                if (!ok && ++mismatches <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " got " << std::hex << got << std::dec
                                  << " expected top " << e.top << " rgb " << e.r << " " << e.g << " " << e.b
                                  << " coverage " << c;
            }
        }
    }
}

TEST(DabMethods, WetPlugInAndUnknownMethodsPaintNothing) {
    for (int16_t pen : {0, 22, 23, 24, 35, 36, 37, 38, 99, 100, 105}) {
        set_variant(dab_circular, pen, kRadius);
        canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
        picture_holder hold(c);
        target(c);
        Rect changed{0, 0, 0, 0};
        // The paint is black on white, so a stray dab would show in the pixel at its centre as
        // well as in the return value.
        EXPECT_FALSE(lay_dab(dab_at(kCentre, kCentre, kRadius, 0), &changed)) << pen;
        // The rectangle must be left alone too, or the caller would treat an area as changed when
        // nothing was painted.
        EXPECT_EQ(changed.bottom, 0) << pen;
        EXPECT_EQ(pixel(c, 12, 12), 0x00FFFFFFu) << pen;
    }
    // A dab type the engine does not build paints nothing either, whatever was built before.
    set_variant(dab_circular, pen_opacity, kRadius);
    // Changed after set_variant and without a rebuild, so a circular brush may still be there; it
    // must not be used for a type that has no dab.
    world().variant.dab_type = 24;
    canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
    picture_holder hold(c);
    target(c);
    EXPECT_FALSE(lay_dab(dab_at(kCentre, kCentre, kRadius, 0), nullptr));
    EXPECT_EQ(pixel(c, 12, 12), 0x00FFFFFFu);
}

// Paper grain: a paper of alternate low and high columns.
TEST(DabMethods, GrainShapesCoverageByPaper) {
    struct Case {
        int16_t pen;
        float grain;
        bool invert;
        // Column 12 is even and so low on the paper (0); column 13 is odd and high (255).
        int low_column_change, high_column_change; // 0 none, 1 some, 2 full
    };
    const Case cases[] = {
        {pen_grain_flat_opacity, 0.5f, false, 0, 2},
        {pen_grain_flat_opacity, 1.0f, false, 2, 2},
        {pen_grain_flat_opacity, 0.5f, true, 2, 0},
        {pen_grain_threshold_overwrite, 0.3f, false, 0, 2},
        {pen_grain_bandpass_opacity, 1.0f, false, 2, 0},
        {pen_opacity, 0.0f, false, 2, 2},
        {pen_grain_pen_subtractive, 0.5f, false, 0, 2},
        // Below 0.5 the valleys stay bare while the peaks still take the paint fully.
        {pen_grain_flat_opacity, 0.3f, false, 0, 2},
        {pen_grain_flat_opacity, 0.1f, false, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pen);
        // A flat profile of radius 8 covers columns 12 and 13 fully, so a difference between them
        // comes from the paper and not from the dab's edge.
        set_variant(dab_circular, k.pen, 8.0f, profile_flat);
        if (k.invert) world().variant.behavior_flags |= behavior_grain_invert;
        world().grain = [](int, int col) { return static_cast<uint8_t>(col % 2 ? 255 : 0); };
        canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
        picture_holder hold(c);
        target(c);
        DabInstance d = dab_at(kCentre, kCentre, 8.0f, 0x00000000);
        d.grain = k.grain;
        lay_dab(d, nullptr);
        auto change = [&](int x) {
            // Black paint on white makes the low byte a gauge: 255 is bare, 0 fully painted,
            // anything between partly painted.
            uint32_t p = pixel(c, x, 12) & 0xFF;
            return p == 0xFF ? 0 : (p == 0 ? 2 : 1);
        };
        EXPECT_EQ(change(12), k.low_column_change);
        EXPECT_EQ(change(13), k.high_column_change);
    }
    // The plain cover method takes grain when the variant asks for it.
    set_variant(dab_circular, pen_opacity, 8.0f, profile_flat);
    // Without this flag the same method ignores the paper, as the pen_opacity row above shows with
    // both columns filled at grain 0.
    world().variant.behavior_flags |= behavior_grain;
    world().grain = [](int, int col) { return static_cast<uint8_t>(col % 2 ? 255 : 0); };
    canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
    picture_holder hold(c);
    target(c);
    DabInstance d = dab_at(kCentre, kCentre, 8.0f, 0);
    d.grain = 0.5f;
    lay_dab(d, nullptr);
    EXPECT_EQ(pixel(c, 12, 12) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixel(c, 13, 12) & 0xFFFFFF, 0u);
}

TEST(DabMethods, SelectionLimitsPaintAndKeepsTheMask) {
    set_variant(dab_circular, pen_opacity, 10.0f, profile_flat);
    canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
    picture_holder hold(c);
    // Left half not selected, a column half selected, the rest selected.
    fill(c, [](int x, int) { return (x < 10 ? 0xFF000000u : (x == 10 ? 0x80000000u : 0u)) | 0x00FFFFFFu; });
    // Makes the canvas's top bytes act as the selection: 0xFF blocks paint, 0 lets it through, and
    // 0x80 passes about half.
    c->drawing_limited = 1;
    target(c);
    lay_dab(dab_at(kCentre, kCentre, 10.0f, 0x00000000), nullptr);
    EXPECT_EQ(pixel(c, 8, 12), 0xFFFFFFFFu);
    // Black at strength 1 - 128 / 255 over white leaves about 128. The next check makes sure the
    // dab did not write over the mask while using it.
    EXPECT_NEAR(static_cast<int>(pixel(c, 10, 12) & 0xFF), 128, 2);
    EXPECT_EQ(pixel(c, 10, 12) >> 24, 0x80u);
    EXPECT_EQ(pixel(c, 14, 12), 0x00000000u);

    // A layer is limited by the canvas pixels under it.
    picture* layer = make_layer(kSide, kSide, 0xFF000000u);
    picture_holder hold_layer(layer);
    // Layer column x now lies over canvas column x + 4, so a lookup that forgot the offset would
    // read column 4 for 4 and 10 for 10 and fail the second check.
    layer->origin_h = 4;
    // The stroke moves to the layer while the limit still comes from the canvas targeted above.
    world().stroke_target = layer;
    world().stroke_picture = layer;
    lay_dab(dab_at(kCentre, kCentre, 10.0f, 0x00000000), nullptr);
    EXPECT_EQ(pixel(layer, 4, 12) >> 24, 0xFFu);  // over canvas column 8: not selected
    EXPECT_EQ(pixel(layer, 10, 12) >> 24, 0x00u); // over column 14: painted fully
    c->drawing_limited = 0;
}

TEST(DabMethods, CloneMethodsTakeTheSourceColours) {
    struct Case {
        int16_t pen;
        bool flat;
    };
    for (const Case& k : {Case{pen_clone_opacity, false}, Case{pen_clone_flat_overwrite, true},
                          Case{pen_clone_drop, false}}) {
        SCOPED_TRACE(k.pen);
        set_variant(dab_circular, k.pen, 8.0f, profile_flat);
        world().variant.clone_type = 0;
        // The mapping is worked out again after the clone type is set, so the dab does not use one
        // left from an earlier setting.
        refigure_clone_mapping();
        canvas* src = make_canvas(kSide, kSide, 0);
        picture_holder hold_src(src);
        // Red encodes the column and blue the row, at most 230 each, so a shifted or swapped
        // lookup gives a visibly wrong colour.
        fill(src, [](int x, int y) {
            return static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 10);
        });
        picture* layer = make_layer(kSide, kSide, 0xFF000000u);
        picture_holder hold(layer);
        target(layer);
        world().clone_source = src;
        // The dab's own paint is pure green, which the source lacks. At x = 8 the layer must hold
        // red 80 and blue 120, with no trace of that green.
        lay_dab(dab_at(kCentre, kCentre, 8.0f, 0x0000FF00), nullptr);
        for (int x = 8; x <= 16; x += 4)
            EXPECT_EQ(pixel(layer, x, 12), static_cast<uint32_t>(x * 10) << 16 | 120u) << x;
        // Far outside the dab, the layer must still be fully transparent.
        EXPECT_EQ(pixel(layer, 1, 1), 0xFF000000u);
    }
    // Without a clone source, clone methods paint nothing.
    set_variant(dab_circular, pen_clone_opacity, 8.0f, profile_flat);
    canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
    picture_holder hold(c);
    target(c);
    EXPECT_FALSE(lay_dab(dab_at(kCentre, kCentre, 8.0f, 0), nullptr));
}

TEST(DabMethods, PatternSources) {
    canvas* pattern = make_canvas(4, 4, 0);
    picture_holder hold_pattern(pattern);
    // Wrapping lets a 4 x 4 pattern serve the whole picture; the sampled columns 12 and 14 lie
    // well past its edge.
    pattern->wrap_on = 1;
    pattern->wrap_kind = 1;
    // Columns 0 and 1 dark red and masked in; columns 2 and 3 white and masked out.
    fill(pattern, [](int x, int) { return x < 2 ? 0x00800000u : 0xFFFFFFFFu; });
    struct Case {
        int16_t source;
        uint32_t at_dark, at_light;
    };
    const Case cases[] = {
        {source_pattern, 0x00800000u, 0x00FFFFFFu},
        {source_pattern_with_mask, 0x00800000u, 0x00404040u},
        {source_pattern_opacity, 0x00000000u, 0x00404040u},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.source);
        set_variant(dab_circular, pen_opacity, 10.0f, profile_flat);
        world().variant.brush_source = k.source;
        // This grey is in neither half of the pattern, so a pixel still holding it was not painted
        // at all.
        canvas* c = make_canvas(kSide, kSide, 0x00404040);
        picture_holder hold(c);
        target(c);
        world().clone_source = pattern;
        lay_dab(dab_at(kCentre, kCentre, 10.0f, 0x00000000), nullptr);
        // Columns 12 and 14 are pattern columns 0 and 2 (the pattern repeats every 4).
        if (k.source == source_pattern_opacity) {
            // Dark pattern: opaque; white: no paint. The red's lightness (0x80 red) lets part through.
            EXPECT_LT(pixel(c, 12, 12) & 0xFF0000, 0x400000u);
            EXPECT_EQ(pixel(c, 14, 12) & 0xFFFFFF, k.at_light);
        } else {
            EXPECT_EQ(pixel(c, 12, 12) & 0xFFFFFF, k.at_dark);
            EXPECT_EQ(pixel(c, 14, 12) & 0xFFFFFF, k.at_light);
        }
    }
}

TEST(DabMethods, ChangedRectangleCoversWhatWasTouched) {
    set_variant(dab_circular, pen_opacity, 3.0f, profile_flat);
    canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
    picture_holder hold(c);
    target(c);
    // An all-zero rectangle has to count as empty. If it were merged as a real one at the origin,
    // top and left would stay 0 and the checks below would fail.
    Rect changed{0, 0, 0, 0};
    ASSERT_TRUE(lay_dab(dab_at(10.0f, 10.0f, 3.0f, 0), &changed));
    // Every changed pixel lies inside, and each edge row and column of it was changed.
    int top = kSide, left = kSide, bottom = 0, right = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (pixel(c, x, y) != 0x00FFFFFFu) {
                // The bounds are half-open, with bottom and right one past the last changed pixel:
                // a single changed row 7 gives top 7 and bottom 8.
                top = std::min(top, y), left = std::min(left, x);
                bottom = std::max(bottom, y + 1), right = std::max(right, x + 1);
            }
    EXPECT_EQ(changed.top, top);
    EXPECT_EQ(changed.left, left);
    EXPECT_EQ(changed.bottom, bottom);
    EXPECT_EQ(changed.right, right);
    // A second dab extends the rectangle; one outside the picture leaves it as it is.
    Rect before = changed;
    // This dab reaches up to about row 1 and right to about column 21, but ends near row 7, so the
    // bottom set by the first dab must stay.
    ASSERT_TRUE(lay_dab(dab_at(18.0f, 4.0f, 3.0f, 0), &changed));
    EXPECT_LT(changed.top, before.top);
    EXPECT_GT(changed.right, before.right);
    EXPECT_EQ(changed.bottom, before.bottom);
    before = changed;
    // Dabs wholly to the left of or below the picture report that nothing was painted and must not
    // stretch the rectangle.
    EXPECT_FALSE(lay_dab(dab_at(-20.0f, 5.0f, 3.0f, 0), &changed));
    EXPECT_FALSE(lay_dab(dab_at(5.0f, 500.0f, 3.0f, 0), &changed));
    EXPECT_EQ(changed.top, before.top);
    EXPECT_EQ(changed.right, before.right);
    // A dab half outside paints its inside part only.
    Rect edge{0, 0, 0, 0};
    // Starts from its own empty rectangle. The dab reaches to about x = -3, so left must be
    // clipped to 0.
    ASSERT_TRUE(lay_dab(dab_at(0.0f, 20.0f, 3.0f, 0), &edge));
    EXPECT_EQ(edge.left, 0);
}

TEST(DabMethods, DabOfPaintLaysTheCurrentVariantsDab) {
    set_variant(dab_circular, pen_opacity, 4.0f, profile_flat);
    canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
    picture_holder hold(c);
    target(c);
    world().main_colour = 0x000000FF;
    Rect changed{0, 0, 0, 0};
    // Positions and scales are 16.16 fixed point: 12 << 16 is 12.0 and 0x10000 is 1.0. With radius
    // 4 the dab covers rows 8 to 15, hence the half-open 8 and 16 below.
    dab_of_paint(12 << 16, 12 << 16, &changed, 0, 0, 0x10000, 0x10000, 1, 2, 3, false, nullptr);
    EXPECT_EQ(pixel(c, 12, 12), 0x000000FFu);
    EXPECT_EQ(changed.top, 8);
    EXPECT_EQ(changed.bottom, 16);
    // Half the scale, half the dab; the opacity the program handed over applies.
    set_brush_state_opacity(0x8000);
    Rect small{0, 0, 0, 0};
    dab_of_paint(4 << 16, 4 << 16, &small, 0, 0, 0x10000, 0x8000, 1, 2, 3, false, nullptr);
    EXPECT_EQ(small.bottom - small.top, 4);
    // Reads green, because the blue paint and the white canvas share a blue of 255 that would hide
    // the opacity. Half strength takes green from 255 to about 128. The dab at 4, 4 stays clear of
    // the first one.
    EXPECT_NEAR(static_cast<int>(pixel(c, 4, 4) >> 8 & 0xFF), 128, 1);
    // A change of variant or method brings back the variant's own opacity and grain.
    world().variant.opacity = 0.25f;
    world().variant.grain = 0.75f;
    set_brush_state_grain(0x1000);
    // Must replace both values handed over above, the 0.5 opacity and the 0.0625 grain; 0.25 and
    // 0.75 are exact in binary, so plain equality is fine.
    set_pen_type();
    EXPECT_EQ(brush_state_opacity(), 0.25f);
    EXPECT_EQ(brush_state_grain(), 0.75f);
}

} // namespace

namespace {

// A dab across the corner where four tiles meet paints what the same dab paints inside one tile.
TEST(DabMethods, DabAcrossTileCornersMatchesOneInsideATile) {
    for (int16_t pen : {pen_opacity, pen_subtractive, pen_eraser}) {
        set_variant(dab_circular, pen, 9.0f, profile_soft_round);
        picture* layer = make_layer(300, 300, 0x80000000u);
        picture_holder hold(layer);
        // The pattern repeats every 20 pixels and the dabs lie 200 apart, so both start from the
        // same pixels and any difference comes from the painting.
        fill(layer,
             [](int x, int y) { return 0x40000000u | static_cast<uint32_t>((x % 20) * 10 + (y % 20)); });
        target(layer);
        Rect inside{0, 0, 0, 0}, across{0, 0, 0, 0};
        DabInstance d = dab_at(40.3f, 39.6f, 9.0f, 0x00336699);
        d.opacity = 0.7f;
        ASSERT_TRUE(lay_dab(d, &inside));
        // A whole-number move keeps the dab's position within a pixel, up to float rounding, so
        // coverage should match as well.
        d.x += 200.0f;
        d.y += 200.0f;
        ASSERT_TRUE(lay_dab(d, &across));
        EXPECT_EQ(across.top - inside.top, 200);
        EXPECT_EQ(across.right - inside.right, 200);
        // The window runs from 25 to 54 while the dab covers about 31 to 49, so the untouched
        // margin around it is compared too.
        for (int y = 25; y < 55; ++y)
            for (int x = 25; x < 55; ++x)
                ASSERT_EQ(pixel(layer, x, y), pixel(layer, x + 200, y + 200)) << pen << " " << x << "," << y;
    }
}

} // namespace

namespace {

// Paint on a transparent layer, seen over white, looks like the same paint on a white canvas.
TEST(DabMethods, LayerOverWhiteMatchesTheCanvas) {
    for (int16_t pen : {pen_opacity, pen_subtractive, pen_drop, pen_hard_drop}) {
        set_variant(dab_circular, pen, 6.0f, profile_soft_round);
        canvas* c = make_canvas(kSide, kSide, 0x00FFFFFF);
        picture_holder hold_canvas(c);
        picture* layer = make_layer(kSide, kSide, 0xFF000000u);
        picture_holder hold_layer(layer);
        // Overlapping dabs of different colours make the later ones land on partly transparent
        // paint, where a layer's blending differs most from a canvas's.
        const DabInstance dabs[] = {dab_at(9.2f, 10.1f, 6.0f, 0x00D02020),
                                    dab_at(13.7f, 12.4f, 6.0f, 0x002050C0),
                                    dab_at(11.1f, 15.0f, 5.0f, 0x0030A040)};
        for (picture* pic : {static_cast<picture*>(c), layer}) {
            target(pic);
            // Copied for each pass, since the array is const and the opacity is set on the copy.
            for (DabInstance d : dabs) {
                d.opacity = 0.6f;
                lay_dab(d, nullptr);
            }
        }
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                uint32_t l = pixel(layer, x, y), cv = pixel(c, x, y);
                double a = (255.0 - (l >> 24)) / 255.0;
                for (int s = 0; s <= 16; s += 8) {
                    // Composites the layer over white: a stored 32 at half coverage is seen as 255
                    // - 223 * 0.5 = 143.5, and a fully transparent pixel as 255 whatever colour it
                    // holds.
                    double seen = 255.0 + (static_cast<double>((l >> s) & 0xFF) - 255.0) * a;
                    // Wider than a single rounding step, because three dabs each round both the
                    // stored colour and the coverage before they are multiplied here.
                    ASSERT_NEAR(seen, static_cast<double>((cv >> s) & 0xFF), 2.5)
                        << pen << " at " << x << "," << y;
                }
            }
        }
    }
}

} // namespace

namespace {

// Cloning from the current document takes its composite: a layer over part of the canvas shows.
TEST(DabMethods, CloningFromTheDocumentTakesItsComposite) {
    set_variant(dab_circular, pen_clone_opacity, 8.0f, profile_flat);
    world().variant.clone_type = 0;
    canvas* doc = make_canvas(kSide, kSide, 0x00204060);
    picture_holder hold_doc(doc);
    picture* over = make_layer(kSide, kSide / 2, 0x00C00000u); // opaque red over the left half
    ASSERT_NE(over, nullptr);
    // Rect is top, left, bottom, right, so this places the 12-column layer over columns 0 to 11 at
    // full height.
    over->bounds = Rect{0, 0, kSide, kSide / 2};
    list_node* children = layer_children(doc);
    // Inserting after the node before the list head puts the layer at the tail of the document's
    // children.
    list_insert_after(children->prev, as_node(static_cast<layer_header*>(over)));
    picture* layer = make_layer(kSide, kSide, 0xFF000000u);
    picture_holder hold(layer);
    world().current_canvas = doc;
    // The clone source is the very canvas that is current, the case in which its layers must be
    // included and not just its own pixels.
    world().clone_source = doc;
    world().stroke_target = layer;
    world().stroke_picture = layer;
    refigure_clone_mapping();
    ASSERT_TRUE(lay_dab(dab_at(kCentre, kCentre, 8.0f, 0x0000FF00), nullptr));
    // Column 8 lies under the red layer and column 16 beyond it, both inside the dab. Reading the
    // bare canvas would give 0x00204060 in both places.
    EXPECT_EQ(pixel(layer, 8, 12), 0x00C00000u);
    EXPECT_EQ(pixel(layer, 16, 12), 0x00204060u);
    // Stops the shared world from pointing at this document after the test's own pictures go out
    // of scope.
    world().current_canvas = nullptr;
}

} // namespace
