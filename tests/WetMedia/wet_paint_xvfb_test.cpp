// Under an X server of its own (Xvfb), the program with the sdl presenter takes a real drag with the
// Brushes card's Grainy Wet Paint variant: the paint shows on the screen while the document's image stays
// white, its wet paint holding the stroke; Canvas > Dry, chosen by real clicks on the menu bar, lays it in.
// The screen is written to wet-media/wet_paint_xvfb.png in the build folder. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "support/effect_dialog_run.h"
#include "support/x_screen.h"
#include "wet_media_xvfb.h"

namespace wet_paint_xvfb_test {

using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

// Pixels of the document's image in rows y0 .. y1 that are no longer white.
int painted_image_pixels(canvas* c, int y0, int y1) {
    IPictureDatabase* db = slot_database(c->image_plane);
    int painted = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < c->width; ++x)
            painted += (db->GetPixel(short(y), short(x)) & 0xFFFFFF) != 0xFFFFFF;
    return painted;
}

TEST(WetPaintXvfbScenario, DISABLED_ADragLaysWetPaintThatShowsAndDriesIn) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 240, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* c = p.picture;
    select_tool(tool_kind_brush);
    program_scenario::run_passes(p.state, 10);
    set_primary_and_secondary_colors(0x00203C90u, 0x00FFFFFFu);
    ASSERT_TRUE(wet_media_xvfb::choose_from_card("Wet Paint", "Grainy Wet Paint"));
    ASSERT_EQ(current_variant.pen_type, pen_grain_wet_paint_subtractive);
    const RECT where = started_on_x::on_screen(c);
    const int left = where.left, top = where.top;
    x_screen::screen before;
    before.grab_settled([] { x_input::pause_ms(20); });
    const int y = top + 100;
    const std::string why = wet_media_xvfb::real_drag(
        p.state, 40,
        [&](int i) {
            return Point{int16_t(y + (i % 8 < 4 ? i % 4 : 4 - i % 4) * 2), int16_t(left + 50 + 5 * i)};
        },
        Point{int16_t(top + 235), int16_t(left + 310)});
    ASSERT_TRUE(why.empty()) << why;
    program_scenario::run_passes(p.state, 20);
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/wet-media");
    EXPECT_TRUE(shot.write("wet-media/wet_paint_xvfb.png"));
    int changed = 0;
    for (int dy = -6; dy <= 14; ++dy)
        for (int x = left + 60; x < left + 240; x += 4) {
            const size_t at = size_t(y + dy) * shot.width + size_t(x);
            if ((shot.px[at] & 0xFFFFFF) != (before.px[at] & 0xFFFFFF)) ++changed;
        }
    EXPECT_GT(changed, 20) << "the wet paint shows on the screen";
    ASSERT_NE(c->wet_paint, nullptr);
    EXPECT_FALSE(c->wet_paint->AllDry()) << "the stroke's paint is wet";
    EXPECT_EQ(painted_image_pixels(c, 80, 130), 0) << "the image stays white while the paint is wet";

    std::string menu_why;
    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Canvas > Dry"); }, &menu_why))
        << menu_why;
    ASSERT_TRUE(p.run_until([&] { return c->wet_paint->AllDry(); })) << "Canvas > Dry did not answer";
    EXPECT_GT(painted_image_pixels(c, 80, 130), 100) << "dried into the image";
}

TEST(WetPaintXvfb, ADragLaysWetPaintThatShowsAndDriesIn) {
    effect_dialog_run::program_on_x("WetPaintXvfbScenario", "ADragLaysWetPaintThatShowsAndDriesIn");
}

} // namespace wet_paint_xvfb_test
