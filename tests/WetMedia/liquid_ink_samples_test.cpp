// A sheet of liquid ink: the same ink field (round drops, a stroke swelling along its length and a soft
// ridge) rendered at rising thresholds down the sheet and rising relief across it, shown over white paper
// and written as liquid_ink_samples.png in the build folder. A higher threshold inks less; relief lights the
// slopes; without relief the ink colour shows as it was laid.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Platform/Display/headless_presenter.h"
#include "Strokes/surface_lighting.h"
#include "WetMedia/liquid_ink_layer.h"
#include "support/script_canvas.h"

namespace {

constexpr int kPanel = 120;
constexpr float kThresholds[] = {-0.25f, 0.0f, 0.5f, 1.0f};
constexpr float kReliefs[] = {0.0f, 2.0f, 8.0f};
constexpr int kRows = 4, kColumns = 3;

// The ink volume at a corner of a panel: drops of rising height, a stroke that swells from left to right
// and a low ridge; -0.5 (no ink) elsewhere.
float volume_at(int x, int y) {
    float v = kLiquidInkNoInk;
    const struct {
        float x, y, r, height;
    } drops[] = {{22, 24, 12, 0.8f}, {58, 24, 14, 1.6f}, {96, 26, 16, 2.4f}};
    for (const auto& d : drops) {
        const float dist = std::hypot(float(x) - d.x, float(y) - d.y);
        if (dist < d.r) v = std::max(v, d.height * (1 - dist * dist / (d.r * d.r)) - 0.1f);
    }
    const float along = float(x - 10) / 100.0f;
    if (along >= 0 && along <= 1) {
        const float half = 3 + 7 * along;
        const float off = std::fabs(float(y) - 66);
        if (off < half) v = std::max(v, (0.4f + 2.0f * along) * (1 - off * off / (half * half)));
    }
    const float ridge = std::fabs(float(y) - 100) + std::fabs(float(x) - 60) * 0.15f;
    if (ridge < 8) v = std::max(v, 0.7f * (1 - ridge / 8));
    return v;
}

uint32_t ink_colour(int x, int) {
    return x < 40 ? 0x00202a80u : x < 80 ? 0x00a02020u : 0x00106030u;
}

class LiquidInkSamples : public script_canvas_test {
  protected:
    LiquidInkSamples() : script_canvas_test("liquid_ink_samples", kPanel, kPanel) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        for (picture* l : panels_)
            dispose_layer(l);
        set_alerts_silenced(false);
        script_canvas_test::TearDown();
    }
    liquid_ink_layer* panel(float threshold, float relief) {
        const Rect whole{0, 0, kPanel, kPanel};
        liquid_ink_layer* l = new_liquid_ink_layer(doc_, &whole);
        EXPECT_NE(l, nullptr);
        if (l == nullptr) return nullptr;
        panels_.push_back(l);
        l->threshold = threshold;
        l->amount = relief;
        std::vector<uint32_t> volumes(kPanel + 1), colours(kPanel);
        for (int y = 0; y < kPanel; ++y) {
            for (int x = 0; x < kPanel; ++x) {
                volumes[size_t(x)] = std::bit_cast<uint32_t>(volume_at(x, y));
                colours[size_t(x)] = ink_colour(x, y);
            }
            slot_database(ink_volume_plane(l))
                ->pb_put(short(l->content_v + y), l->content_h, kPanel, volumes.data());
            slot_database(ink_color_plane(l))
                ->pb_put(short(l->content_v + y), l->content_h, kPanel, colours.data());
        }
        EXPECT_TRUE(render_liquid_ink_rect(l, nullptr));
        return l;
    }
    static uint32_t shown(liquid_ink_layer* l, int x, int y) {
        uint32_t px = 0;
        slot_database(l->image_plane)->pb_get(short(l->content_v + y), short(l->content_h + x), 1, &px);
        return px;
    }
    std::vector<picture*> panels_;
};

TEST_F(LiquidInkSamples, ThresholdsDownTheSheetAndReliefAcrossIt) {
    constexpr int kWidth = kColumns * kPanel, kHeight = kRows * kPanel;
    std::vector<uint32_t> sheet(size_t(kWidth) * kHeight, 0xFFFFFFFFu);
    int previous_inked[kColumns] = {kPanel * kPanel + 1, kPanel * kPanel + 1, kPanel * kPanel + 1};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            SCOPED_TRACE(testing::Message()
                         << "threshold " << kThresholds[row] << ", relief " << kReliefs[column]);
            liquid_ink_layer* l = panel(kThresholds[row], kReliefs[column]);
            ASSERT_NE(l, nullptr);
            int inked = 0;
            for (int y = 0; y < kPanel; ++y)
                for (int x = 0; x < kPanel; ++x) {
                    const uint32_t px = shown(l, x, y);
                    const uint32_t cover = 255 - (px >> 24);
                    if (cover > 0) ++inked;
                    // Over white paper: the ink's colour by its coverage.
                    uint32_t out = 0xFF000000u;
                    for (int shift : {16, 8, 0}) {
                        const uint32_t c = (px >> shift) & 0xFF;
                        out |= ((c * cover + 255 * (255 - cover) + 127) / 255) << shift;
                    }
                    sheet[size_t(row * kPanel + y) * kWidth + size_t(column * kPanel + x)] = out;
                }
            EXPECT_LT(inked, previous_inked[column]) << "a higher threshold inks less";
            previous_inked[column] = inked;
            // The top of the tallest drop is inked whole at every threshold here.
            EXPECT_EQ(shown(l, 96, 26) >> 24, 0u);
            const uint32_t slope = shown(l, 90, 26) & 0xFFFFFFu, laid = ink_colour(90, 26);
            if (kReliefs[column] == 0) {
                EXPECT_EQ(slope, laid) << "no relief, no lighting";
                EXPECT_EQ(shown(l, 58, 24) & 0xFFFFFFu, ink_colour(58, 24));
            } else {
                EXPECT_NE(slope, laid) << "a lit slope";
                ASSERT_NE(doc_->lighting, nullptr) << "the render gave the document its lighting";
            }
        }
    }
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/liquid_ink_samples.png";
    ASSERT_TRUE(display::write_png_file(path, sheet.data(), kWidth, kHeight, kWidth));
}

} // namespace
