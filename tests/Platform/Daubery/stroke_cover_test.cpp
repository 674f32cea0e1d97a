// Cover methods hold a stroke at its opacity: where its dabs overlap a pixel shows the highest coverage
// any of them laid, over the pixel as it was before the stroke, whatever the spacing; buildup methods
// still darken as dabs overlap. The stroke keeps that record only for the cells it reaches, and only
// until it ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/stroke_cover.h"
#include "Platform/Daubery/stroke_path.h"
#include "dab_test_support.h"
#include "support/engine_stroke.h"

namespace {

using namespace dabtest;

constexpr float kOpacity = 0.5f;
constexpr float kRadius = 16.0f;                        // size 32
constexpr double kHeldLevel = 255.0 * (1.0 - kOpacity); // black at the opacity over white

// Every dab the stroke lays, kept on its way to the real dab layer.
std::vector<DabInstance> g_laid;
bool keep_and_lay(const DabInstance& d, Rect* changed) {
    g_laid.push_back(d);
    return lay_dab(d, changed);
}

class StrokeCover : public ::testing::Test {
  protected:
    void SetUp() override {
        world();
        set_stroke_dab_layer(nullptr);
        set_stroke_seed(0);
        g_laid.clear();
    }
    void TearDown() override { set_stroke_dab_layer(nullptr); }

    // A soft round brush of size 32 at the opacity, spacing a fraction of the size, black paint.
    static void soft_round(int16_t pen_type, float spacing) {
        set_variant(dab_circular, pen_type, kRadius, profile_soft_round);
        world().variant.opacity = kOpacity;
        world().variant.advance = spacing;
        world().main_colour = 0x000000;
    }
    // A straight stroke through the engine's stroke calls, cut into pieces samples.
    static void line(float x0, float y0, float x1, float y1, int pieces = 4) {
        StrokeParams params{};
        paint_engine_stroke(pieces + 1, params, [&](int i) {
            float t = static_cast<float>(i) / static_cast<float>(pieces);
            return pen_sample(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.0f);
        });
    }
};

// The darkest red of row y over columns x0 .. x1 (end outside), and where it lies.
int darkest_in_row(picture* pic, int y, int x0, int x1, int* at = nullptr) {
    int best = 256;
    for (int x = x0; x < x1; ++x) {
        int v = static_cast<int>((pixel(pic, x, y) >> 16) & 0xFF);
        if (v < best) {
            best = v;
            if (at) *at = x;
        }
    }
    return best;
}

int darkest_anywhere(picture* pic) {
    int best = 256;
    for (int y = 0; y < pic->height; ++y)
        best = std::min(best, darkest_in_row(pic, y, 0, pic->width));
    return best;
}

struct SpacingCase {
    float spacing;
    bool layer;
};

// The centre of a cover stroke reaches the opacity and no pixel goes past it, at dense and sparse
// spacings, on the canvas and on a transparent layer (where the layer's coverage is what holds).
TEST_F(StrokeCover, CoverStrokeHoldsItsOpacityWhateverTheSpacing) {
    const SpacingCase cases[] = {{0.05f, false}, {0.10f, false}, {0.50f, false},
                                 {0.05f, true},  {0.10f, true},  {0.50f, true}};
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "spacing " << c.spacing << (c.layer ? " layer" : " canvas"));
        soft_round(pen_opacity, c.spacing);
        picture* pic = c.layer ? make_layer(100, 300, 0xFF000000u) : make_canvas(100, 300, 0x00FFFFFF);
        ASSERT_NE(pic, nullptr);
        picture_holder hold(pic);
        target(pic);
        line(40.0f, 50.5f, 260.0f, 50.5f);
        if (c.layer) {
            // Coverage is 255 minus the top byte; the colour is the paint's wherever there is any.
            int top_min = 256, top_max = -1;
            for (int x = 100; x < 200; ++x) {
                int top = static_cast<int>(pixel(pic, x, 50) >> 24);
                top_min = std::min(top_min, top);
                top_max = std::max(top_max, top);
                EXPECT_EQ(pixel(pic, x, 50) & 0xFFFFFF, 0u) << x;
            }
            EXPECT_NEAR(top_min, kHeldLevel, 2.0);
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 300; ++x)
                    ASSERT_GE(static_cast<int>(pixel(pic, x, y) >> 24), kHeldLevel - 2.0) << x << "," << y;
        } else {
            EXPECT_NEAR(darkest_in_row(pic, 50, 100, 200), kHeldLevel, 2.0);
            EXPECT_GE(darkest_anywhere(pic), kHeldLevel - 2.0);
        }
    }
}

// Across the stroke, a cover stroke's edge falls off as one dab's soft profile does; laying the
// opacity again at every dab used to fill the edge in.
TEST_F(StrokeCover, EdgeOfASoftCoverStrokeStaysSoft) {
    for (float spacing : {0.05f, 0.10f, 0.50f}) {
        SCOPED_TRACE(::testing::Message() << "spacing " << spacing);
        soft_round(pen_opacity, spacing);
        picture_holder doc(make_canvas(100, 300, 0x00FFFFFF));
        target(doc.p);
        line(40.0f, 50.5f, 260.0f, 50.5f);
        // The column of the darkest centre pixel lies under a dab's centre.
        int x = 0;
        darkest_in_row(doc.p, 50, 100, 200, &x);
        int last = -1, levels = 0;
        for (int dy = 0; dy <= 17; ++dy) {
            double d = dy / kRadius, bell = d < 1.0 ? (1.0 - d * d) * (1.0 - d * d) : 0.0;
            double expected = 255.0 * (1.0 - kOpacity * bell);
            for (int y : {50 + dy, 50 - dy}) {
                int v = static_cast<int>((pixel(doc.p, x, y) >> 16) & 0xFF);
                EXPECT_NEAR(v, expected, 4.0) << "row " << y;
            }
            int v = static_cast<int>((pixel(doc.p, x, 50 + dy) >> 16) & 0xFF);
            EXPECT_GE(v, last) << "row " << 50 + dy; // lighter and lighter towards the edge
            levels += v > last;
            last = v;
        }
        EXPECT_GE(levels, 12) << "a gradual edge, not a step";
    }
}

// A buildup method darkens as its dabs overlap: denser dabs, a darker stroke, well past the opacity.
TEST_F(StrokeCover, BuildupStillDarkensWithOverlap) {
    int previous = 256;
    for (float spacing : {0.50f, 0.10f, 0.05f}) {
        SCOPED_TRACE(::testing::Message() << "spacing " << spacing);
        soft_round(pen_subtractive, spacing);
        picture_holder doc(make_canvas(100, 300, 0x00FFFFFF));
        target(doc.p);
        line(40.0f, 50.5f, 260.0f, 50.5f);
        int centre = darkest_in_row(doc.p, 50, 100, 200);
        EXPECT_LT(centre, previous);
        if (spacing <= 0.10f) {
            EXPECT_LT(centre, 40);
        }
        previous = centre;
        EXPECT_EQ(stroke_cover_cell_count(), 0u);
    }
}

// A stroke crossing tile and cell corners over a patterned picture, in a colour, gives every pixel
// exactly the paint over its old value by the highest coverage any dab of the stroke laid there.
TEST_F(StrokeCover, StrokeAcrossTileCornersMatchesTheHighestCoverageOfItsDabs) {
    soft_round(pen_opacity, 0.10f);
    world().main_colour = 0x2040C0;
    const int16_t side = static_cast<int16_t>(kRipTileSide + 120);
    picture_holder doc(make_canvas(side, side, 0));
    auto background = [](int x, int y) {
        return static_cast<uint32_t>((x * 7 + y) % 256) << 16 | static_cast<uint32_t>((y * 5) % 256) << 8 |
               static_cast<uint32_t>((x ^ y) % 256);
    };
    fill(doc.p, background);
    target(doc.p);
    set_stroke_dab_layer(&keep_and_lay);
    // A diagonal through the tile corner, then back across it, in one stroke.
    const float t = static_cast<float>(kRipTileSide);
    StrokeParams params{};
    const float pts[][2] = {
        {t - 90.0f, t - 70.0f}, {t + 80.0f, t + 95.0f}, {t + 70.0f, t - 60.0f}, {t - 75.0f, t + 40.0f}};
    paint_engine_stroke(4, params, [&](int i) { return pen_sample(pts[i][0], pts[i][1], 1.0f); });
    ASSERT_GT(g_laid.size(), 100u);

    std::vector<float> most(static_cast<size_t>(side) * side, 0.0f);
    std::vector<float> row(static_cast<size_t>(4 * kRadius + 8));
    for (const DabInstance& d : g_laid) {
        DabRaster r;
        ASSERT_TRUE(r.begin(*current_brush_dab(), d));
        ASSERT_LE(static_cast<size_t>(r.width()), row.size());
        for (int y = std::max(r.top(), 0); y < std::min(r.top() + r.height(), static_cast<int>(side)); ++y) {
            int first = 0, end = 0;
            r.row_span(y, row.data(), &first, &end, std::clamp(d.opacity, 0.0f, 1.0f));
            for (int i = first; i < end; ++i) {
                int x = r.left() + i;
                if (x < 0 || x >= side) continue;
                float& m = most[static_cast<size_t>(y) * side + x];
                m = std::max(m, row[static_cast<size_t>(i)]);
            }
        }
    }
    int mismatches = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float c = most[static_cast<size_t>(y) * side + x];
            const uint32_t old = background(x, y), paint = world().main_colour;
            uint32_t expected = 0;
            for (int s = 0; s <= 16; s += 8) {
                float o = static_cast<float>((old >> s) & 0xFF), p = static_cast<float>((paint >> s) & 0xFF);
                expected |= static_cast<uint32_t>(std::nearbyint(o + (p - o) * c)) << s;
            }
            const uint32_t got = pixel(doc.p, x, y) & 0xFFFFFF;
            if (got != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " got " << std::hex << got << " expected "
                              << expected << std::dec << " coverage " << c;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The record holds only the cells the stroke's dabs reach, and nothing once the stroke ends.
TEST_F(StrokeCover, RecordCoversOnlyTheReachedCellsAndGoesAtTheEnd) {
    soft_round(pen_opacity, 0.10f);
    picture_holder doc(make_canvas(2000, 2000, 0x00FFFFFF));
    target(doc.p);
    StrokeParams params{};
    BrushSavePnt a = pen_sample(100.0f, 100.0f, 1.0f), b = pen_sample(400.0f, 100.0f, 1.0f);
    Daubery_brush_first_point(&a, &params, nullptr, 0);
    Daubery_brush_next_point(&b, &params, nullptr, 0);
    EXPECT_TRUE(stroke_cover_is_open());
    // Cells meeting the rectangle every dab lies in (a pixel or two of rim each side).
    const int reach = static_cast<int>(kRadius) + 2;
    const int columns = (400 + reach) / kCoverCellSide - (100 - reach) / kCoverCellSide + 1;
    const int rows = (100 + reach) / kCoverCellSide - (100 - reach) / kCoverCellSide + 1;
    EXPECT_GT(stroke_cover_cell_count(), 0u);
    EXPECT_LE(stroke_cover_cell_count(), static_cast<size_t>(columns * rows));
    Daubery_brush_draw_end();
    EXPECT_FALSE(stroke_cover_is_open());
    EXPECT_EQ(stroke_cover_cell_count(), 0u);
}

// The stroke, not the dab, is what holds: a second stroke over the first lays its opacity over it, and
// so does each sub-stroke of a multi stroke (a first point while a stroke is going).
TEST_F(StrokeCover, EachStrokeLaysItsOpacityOverTheLast) {
    const double twice = 255.0 * (1.0 - kOpacity) * (1.0 - kOpacity);
    for (bool sub_stroke : {false, true}) {
        SCOPED_TRACE(sub_stroke ? "sub-strokes" : "strokes");
        soft_round(pen_opacity, 0.10f);
        picture_holder doc(make_canvas(100, 300, 0x00FFFFFF));
        target(doc.p);
        StrokeParams params{};
        for (int k = 0; k < 2; ++k) {
            BrushSavePnt a = pen_sample(40.0f, 50.5f, 1.0f), b = pen_sample(260.0f, 50.5f, 1.0f);
            Daubery_brush_first_point(&a, &params, nullptr, 0);
            Daubery_brush_next_point(&b, &params, nullptr, 0);
            if (!sub_stroke) Daubery_brush_draw_end();
        }
        Daubery_brush_draw_end();
        EXPECT_NEAR(darkest_in_row(doc.p, 50, 100, 200), twice, 2.0);
    }
}

// A stroke paints the same whatever stroke went before it: the cells a stroke leaves behind carry
// neither their coverage nor their pixels into the next one, on a picture of another size, pattern
// and colour.
TEST_F(StrokeCover, StrokesInARowPaintWhatEachPaintsAlone) {
    soft_round(pen_opacity, 0.10f);
    auto pattern = [](int x, int y) {
        return static_cast<uint32_t>((x * 3 + y) % 256) << 16 | static_cast<uint32_t>((y * 11) % 256) << 8 |
               static_cast<uint32_t>((x ^ y) % 256);
    };
    // Stroke 0: a dark diagonal over a patterned picture; stroke 1: a light line on a narrower white one,
    // its end at the picture's edge, where cells reach past the pixels.
    auto paint = [&](int which) {
        const bool first = which == 0;
        canvas* c = first ? make_canvas(150, 200, 0) : make_canvas(100, 130, 0x00FFFFFF);
        if (c && first) fill(c, pattern);
        if (c) {
            target(c);
            world().main_colour = first ? 0x102030 : 0xC08040;
            if (first)
                line(20.0f, 20.0f, 180.0f, 130.0f);
            else
                line(30.0f, 50.5f, 129.5f, 50.5f);
        }
        return c;
    };
    auto painted = [&](int which) {
        picture_holder held(paint(which));
        std::vector<uint32_t> out;
        if (held.p)
            for (int y = 0; y < held.p->height; ++y)
                for (int x = 0; x < held.p->width; ++x)
                    out.push_back(pixel(held.p, x, y));
        return out;
    };
    // The diagonal, the line after it, the line after itself, the diagonal after the line.
    std::vector<uint32_t> diagonal = painted(0), line_after_diagonal = painted(1);
    std::vector<uint32_t> line_after_line = painted(1), diagonal_after_line = painted(0);
    ASSERT_FALSE(diagonal.empty());
    ASSERT_FALSE(line_after_line.empty());
    EXPECT_TRUE(line_after_diagonal == line_after_line);
    EXPECT_TRUE(diagonal_after_line == diagonal);
}

} // namespace
