// The Underpainting palette with real X input on the program under the sdl presenter, on an X server of
// the test's own (Xvfb): Window > Underpainting chosen on the bar shows the palette; a style chosen from
// its pop-up by clicks (the list opens over the pop-up, moved up to stay on the screen) and the Smart Blur
// slider dragged; with both pending on the picture, a click on its Apply button keeps them as one undo step,
// and with another pending a click on Reset puts the picture back as Apply left it. The screen is written as
// color/underpainting_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL
// window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Color/underpainting.h"
#include "Color/underpainting_settings.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "support/effect_dialog_run.h"

namespace underpainting_xvfb_test {

using effect_dialog_run::effect_run;

constexpr int16_t kWidth = 160, kHeight = 120;
constexpr uint32_t kGrey = 0x808080;

// Where an object of the palette of that kind and name lies on the screen, read on the program's thread.
bool object_on_screen(palette_record* p, int kind, const char* name, RECT* at) {
    const size_t n = std::strlen(name);
    for (palette_obj* o : p->objects) {
        if (!o || o->kind != kind || o->name[0] != n || std::memcmp(o->name + 1, name, n) != 0) continue;
        const Point origin = port_global_origin(p->window);
        *at = RECT{origin.h + o->bounds.left, origin.v + o->bounds.top, origin.h + o->bounds.right,
                   origin.v + o->bounds.bottom};
        return true;
    }
    return false;
}

bool button_on_screen(palette_record* p, const char* name, POINT* at) {
    RECT r{};
    if (!object_on_screen(p, palette_kind_push_btn, name, &r)) return false;
    *at = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return true;
}

TEST(UnderpaintingXvfbScenario, DISABLED_ApplyAndResetByClicks) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, kGrey));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(Rect{0, 0, int16_t(kHeight / 2), kWidth}, 0xFF203040u);
    palette_record* palette = palette_by_id(kUnderpaintingPaletteId);
    ASSERT_TRUE(palette && palette->window);

    std::string why;
    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Window > Underpainting"); }, &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return palette->window->visible; })) << "Window > Underpainting shows it";

    const size_t steps = p.undo_steps();
    // The style chosen from its pop-up by clicks: the seventh, "Bright and Crisp".
    RECT style{};
    ASSERT_TRUE(object_on_screen(palette, palette_kind_popup, "Style", &style));
    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.pick_palette_popup_row(style, 7); }, &why)) << why;
    ASSERT_TRUE(p.run_until([] { return underpainting().style == 6; }))
        << "the pop-up chose " << underpainting().style;
    // The Smart Blur slider's thumb dragged from its left end along the track.
    RECT blur{};
    ASSERT_TRUE(object_on_screen(palette, palette_kind_slider, "Smart Blur", &blur));
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const int v = (blur.top + blur.bottom) / 2;
            run.hand().drag(blur.left + 9, v, blur.left + 9 + 50, v, 10);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return underpainting().smart_blur > 0x4000; }))
        << "the drag set no smart blur";
    ASSERT_EQ(underpainting().active, 1);
    const uint32_t restyled = p.colour(10, 10);
    EXPECT_NE(restyled, kGrey);
    POINT apply{}, reset{};
    ASSERT_TRUE(button_on_screen(palette, "Apply", &apply));
    ASSERT_TRUE(button_on_screen(palette, "Reset", &reset));
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            if (!run.write("color/underpainting_xvfb.png")) return false;
            run.hand().click(apply.x, apply.y);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return underpainting().active == 0; })) << "Apply keeps the result";
    EXPECT_EQ(p.undo_steps(), steps + 1);
    EXPECT_EQ(p.colour(10, 10), restyled);

    set_underpainting_style(12);
    ASSERT_EQ(underpainting().active, 1);
    EXPECT_NE(p.colour(10, 10), restyled);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().click(reset.x, reset.y);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return underpainting().active == 0; })) << "Reset puts it back";
    EXPECT_EQ(p.colour(10, 10), restyled);
    EXPECT_EQ(p.undo_steps(), steps + 1);
}

TEST(UnderpaintingXvfb, ApplyAndResetByClicks) {
    effect_dialog_run::program_on_x("UnderpaintingXvfbScenario", "ApplyAndResetByClicks");
}

} // namespace underpainting_xvfb_test
