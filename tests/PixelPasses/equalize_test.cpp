// Equalize: the curve against one computed here from the points and the gamma, the histogram's points,
// and the curve played through the canvas and a layer (undo giving them back), a 16-byte token keeping
// the gamma width, a token whose points no range mends refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DocumentWindows/selection_tools.h"
#include "Pictures/layer_grouping.h"
#include "tone_fixture.h"

namespace equalize_test {

using tone_fixture::channel;
using tone_fixture::pixel_of;
using tone_fixture::pixels_of;
using tone_fixture::put_pixel;

// The curve as its definition gives it: the gamma's level m (rounded, kept strictly between the points)
// maps to one half; below the black point 0, from the white point 255.
std::vector<int> reference_curve(int b, int w, int gamma, int gw) {
    const int n = w - b - 1;
    double p = 1.0;
    if (n != 0) {
        int m = b + int(std::floor((gamma * n + (gw - 1) / 2) / double(gw - 1)));
        m = m == b ? b + 1 : m == w ? w - 1 : m;
        p = -1.0 / std::log2(double(m - b) / (w - b));
    }
    std::vector<int> t(256);
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = i <= b   ? 0
                       : i >= w ? 255
                                : std::clamp(int(std::pow(double(i - b) / (w - b), p) * 255 + 0.5), 0, 255);
    return t;
}

struct curve_case {
    int black, white, gamma, width;
};

TEST(EqualizeCurve, MatchesItsDefinition) {
    const curve_case cases[] = {{0, 255, 89, 178},   {20, 200, 89, 178}, {20, 200, 10, 178},
                                {20, 200, 170, 178}, {0, 255, 0, 178},   {100, 101, 50, 178},
                                {5, 250, 300, 300},  {0, 255, 25, 50}};
    for (const curve_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.black << " " << k.white << " " << k.gamma << " " << k.width);
        equalize_params p{0, int16_t(k.black), int16_t(k.white), int16_t(k.gamma), int16_t(k.width)};
        uint8_t table[256];
        build_equalize_curve(table, p);
        const std::vector<int> want = reference_curve(k.black, k.white, k.gamma, k.width);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(int(table[i]), want[size_t(i)]) << "level " << i;
    }
}

// The slider's middle on a 178-pixel track is no identity: it moves 64 levels by one, 127 to 126.
TEST(EqualizeCurve, TheMiddleOfTheTrackMovesAQuarterOfTheLevelsByOne) {
    uint8_t table[256];
    build_equalize_curve(table, equalize_params{0, 0, 255, 89, 178});
    int moved = 0;
    for (int i = 0; i < 256; ++i) {
        EXPECT_LE(std::abs(int(table[i]) - i), 1);
        moved += table[i] != i;
    }
    EXPECT_EQ(moved, 64);
    EXPECT_EQ(table[127], 126);
    // A white point one above the black one is a step.
    build_equalize_curve(table, equalize_params{0, 100, 101, 89, 178});
    EXPECT_EQ(table[100], 0);
    EXPECT_EQ(table[101], 255);
}

TEST(EqualizeText, TenthsOfAPercent) {
    EXPECT_EQ(format_tenths_percent(1000), "100.0%");
    EXPECT_EQ(format_tenths_percent(500), " 50.0%");
    EXPECT_EQ(format_tenths_percent(47), "  4.7%");
    EXPECT_EQ(format_tenths_percent(0), "  0.0%");
}

// The gamma slider's text: its 16.16 value as rounded tenths of a percent, length-prefixed.
TEST(EqualizeText, TheGammaSlidersValue) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "  0.0%"},     {0x8000, " 50.0%"}, {0x10000, "100.0%"},
                 {33024, " 50.4%"}, {0x4000, " 25.0%"}, {66, "  0.1%"}};
    for (const auto& c : cases) {
        unsigned char text[256] = {};
        equalize_gamma_text(c.value, text, 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.text) << c.value;
    }
}

class Equalize : public tone_fixture::ToneDocument {
  protected:
    void fill_canvas(uint32_t (*f)(int x, int y)) {
        for (int16_t y = 0; y < kHeight; ++y)
            for (int16_t x = 0; x < kWidth; ++x)
                put_pixel(c_, x, y, f(x, y));
    }
};

uint32_t grey(int v) {
    return uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v);
}

// The points are where the darkest and the brightest 1% begin; points that meet part by one.
TEST_F(Equalize, TheHistogramSetsThePoints) {
    struct histogram_case {
        uint32_t (*fill)(int x, int y);
        int black, white;
    };
    const histogram_case cases[] = {
        {[](int, int) { return grey(90); }, 89, 90},
        {[](int, int) { return grey(0); }, 0, 1},
        {[](int x, int) { return grey(x < 24 ? 50 : 200); }, 50, 200},
        {[](int x, int y) { return grey((x * 5 + y) % 256); }, 0, 0},
    };
    for (const histogram_case& k : cases) {
        fill_canvas(k.fill);
        equalize_params p{};
        p.black_point = 7;
        p.white_point = 8;
        ASSERT_TRUE(compute_equalize_histogram(c_, Rect{0, 0, kHeight, kWidth}, &p));
        uint32_t total = 0;
        for (uint32_t n : equalize_histogram)
            total += n;
        EXPECT_EQ(total, uint32_t(kHeight * kWidth));
        if (k.white == 0) {
            // A spread of levels: the 1% ends lie inside it.
            EXPECT_LT(p.black_point, 10);
            EXPECT_GT(p.white_point, 230);
            continue;
        }
        EXPECT_EQ(p.black_point, k.black);
        EXPECT_EQ(p.white_point, k.white);
    }
}

// Played, the curve maps each colour byte of the area, the canvas's selection byte kept; one undo step.
TEST_F(Equalize, APlayedTokenMapsTheCanvasThroughTheCurve) {
    const Rect all{0, 0, kHeight, kWidth};
    const std::vector<uint32_t> before = pixels_of(c_, all);
    const size_t steps = undo_step_count(c_);
    ASSERT_TRUE(play("equalize black_point 40 white_point 190 gamma 60 gamma_width 178\n"));
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    const std::vector<int> curve = reference_curve(40, 190, 60, 178);
    const std::vector<uint32_t> after = pixels_of(c_, all);
    for (size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i] >> 24, before[i] >> 24);
        for (int shift : {0, 8, 16})
            ASSERT_EQ(channel(after[i], shift), curve[size_t(channel(before[i], shift))]) << i;
    }
    EXPECT_EQ(equalize_settings.black_point, 40) << "a played token's settings are kept";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(c_, all), before);
}

// A layer: only its pixels change, its transparency kept.
TEST_F(Equalize, APlayedTokenMapsTheCurrentLayer) {
    const Rect r{8, 6, 30, 40};
    picture* layer = add_layer(r, [](int x, int y) { return 0x80000000u | grey(x * 7 + y); });
    ASSERT_NE(layer, nullptr);
    const std::vector<uint32_t> canvas_before = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    ASSERT_TRUE(play("equalize black_point 10 white_point 100 gamma 89 gamma_width 178\n"));
    const std::vector<int> curve = reference_curve(10, 100, 89, 178);
    for (int y = 0; y < r.bottom - r.top; ++y)
        for (int x = 0; x < r.right - r.left; ++x) {
            const uint32_t p =
                pixel_of(layer, int16_t(r.left + x - layer->origin_h), int16_t(r.top + y - layer->origin_v));
            ASSERT_EQ(p >> 24, 0x80u);
            ASSERT_EQ(channel(p, 0), curve[size_t(x * 7 + y)]) << x << "," << y;
        }
    EXPECT_EQ(pixels_of(c_, Rect{0, 0, kHeight, kWidth}), canvas_before);
}

// A token of 16 bytes has no gamma width: the one kept is used.
TEST_F(Equalize, AShortTokenPlaysWithTheKeptGammaWidth) {
    equalize_settings.gamma_width = 100;
    const std::vector<uint8_t> token = {0, 50, 0, 0, 0, 0, 0, 16, 0, 0, 0, 30, 0, 220, 0, 20};
    stored_scripts::store_raw(scripts_.ref, 900, token);
    EXPECT_EQ(scripts_.printed(900), "equalize black_point 30 white_point 220 gamma 20 gamma_width 0\n");
    const std::vector<uint32_t> before = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    ASSERT_TRUE(scripts_.play(900));
    const std::vector<int> curve = reference_curve(30, 220, 20, 100);
    EXPECT_EQ(channel(pixel_of(c_, 5, 5), 16), curve[size_t(channel(before[size_t(5 * kWidth + 5)], 16))]);
    EXPECT_EQ(equalize_settings.gamma_width, 100);
}

// On a group nothing happens; with the entire image flag the whole canvas changes.
TEST_F(Equalize, TheEntireImageFlagTakesTheWholeCanvas) {
    const std::vector<uint32_t> before = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    ASSERT_TRUE(play("equalize black_point 0 white_point 128 gamma 89 gamma_width 178 entire_image\n"));
    const std::vector<uint32_t> after = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    EXPECT_EQ(changed, after.size());
}

} // namespace equalize_test

namespace equalize_test {

// Through an oval selection only the selected pixels change: the corners keep theirs, the middle maps.
TEST_F(Equalize, AnOvalSelectionLimitsTheCurve) {
    const Rect oval{8, 8, 32, 40};
    ASSERT_TRUE(make_oval_selection(&oval));
    const std::vector<uint32_t> before = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    ASSERT_TRUE(play("equalize black_point 0 white_point 128 gamma 89 gamma_width 178\n"));
    const std::vector<uint32_t> after = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    auto at = [&](const std::vector<uint32_t>& v, int x, int y) { return v[size_t(y * kWidth + x)]; };
    EXPECT_EQ(at(after, 9, 9), at(before, 9, 9)) << "the oval's bounding corner is outside it";
    EXPECT_EQ(at(after, 2, 2), at(before, 2, 2));
    const std::vector<int> curve = reference_curve(0, 128, 89, 178);
    EXPECT_EQ(channel(at(after, 24, 20), 16), curve[size_t(channel(at(before, 24, 20), 16))]);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(c_, Rect{0, 0, kHeight, kWidth}), before);
}

// A group layer takes no curve.
TEST_F(Equalize, AGroupIsLeftAlone) {
    picture* layer = add_layer(Rect{4, 4, 20, 20}, [](int, int) { return grey(40); });
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(group_selected_layers());
    ASSERT_EQ(c_->current_layer->kind, picture_kind_group);
    const size_t steps = undo_step_count(c_);
    const int16_t id = scripts_.compile("equalize black_point 0 white_point 128 gamma 89 gamma_width 178\n");
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(channel(pixel_of(layer, int16_t(10 - layer->origin_h), int16_t(10 - layer->origin_v)), 0), 40);
}

} // namespace equalize_test
