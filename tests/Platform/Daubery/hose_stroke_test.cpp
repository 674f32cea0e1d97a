// The image hose: strokes of a hose variant lay the nozzle's items one after another, ranks driven by
// an expression pick by its value, single dabs shrink and darken with their depth and light factors, and a
// sheet of hose strokes is written as hose_samples.png in the build folder for a person to look at.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Daubery/daubery.h"
#include "Platform/Display/headless_presenter.h"
#include "dab_test_support.h"
#include "support/engine_stroke.h"

namespace {

using namespace dabtest;

constexpr int kItem = 20; // items are square cells of this side
constexpr uint32_t kItemColours[3] = {0x00E02020, 0x0020A040, 0x002040E0};

// A nozzle picture of one row of count items; item k is a square of side `inner`, centred in its cell,
// in kItemColours[k % 3]; the rest of the cell is not covered (top byte 255).
canvas* make_nozzle(int count, int inner) {
    canvas* n = make_canvas(kItem, int16_t(kItem * count), 0xFF000000u);
    if (!n) return nullptr;
    fill(n, [=](int x, int y) {
        const int cx = x % kItem, k = x / kItem, edge = (kItem - inner) / 2;
        const bool in = cx >= edge && cx < edge + inner && y >= edge && y < edge + inner;
        return in ? kItemColours[k % 3] : 0xFF000000u;
    });
    return n;
}

struct nozzle_params {
    int16_t index[3] = {0, 0, 0};
    int16_t buffer_width = kItem;
    uint32_t* rows[3] = {nullptr, nullptr, nullptr};
    StructuredCloneParams p{};

    nozzle_params(canvas* n, int16_t columns, int16_t c1, int16_t c2, int16_t ranks) {
        p.columns = columns;
        p.item_width = kItem;
        p.item_height = kItem;
        p.rank_count[0] = c1;
        p.rank_count[1] = c2;
        p.rank_count[2] = 1;
        p.ranks = ranks;
        p.buffer_width = &buffer_width;
        for (int k = 0; k < 3; ++k) {
            p.row_buffer[k] = &rows[k];
            p.index[k] = &index[k];
        }
        p.nozzle_canvas = n;
    }
};

void hose_variant(float radius, float advance) {
    set_variant(dab_circular, pen_opacity, radius);
    BrushVariant& v = world().variant;
    v.stroke_type = stroke_image_hose;
    v.advance = advance;
    v.opacity = 1.0f;
    v.radius_animator = v.opacity_animator = 1;
    set_brush_state_opacity(0x10000);
}

// A stroke of points (x, y, pressure) handed the nozzle with every point, as the stroke driver does.
void hose_stroke(StructuredCloneParams* nozzle, const std::vector<std::array<float, 3>>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        BrushSavePnt p = pen_sample(points[i][0], points[i][1], points[i][2]);
        StrokeParams params{};
        if (i == 0)
            Daubery_brush_first_point(&p, &params, nozzle, 0);
        else
            Daubery_brush_next_point(&p, &params, nozzle, 0);
    }
    Daubery_brush_draw_end();
}

TEST(HoseStroke, AStrokeLaysTheItemsInOrder) {
    canvas* n = make_nozzle(3, 12);
    ASSERT_NE(n, nullptr);
    picture_holder hold_n(n);
    canvas* c = make_canvas(60, 300, 0x00FFFFFF);
    ASSERT_NE(c, nullptr);
    picture_holder hold(c);
    target(c);
    // A diameter of 20 lays each item at its own size; places 40 pixels apart.
    hose_variant(10.0f, 2.0f);
    nozzle_params nozzle(n, 3, 3, 1, 1);
    hose_stroke(&nozzle.p, {{20, 30, 1}, {120, 30, 1}, {260, 30, 1}});
    const int expected[] = {0, 1, 2, 0, 1, 2, 0};
    for (int k = 0; k < 7; ++k) {
        const int x = 20 + 40 * k;
        EXPECT_EQ(pixel(c, x, 30) & 0xFFFFFF, kItemColours[expected[k]]) << "place " << k;
        // Outside the item's square the cell covers nothing.
        EXPECT_EQ(pixel(c, x + 8, 30) & 0xFFFFFF, 0x00FFFFFFu) << "place " << k;
        EXPECT_EQ(pixel(c, x, 22) & 0xFFFFFF, 0x00FFFFFFu) << "place " << k;
    }
    // Seven items were laid: the running index went round twice and one more.
    EXPECT_EQ(nozzle.index[0], 1);
}

TEST(HoseStroke, WithoutANozzlePictureNothingIsPainted) {
    canvas* c = make_canvas(40, 100, 0x00FFFFFF);
    ASSERT_NE(c, nullptr);
    picture_holder hold(c);
    target(c);
    hose_variant(10.0f, 2.0f);
    nozzle_params nozzle(nullptr, 3, 3, 1, 1);
    hose_stroke(&nozzle.p, {{20, 20, 1}, {80, 20, 1}});
    hose_stroke(nullptr, {{20, 20, 1}, {80, 20, 1}});
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(pixel(c, x, 20) & 0xFFFFFF, 0x00FFFFFFu) << x;
}

TEST(HoseStroke, ARankFollowingPressurePicksByItsValue) {
    canvas* n = make_nozzle(3, 12);
    ASSERT_NE(n, nullptr);
    picture_holder hold_n(n);
    canvas* c = make_canvas(40, 300, 0x00FFFFFF);
    ASSERT_NE(c, nullptr);
    picture_holder hold(c);
    target(c);
    hose_variant(10.0f, 2.0f);
    world().variant.rank1_animator = expr_pressure;
    nozzle_params nozzle(n, 3, 3, 1, 1);
    // Each stroke is a single place at its pressure.
    const float pressures[] = {0.1f, 0.5f, 0.95f};
    for (int k = 0; k < 3; ++k)
        hose_stroke(&nozzle.p, {{float(30 + 80 * k), 20, pressures[k]}});
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pixel(c, 30 + 80 * k, 20) & 0xFFFFFF, kItemColours[k]) << pressures[k];
    // A rank that follows an expression leaves its running index alone.
    EXPECT_EQ(nozzle.index[0], 0);
}

TEST(HoseStroke, TwoRanksStepTheFirstRankFastest) {
    canvas* n = make_nozzle(6, 12);
    ASSERT_NE(n, nullptr);
    picture_holder hold_n(n);
    canvas* c = make_canvas(40, 300, 0x00FFFFFF);
    ASSERT_NE(c, nullptr);
    picture_holder hold(c);
    target(c);
    hose_variant(10.0f, 2.0f);
    // Rank 2 follows pressure (full: its last item); rank 1 runs 0, 1, 2: items 3, 4, 5.
    world().variant.rank2_animator = expr_pressure;
    nozzle_params nozzle(n, 6, 3, 2, 2);
    hose_stroke(&nozzle.p, {{20, 20, 1}, {100, 20, 1}});
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pixel(c, 20 + 40 * k, 20) & 0xFFFFFF, kItemColours[(3 + k) % 3]) << k;
    EXPECT_EQ(nozzle.index[0], 0);
    EXPECT_EQ(nozzle.index[1], 0);
}

TEST(HoseStroke, SingleDabsShrinkAndDarkenWithDepthAndLight) {
    canvas* n = make_nozzle(3, 12);
    ASSERT_NE(n, nullptr);
    picture_holder hold_n(n);
    canvas* c = make_canvas(40, 120, 0x00FFFFFF);
    ASSERT_NE(c, nullptr);
    picture_holder hold(c);
    target(c);
    hose_variant(10.0f, 2.0f);
    nozzle_params nozzle(n, 3, 3, 1, 1);
    Rect changed{0, 0, 0, 0};
    // Nearest and fully lit: the item's 12-pixel square at its own size.
    dab_of_paint(30 << 16, 20 << 16, &changed, 0x10000, 0, 0x10000, 0x10000, 0, 0, 0, false, &nozzle.p);
    EXPECT_EQ(pixel(c, 30, 20) & 0xFFFFFF, kItemColours[0]);
    EXPECT_EQ(pixel(c, 35, 20) & 0xFFFFFF, kItemColours[0]);
    // Farthest and half lit, the next item: half size (a 6-pixel square) and half as bright.
    dab_of_paint(90 << 16, 20 << 16, &changed, 0, 0, 0x8000, 0x10000, 0, 0, 0, false, &nozzle.p);
    const uint32_t half = pixel(c, 90, 20) & 0xFFFFFF;
    EXPECT_EQ(half, 0x00105020u);
    EXPECT_EQ(pixel(c, 95, 20) & 0xFFFFFF, 0x00FFFFFFu);
    // The cells laid: 20 wide at 30, 10 wide at 90.
    EXPECT_EQ(changed.left, 20);
    EXPECT_EQ(changed.right, 95);
}

// A nozzle of leaves: soft-edged ellipses of greens and autumn colours turned at several angles.
canvas* make_leaf_nozzle(int count) {
    canvas* n = make_canvas(kItem, int16_t(kItem * count), 0xFF000000u);
    if (!n) return nullptr;
    fill(n, [](int x, int y) {
        const int k = x / kItem;
        const float cx = float(x % kItem) - 9.5f, cy = float(y) - 9.5f, a = 0.6f * float(k);
        const float u = cx * std::cos(a) + cy * std::sin(a), v = -cx * std::sin(a) + cy * std::cos(a);
        const float d = (u * u) / 81.0f + (v * v) / 16.0f;
        if (d >= 1.0f) return 0xFF000000u;
        const uint32_t cover = uint32_t(std::lround(255.0f * std::min(1.0f, (1.0f - d) * 3.0f)));
        const uint32_t r = uint32_t(40 + 40 * k), g = uint32_t(150 - 10 * k + 60 * (1.0f - d)), b = 40u;
        return ((255u - cover) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | b;
    });
    return n;
}

TEST(HoseStroke, SheetOfHoseStrokes) {
    canvas* n = make_leaf_nozzle(6);
    ASSERT_NE(n, nullptr);
    picture_holder hold_n(n);
    constexpr int kWidth = 600, kHeight = 240;
    canvas* c = make_canvas(kHeight, kWidth, 0x00F4F0E6);
    ASSERT_NE(c, nullptr);
    picture_holder hold(c);
    target(c);
    nozzle_params nozzle(n, 6, 6, 1, 1);
    // Row 1: a wave at full size, items in order.
    hose_variant(12.0f, 0.9f);
    std::vector<std::array<float, 3>> wave;
    for (int i = 0; i <= 40; ++i)
        wave.push_back({20.0f + 14.0f * float(i), 50.0f + 25.0f * std::sin(float(i) * 0.35f), 1.0f});
    hose_stroke(&nozzle.p, wave);
    // Row 2: size and item follow pressure, rising along the stroke.
    hose_variant(16.0f, 0.7f);
    world().variant.radius_animator = expr_pressure;
    world().variant.min_radius_fraction = 0.2f;
    world().variant.rank1_animator = expr_pressure;
    std::vector<std::array<float, 3>> rising;
    for (int i = 0; i <= 40; ++i)
        rising.push_back({20.0f + 14.0f * float(i), 130.0f, 0.05f + 0.95f * float(i) / 40.0f});
    hose_stroke(&nozzle.p, rising);
    // Row 3: single dabs receding: smaller and darker toward the right.
    hose_variant(14.0f, 1.0f);
    Rect changed{0, 0, 0, 0};
    for (int i = 0; i < 20; ++i) {
        const float depth = 1.0f - float(i) / 19.0f;
        dab_of_paint(Fixed((20 + 29 * i) << 16), Fixed(205 << 16), &changed, int32_t(depth * 65536.0f), 0,
                     Fixed((0.4f + 0.6f * depth) * 65536.0f), 0x10000, 0, 0, 0, false, &nozzle.p);
    }
    std::vector<uint32_t> sheet(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        db_of(c)->pb_get(short(y), 0, short(kWidth), sheet.data() + size_t(y) * kWidth);
    int painted[3] = {0, 0, 0};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            painted[std::min(2, y / 90)] += (sheet[size_t(y) * kWidth + x] & 0xFFFFFF) != 0x00F4F0E6u;
    for (int band = 0; band < 3; ++band)
        EXPECT_GT(painted[band], 2000) << band;
    for (uint32_t& p : sheet)
        p &= 0x00FFFFFFu;
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/hose_samples.png";
    ASSERT_TRUE(display::write_png_file(path, sheet.data(), kWidth, kHeight, kWidth));
}

} // namespace
