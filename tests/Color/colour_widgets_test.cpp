// The Colors palette's widgets: the swatches' pixels (frames, the split while the primary colour is
// dragged, greys in mask display, the brush's colour variability, the output preview plug-in) and the
// hue ring, hue strip and triangle dragged with mouse input injected into the headless presenter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Color/color_element_procs.h"
#include "Color/color_set_commands.h"
#include "Color/colour_palette_geometry.h"
#include "Color/colour_swatches.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "color_token_bytes.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/picture_areas.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/output_preview_plugin.h"
#include "Selections/channel_entry.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"

namespace {

constexpr uint32_t kCurrent = 0x123456, kBackground = 0xABCDEF, kStart = 0x0080FF;
constexpr uint32_t K = 0; // black frame

using Row = std::vector<uint32_t>;

struct swatch {
    std::vector<uint32_t> pixels;
    int32_t rows, columns;
    Row row(int32_t r) const { return Row(pixels.begin() + r * columns, pixels.begin() + (r + 1) * columns); }
};

swatch drawn(void (*fill)(uint32_t*, int32_t, int32_t), int32_t rows, int32_t columns) {
    swatch s{std::vector<uint32_t>(size_t(rows * columns), 0xDEADBEEF), rows, columns};
    fill(s.pixels.data(), rows, columns);
    return s;
}

// The engine's colour variability as a test sets it: on or off, in HSL or not; each variation adds the
// call's number to the colour and steps the program's random sequence, as a real one might.
struct test_variability {
    bool on = false, hsl = false;
    uint32_t calls = 0;
    std::vector<uint32_t> seen;
};
test_variability g_vary;
bool vary_callback(int32_t selector, int32_t, void* data) {
    switch (selector) {
    case 1:
        return g_vary.hsl;
    case 2:
        return g_vary.on;
    case 3: {
        uint32_t c;
        std::memcpy(&c, data, sizeof c);
        g_vary.seen.push_back(c);
        random_next();
        c = g_vary.hsl ? c ^ 0x01000000u * (++g_vary.calls & 0x7F) : (c + ++g_vary.calls) & 0xFFFFFF;
        std::memcpy(data, &c, sizeof c);
        return true;
    }
    default:
        return false;
    }
}
color_variability_callback g_vary_slot = vary_callback;

class SwatchPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(paint_colors, engine_color_state, current_canvas, random_state, random_seeded);
        reset_colors();
        paint_colors.primary = kCurrent;
        paint_colors.secondary = kBackground;
        engine_color_state.current_color = kCurrent;
        engine_color_state.background_color = kBackground;
        current_canvas = nullptr;
        g_vary = {};
        set_color_variability_slot(&g_vary_slot);
    }
    void TearDown() override {
        set_color_variability_slot(nullptr);
        set_primary_color_drag(false, 0);
        select_primary_color();
    }
    saved_globals kept_;
};

TEST_F(SwatchPixels, TheEditedColoursSwatchHasATwoPixelFrameTheOtherOne) {
    const uint32_t C = kCurrent, B = kBackground, S = kStart;
    struct {
        const char* what;
        bool primary_edited, dragged;
        int32_t rows;
        Row top, second, inner;
        Row bg_top, bg_second, bg_inner;
    } cases[] = {
        {"primary edited",
         true,
         false,
         20,
         Row(8, K),
         Row(8, K),
         {K, K, C, C, C, C, K, K},
         Row(8, K),
         {K, B, B, B, B, B, B, K},
         {K, B, B, B, B, B, B, K}},
        {"secondary edited",
         false,
         false,
         20,
         Row(8, K),
         {K, C, C, C, C, C, C, K},
         {K, C, C, C, C, C, C, K},
         Row(8, K),
         Row(8, K),
         {K, K, B, B, B, B, K, K}},
        // The first (8 - 4) / 2 inner pixels new, the rest and the pixel after them the drag start.
        {"primary dragged",
         true,
         true,
         20,
         Row(8, K),
         Row(8, K),
         {K, K, C, C, S, S, S, K},
         Row(8, K),
         {K, B, B, B, B, B, B, K},
         {K, B, B, B, B, B, B, K}},
        {"below 20 rows a plain fill",
         true,
         true,
         19,
         Row(8, C),
         Row(8, C),
         Row(8, C),
         Row(8, K),
         {K, B, B, B, B, B, B, K},
         {K, B, B, B, B, B, B, K}},
    };
    for (const auto& c : cases) {
        if (c.primary_edited)
            select_primary_color();
        else
            select_secondary_color();
        engine_color_state.current_color = kCurrent;
        engine_color_state.background_color = kBackground;
        set_primary_color_drag(c.dragged, kStart);
        const swatch current = drawn(current_color_swatch_pixels, c.rows, 8);
        EXPECT_EQ(current.row(0), c.top) << c.what;
        EXPECT_EQ(current.row(1), c.second) << c.what;
        EXPECT_EQ(current.row(c.rows / 2), c.inner) << c.what;
        EXPECT_EQ(current.row(c.rows - 2), c.second) << c.what;
        EXPECT_EQ(current.row(c.rows - 1), c.top) << c.what;
        const swatch back = drawn(background_color_swatch_pixels, c.rows, 8);
        EXPECT_EQ(back.row(0), c.bg_top) << c.what;
        EXPECT_EQ(back.row(1), c.bg_second) << c.what;
        EXPECT_EQ(back.row(c.rows / 2), c.bg_inner) << c.what;
        EXPECT_EQ(back.row(c.rows - 1), c.bg_top) << c.what;
    }
}

TEST_F(SwatchPixels, InMaskDisplayEverySwatchShowsTheGreyOfItsLowByte) {
    canvas doc{};
    channel_entry entry{};
    doc.current_channel = &entry;
    current_canvas = &doc;
    for (int16_t kind : {channel_canvas_mask, channel_layer_own_mask, channel_layer_mask}) {
        entry.kind = kind;
        ASSERT_TRUE(mask_channel_is_current()) << kind;
        EXPECT_EQ(drawn(flat_color_swatch_pixels, 4, 4).pixels, std::vector<uint32_t>(16, 0x565656u));
        EXPECT_EQ(drawn(variable_color_swatch_pixels, 4, 4).pixels, std::vector<uint32_t>(16, 0x565656u));
        EXPECT_EQ(drawn(current_color_swatch_pixels, 20, 8).row(10)[3], 0x565656u);
        EXPECT_EQ(drawn(background_color_swatch_pixels, 20, 8).row(10)[3], 0xEFEFEFu);
    }
    entry.kind = channel_transparency;
    EXPECT_FALSE(mask_channel_is_current());
    EXPECT_EQ(drawn(flat_color_swatch_pixels, 1, 1).pixels[0], kCurrent);
}

TEST_F(SwatchPixels, VariabilitySpecklesThePrimarySwatchesAndLeavesTheRandomSequence) {
    random_state = 0x2468;
    random_seeded = 1;
    EXPECT_EQ(drawn(variable_color_swatch_pixels, 3, 3).pixels, std::vector<uint32_t>(9, kCurrent))
        << "variability off: the flat colour";
    EXPECT_EQ(vary_color(kCurrent), kCurrent);
    g_vary.on = true;
    const swatch speckled = drawn(variable_color_swatch_pixels, 3, 3);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(speckled.pixels[size_t(i)], kCurrent + uint32_t(i + 1))
            << "a variation of its own per pixel";
    const swatch small = drawn(current_color_swatch_pixels, 4, 4);
    EXPECT_EQ(small.pixels[0], kCurrent + 10);
    EXPECT_EQ(random_state, 0x2468) << "drawing keeps the random sequence";
    // Framed: the coloured pixels varied, the frame black; the drag-start colour is varied from itself.
    set_primary_color_drag(true, kStart);
    const swatch framed = drawn(current_color_swatch_pixels, 20, 8);
    EXPECT_EQ(framed.row(0), Row(8, K));
    const Row inner = framed.row(2);
    EXPECT_EQ(inner[0], K);
    EXPECT_EQ(inner[1], K);
    EXPECT_EQ(inner[7], K);
    EXPECT_NE(inner[2], inner[3]);
    EXPECT_NE(std::find(g_vary.seen.begin(), g_vary.seen.end(), kStart), g_vary.seen.end())
        << "the drag start's variation";
    EXPECT_NE(inner[4], inner[2]);
    EXPECT_EQ(random_state, 0x2468);
    // In HSL the engine gets and gives the packed HSL form.
    g_vary = {.on = true, .hsl = true};
    const uint32_t varied = vary_color(kCurrent);
    ASSERT_EQ(g_vary.seen.size(), 1u);
    EXPECT_EQ(g_vary.seen[0], rgb_to_hsl(kCurrent));
    EXPECT_EQ(varied, hsl_to_rgb(rgb_to_hsl(kCurrent) ^ 0x01000000u) & 0xFFFFFF);
}

// The output preview plug-in of the tests: a suite plug-in registered in this process that takes away the
// red of every pixel it is sent and keeps how many came each time.
std::vector<int32_t> g_preview_counts;
int32_t output_preview_entry(const char* selector, void* message) {
    if (std::string(selector) == kSelectorRunOutputPreview) {
        auto* m = static_cast<output_preview_message*>(message);
        g_preview_counts.push_back(m->count);
        EXPECT_EQ(m->source, m->destination);
        for (int32_t i = 0; i < m->count; ++i)
            m->destination[i] &= 0xFF00FFFFu;
    }
    return 0;
}

TEST_F(SwatchPixels, WithOutputPreviewOnTheSwatchesPassThroughThePlugIn) {
    constexpr char kModule[] = "swatch output preview module";
    ASSERT_TRUE(register_plugin_module(kModule, output_preview_entry));
    suite_plugin* plugin = new_suite_plugin(kModule, "Output Preview", "Output Preview");
    ASSERT_NE(plugin, nullptr);
    add_suite_plugin(plugin);
    saved_globals kept{color_plugin_number};
    int16_t n = 1;
    while (nth_suite_plugin(n) != plugin)
        ++n;
    color_plugin_number = n;
    set_swatch_output_preview(run_pixels_through_output_preview);
    canvas doc{};
    current_canvas = &doc;
    const uint32_t C = kCurrent & 0x00FFFF;

    doc.output_preview_on = 0;
    g_preview_counts.clear();
    EXPECT_EQ(drawn(flat_color_swatch_pixels, 2, 2).pixels[0], kCurrent) << "the document's preview is off";
    EXPECT_TRUE(g_preview_counts.empty());

    doc.output_preview_on = 1;
    EXPECT_EQ(drawn(flat_color_swatch_pixels, 2, 2).pixels, std::vector<uint32_t>(4, C));
    EXPECT_EQ(g_preview_counts, std::vector<int32_t>{1}) << "the flat colour goes as one pixel";
    EXPECT_EQ(drawn(current_color_swatch_pixels, 20, 8).row(5)[3], C);
    EXPECT_EQ(drawn(background_color_swatch_pixels, 20, 8).row(5)[3], kBackground & 0x00FFFF);

    g_vary.on = true;
    g_preview_counts.clear();
    const swatch speckled = drawn(variable_color_swatch_pixels, 3, 5);
    EXPECT_EQ(g_preview_counts, std::vector<int32_t>{15}) << "the speckled swatch goes once, whole";
    for (uint32_t p : speckled.pixels)
        EXPECT_EQ(p & 0xFF0000, 0u);
    g_preview_counts.clear();
    (void)drawn(current_color_swatch_pixels, 20, 8);
    // Each of the 16 framed rows sends its coloured piece (pixels 2 to 5: the primary is edited).
    EXPECT_EQ(g_preview_counts, std::vector<int32_t>(16, 4));

    set_swatch_output_preview(nullptr);
    dispose_suite_plugin(plugin);
    unregister_plugin_module(kModule);
}

// The hue ring, strip and triangle as picture widgets made by code in a window of their own, pressed and
// dragged with input injected into the headless presenter.
struct ColourWidgets : DialogFixture {
    WindowPtr window = nullptr;
    pictest::layer_scripts scripts;
    saved_globals kept;

    void SetUp() override {
        DialogFixture::SetUp();
        kept.keep(paint_colors, engine_color_state, color_slider_components);
        scripts.start("colour_widgets");
        const Rect bounds{100, 100, 400, 400};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001C"), true, 1, window_in_front(),
                            false, 0);
        ASSERT_NE(window, nullptr);
        set_port(window);
        reset_colors();
        set_primary_and_secondary_colors(0x2060C0, 0xFFFFFF);
        select_primary_color();
    }
    void TearDown() override {
        scripts.stop();
        DialogFixture::TearDown();
    }
    // A picture of rows x columns, opaque where opaque(row, column) says.
    template <typename Opaque> static pixel_handle map(int16_t rows, int16_t columns, Opaque opaque) {
        pixel_handle h = new_pixel_handle(rows, columns);
        auto* px = reinterpret_cast<uint32_t*>(*h + sizeof(Rect));
        for (int16_t r = 0; r < rows; ++r)
            for (int16_t c = 0; c < columns; ++c)
                px[r * columns + c] = opaque(r, c) ? 0x00808080u : 0xFF000000u;
        return h;
    }
    // A press at one point of the window dragged to another and let go there; the widget's click
    // procedure takes the press as the palette hands it over. What it answered, and the tokens recorded.
    bool drag(bool (*track)(palette_obj*, event_record*), palette_obj* widget, Point from, Point to,
              std::vector<uint8_t>* tokens = nullptr) {
        const POINT a = dialog_input::screen_point(window, from), b = dialog_input::screen_point(window, to);
        display::inject_mouse_move(a.x, a.y, 0, 0);
        display::inject_mouse_down(a.x, a.y, display::button_left, 0);
        display::inject_mouse_move((a.x + b.x) / 2, (a.y + b.y) / 2, display::button_left, 0);
        display::inject_mouse_move(b.x, b.y, display::button_left, 0);
        display::inject_mouse_up(b.x, b.y, display::button_left, 0);
        event_record down{};
        EXPECT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
        down.where = from; // the widget has no palette window: its points are the port's
        bool handled = false;
        const auto got = scripts.bytes_of(scripts.recorded([&] { handled = track(widget, &down); }));
        if (tokens) *tokens = got;
        event_record rest{};
        while (get_next_event(event_mask(mouse_up_event), &rest)) {
        }
        return handled;
    }
    uint32_t hsl() const { return *paint_colors.edited_hsl; }
};

// A follower of the primary colour that looks at the Current Color swatch while a drag runs.
struct drag_look {
    int calls = 0;
    bool ever_dragged = false;
    uint32_t right_half = 0;
};
drag_look g_look;
void look_at_swatch(bool) {
    ++g_look.calls;
    g_look.ever_dragged |= primary_color_dragged();
    std::vector<uint32_t> px(20 * 8);
    current_color_swatch_pixels(px.data(), 20, 8);
    g_look.right_half = px[10 * 8 + 5];
}

TEST_F(ColourWidgets, TheRingFollowsTheDragAndRecordsOnceAtTheRelease) {
    const Rect ring_bounds{20, 20, 140, 140};
    pixel_handle ring_map = map(120, 120, [](int r, int c) {
        const int dx = c - 59, dy = r - 59, d2 = dx * dx + dy * dy;
        return d2 >= 45 * 45 && d2 <= 59 * 59;
    });
    masked_24_bit_object ring(1, 0x28000A00, nullptr, nullptr, &ring_bounds, ring_map, true);
    const Point centre{79, 79}, right{79, 134}, top{24, 79};
    std::vector<uint8_t> tokens;
    EXPECT_FALSE(drag(track_hue_ring, &ring, centre, top, &tokens)) << "the hole is transparent";
    EXPECT_TRUE(tokens.empty());

    const primary_color_follower kept_follower = installed_primary_color_follower();
    set_primary_color_follower(look_at_swatch);
    g_look = {};
    EXPECT_TRUE(drag(track_hue_ring, &ring, right, top, &tokens));
    EXPECT_EQ(hsl() >> 24, hue_at_ring_point(ring_bounds, top));
    EXPECT_NEAR(int(hsl() >> 24), 128, 2) << "yellow at the top";
    EXPECT_EQ(tokens, color_token(1, primary_color())) << "one token, at the release";
    EXPECT_EQ(engine_color_state.current_color, primary_color());
    EXPECT_TRUE(g_look.ever_dragged);
    EXPECT_EQ(g_look.right_half, 0x2060C0u) << "the drag-start colour on the swatch's right";
    EXPECT_FALSE(primary_color_dragged());

    // In mask display the drag starts from the grey of the colour's low byte.
    {
        saved_globals kept_canvas{current_canvas};
        canvas doc{};
        channel_entry mask{};
        mask.kind = channel_canvas_mask;
        doc.current_channel = &mask;
        current_canvas = &doc;
        const uint32_t before = primary_color();
        g_look = {};
        EXPECT_TRUE(drag(track_hue_ring, &ring, top, right, &tokens));
        EXPECT_EQ(g_look.right_half, grey_rgb(uint8_t(before))) << "a grey drag-start colour";
    }

    // The secondary colour's drag never splits the primary's swatch.
    select_secondary_color();
    g_look = {};
    EXPECT_TRUE(drag(track_hue_ring, &ring, top, right, &tokens));
    EXPECT_EQ(tokens, color_token(0, secondary_color()));
    EXPECT_FALSE(g_look.ever_dragged);
    set_primary_color_follower(kept_follower);

    // The marker stands on the ring at the hue.
    set_element_widget_marker(&ring, Rect{0, 0, 9, 9});
    place_hue_ring_marker(&ring);
    const Rect placed = element_widget_marker(&ring),
               wanted = hue_ring_marker_rect(ring_bounds, uint8_t(hsl() >> 24), 9, 9);
    EXPECT_EQ(std::memcmp(&placed, &wanted, sizeof placed), 0);
}

TEST_F(ColourWidgets, TheStripAndTriangleSetHueAndSaturationLightness) {
    const Rect strip_bounds{200, 10, 212, 266};
    masked_24_bit_object strip(2, 0x28000A00, nullptr, nullptr, &strip_bounds,
                               map(12, 256, [](int, int) { return true; }), true);
    std::vector<uint8_t> tokens;
    EXPECT_TRUE(drag(track_hue_picker, &strip, Point{205, 10}, Point{205, 95}, &tokens));
    EXPECT_EQ(hsl() >> 24, 85u) << "85 of 255 along the strip";
    EXPECT_EQ(tokens, color_token(1, primary_color()));
    EXPECT_FALSE(drag(track_hue_picker, &strip, Point{220, 10}, Point{220, 10})) << "below the strip";

    // The triangle: 77 rows, 66 columns, its apex at the middle of the right side.
    const Rect t{20, 20, 97, 86};
    pixel_handle tri_map =
        map(77, 66, [](int r, int c) { return c <= (r <= 38 ? 65 * r / 38 : 65 * (76 - r) / 38); });
    masked_24_bit_object triangle(3, 0x28000A00, nullptr, nullptr, &t, tri_map, true);
    // Points are taken one pixel up and left of the map's own: the apex's row is map row 39.
    const struct {
        const char* what;
        Point at, release;
        bool handled;
        uint32_t s, l;
    } presses[] = {
        {"from the apex's pixel to the right of the apex",
         {int16_t(t.top + 38), int16_t(t.left + 65)},
         {int16_t(t.top + 39), int16_t(t.left + 75)},
         true,
         255,
         128},
        {"the grey edge's top", {int16_t(t.top + 1), int16_t(t.left + 1)}, {}, true, 0, 255},
        {"the grey edge's middle", {int16_t(t.top + 39), int16_t(t.left + 1)}, {}, true, 0, 128},
        {"left of the grey edge, low", {int16_t(t.top + 76), int16_t(t.left)}, {}, true, 0, 4},
        {"a transparent corner", {int16_t(t.top + 2), int16_t(t.right - 2)}, {}, false, 0, 0},
    };
    for (const auto& p : presses) {
        const uint32_t before = hsl();
        const Point release = p.release.h ? p.release : p.at;
        EXPECT_EQ(drag(track_color_triangle, &triangle, p.at, release, &tokens), p.handled) << p.what;
        if (!p.handled) {
            EXPECT_EQ(hsl(), before) << p.what;
            EXPECT_TRUE(tokens.empty()) << p.what;
            continue;
        }
        EXPECT_EQ((hsl() >> 16) & 0xFF, p.s) << p.what;
        EXPECT_NEAR(int((hsl() >> 8) & 0xFF), int(p.l), 1) << p.what;
        EXPECT_EQ(hsl() >> 24, 85u) << p.what << ": the hue stays";
        EXPECT_EQ(tokens, color_token(1, primary_color())) << p.what;
    }

    // The triangle paints itself in the edited hue: white top-left, the full hue at the apex.
    render_color_triangle(&triangle);
    const auto* px = reinterpret_cast<const uint32_t*>(*triangle.picture + sizeof(Rect));
    EXPECT_EQ(px[0], hsl_to_rgb(85u << 24 | 0xFF00u) & 0xFFFFFF);
    EXPECT_EQ(px[38 * 66 + 65], hsl_to_rgb(85u << 24 | 0xFF7F00u) & 0xFFFFFF) << "lightness 255 x 38 / 76";
    EXPECT_EQ(px[65] >> 24, 0xFFu) << "right of a row's end the map is kept";
}

} // namespace
