// The mixer's pick-up colours on a canvas brush: a pad stroke across two colours loads the strip, and a
// stroke on the picture then lays the strip's colours across itself, from its left to its right, while
// "Use Pick-up Color" is on; off, or after a colour was chosen elsewhere, the brush paints the current
// colour. Without a strip, the pad's colours around the point the dropper remembered load the brush.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Daubery/daubery.h"
#include "Strokes/stroke_driver.h"
#include "mixer_test_support.h"
#include "support/engine_test_setup.h"
#include "water_color_test_support.h"

namespace mixer_canvas_pickup_test {

constexpr uint32_t kBlue = 0x2040C0, kYellow = 0xF0D020, kGreen = 0x00A040, kCurrent = 0x802020;
constexpr float kRadius = 8.0f;
// The canvas stroke runs rightwards along this row; its fully covered rows run from kTop to kBottom.
constexpr int kRow = 60, kTop = kRow - 7, kBottom = kRow + 6;

class CanvasPickup : public wctest::WaterColorDocument {
  protected:
    CanvasPickup() : WaterColorDocument("canvas_pickup", 120, 200) {}
    void SetUp() override {
        WaterColorDocument::SetUp();
        ASSERT_NO_FATAL_FAILURE(mixertest::fresh_pad());
        ASSERT_NO_FATAL_FAILURE(start_painting());
        make_round_brush(kRadius, 0.1f);
        set_primary_and_secondary_colors(kCurrent, 0x00FFFFFF);
        g_mixer_pad.use_pickup = 1;
    }
    void TearDown() override {
        mixertest::fresh_pad();
        WaterColorDocument::TearDown();
    }
    // The pad: blue above row 400, yellow from it down; an oil stroke along row 400 picks up both.
    static void pad_stroke_across_two_colours() {
        for (int32_t y = 360; y < 440; ++y)
            for (int32_t x = 250; x < 550; ++x)
                g_mixer_pad.at(y, x) = 0xFF000000u | (y < 400 ? kBlue : kYellow);
        CColorMixOilPaint& oil = g_mixer_pad.oil_paint_tool;
        LongRect r{};
        ASSERT_EQ(oil.FirstPoint(g_mixer_pad, mixer_point{300.0f, 400.0f}, r), mixer_ok);
        for (float x = 304.0f; x <= 500.0f; x += 4.0f)
            ASSERT_EQ(oil.NextPoint(g_mixer_pad, mixer_point{x, 400.0f}, r), mixer_ok);
        ASSERT_EQ(oil.LastPoint(g_mixer_pad, mixer_point{500.0f, 400.0f}, r), mixer_ok);
    }
    // A stroke from left to right along kRow, the colours left as they are.
    static void canvas_stroke() {
        for (int i = 0; i <= 100; ++i) {
            BrushSavePnt p{
                int32_t((50.0f + float(i)) * 65536.0f), kRow * 65536, i, 0x10000, 0, 0, 0x10000, 0};
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
    }
    uint32_t canvas_at(int x, int y) { return get(doc_->image_plane, y, x) & 0xFFFFFF; }
    // The colours of the column through the stroke's middle, from its top row to its bottom row.
    std::vector<uint32_t> across(int x = 100) {
        std::vector<uint32_t> out;
        for (int y = kTop; y <= kBottom; ++y)
            out.push_back(canvas_at(x, y));
        return out;
    }
    // The strip entry that lies over pixel row y of a brush centred on kRow, counted from the stroke's left
    // (the top, for a stroke going right).
    static int entry_for_row(int y) {
        const float t = (float(y) + 0.5f - (float(kRow) - kRadius)) / (2.0f * kRadius);
        return std::clamp(int(t * 100.0f), 0, 99);
    }
};

TEST_F(CanvasPickup, APadStrokesStripPaintsAcrossTheCanvasStrokeInOrder) {
    // The pick-up sampler dragged across blue and yellow lying side by side, then an oil stroke through
    // blue and yellow lying one above the other: each strip lies across the canvas stroke, entry by entry.
    for (const bool oil : {false, true}) {
        SCOPED_TRACE(oil ? "oil stroke" : "pick-up sampler");
        if (oil) {
            ASSERT_NO_FATAL_FAILURE(pad_stroke_across_two_colours());
        } else {
            for (int32_t x = 380; x < 420; ++x)
                g_mixer_pad.at(300, x) = 0xFF000000u | (x < 400 ? kBlue : kYellow);
            sample_pickup_strip(mixer_point{400.0f, 300.0f}, 12.0f, 0xFFFFFFFF, 0);
        }
        ASSERT_EQ(pickup_colors_valid(), 1);
        const std::vector<uint32_t> strip(g_mixer_pad.pickup_colors, g_mixer_pad.pickup_colors + 100);
        const uint8_t flag = g_mixer_pad.pickup_flag;
        canvas_stroke();
        for (int x : {52, 100, 148}) {
            SCOPED_TRACE(x);
            for (int y = kTop; y <= kBottom; ++y) {
                const int j = entry_for_row(y);
                const uint32_t e = strip[size_t(flag ? 99 - j : j)], c = canvas_at(x, y);
                // The bristles' paint is all but opaque: the current colour shows through by a step at most.
                for (int shift : {16, 8, 0})
                    EXPECT_NEAR(int(c >> shift & 0xFF), int(e >> shift & 0xFF), oil ? 1 : 0)
                        << "row " << y << " entry " << j;
            }
        }
        if (!oil) {
            EXPECT_EQ(canvas_at(100, kTop), kBlue) << "the sampler's left side paints the stroke's left";
            EXPECT_EQ(canvas_at(100, kBottom), kYellow);
        }
        EXPECT_EQ(pickup_colors_valid(), 1) << "the strip stays for the next stroke";
    }
}

TEST_F(CanvasPickup, TheStripsFlagTurnsItsOrderAndThinPaintLiesOverTheCurrentColour) {
    struct row {
        const char* what;
        uint8_t flag;
        uint32_t first_half, second_half; // entries 0..49, 50..99
        uint32_t top, bottom;             // the stroke's top and bottom rows
    };
    const uint32_t half_green = 0x80000000u | kGreen;
    const uint32_t over = 0x406030; // kGreen over kCurrent by 128 / 255
    const row rows[] = {
        {"in order", 0, 0xFF000000u | kBlue, 0xFF000000u | kYellow, kBlue, kYellow},
        {"turned round", 1, 0xFF000000u | kBlue, 0xFF000000u | kYellow, kYellow, kBlue},
        {"no paint on the first half", 0, 0x00000000u, 0xFF000000u | kYellow, kCurrent, kYellow},
        {"half paint", 0, half_green, half_green, over, over},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint32_t> strip(100, r.first_half);
        std::fill(strip.begin() + 50, strip.end(), r.second_half);
        store_pickup_colors(strip.data(), r.flag);
        canvas_stroke();
        EXPECT_EQ(canvas_at(100, kTop), r.top);
        EXPECT_EQ(canvas_at(100, kBottom), r.bottom);
    }
}

TEST_F(CanvasPickup, EachBristleOfARakePaintsTheStripWhereItLies) {
    BrushVariant& v = current_variant;
    v.stroke_type = stroke_rake;
    v.feature_size = 3.0f;
    v.behavior_flags |= behavior_full_edge;
    hand_variant_to_engine();
    build_brush(current_brush_dab(), true);
    std::vector<uint32_t> strip(100, 0xFF000000u | kBlue);
    std::fill(strip.begin() + 50, strip.end(), 0xFF000000u | kYellow);
    store_pickup_colors(strip.data(), 0);
    canvas_stroke();
    // The rake's bristles lie across the stroke: the upper ones blue, the lower ones yellow (their soft
    // edges over the white paper).
    const auto bluer = [](uint32_t c) { return (c & 0xFF) > (c >> 16 & 0xFF); };
    int upper_blue = 0, lower_yellow = 0, wrong = 0;
    for (int y = kRow - 10; y <= kRow + 10; ++y) {
        const uint32_t c = canvas_at(100, y);
        if (c == 0xFFFFFF || y == kRow) continue;
        if (y < kRow) bluer(c) ? ++upper_blue : ++wrong;
        if (y > kRow) bluer(c) ? ++wrong : ++lower_yellow;
    }
    EXPECT_GT(upper_blue, 2);
    EXPECT_GT(lower_yellow, 2);
    EXPECT_EQ(wrong, 0) << "no bristle paints the other half's colour";
    int full_blue = 0, full_yellow = 0;
    for (int y = kRow - 10; y <= kRow + 10; ++y) {
        full_blue += canvas_at(100, y) == kBlue;
        full_yellow += canvas_at(100, y) == kYellow;
    }
    EXPECT_GT(full_blue, 0) << "a bristle's middle paints the strip's colour itself";
    EXPECT_GT(full_yellow, 0);
}

TEST_F(CanvasPickup, UsePickupOffOrAColourChosenAfterwardsPaintsThatColour) {
    ASSERT_NO_FATAL_FAILURE(pad_stroke_across_two_colours());
    ASSERT_EQ(pickup_colors_valid(), 1);
    const std::vector<uint32_t> current(14, kCurrent);

    toggle_use_pickup_command();
    ASSERT_EQ(use_pickup_enabled(), 0);
    canvas_stroke();
    EXPECT_EQ(across(), current) << "Use Pick-up Color off: the current colour only";

    toggle_use_pickup_command();
    // The Colors card's colour after the pad stroke: the brush paints it, and the mixer's strip is gone.
    set_current_color(kGreen, false);
    EXPECT_EQ(pickup_colors_valid(), 0);
    canvas_stroke();
    EXPECT_EQ(across(), std::vector<uint32_t>(14, kGreen));

    // A background colour chosen leaves a strip on the brush.
    ASSERT_NO_FATAL_FAILURE(pad_stroke_across_two_colours());
    set_secondary_color(0x00FFFF, false);
    EXPECT_EQ(pickup_colors_valid(), 1);
}

TEST_F(CanvasPickup, WithoutAStripThePadAroundTheRememberedPointLoadsTheBrush) {
    // Columns left of 400 on row 300 are blue, from 400 on yellow; the dropper remembered (400, 300).
    for (int32_t x = 380; x < 420; ++x)
        g_mixer_pad.at(300, x) = 0xFF000000u | (x < 400 ? kBlue : kYellow);
    g_mixer_pad.sample_h = 400;
    g_mixer_pad.sample_v = 300;
    canvas_stroke();
    // The pad row lies across the brush: its left part on the stroke's left (top), its right part below.
    EXPECT_EQ(canvas_at(100, kTop), kBlue);
    EXPECT_EQ(canvas_at(100, kBottom), kYellow);
    EXPECT_EQ(pickup_colors_valid(), 1) << "the mixer keeps what the brush carries";
    EXPECT_EQ(g_mixer_pad.pickup_colors[0], 0xFF000000u | kBlue);
    EXPECT_EQ(g_mixer_pad.pickup_colors[99], 0xFF000000u | kYellow);

    // Use Pick-up Color off: the remembered point is not sampled either.
    set_pickup_valid(0);
    g_mixer_pad.use_pickup = 0;
    canvas_stroke();
    EXPECT_EQ(canvas_at(100, kTop), kCurrent);
    EXPECT_EQ(pickup_colors_valid(), 0);
}

} // namespace mixer_canvas_pickup_test
