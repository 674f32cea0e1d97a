// The underpainting: its style table and percent rounding, the palette commands that run the chain only
// when the result would change, the pending result over the unprocessed pixels (each run starts again
// from them), Apply as one undo step holding them, Reset and an undo while pending putting them back, an
// index outside the styles ignored, and a backup that cannot be had reported with nothing pending.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Color/underpainting.h"
#include "Color/underpainting_edge.h"
#include "Color/underpainting_settings.h"
#include "Effects/smart_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "PixelPasses/adjust_colors.h"
#include "PixelPasses/correct_colors.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace underpainting_test {

constexpr int16_t kHeight = 12, kWidth = 16;

uint32_t pixel_at(int x, int y) {
    return 0xff000000u | uint32_t((x * 29 + y * 7) & 0xff) << 16 | uint32_t((y * 23 + x * x) & 0xff) << 8 |
           uint32_t(90 + x * 9);
}

// The installed services, each pass counted.
underpainting_services g_real;
int g_blurs = 0;
int g_edges = 0;
bool g_refuse_backup = false;

void counted_blur(picture* target, const Rect& rect, bool masked, float amount) {
    ++g_blurs;
    g_real.smart_blur(target, rect, masked, amount);
}
void counted_edge(bool, bool) {
    ++g_edges;
}
underpainting_backup* maybe_save(picture* target, const Rect& rect) {
    return g_refuse_backup ? nullptr : g_real.save_pixels(target, rect);
}

class Underpainting : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("underpainting")); }
    void SetUp() override {
        kept_.keep(current_canvas);
        saved_state_ = underpainting();
        g_real = installed_underpainting_services();
        underpainting_services counted = g_real;
        counted.smart_blur = counted_blur;
        counted.edge_effect = counted_edge;
        counted.save_pixels = maybe_save;
        counted.adjust_colors = nullptr;
        counted.brightness_contrast = nullptr;
        // The palette is enabled whenever a document is current here.
        counted.controls_disabled = [] { return current_canvas == nullptr; };
        set_underpainting_services(counted);
        g_blurs = g_edges = 0;
        g_refuse_backup = false;
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        document_state::set_pixels(c_, [](int x, int y) { return pixel_at(x, y); });
        original_ = pixels();
    }
    void TearDown() override {
        reset_underpainting();
        set_underpainting_services(g_real);
        underpainting() = saved_state_;
        dispose_test_canvas(c_);
        kept_.put_back();
    }
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> out(size_t(kWidth) * size_t(kHeight));
        for (int16_t y = 0; y < kHeight; ++y)
            slot_database(c_->image_plane)->pb_get(y, 0, kWidth, out.data() + size_t(y) * size_t(kWidth));
        return out;
    }
    void use_real_passes() {
        underpainting_services s = installed_underpainting_services();
        s.adjust_colors = g_real.adjust_colors;
        s.brightness_contrast = g_real.brightness_contrast;
        set_underpainting_services(s);
    }
    void use_real_edge() {
        underpainting_services s = installed_underpainting_services();
        s.edge_effect = g_real.edge_effect;
        set_underpainting_services(s);
    }
    // What a smart blur of the given amount makes of the original pixels.
    std::vector<uint32_t> blurred(float amount) {
        const std::vector<uint32_t> now = pixels();
        document_state::set_pixels(c_, [](int x, int y) { return pixel_at(x, y); });
        EXPECT_EQ(smart_blur_picture(c_, Rect{0, 0, kHeight, kWidth}, false, false, false, amount),
                  smart_blur_result::done);
        const std::vector<uint32_t> out = pixels();
        document_state::set_pixels(c_, [&](int x, int y) { return now[size_t(y * kWidth + x)]; });
        return out;
    }

    canvas* c_ = nullptr;
    saved_globals kept_;
    underpainting_state saved_state_;
    std::vector<uint32_t> original_;
};

TEST(UnderpaintingTable, StylesAndDefaults) {
    const underpainting_style kWant[kUnderpaintingStyleCount] = {
        {50, 50, 0, 0, 0},    {50, 50, 0, 0, 0.25},  {50, 50, 0, 0, -0.25}, {50, 37, 0, 0, 0},
        {50, 62, 0, 0, 0},    {50, 100, 0, 0, 0},    {100, 62, 0, 0, 0},    {50, 50, -0.05, 0, 0},
        {50, 50, 0.1, 0, 0},  {50, 50, 0, -0.45, 0}, {50, 50, 0, 0.45, 0},  {50, 50, 0, 1.39, 0},
        {50, 50, 0, -1.39, 0}};
    const underpainting_state fresh;
    for (int i = 0; i < kUnderpaintingStyleCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fresh.styles[i].brightness, kWant[i].brightness);
        EXPECT_EQ(fresh.styles[i].contrast, kWant[i].contrast);
        EXPECT_EQ(fresh.styles[i].hue, kWant[i].hue);
        EXPECT_EQ(fresh.styles[i].saturation, kWant[i].saturation);
        EXPECT_EQ(fresh.styles[i].value, kWant[i].value);
    }
    EXPECT_EQ(fresh.edge_amount, 0x4000);
    EXPECT_EQ(fresh.edge_fraction, 0.25);
    EXPECT_EQ(fresh.smart_blur, 0);
    EXPECT_EQ(fresh.area_from_operation, 1);
    EXPECT_EQ(fresh.active, 0);
}

TEST(UnderpaintingTable, FixedToPercentRoundsToTheNearest) {
    const struct {
        int32_t value, percent;
    } kCases[] = {{0, 0},       {327, 0},   {328, 1}, {0x4000, 25}, {0x8000, 50},
                  {65536, 100}, {-328, -1}, {983, 1}, {984, 2}};
    for (const auto& k : kCases)
        EXPECT_EQ(fixed_to_percent(k.value), k.percent) << k.value;
}

TEST_F(Underpainting, ASliderRunsOnlyWhenItsWholePercentChanges) {
    set_underpainting_smart_blur(0x8000);
    EXPECT_EQ(g_blurs, 1);
    EXPECT_EQ(underpainting().active, 1);
    set_underpainting_smart_blur(0x8000 + 200); // still 50 %
    EXPECT_EQ(g_blurs, 1);
    EXPECT_EQ(underpainting().smart_blur, 0x8000 + 200) << "the value is kept all the same";
    // The Edge slider with no edge type only keeps its amount; the first type chosen runs with it.
    set_underpainting_edge_amount(0x8000);
    EXPECT_EQ(g_edges, 0);
    EXPECT_EQ(g_blurs, 1);
    set_underpainting_edge_type(2);
    EXPECT_EQ(g_edges, 1);
    EXPECT_EQ(underpainting().edge_fraction, 0.5);
    set_underpainting_edge_type(2);
    EXPECT_EQ(g_edges, 1) << "the type already chosen runs nothing";
    // The jagged edge's generator is seeded from the amount.
    EXPECT_EQ(underpainting().jagged_random[0], 32768u);
    EXPECT_EQ(underpainting().jagged_random[1], 0u);
}

TEST_F(Underpainting, AStyleOutsideTheTableOrAlreadyChosenRunsNothing) {
    for (int16_t bad : {int16_t(-1), int16_t(13), int16_t(200)}) {
        set_underpainting_style(bad);
        EXPECT_EQ(underpainting().style, 0) << bad;
        EXPECT_EQ(underpainting().active, 0) << bad;
    }
    set_underpainting_edge_type(4);
    EXPECT_EQ(underpainting().edge_type, 0);
    set_underpainting_style(0);
    EXPECT_EQ(underpainting().active, 0) << "style 0 is the one chosen";
    set_underpainting_style(5);
    EXPECT_EQ(underpainting().style, 5);
    EXPECT_EQ(underpainting().style_previous, 5);
    EXPECT_EQ(underpainting().contrast, 100);
    EXPECT_EQ(underpainting().active, 1);
}

// A style runs its adjust-colours shift or its brightness and contrast curve over the unprocessed pixels:
// the picture is what that pass alone makes of them, whichever style ran before.
TEST_F(Underpainting, AStyleIsItsPassOverTheUnprocessedPixels) {
    use_real_passes();
    const auto by_pass = [&](int16_t style) {
        const std::vector<uint32_t> shown = pixels();
        document_state::set_pixels(c_, [&](int x, int y) { return original_[size_t(y * kWidth + x)]; });
        const underpainting_style& k = underpainting().styles[style];
        if (k.hue != 0 || k.saturation != 0 || k.value != 0)
            EXPECT_TRUE(adjust_colors_with_values(k.hue, k.saturation, k.value, false, false));
        if (k.brightness != 50 || k.contrast != 50)
            apply_brightness_contrast(int16_t(k.brightness), int16_t(k.contrast));
        const std::vector<uint32_t> out = pixels();
        document_state::set_pixels(c_, [&](int x, int y) { return shown[size_t(y * kWidth + x)]; });
        return out;
    };
    for (int16_t style : {int16_t(1), int16_t(5), int16_t(6), int16_t(10), int16_t(12), int16_t(2)}) {
        SCOPED_TRACE(style);
        const std::vector<uint32_t> want = by_pass(style);
        EXPECT_NE(want, original_);
        set_underpainting_style(style);
        EXPECT_EQ(pixels(), want);
    }
    reset_underpainting();
    EXPECT_EQ(pixels(), original_);
}

// Each run starts again from the unprocessed pixels: a second amount gives what that amount alone gives.
TEST_F(Underpainting, RunsDoNotAccumulate) {
    const std::vector<uint32_t> want = blurred(0.3f);
    set_underpainting_smart_blur(0x8000);
    EXPECT_NE(pixels(), original_);
    set_underpainting_smart_blur(19661); // 0.3
    EXPECT_EQ(pixels(), want);
}

TEST_F(Underpainting, ApplyMakesOneUndoStepOfTheUnprocessedPixels) {
    const size_t steps = undo_step_count(c_);
    set_underpainting_smart_blur(0x8000);
    const std::vector<uint32_t> result = pixels();
    EXPECT_EQ(undo_step_count(c_), steps) << "a pending result is in no step";
    commit_underpainting();
    EXPECT_EQ(pixels(), result);
    EXPECT_EQ(underpainting().active, 0);
    EXPECT_EQ(underpainting().smart_blur, 0) << "the palette is reset";
    EXPECT_EQ(underpainting().edge_amount, 0x4000);
    ASSERT_EQ(undo_step_count(c_), steps + 1);
    ASSERT_NE(newest_undo_record(), nullptr);
    EXPECT_EQ(newest_undo_record()->command, kUnderpaintingUndoCommand);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels(), original_);
}

TEST_F(Underpainting, ResetAndUndoWhilePendingPutTheUnprocessedPixelsBack) {
    set_underpainting_style(2);
    set_underpainting_smart_blur(0x8000);
    reset_underpainting();
    EXPECT_EQ(pixels(), original_);
    EXPECT_EQ(underpainting().active, 0);
    EXPECT_EQ(underpainting().style, 0);
    EXPECT_EQ(underpainting().value, 0.0);

    const size_t steps = undo_step_count(c_);
    set_underpainting_smart_blur(0x8000);
    ASSERT_EQ(underpainting().active, 1);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels(), original_);
    EXPECT_EQ(underpainting().active, 0);
    EXPECT_EQ(underpainting().smart_blur, 0);
    EXPECT_EQ(undo_step_count(c_), steps) << "the undo neither kept nor took a step of it";
}

// Another step opened while a result is pending keeps the result as a step of its own first.
TEST_F(Underpainting, AnotherStepCommitsThePendingResult) {
    const size_t steps = undo_step_count(c_);
    set_underpainting_smart_blur(0x8000);
    const std::vector<uint32_t> result = pixels();
    end_underpainting();
    EXPECT_EQ(underpainting().active, 0);
    EXPECT_EQ(pixels(), result);
    EXPECT_EQ(undo_step_count(c_), steps + 1);
}

// A result whose document is no longer current is kept there, as that document's step, when the palette's
// controls are brought up to date.
TEST_F(Underpainting, AStaleResultIsKeptOnItsOwnDocument) {
    const size_t steps = undo_step_count(c_);
    set_underpainting_smart_blur(0x8000);
    const std::vector<uint32_t> result = pixels();
    canvas* other = new_canvas(8, 8, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(other, nullptr);
    current_canvas = other;
    update_underpainting_controls();
    EXPECT_EQ(underpainting().active, 0);
    EXPECT_EQ(undo_step_count(other), 0u) << "nothing on the other document";
    current_canvas = c_;
    EXPECT_EQ(pixels(), result);
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels(), original_);
    dispose_test_canvas(other);
    current_canvas = c_;
}

TEST_F(Underpainting, NoBackupIsReportedAndNothingIsPending) {
    g_refuse_backup = true;
    // Alerts are silenced in tests: a message then sounds the beep.
    const auto told = [] { return layer_alerts_shown(nullptr) + int(beep_count()); };
    const int before = told();
    set_underpainting_smart_blur(0x8000);
    EXPECT_EQ(told(), before + 1);
    EXPECT_EQ(underpainting().active, 0);
    EXPECT_EQ(g_blurs, 0);
    EXPECT_EQ(pixels(), original_);
}

TEST_F(Underpainting, WithoutADocumentTheValueIsKeptAndNothingRuns) {
    current_canvas = nullptr;
    set_underpainting_smart_blur(0x8000);
    EXPECT_EQ(underpainting().smart_blur, 0x8000);
    EXPECT_EQ(g_blurs, 0);
    EXPECT_EQ(underpainting().active, 0);
    current_canvas = c_;
}

TEST(UnderpaintingEdge, BorderWidthFollowsTheAmountAndTheShorterSide) {
    const struct {
        double fraction;
        int16_t width, height;
        int32_t border;
    } kCases[] = {{0.25, 400, 300, 19}, {1.0, 400, 300, 75}, {0.0, 400, 300, 0},
                  {0.5, 10, 1000, 1},   {0.5, 12, 1000, 2},  {1.0, 16000, 9000, 2250}};
    for (const auto& k : kCases)
        EXPECT_EQ(edge_border_width(k.fraction, k.width, k.height), k.border) << k.fraction << " " << k.width;
}

// The jagged polygon: 45 points, closed on its first corner, each side's ten points in order along it and
// moved across it by at most half the border; the same seed gives the same polygon.
TEST(UnderpaintingEdge, TheJaggedPolygonIsSeededFromTheAmount) {
    const Rect inset{20, 30, 80, 130};
    const int32_t border = 20;
    const auto seeded = [&](uint32_t seed) {
        underpainting().jagged_random[0] = seed;
        underpainting().jagged_random[1] = 0;
        return jagged_border_polygon(inset, border);
    };
    const std::vector<edge_point> p = seeded(16384);
    ASSERT_EQ(p.size(), size_t(kJaggedPolygonPoints));
    const edge_point corners[] = {{30, 20}, {30, 80}, {130, 80}, {130, 20}, {30, 20}};
    for (int side = 0; side < 5; ++side) {
        EXPECT_EQ(p[size_t(side * 11)].x, corners[side].x) << side;
        EXPECT_EQ(p[size_t(side * 11)].y, corners[side].y) << side;
    }
    for (int side = 0; side < 4; ++side) {
        const edge_point a = corners[side], b = corners[side + 1];
        for (int k = 1; k <= 10; ++k) {
            const edge_point q = p[size_t(side * 11 + k)];
            const double along = a.x + k / 11.0 * (b.x - a.x), along_y = a.y + k / 11.0 * (b.y - a.y);
            // Vertical sides move horizontally, horizontal sides vertically.
            if (a.x == b.x) {
                EXPECT_DOUBLE_EQ(q.y, along_y);
                EXPECT_LE(std::abs(q.x - a.x), border / 2.0);
            } else {
                EXPECT_DOUBLE_EQ(q.x, along);
                EXPECT_LE(std::abs(q.y - a.y), border / 2.0);
            }
        }
    }
    const std::vector<edge_point> again = seeded(16384);
    const std::vector<edge_point> other = seeded(16385);
    bool same = true, differs = false;
    for (size_t i = 0; i < p.size(); ++i) {
        same = same && again[i].x == p[i].x && again[i].y == p[i].y;
        differs = differs || other[i].x != p[i].x || other[i].y != p[i].y;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
}

TEST(UnderpaintingEdge, InnerShapes) {
    const Rect inset{2, 3, 8, 13};
    const int16_t w = 16, h = 10;
    const std::vector<uint8_t> rect = inner_shape_coverage(1, inset, 2, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(rect[size_t(y * w + x)], (y >= 2 && y < 8 && x >= 3 && x < 13) ? 255 : 0)
                << x << "," << y;
    const std::vector<uint8_t> oval = inner_shape_coverage(2, inset, 2, w, h);
    int inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = oval[size_t(y * w + x)];
            inside += v != 0;
            EXPECT_LE(v, rect[size_t(y * w + x)]) << "the oval lies in its rectangle";
            EXPECT_EQ(v, oval[size_t((h - 1 - y) * w + (w - 1 - x))]) << "and is symmetric";
        }
    EXPECT_GT(inside, 30);
    EXPECT_LT(inside, 60);
    for (int32_t none : {0, 4, -1})
        for (uint8_t v : inner_shape_coverage(none, inset, 2, w, h))
            EXPECT_EQ(v, 0);
}

// The edge effect on the canvas: outside the feathered rectangle the canvas takes its paper colour, its
// middle stays, every top byte (the canvas's selection bytes) is kept.
TEST_F(Underpainting, TheEdgeFadesTheCanvasToItsPaper) {
    use_real_edge();
    c_->paper_color = 0x00FFFFFF;
    set_underpainting_edge_amount(0x8000); // border 0.5 x 0.25 x 12, 2 pixels
    set_underpainting_edge_type(1);
    ASSERT_EQ(underpainting().active, 1);
    const std::vector<uint32_t> got = pixels();
    // The corner, two pixels outside the feathered rectangle, is all but the paper.
    for (int shift : {0, 8, 16})
        EXPECT_GE((got[0] >> shift) & 0xFFu, 0xF0u) << shift;
    const size_t middle = size_t(6 * kWidth + 8);
    EXPECT_EQ(got[middle], original_[middle]);
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i] >> 24, original_[i] >> 24) << i;
    // A reset puts every pixel back.
    reset_underpainting();
    EXPECT_EQ(pixels(), original_);
}

// On a current layer the border loses its coverage and the canvas is left alone; the undo step of Apply
// gives the layer back.
TEST_F(Underpainting, TheEdgeClearsTheCurrentLayersBorder) {
    use_real_edge();
    picture* layer = create_layer_in_rect(c_, 0, 0, kWidth, kHeight, false, false, 0xFF336699u);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(c_->current_layer, layer);
    (void)compute_operation_area(c_, true);
    const int dh = c_->op_rect_layer.left - c_->op_rect.left, dv = c_->op_rect_layer.top - c_->op_rect.top;
    const auto at = [&](int x, int y) {
        uint32_t p = 0;
        slot_database(layer->image_plane)->pb_get(int16_t(y + dv), int16_t(x + dh), 1, &p);
        return p;
    };
    const uint32_t corner = at(0, 0), middle = at(8, 6);
    ASSERT_NE(corner >> 24, 0u);
    set_underpainting_edge_amount(0x8000);
    set_underpainting_edge_type(2);
    ASSERT_EQ(underpainting().active, 1);
    EXPECT_EQ(underpainting().target, layer);
    EXPECT_EQ(at(0, 0) >> 24, 0u) << "the corner is clear";
    EXPECT_EQ(at(0, 0) & 0x00FFFFFFu, corner & 0x00FFFFFFu) << "its colour stays";
    EXPECT_EQ(at(8, 6), middle);
    EXPECT_EQ(pixels(), original_) << "the canvas is not the target";
    commit_underpainting();
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(at(0, 0), corner) << "the undo step restores the layer";
}

} // namespace underpainting_test
