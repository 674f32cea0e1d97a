// Adjust colours: the saturation and lightness tables against their definitions, the hue turn, grey at
// the saturation slider's end, weights of 0 and 255; every pixel of the canvas and of a layer against a
// per-pixel reference for each weighting source, the top byte kept and undo giving all back; the token's
// line (source first, values held to their ranges) compiled, printed and played; a stop recording nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/user_abort.h"
#include "Color/hsl_colors.h"
#include "Libraries/paper_grain.h"
#include "PixelPasses/adjust_colors.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "support/dialog_input.h"
#include "support/painted_document.h"
#include "tone_fixture.h"

namespace adjust_colors_test {

using tone_fixture::pixels_of;

constexpr int16_t kHeight = 40, kWidth = 48; // the tone document's
// Rect members run top, left, bottom, right, so the height comes before the width here and in the
// layer's rectangle below.
constexpr Rect kAll{0, 0, kHeight, kWidth};

// Settings are 16.16 fixed point, so 65536 is 1.0, and both tables map 0..4095 to 0..4095. One
// buffer serves both: the saturation checks have to finish before the lightness table overwrites
// it.
TEST(AdjustColorsTables, AsTheirDefinitions) {
    std::vector<int16_t> t(4096);
    for (int32_t setting : {0, 1000, 30000, 90832, -1000, -45416, -90832, -20000}) {
        SCOPED_TRACE(setting);
        build_saturation_table(setting, t.data());
        EXPECT_EQ(t[0], 0);
        for (int i = 1; i < 4095; ++i) {
            const double x = i / 4095.0, s = setting / 65536.0;
            // A power of a base of 20 / 65536 or less is 0: entry 1's.
            const bool tiny = i == 1 && setting > 0;
            // Above 0 the curve is a power with exponent exp(-s). At 90832 the exponent is about
            // 0.25, so an input of 1/16 comes out near 1/2, and entry 1 would be about 512 by the
            // formula where the table holds 0. Below 0 the curve is a straight scale: -45416
            // halves each entry.
            const double want = setting == 0  ? i
                                : tiny        ? 0
                                : setting > 0 ? 4095 * std::pow(x, std::exp(-s))
                                              : 4095 * x * (setting + 90832) / 90832.0;
            // A little over 1 leaves room for the table to truncate or round differently from the
            // double arithmetic.
            ASSERT_NEAR(t[size_t(i)], want, 1.01) << i;
        }
        // The top entry is held exactly. For -45416 the product is 2047.5, which has to round up
        // to 2048.
        EXPECT_EQ(t[4095], setting >= 0 ? 4095 : int(std::lround(4095.0 * (setting + 90832) / 90832)));
        build_lightness_table(setting, t.data());
        for (int i = 1; i < 4095; ++i) {
            // Unlike saturation, lightness uses the power for negative settings too: the exponent
            // then exceeds 1 and darkens the middle. Entry 1 is therefore 0 for either sign.
            const double want = setting == 0 ? i
                                : i == 1     ? 0
                                             : 4095 * std::pow(i / 4095.0, std::exp(-setting / 65536.0));
            ASSERT_NEAR(t[size_t(i)], want, 1.01) << i;
        }
        // 1 raised to any exponent is 1, so full lightness stays full at each setting.
        EXPECT_EQ(t[4095], 4095);
    }
    build_saturation_table(-90832, t.data());
    for (int16_t v : t)
        ASSERT_EQ(v, 0) << "the slider's end removes all saturation";
    // Past the slider (a script's -1.4) nothing goes below grey.
    build_saturation_table(-91750, t.data());
    // At -91750 the factor setting + 90832 is -918, so an unheld scale would give about -41 at the
    // top entry.
    for (int16_t v : t)
        ASSERT_GE(v, 0);
}

// The top byte is no part of the colour and is masked off before converting. The hue comes back in
// the result's top byte, so the circle has 256 steps here.
uint32_t hue_of(uint32_t p) {
    return rgb_to_hsl(p & 0xFFFFFF) >> 24;
}

// The difference is taken modulo 256, so a turn through 0 counts forwards: from hue 250 to hue 6
// is 12 steps.
int hue_step(uint32_t a, uint32_t b) {
    return int((hue_of(b) - hue_of(a)) & 0xFF);
}

TEST(AdjustColorsRow, TurnsGreysAndWeights) {
    const std::vector<uint32_t> colours = {0x7FE01020, 0x00C04080, 0xFF2090D0, 0x40808000, 0x12345678};
    adjust_colors_tables t;
    // Half a turn in either direction ends at the opposite hue, 128 of 256 steps away, so both
    // signs share one expectation.
    for (double h : {0.5, -0.5}) {
        make_adjust_colors_tables(adjust_colors_params{int32_t(h * 65536 + (h < 0 ? 0.5 : 0.5)), 0, 0, 1},
                                  &t);
        std::vector<uint32_t> row = colours;
        adjust_colors_row(t, row.data(), nullptr, int32_t(row.size()));
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i] >> 24, colours[i] >> 24) << "the top byte stays";
            EXPECT_NEAR(hue_step(colours[i], row[i]), 128, 2) << std::hex << colours[i] << " half the circle";
        }
    }
    // With saturation 0 the hue no longer matters, and the three colour bytes have to come out
    // equal.
    make_adjust_colors_tables(adjust_colors_params{0, -90832, 0, 1}, &t);
    std::vector<uint32_t> grey = colours;
    adjust_colors_row(t, grey.data(), nullptr, int32_t(grey.size()));
    for (uint32_t p : grey)
        EXPECT_TRUE(((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF)) << std::hex << p;
    // Weights: 0 changes nothing but the conversion's rounding, 255 nearly all of it.
    make_adjust_colors_tables(adjust_colors_params{0x4000, 0x8000, -16383, 1}, &t);
    std::vector<uint32_t> none = colours, full = colours, weighted = colours, plain = colours;
    const std::vector<uint8_t> zeros(colours.size(), 0), all(colours.size(), 255);
    adjust_colors_row(t, none.data(), zeros.data(), int32_t(none.size()));
    adjust_colors_row(t, weighted.data(), all.data(), int32_t(weighted.size()));
    adjust_colors_row(t, full.data(), nullptr, int32_t(full.size()));
    make_adjust_colors_tables(adjust_colors_params{}, &t);
    adjust_colors_row(t, plain.data(), nullptr, int32_t(plain.size()));
    // Compared with a pass at settings of 0 and not with the source colours, because both rows go
    // through the conversion to HSL and back, which may itself move a byte.
    EXPECT_EQ(none, plain);
    for (size_t i = 0; i < colours.size(); ++i) {
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(double((weighted[i] >> shift) & 0xFF), double((full[i] >> shift) & 0xFF), 3) << i;
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(double((plain[i] >> shift) & 0xFF), double((colours[i] >> shift) & 0xFF), 2)
                << "settings of 0 keep a pixel but for the rounding";
    }
}

// A pixel as the 12-bit conversions, the two tables and the hue turn define it; weight -1: in full.
struct adjust_definition {
    // A full turn, 0x10000, does not fit 16 bits and is held to 0xFFFF, which moves the hue 0xFFF
    // of 4096 steps, one short of the whole circle.
    explicit adjust_definition(const adjust_colors_params& p)
        : hue16(p.h >= 0x10000 ? 0xFFFF : p.h), sat(4096), light(4096) {
        build_saturation_table(p.s, sat.data());
        build_lightness_table(p.v, light.data());
    }
    uint32_t operator()(uint32_t pixel, int weight) const {
        hsl12_color c{};
        rgb_to_hsl12(pixel, &c);
        int32_t hue = c.hue, s = c.saturation, l = c.lightness;
        if (weight < 0) {
            // The top 12 of the 16 hue bits are the turn. The unsigned cast lets negative turns
            // wrap: -0x8000 gives 0x8000, then 0x800, half of the 4096 steps.
            hue = (hue + ((uint32_t(hue16) & 0xFFF0) >> 4)) & 0xFFF;
            s = sat[size_t(s)];
            l = light[size_t(l)];
        } else {
            // The turn itself is scaled by the weight, rounded, then cut to 12 bits. With hue16
            // 0x4000 and weight 128 the shift is 8224, or 514 steps, against 1024 in full. The
            // cast to 16 bits wraps negative products.
            const auto shift = uint16_t((weight * hue16 + 127) / 255);
            hue = (hue + ((shift & 0xFFF0) >> 4)) & 0xFFF;
            // weight * 257 stretches 0..255 to 0..65535, so weight 255 is just under 1. The shift
            // rounds downwards: a difference of +100 at weight 255 adds 99, while -100 takes off
            // the full 100.
            s += ((sat[size_t(s)] - s) * weight * 257) >> 16;
            l += ((light[size_t(l)] - l) * weight * 257) >> 16;
        }
        return (pixel & 0xFF000000u) | hsl12_to_rgb({int16_t(hue), int16_t(s), int16_t(l)});
    }
    int32_t hue16;
    std::vector<int16_t> sat, light;
};

// Rows of every colour (each red and green, blue in steps, its ends included) with every top byte and
// every weight, long enough for the row's fast form and with ragged ends, against the definition.
TEST(AdjustColorsRow, ADenseGridAsTheDefinition) {
    const adjust_colors_params settings[] = {
        {0x4000, 0x8000, -16383, 1}, {-0x8000, -90832, 91750, 1}, {0x8000, 91750, 0, 1}, {0, 0, 0, 1},
        {-0x1234, -20000, 30000, 1}, {0x10000, 1000, -1000, 1},
    };
    std::vector<int> blues;
    // Steps of 17 reach 255 exactly, giving 16 values; the list after them adds the neighbours of
    // both ends and of the middle.
    for (int b = 0; b < 256; b += 17)
        blues.push_back(b);
    for (int b : {1, 2, 127, 128, 129, 253, 254})
        blues.push_back(b);
    adjust_colors_tables t;
    for (const adjust_colors_params& p : settings) {
        SCOPED_TRACE(testing::Message() << "h " << p.h << " s " << p.s << " v " << p.v);
        make_adjust_colors_tables(p, &t);
        const adjust_definition adjusted(p);
        for (int b : blues) {
            std::vector<uint32_t> row(65536);
            std::vector<uint8_t> weights(row.size());
            for (size_t i = 0; i < row.size(); ++i) {
                // The index fills red with its high byte and green with its low byte, so 65536
                // pixels hold each red and green pair once. 29 is odd, so the top byte passes
                // through all 256 values.
                row[i] = uint32_t((i * 29) & 0xFF) << 24 | uint32_t(i) << 8 | uint32_t(b);
                // 7 is odd, so each run of 256 greens meets all 256 weights; adding i / 256 shifts
                // the pairing from one red to the next.
                weights[i] = uint8_t((i * 7 + i / 256) & 0xFF);
            }
            const std::vector<uint32_t> source = row;
            for (const bool weighted : {false, true}) {
                std::vector<uint32_t> got = source;
                // Ragged pieces, so that every form of the row meets every colour.
                for (size_t at = 0, n = 1; at < got.size(); at += n, n = n % 37 + 5) {
                    // The lengths go 1, 6, 11 up to 41, then 9, 14 and on, taking in each length
                    // from 5 to 41. The minimum keeps the last piece inside the row.
                    const size_t count = std::min(n, got.size() - at);
                    adjust_colors_row(t, got.data() + at, weighted ? weights.data() + at : nullptr,
                                      int32_t(count));
                }
                for (size_t i = 0; i < got.size(); ++i) {
                    // The weight -1 mirrors the null weights pointer passed to the row: unweighted
                    // is a separate path, not weight 255.
                    const uint32_t want = adjusted(source[i], weighted ? weights[i] : -1);
                    ASSERT_EQ(got[i], want) << std::hex << source[i] << " weight " << std::dec
                                            << (weighted ? int(weights[i]) : -1);
                }
            }
        }
    }
}

// The pass leaves its values in the global adjust_colors_settings, so the fixture saves them
// before each test and puts them back afterwards. The stop latch is cleared as well, so that a
// stopped test does not affect the next.
class AdjustColors : public tone_fixture::ToneDocument {
  protected:
    void SetUp() override {
        ToneDocument::SetUp();
        kept_settings_ = adjust_colors_settings;
    }
    void TearDown() override {
        adjust_colors_settings = kept_settings_;
        set_user_abort_latched(false);
        ToneDocument::TearDown();
    }
    adjust_colors_params kept_settings_{};
};

// A disc around (20, 18) lying wholly inside the canvas: 12 pixels along an axis is in (144), 13
// is out (169). It both makes the selection and serves as the reference, so the two cannot drift
// apart.
bool selected_at(int x, int y) {
    return (x - 20) * (x - 20) + (y - 18) * (y - 18) < 150;
}

struct source_case {
    const char* name;
    int16_t using_source;
    bool layer;
};

class AdjustColorsSources : public AdjustColors, public testing::WithParamInterface<source_case> {};

// Each pixel as the row adjusted with the weights the source gives there.
TEST_P(AdjustColorsSources, EveryPixelAsItsReference) {
    const source_case& k = GetParam();
    ASSERT_TRUE(ensure_default_paper_grain());
    picture* layer = nullptr;
    if (k.layer)
        layer = add_layer(Rect{4, 3, 36, 44}, [](int x, int y) {
            // Any x below 48 keeps red at 59 or more and any y below 40 keeps green at 206 or
            // less, so neither spills into another byte. The varied top byte shows whether the
            // pass keeps it.
            return uint32_t((x * 11 + y) & 0xFF) << 24 | uint32_t(200 - x * 3) << 16 |
                   uint32_t(50 + y * 4) << 8 | uint32_t((x * y) & 0xFF);
        });
    mask_channel* mask = nullptr;
    if (k.using_source == adjust_by_first_channel) {
        mask = new_mask_channel(c_, c_, nullptr);
        ASSERT_NE(mask, nullptr);
        ASSERT_NE(new_channel_entry(c_, c_, channel_canvas_mask, mask->name, mask), nullptr);
        std::vector<uint32_t> row(static_cast<size_t>(kWidth));
        for (int16_t y = 0; y < kHeight; ++y) {
            // The mask value travels in the top byte of each cell. The same formula gives the
            // expected weight further down, so change both together.
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = uint32_t((x * 5 + y * 3) & 0xFF) << 24;
            slot_database(mask->plane)->pb_put_mask(y, 0, kWidth, row.data(), 3, false);
        }
        set_current_channel(c_, get_channel_entry_at(c_, 0));
    }
    if (k.using_source == adjust_by_selection) painted_document::select_where(c_, selected_at);
    picture* target = layer != nullptr ? layer : static_cast<picture*>(c_);
    const Rect own{0, 0, target->height, target->width};
    const std::vector<uint32_t> before = pixels_of(target, own), canvas_before = pixels_of(c_, kAll);
    (void)compute_operation_area(c_, false);
    // The area is computed after the layer and selection are in place, since the reference takes
    // its bounds from it. For a layer it is in the layer's own coordinates.
    const Rect area = layer != nullptr ? c_->op_rect_layer : kAll;
    const int16_t ov = layer != nullptr ? layer->origin_v : int16_t(0),
                  oh = layer != nullptr ? layer->origin_h : int16_t(0);
    // Counted after the setup, so that only the played line can account for the one step expected
    // below.
    const size_t steps = undo_step_count(c_);
    const std::string line =
        "adjust_colors using " + std::to_string(k.using_source) + " h 0.25 s 0.5 v -0.25\n";
    const int16_t id = scripts_.compile(line);
    ASSERT_GE(id, 0);
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(scripts_.bytes_of(recorded).size(), 22u);
    EXPECT_EQ(undo_step_count(c_), steps + 1);

    adjust_colors_tables t;
    // The line's -0.25 compiles to -16383, not -16384, and the reference has to use the same value
    // to match exactly.
    make_adjust_colors_tables(adjust_colors_params{0x4000, 0x8000, -16383, 1}, &t);
    const std::vector<uint32_t> after = pixels_of(target, own);
    for (int y = 0; y < target->height; ++y)
        for (int x = 0; x < target->width; ++x) {
            const size_t i = size_t(y * target->width + x);
            const int cx = x + oh, cy = y + ov;
            uint32_t want = before[i];
            // A pixel changes only if it lies in the operation area, tested in the target's
            // coordinates, and on the canvas, tested after adding the layer's origin.
            const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom &&
                                cx >= 0 && cy >= 0 && cx < kWidth && cy < kHeight;
            if (inside) {
                uint8_t w = 255;
                switch (k.using_source) {
                case adjust_by_grain:
                    get_grain_row(int16_t(cy), int16_t(cx), 1, &w);
                    break;
                case adjust_by_luminance:
                    // The weight comes from the pixel before adjustment and is truncated: white
                    // gives 255, pure red 76.
                    w = uint8_t(
                        (30 * ((want >> 16) & 0xFF) + 59 * ((want >> 8) & 0xFF) + 11 * (want & 0xFF)) / 100);
                    break;
                case adjust_by_selection:
                    w = selected_at(cx, cy) ? 255 : 0;
                    break;
                case adjust_by_first_channel:
                    w = uint8_t((cx * 5 + cy * 3) & 0xFF);
                    break;
                default:
                    break;
                }
                // These two sources pass no weights at all. Passing 255 instead could differ by a
                // rounding step, and the comparison below is exact.
                const bool weighted =
                    k.using_source != adjust_uniform && k.using_source != adjust_by_clone_luminance;
                adjust_colors_row(t, &want, weighted ? &w : nullptr, 1);
                // The selection also limits the change: outside it the pixel stays.
                if (k.using_source == adjust_by_selection && !selected_at(cx, cy)) want = before[i];
            }
            ASSERT_EQ(after[i], want) << std::hex << x << "," << y << " was " << before[i];
        }
    if (layer != nullptr) {
        // Adjusting a layer leaves the canvas beneath it untouched.
        EXPECT_EQ(pixels_of(c_, kAll), canvas_before);
    }
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(target, own), before);
}

INSTANTIATE_TEST_SUITE_P(Using, AdjustColorsSources,
                         testing::Values(source_case{"Uniform", adjust_uniform, false},
                                         source_case{"Grain", adjust_by_grain, false},
                                         source_case{"Luminance", adjust_by_luminance, false},
                                         // Without a clone source: as uniform.
                                         source_case{"CloneWithoutSource", adjust_by_clone_luminance, false},
                                         source_case{"Selection", adjust_by_selection, false},
                                         source_case{"Mask", adjust_by_first_channel, false},
                                         source_case{"LayerUniform", adjust_uniform, true},
                                         source_case{"LayerLuminance", adjust_by_luminance, true}),
                         [](const testing::TestParamInfo<source_case>& info) {
                             // The name becomes part of the test's name, for which GoogleTest
                             // accepts only unique names of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(AdjustColors, TheLineGivesTheSourceFirstAndIsHeldToItsRanges) {
    const int16_t id = scripts_.compile("adjust_colors using 3 h 0.25 s 0.5 v -0.25\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.printed(id), "adjust_colors using 3 h    0.25000 s    0.50000 v   -0.24998\n");
    const int16_t held = scripts_.compile("adjust_colors using 9 h 2 s 3 v -3\n");
    ASSERT_GE(held, 0);
    // Values out of range are held, not refused. The ends differ in the last digit, 1.39999 and
    // -1.39998, as -0.25 printed as -0.24998 above.
    EXPECT_EQ(scripts_.printed(held), "adjust_colors using 7 h    0.50000 s    1.39999 v   -1.39998\n");
    // A negative id means that the line did not compile.
    EXPECT_LT(scripts_.compile("adjust_colors h 0.25 using 3 s 0.5 v 0\n"), 0) << "in its order";
    EXPECT_LT(scripts_.compile("adjust_colors using 3 h 0.25 s 0.5 v 0 more\n"), 0);
}

// A source naming a channel that is not there, and a selection source without a selection, count as
// uniform.
TEST_F(AdjustColors, AMissingSourceCountsAsUniform) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    ASSERT_TRUE(play("adjust_colors using 1 h 0.1 s 0.2 v 0.1\n"));
    const std::vector<uint32_t> uniform = pixels_of(c_, kAll);
    EXPECT_NE(uniform, before);
    for (const char* line :
         {"adjust_colors using 7 h 0.1 s 0.2 v 0.1\n", "adjust_colors using 5 h 0.1 s 0.2 v 0.1\n"}) {
        SCOPED_TRACE(line);
        // The previous play is undone first, so that each line starts from the same pixels as the
        // uniform one.
        ASSERT_TRUE(perform_undo(false));
        ASSERT_TRUE(play(line));
        EXPECT_EQ(pixels_of(c_, kAll), uniform);
    }
}

TEST_F(AdjustColors, AStopRecordsNothing) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    const size_t steps = undo_step_count(c_);
    const int16_t id = scripts_.compile("adjust_colors using 1 h 0.1 s 0.2 v 0.1\n");
    const int16_t recorded = play_stopped(id);
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    // The stopped pass has to leave the pixels as they were, besides adding no step and no
    // recorded bytes.
    EXPECT_EQ(pixels_of(c_, kAll), before);
}

// The underpainting's pass: the values taken, no step opened, nothing recorded.
TEST_F(AdjustColors, WithValuesAndNoUndo) {
    const size_t steps = undo_step_count(c_);
    const int16_t recorded =
        scripts_.recorded([&] { EXPECT_TRUE(adjust_colors_with_values(0.1, 0.2, 0.1, false, false)); });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    // 0.1 * 65536 is 6553.6, kept rounded as 6554.
    EXPECT_EQ(adjust_colors_settings.h, 6554);
    const std::vector<uint32_t> passed = pixels_of(c_, kAll);
    // The same as a played token on the document as it was.
    ASSERT_TRUE(play("adjust_colors using 1 h 0.1 s 0.2 v 0.1\n"));
    // This takes back the token's own step alone. The pass with values opened none, so its result
    // is what the undo returns to.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(c_, kAll), passed);
}

} // namespace adjust_colors_test
