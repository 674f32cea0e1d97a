// Watercolour strokes through the stroke driver and the engine on a paper grain: a wash of each
// watercolour dab type and of the computed dab's wet methods, wet into wet, a blue glaze over dried yellow
// and a stroke in wind, each dried by diffusion steps; written as watercolor_samples.png in the build
// folder for a person to look at.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Color/current_colors.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/water_color_drying.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "support/engine_test_setup.h"
#include "water_color_test_support.h"

namespace {

using wctest::WaterColorDocument;

constexpr int16_t kHeight = 330, kWidth = 640;

class WaterColorSamples : public WaterColorDocument {
  protected:
    WaterColorSamples() : WaterColorDocument("wc_samples", kHeight, kWidth) {}
    void SetUp() override {
        WaterColorDocument::SetUp();
        ASSERT_NO_FATAL_FAILURE(start_painting());
        make_paper();
        ASSERT_TRUE(add_water_color_layer());
        layer_ = as_water_color_layer(doc_->current_layer);
        ASSERT_NE(layer_, nullptr);
    }

    // A paper of soft blotches and fine fibres in place of the fixture's ramp: random texels blurred
    // twice, wrapping, spread over 110..255.
    void make_paper() {
        constexpr int n = kGrainSide;
        std::vector<float> g(size_t(n) * n);
        uint32_t x = 2024;
        for (float& v : g) {
            x = x * 1664525u + 1013904223u;
            v = float(x >> 8) / float(1u << 24);
        }
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<float> out(g.size());
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    float sum = 0;
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc)
                            sum += g[size_t((r + dr + n) % n) * n + size_t((c + dc + n) % n)];
                    out[size_t(r) * n + c] = sum / 9.0f;
                }
            g.swap(out);
        }
        float lo = 1, hi = 0;
        for (float v : g) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        auto* bytes = reinterpret_cast<uint8_t*>(*grain_);
        for (size_t i = 0; i < g.size(); ++i)
            bytes[i] = uint8_t(110.0f + 145.0f * (g[i] - lo) / (hi - lo));
    }
    // The current variant made a watercolour brush of the dab type and method.
    void use_brush(int32_t dab_type, int16_t pen_type, float radius) {
        make_round_brush(radius, 0.1f);
        BrushVariant& v = current_variant;
        v.dab_type = dab_type;
        v.pen_type = pen_type;
        v.wet = 1;
        v.profile = dab_type == dab_circular ? profile_soft_round : profile_rounded;
        v.feature_size = 2.5f;
        v.bristle_fraction = 0.8f;
        v.thinness = dab_type == dab_water_color_flat ? 0.35f : 1.0f;
        v.base_angle = 0.5f;
        v.grain = 0.8f;
        v.wetness = 38.0f;
        v.dry_rate = 0.04f;
        v.evaporation_threshold = 0.53f;
        v.diffusion_amount = 0.87f;
        v.capillary_factor = 0.02f;
        v.grain_soak_in = 0.6f;
        v.pickup = 0.0f;
        v.diffuse_direction = 0.0f;
        v.diffuse_direction_amount = 0.0f;
        v.diffuse_accurate = 0;
        v.delayed_diffuse = 1;
        set_brush_state_grain(int32_t(v.grain * 65536.0f));
        hand_variant_to_engine();
        build_brush(current_brush_dab(), true);
    }
    static void stroke(float x0, float y0, float x1, float y1, uint32_t colour) {
        wctest::drive_stroke(x0, y0, x1, y1, colour);
    }
    // Diffusion steps until the layer is dry; the number of steps.
    int dry_out() {
        int steps = 0;
        Rect r;
        while (!layer_->dry && steps < 4000) {
            diffuse_water_color_step(layer_, &r);
            ++steps;
        }
        render_water_color_rect(layer_, nullptr, false);
        return steps;
    }
    // The layer's shown colour at a document position (white where it shows nothing).
    uint32_t shown(int x, int y) {
        const uint32_t p = get(layer_->image_plane, y - layer_->origin_v, x - layer_->origin_h);
        return p >> 24 == 0xFF ? 0x00FFFFFFu : p & 0x00FFFFFFu;
    }
    // Where the pigment of a document rectangle lies: its absorbance-weighted mean column.
    float pigment_centre_x(Rect r) {
        double sum = 0, weighted = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t d = get(layer_->extra_plane, y - layer_->origin_v, x - layer_->origin_h);
                const double a = pigment_red(d) + pigment_green(d) + pigment_blue(d);
                sum += a;
                weighted += a * x;
            }
        return sum > 0 ? float(weighted / sum) : -1.0f;
    }
    water_color_layer* layer_ = nullptr;
};

int green_lead(uint32_t c) {
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return g - std::max(r, b);
}

TEST_F(WaterColorSamples, EveryWatercolourBrushWetIntoWetAGlazeAndWind) {
    constexpr uint32_t kBlue = 0x001E5AE6u, kYellow = 0x00F5D21Eu, kRed = 0x00D2283Cu, kUmber = 0x00784628u;
    // Row 1: a wash of each watercolour dab type, then the computed dab's three wet methods.
    const int32_t dab_types[] = {dab_water_color_camel_hair, dab_water_color_flat,
                                 dab_water_color_palette_knife, dab_water_color_bristle_spray,
                                 dab_water_color_airbrush};
    for (int i = 0; i < 5; ++i) {
        use_brush(dab_types[i], pen_grain_wet_subtractive, 12.0f);
        stroke(30.0f + 75.0f * i, 20.0f, 75.0f + 75.0f * i, 80.0f, kBlue);
    }
    use_brush(dab_circular, pen_grain_wet_subtractive, 10.0f);
    stroke(420, 20, 460, 80, kUmber);
    use_brush(dab_circular, pen_wet_diffuse_subtractive, 10.0f);
    stroke(490, 20, 530, 80, kUmber);
    EXPECT_EQ(layer_->dry, 0) << "the strokes left water";
    EXPECT_GT(dry_out(), 5);
    // The wet eraser lifts a band out of the dried wash.
    use_brush(dab_circular, pen_wet_remove_density, 8.0f);
    stroke(560, 20, 600, 80, kBlue);
    use_brush(dab_circular, pen_grain_wet_subtractive, 10.0f);
    stroke(560, 30, 600, 30, kUmber);
    dry_out();

    // Row 2: wet into wet, red dropped into a yellow wash before it dries.
    use_brush(dab_water_color_camel_hair, pen_grain_wet_subtractive, 14.0f);
    stroke(30, 130, 250, 130, kYellow);
    stroke(140, 105, 140, 160, kRed);

    // Row 3: a yellow band dried, then a blue glaze across it.
    stroke(330, 110, 600, 110, kYellow);
    dry_out();
    const uint32_t yellow = shown(380, 110);
    use_brush(dab_water_color_flat, pen_grain_wet_subtractive, 14.0f);
    stroke(460, 85, 460, 170, kBlue);
    dry_out();
    const uint32_t glaze = shown(460, 110), blue = shown(460, 160);
    EXPECT_GT(green_lead(glaze), green_lead(yellow)) << std::hex << glaze << " over " << yellow;
    EXPECT_GT(green_lead(glaze), green_lead(blue)) << std::hex << glaze << " beside " << blue;

    // Row 4: the same stroke without wind and with wind toward the right.
    use_brush(dab_water_color_camel_hair, pen_grain_wet_subtractive, 10.0f);
    stroke(120, 220, 120, 300, kUmber);
    dry_out();
    use_brush(dab_water_color_camel_hair, pen_grain_wet_subtractive, 10.0f);
    current_variant.diffuse_direction = 0.0f;
    current_variant.diffuse_direction_amount = 0.6f;
    stroke(420, 220, 420, 300, kUmber);
    const int wind_steps = dry_out();
    EXPECT_GT(wind_steps, 5);
    const float still = pigment_centre_x(Rect{200, 60, 320, 180}) - 120.0f;
    const float blown = pigment_centre_x(Rect{200, 360, 320, 480}) - 420.0f;
    EXPECT_GT(blown, still + 1.0f) << "the wind carries the paint to the right";

    // Every pigment stays within its absorbance range; the layer shown over white paper.
    std::vector<uint32_t> sheet(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t s = get(layer_->aux_plane, y - layer_->origin_v, x - layer_->origin_h);
            ASSERT_EQ(s & 0xC0000000u, 0u);
            sheet[size_t(y) * kWidth + x] = 0xFF000000u | shown(x, y);
        }
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/watercolor_samples.png";
    ASSERT_TRUE(display::write_png_file(path, sheet.data(), kWidth, kHeight, kWidth));
}

} // namespace

namespace {

// Every plane of the layer, row after row.
std::vector<uint32_t> planes_of(water_color_layer* l) {
    std::vector<uint32_t> out, row(size_t(l->width));
    for (picture_database* plane : {&l->image_plane, &l->wet_plane, &l->extra_plane, &l->aux_plane})
        for (int32_t v = 0; v < l->height; ++v) {
            slot_database(*plane)->pb_get(short(v), 0, short(l->width), row.data());
            out.insert(out.end(), row.begin(), row.end());
        }
    return out;
}

TEST_F(WaterColorSamples, AStrokeDriesOnIdleAndOneUndoTakesStrokeAndDryingBack) {
    const std::vector<uint32_t> before = planes_of(layer_);
    use_brush(dab_water_color_camel_hair, pen_grain_wet_subtractive, 10.0f);
    stroke(100, 100, 300, 140, 0x001E5AE6u);
    ASSERT_EQ(layer_->dry, 0);
    // Half a second on from the last stroke update, without waiting for the clock.
    layer_->last_stroke_ticks -= kDelayedDiffusionTicks + 1;
    int steps = 0;
    while (water_color_drying_idle(doc_) && steps < 4000)
        ++steps;
    EXPECT_EQ(layer_->dry, 1) << "dried in " << steps << " idle passes";
    EXPECT_GT(steps, 5);
    EXPECT_FALSE(water_color_drying_idle(doc_)) << "a dry layer rests";
    const std::vector<uint32_t> dried = planes_of(layer_);
    EXPECT_NE(dried, before);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(planes_of(layer_), before) << "the stroke and every drying step after it";
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(planes_of(layer_), dried);
}

TEST_F(WaterColorSamples, AnotherUndoableActionStopsTheDrying) {
    use_brush(dab_water_color_airbrush, pen_grain_wet_subtractive, 10.0f);
    stroke(100, 100, 200, 100, 0x00F5D21Eu);
    layer_->last_stroke_ticks -= kDelayedDiffusionTicks + 1;
    ASSERT_TRUE(water_color_drying_idle(doc_));
    begin_undo_snapshot(doc_, false, 41, nullptr);
    commit_undo_record();
    EXPECT_FALSE(water_color_drying_idle(doc_));
    EXPECT_EQ(layer_->dry, 0);
}

} // namespace
