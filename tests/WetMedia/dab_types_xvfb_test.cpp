// Under an X server of its own (Xvfb), the program with the sdl presenter takes a real drag with a variant
// of each family of brush tools, chosen from the shipped library as the Brushes card chooses one (its
// category, then the variant by its place in the list): a camel hair, an airbrush and the oil brush paint
// the canvas, the liquid ink and watercolour variants make their own layers. The screen is written to
// wet-media/dab_types_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/current_variant.h"
#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Pictures/picture.h"
#include "Platform/Display/display.h"
#include "support/program_scenario.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"
#include "wet_media_xvfb.h"

namespace dab_types_xvfb_test {

using program_scenario::start_shell;
using wet_media_xvfb::choose_from_card;

TEST(DabTypesXvfb, DISABLED_EachToolFamilyPaintsARealDrag) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(240);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    int left = 0, top = 0;
    canvas* c = wet_media_xvfb::brush_document(state, &left, &top);
    ASSERT_NE(c, nullptr);
    set_primary_and_secondary_colors(0x00203C90u, 0x00FFFFFFu);
    struct Family {
        const char* category;
        const char* variant;
        int32_t dab_type;
        int16_t layer_kind; // the kind of the layer the stroke lands on
    };
    // The pixel tools first: a wet variant leaves its own layer current.
    const Family families[] = {
        {"Oils", "Camel Hair", dab_camel_hair, picture_kind_pixel},
        {"Airbrushes", "Soft Airbrush", dab_airbrush, picture_kind_pixel},
        {"Oils", "Oil Round", dab_digital_oil_tool, picture_kind_pixel},
        {"Liquid Ink", "Ink Camel", dab_liquid_ink_camel_hair, picture_kind_liquid_ink},
        {"Watercolor", "Wash Camel", dab_water_color_camel_hair, picture_kind_water_color},
    };
    x_screen::screen before;
    before.grab_settled([] { x_input::pause_ms(20); });
    int row = 0;
    for (const Family& f : families) {
        SCOPED_TRACE(std::string(f.category) + " / " + f.variant);
        ASSERT_TRUE(choose_from_card(f.category, f.variant));
        ASSERT_EQ(current_variant.dab_type, f.dab_type);
        const int y = top + 30 + 44 * row++;
        const std::string why = wet_media_xvfb::real_drag(
            state, 40,
            [&](int i) {
                return Point{int16_t(y + (i % 8 < 4 ? i % 4 : 4 - i % 4) * 2), int16_t(left + 50 + 5 * i)};
            },
            Point{int16_t(top + 235), int16_t(left + 310)});
        ASSERT_TRUE(why.empty()) << why;
        const int16_t kind = c->current_layer ? c->current_layer->kind : int16_t(picture_kind_pixel);
        EXPECT_EQ(kind, f.layer_kind) << "the stroke landed on its kind of layer";
        program_scenario::run_passes(state, 20);
    }
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/wet-media");
    EXPECT_TRUE(shot.write("wet-media/dab_types_xvfb.png"));
    for (int r = 0; r < row; ++r) {
        SCOPED_TRACE(families[r].variant);
        int changed = 0;
        for (int dy = -6; dy <= 14; ++dy)
            for (int x = left + 60; x < left + 240; x += 4) {
                const size_t at = size_t(top + 30 + 44 * r + dy) * shot.width + size_t(x);
                if ((shot.px[at] & 0xFFFFFF) != (before.px[at] & 0xFFFFFF)) ++changed;
            }
        EXPECT_GT(changed, 20) << "the drag shows on the screen";
    }
}

TEST(DabTypesXvfb, EachToolFamilyPaintsARealDrag) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("DabTypesXvfb", "EachToolFamilyPaintsARealDrag");
}

} // namespace dab_types_xvfb_test
