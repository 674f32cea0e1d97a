// The Colors card driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb): the hue ring dragged from its right to its top makes the current colour yellow, the triangle
// dragged to its apex makes it the full hue, and a stroke across a white picture paints in it. The screen
// is written as color/colours_xvfb.png in the build folder for a person to look at. Skipped, with the
// reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "Color/current_colors.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/effect_dialog_run.h"

namespace colours_xvfb_test {

using effect_dialog_run::effect_run;

constexpr int16_t kWidth = 240, kHeight = 160;
constexpr uint32_t kWhite = 0xFFFFFF;

palette_obj* card_widget(score_card_object* card, const char* element) {
    const std::string want(element);
    for (palette_obj* o : card->child_list())
        if (std::string(reinterpret_cast<const char*>(o->element_name + 1), o->element_name[0]) == want)
            return o;
    return nullptr;
}

RECT on_screen(const palette_obj* o) {
    const Point origin = port_global_origin(o->palette->window);
    return RECT{origin.h + o->bounds.left, origin.v + o->bounds.top, origin.h + o->bounds.right,
                origin.v + o->bounds.bottom};
}

TEST(ColoursXvfbScenario, DISABLED_TheRingAndTriangleChooseTheColourAStrokePaintsWith) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, kWhite));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    score_card_object* card = card_by_number(1);
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->collapsed);
    palette_obj* ring = card_widget(card, "Color Hue Ring");
    palette_obj* triangle = card_widget(card, "Color Triangle");
    ASSERT_TRUE(ring && triangle && ring->palette && ring->palette->window);
    // The card palette beside the document window, clear of it.
    const RECT picture = effect_dialog_run::started_on_x::on_screen(p.picture);
    move_window(ring->palette->window, int16_t(picture.right + 40), 60, true);
    draw_palette_rect(ring->palette, nullptr, 0);
    program_scenario::run_passes(p.state, 20);
    const RECT r = on_screen(ring), t = on_screen(triangle);
    set_primary_and_secondary_colors(0x2060C0, 0xFFFFFF);
    select_primary_color();
    uint32_t after_ring = 0;

    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const int cx = (r.left + r.right) / 2 - 1, cy = (r.top + r.bottom) / 2 - 1;
            const x_screen::screen before = run.settle();
            // Round the ring from its right to its top, counter-clockwise.
            run.hand().drag(r.right - 6, cy, cx, r.top + 6, 12);
            return run.wait_for(
                [&](const x_screen::screen& s) { return x_screen::share_same(s, before, t) < 0.98; });
        },
        &why))
        << why;
    EXPECT_NEAR(int(*paint_colors.edited_hsl >> 24), 128, 3) << "yellow at the top of the ring";
    after_ring = primary_color();

    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const int my = (t.top + t.bottom) / 2;
            // From the grey edge's middle to the apex and past it.
            run.hand().drag(t.left + 2, my, t.right + 6, my, 10);
            run.settle();
            // A stroke across the picture.
            run.hand().drag(picture.left + 30, picture.top + 80, picture.right - 30, picture.top + 80, 16);
            run.settle();
            return run.write("color/colours_xvfb.png");
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.colour(kWidth / 2, 80) != kWhite; }));
    EXPECT_EQ((*paint_colors.edited_hsl >> 16) & 0xFF, 255u) << "the apex: full saturation";
    EXPECT_NEAR(int((*paint_colors.edited_hsl >> 8) & 0xFF), 128, 2);
    EXPECT_NE(primary_color(), after_ring);
    const uint32_t painted = p.colour(kWidth / 2, 80);
    EXPECT_GT((painted >> 16) & 0xFF, 0xA0u) << std::hex << painted << ": yellow paint";
    EXPECT_GT((painted >> 8) & 0xFF, 0xA0u) << std::hex << painted;
    EXPECT_LT(painted & 0xFF, 0x60u) << std::hex << painted;
    EXPECT_EQ(p.colour(kWidth / 2, 10), kWhite) << "away from the stroke the paper stays";
}

TEST(ColoursXvfb, TheRingAndTriangleChooseTheColourAStrokePaintsWith) {
    effect_dialog_run::program_on_x("ColoursXvfbScenario",
                                    "TheRingAndTriangleChooseTheColourAStrokePaintsWith");
}

} // namespace colours_xvfb_test
