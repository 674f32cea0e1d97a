// Under an X server of its own (Xvfb), the program with the sdl presenter takes a real drag with the
// Brushes card's Wash Camel variant across a new document: the stroke makes a watercolour layer, the wash
// spreads and dries on idle passes alone, and one undo takes the stroke and its drying away. The screen is
// written to wet-media/wash_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL
// window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/current_variant.h"
#include "Color/current_colors.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Scripts/undo_apply.h"
#include "WetMedia/water_color_layer.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"
#include "wet_media_xvfb.h"

namespace {

using program_scenario::start_shell;

TEST(WaterColorXvfb, DISABLED_AWashByARealDragDriesOnIdle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(240);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    int left = 0, top = 0;
    canvas* c = wet_media_xvfb::brush_document(state, &left, &top);
    ASSERT_NE(c, nullptr);
    // The wash brush as the Brushes card gives it: its category, then the variant.
    ASSERT_TRUE(wet_media_xvfb::choose_from_card("Watercolor", "Wash Camel"));
    ASSERT_EQ(current_variant.dab_type, dab_water_color_camel_hair);
    set_primary_and_secondary_colors(0x001E5AE6u, 0x00FFFFFFu);
    auto along = [&](int i) {
        return Point{int16_t(top + 120 + (i % 10 < 5 ? i % 5 : 5 - i % 5) * 4), int16_t(left + 60 + 4 * i)};
    };
    const std::string why = wet_media_xvfb::real_drag(state, 50, along, along(50));
    ASSERT_TRUE(why.empty()) << why;
    water_color_layer* layer = as_water_color_layer(c->current_layer);
    ASSERT_NE(layer, nullptr) << "the stroke made a watercolour layer";
    ASSERT_EQ(layer->dry, 0) << "the wash is wet";
    const Rect wet_before = layer->wet_rect;
    // Nothing but idle passes from here: the wash spreads and dries.
    Rect reached = wet_before;
    EXPECT_TRUE(program_scenario::run_until(
        state,
        [&] {
            if (!layer->dry) reached = rect_union_of_edges(reached, layer->wet_rect);
            return layer->dry != 0;
        },
        20000))
        << "dried on idle";
    EXPECT_LT(reached.left, wet_before.left) << "the wash spread beyond the stroke";
    program_scenario::run_passes(state, 20);
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/wet-media");
    EXPECT_TRUE(shot.write("wet-media/wash_xvfb.png"));
    int painted = 0;
    for (int i = 0; i <= 50; i += 5) {
        const size_t at = size_t(top + 122) * shot.width + size_t(left + 60 + 4 * i);
        if ((shot.px[at] & 0xFFFFFF) != 0xFFFFFFu) ++painted;
    }
    EXPECT_GT(painted, 6) << "the wash shows along the drag";
    ASSERT_TRUE(perform_undo(false));
    uint32_t p = 0;
    slot_database(layer->extra_plane)
        ->pb_get(short(120 - layer->origin_v), short(100 - layer->origin_h), 1, &p);
    EXPECT_EQ(p, 0u) << "one undo takes the stroke and its drying away";
}

TEST(WaterColorXvfb, AWashByARealDragDriesOnIdle) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("WaterColorXvfb", "AWashByARealDragDriesOnIdle");
}

} // namespace
