// Under an X server of its own (Xvfb), the program with the sdl presenter takes a real drag with a liquid
// ink brush across a new document: the stroke makes a liquid ink layer, the screen shows the ink along the
// drag in the current colour, and one undo takes the ink away. The screen is written to
// wet-media/liquid_ink_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL
// window.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Color/current_colors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Display/display.h"
#include "Scripts/undo_apply.h"
#include "WetMedia/liquid_ink_layer.h"
#include "support/engine_test_setup.h"
#include "support/program_scenario.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"
#include "wet_media_xvfb.h"

namespace liquid_ink_xvfb_test {

using program_scenario::start_shell;

constexpr uint32_t kInk = 0x00183C8Cu;

// The current variant made a camel hair liquid ink brush laying ink in the current colour.
void use_ink_brush() {
    make_round_brush(8.0f, 0.1f);
    BrushVariant& v = current_variant;
    v.dab_type = dab_liquid_ink_camel_hair;
    v.pen_type = pen_opacity;
    v.liquid_ink_type = ink_plus_color;
    v.profile = profile_rounded;
    v.feature_size = 2.0f;
    v.bristle_fraction = 0.8f;
    v.volume = 0.6f;
    v.smoothness = 0.4f;
    hand_variant_to_engine();
    build_brush(current_brush_dab(), true);
    set_primary_and_secondary_colors(kInk, 0x00FFFFFFu);
}

TEST(LiquidInkXvfb, DISABLED_InkByARealDragShowsAndUndoes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(240);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    int left = 0, top = 0;
    canvas* c = wet_media_xvfb::brush_document(state, &left, &top);
    ASSERT_NE(c, nullptr);
    use_ink_brush();
    const std::string why = wet_media_xvfb::real_drag(
        state, 50,
        [&](int i) {
            return Point{int16_t(top + 120), int16_t(left + 60 + 4 * i)};
        },
        Point{int16_t(top + 230), int16_t(left + 300)}); // the brush outline away from the ink
    ASSERT_TRUE(why.empty()) << why;
    liquid_ink_layer* layer = as_liquid_ink_layer(c->current_layer);
    ASSERT_NE(layer, nullptr) << "the stroke made a liquid ink layer";
    program_scenario::run_passes(state, 20);
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/wet-media");
    EXPECT_TRUE(shot.write("wet-media/liquid_ink_xvfb.png"));
    int inked = 0;
    for (int i = 5; i <= 45; i += 5) {
        const size_t at = size_t(top + 120) * shot.width + size_t(left + 60 + 4 * i);
        if ((shot.px[at] & 0xFFFFFF) == kInk) ++inked;
    }
    EXPECT_GT(inked, 6) << "the ink shows along the drag in the current colour";
    ASSERT_TRUE(perform_undo(false));
    uint32_t bits = 0;
    slot_database(ink_volume_plane(layer))
        ->pb_get(short(120 - layer->origin_v), short(160 - layer->origin_h), 1, &bits);
    EXPECT_EQ(std::bit_cast<float>(bits), kLiquidInkNoInk) << "one undo takes the ink away";
    uint32_t shown = 0;
    slot_database(layer->image_plane)
        ->pb_get(short(120 - layer->origin_v), short(160 - layer->origin_h), 1, &shown);
    EXPECT_EQ(shown >> 24, 0xFFu) << "and the layer shows none";
}

TEST(LiquidInkXvfb, InkByARealDragShowsAndUndoes) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("LiquidInkXvfb", "InkByARealDragShowsAndUndoes");
}

} // namespace liquid_ink_xvfb_test
