// Colours leaving the mixer pad: the pick-up strip across the brush, the brush engine's five mixer
// callbacks, the "Use Pick-up Color" toggle, the dropper and a pad press by injected pointer input, and
// a colour set made from the pad.
#include <vector>

#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "mixer_test_support.h"
#include "support/evt_fixture.h"

namespace {

using mixertest::MixerPadTest;

constexpr uint32_t kUntouched = 0x12345678;

TEST_F(MixerPadTest, PickupStripTruncatesAtThePadsEdges) {
    // Columns 0..799 of row 400 each hold their own column number as colour.
    for (int32_t x = 0; x < kMixerPadSize; ++x)
        px(400, x) = 0xFF000000u | uint32_t(x);
    struct row {
        const char* what;
        float x, r;
        int first_set, last_set; // entries given a colour; the others keep kUntouched
    };
    const row rows[] = {
        {"inside", 400.0f, 10.0f, 0, 99},
        {"centred 5 from the left edge", 5.0f, 10.0f, 20, 99}, // 20..24: the first sample inside
        {"centred 5 from the right edge", 794.0f, 10.0f, 0, 74},
        {"wholly left of the pad", -30.0f, 10.0f, -1, -1},
        {"no width", 400.0f, 0.0f, -1, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::fill_n(g_mixer_pad.pickup_colors, kMixerPickupColors, kUntouched);
        g_mixer_pad.pickup_valid = 0;
        sample_pickup_strip(mixer_point{r.x, 400.0f}, r.r, 0xFFFFFFFF, 0);
        for (int i = 0; i < kMixerPickupColors; ++i) {
            const bool set = r.first_set >= 0 && i >= r.first_set && i <= r.last_set;
            EXPECT_EQ(g_mixer_pad.pickup_colors[i] != kUntouched, set) << i;
        }
    }
    // Across the brush from left to right: the first entry holds what lies one step in, the last the edge.
    sample_pickup_strip(mixer_point{400.0f, 400.0f}, 10.0f, 0xFFFFFFFF, 0);
    EXPECT_EQ(g_mixer_pad.pickup_colors[0] & 0xFFFF, 391u);
    EXPECT_EQ(g_mixer_pad.pickup_colors[99] & 0xFFFF, 410u);
    EXPECT_EQ(pickup_colors_valid(), 1);
    // Composited: the colour over the background with an opaque top byte.
    px(400, 400) = 0x00ABCDEF;
    sample_pickup_strip(mixer_point{399.5f, 400.0f}, 0.5f, 0xFF00FF00, 1);
    EXPECT_EQ(g_mixer_pad.pickup_colors[50], 0xFF00FF00u);
}

TEST_F(MixerPadTest, EngineCallbacksFeedAndFetchThePickupColours) {
    auto* put = &put_pickup_colors;
    auto* get = &get_pickup_colors;
    auto* set_valid = &set_pickup_valid;
    auto* point_set = &mixer_sample_point_set;
    auto* sample_at = &mixer_sample_at;

    std::vector<uint32_t> colours(kMixerPickupColors, 0xFF336699), a(kMixerPickupColors),
        b(kMixerPickupColors);
    uint8_t flag = 9;
    EXPECT_EQ(get(a.data(), b.data(), &flag), 0) << "nothing stored yet";
    EXPECT_EQ(put(colours.data(), 1), 0) << "Use Pick-up Color is off: refused";
    EXPECT_EQ(g_mixer_pad.pickup_colors[0], 0u);
    EXPECT_EQ(pickup_colors_valid(), 0);

    toggle_use_pickup_command();
    EXPECT_EQ(use_pickup_enabled(), 1);
    EXPECT_EQ(put(colours.data(), 1), 1);
    EXPECT_EQ(get(a.data(), b.data(), &flag), 1);
    EXPECT_EQ(a, colours);
    EXPECT_EQ(b, colours);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(get(a.data(), nullptr, &flag), 0) << "both buffers or nothing";
    set_valid(0);
    EXPECT_EQ(get(a.data(), b.data(), &flag), 0);

    EXPECT_EQ(point_set(), 0);
    g_mixer_pad.sample_h = 120;
    g_mixer_pad.sample_v = 301;
    px(301, 120) = 0x40102030;
    px(301, 0) = 0xFF000001;
    px(799, 799) = 0xFF000002;
    EXPECT_EQ(point_set(), 1);
    struct row {
        int32_t dx, dy;
        uint32_t pixel;
    };
    for (const row r : {row{0, 0, 0xBF102030}, row{-500, 0, 0x00000001}, row{5000, 5000, 0x00000002}}) {
        SCOPED_TRACE(r.dx);
        EXPECT_EQ(sample_at(r.dx, r.dy), r.pixel)
            << "clamped to the pad, coverage turned to the program's form";
    }
}

TEST_F(MixerPadTest, OilStrokeStoresItsBristlesOnlyWithUsePickupOn) {
    set_current_color(0x00FF00, false);
    CColorMixOilPaint& oil = g_mixer_pad.oil_paint_tool;
    LongRect r{};
    const mixer_point at{400.0f, 400.0f};
    ASSERT_EQ(oil.FirstPoint(g_mixer_pad, at, r), mixer_ok);
    ASSERT_EQ(oil.LastPoint(g_mixer_pad, at, r), mixer_ok);
    EXPECT_EQ(pickup_colors_valid(), 0);
    toggle_use_pickup();
    ASSERT_EQ(oil.LastPoint(g_mixer_pad, at, r), mixer_ok);
    EXPECT_EQ(pickup_colors_valid(), 1);
    EXPECT_EQ(g_mixer_pad.pickup_colors[50] & 0xFFFFFF, 0x00FF00u);
}

// A window over the headless frame, the current port, into which pointer input is injected.
class MixerInput : public evt_test::LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        mixertest::fresh_pad();
        window_ = make_window(20, 40, 920, 780);
        ASSERT_NE(window_, nullptr);
        drain();
        set_port(window_);
        origin_ = port_global_origin(window_);
    }
    void TearDown() override {
        mixertest::fresh_pad();
        set_port(nullptr);
        LayerFixture::TearDown();
    }
    static uint32_t& px(int32_t row, int32_t column) { return g_mixer_pad.at(row, column); }
    // A drag through the points (window coordinates), taken as far as the press, as the main loop
    // hands a press to the palette.
    void drag(std::vector<Point> points, uint32_t modifiers = 0) {
        const Point a = points.front();
        display::inject_mouse_move(origin_.h + a.h, origin_.v + a.v, 0, modifiers);
        display::inject_mouse_down(origin_.h + a.h, origin_.v + a.v, display::button_left, modifiers);
        for (const Point p : points)
            display::inject_mouse_move(origin_.h + p.h, origin_.v + p.v, display::button_left, modifiers);
        const Point z = points.back();
        display::inject_mouse_up(origin_.h + z.h, origin_.v + z.v, display::button_left, modifiers);
        event_record down{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
    }
    WindowPtr window_ = nullptr;
    Point origin_{};
};

TEST_F(MixerInput, DropperTakesTheColourUnderThePointer) {
    // With no element the pad's coordinates are the window's.
    set_mixer_view(1.0f, 0.5f, 0.5f, 0xFF0000FF, 0);
    px(300, 120) = 0xFFFFFF00;
    px(50, 50) = 0x80FF0000;
    struct row {
        const char* what;
        Point at;
        uint32_t edited;
    };
    const row rows[] = {{"paint", {300, 120}, 0xFFFF00},
                        {"no paint: the background", {10, 10}, 0x0000FF},
                        {"half paint: the blend", {50, 50}, 0x800080}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        drag({r.at});
        ASSERT_EQ(mixer_dropper_drag(nullptr, r.at.h, r.at.v, 0), mixer_ok);
        EXPECT_EQ(*paint_colors.edited & 0xFFFFFF, r.edited);
        EXPECT_EQ(mixer_sample_point_set(), 0) << "only a Ctrl press remembers the point";
    }
    drag({{10, 10}, {200, 60}, {300, 120}});
    ASSERT_EQ(mixer_dropper_drag(nullptr, 10, 10, 0x100), mixer_ok);
    EXPECT_EQ(g_mixer_pad.sample_h, 120);
    EXPECT_EQ(g_mixer_pad.sample_v, 300);
    EXPECT_EQ(mixer_sample_at(0, 0), 0x00FFFF00u);
}

TEST_F(MixerInput, PadPressesPaintSmearZoomAndPan) {
    set_current_color(0xFF0000, false);
    set_mixer_tool(mixer_tool_oil);
    std::vector<Point> path;
    for (int16_t x = 200; x <= 600; x += 10)
        path.push_back({400, x});
    drag(path);
    ASSERT_EQ(mixer_pad_click(nullptr, 200, 400, 0), mixer_ok);
    EXPECT_EQ(px(400, 400) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GT(px(400, 400) >> 24, 200u);
    EXPECT_EQ(g_mixer_pad.stroke_active, 0);

    // The smear tool drags the red down the pad.
    set_mixer_tool(mixer_tool_smear);
    std::vector<Point> down;
    for (int16_t y = 390; y <= 600; y += 10)
        down.push_back({y, 400});
    drag(down);
    ASSERT_EQ(mixer_pad_click(nullptr, 400, 390, 0), mixer_ok);
    EXPECT_EQ(px(440, 400) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GT(px(440, 400) >> 24, 0u);
    EXPECT_EQ(px(560, 400), 0u) << "a dry brush runs out of paint";

    // The pick-up sampler fills the strip with what lies across the brush.
    set_mixer_tool(mixer_tool_pickup);
    drag({{400, 400}});
    ASSERT_EQ(mixer_pad_click(nullptr, 400, 400, 0), mixer_ok);
    EXPECT_EQ(pickup_colors_valid(), 1);
    EXPECT_EQ(g_mixer_pad.pickup_colors[50] & 0xFFFFFF, px(400, 400) & 0xFFFFFF);

    set_mixer_tool(mixer_tool_zoom);
    drag({{10, 10}});
    ASSERT_EQ(mixer_pad_click(nullptr, 10, 10, 0), mixer_ok);
    EXPECT_EQ(get_mixer_scale(), 2.0f);
    drag({{10, 10}});
    ASSERT_EQ(mixer_pad_click(nullptr, 10, 10, 0x100), mixer_ok);
    EXPECT_EQ(get_mixer_scale(), 1.0f) << "with Ctrl the zoom goes out";
}

} // namespace
