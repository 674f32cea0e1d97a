// Under an X server of its own (Xvfb), the program with the sdl presenter answers the Layers > Wet Layers
// items chosen by real clicks on its menu bar, on a picture with a red band:
// - Lift Canvas To Watercolor Layer makes a watercolour layer holding the band as deposited pigment and
//   whitens the canvas; one Ctrl+Z gives both back, and the item lifts the band into that layer again;
// - Wet Entire Watercolor Layer wets the band, and the layer is wet (it runs on idle from then on);
// - Dry Watercolor Layer settles the pigment in the water into the paper and leaves no water, and the layer
//   is dry;
// - New Liquid Ink Layer adds a liquid ink layer and makes it current.
// The screen is written to wet-media/wet_layers_xvfb.png in the build folder, the band showing from the
// watercolour layer. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Brushes/brush_variant.h"
#include "Pictures/picture.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/water_color_layer.h"
#include "support/effect_dialog_run.h"
#include "support/undo_lists.h"
#include "support/x_screen.h"

namespace wet_layers_xvfb_test {

using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

constexpr Rect kBand{80, 60, 140, 260};
constexpr uint32_t kRed = 0xFFC8281Eu; // top byte: the canvas's mask, nothing selected

// One plane value of the layer at a canvas position.
uint32_t plane_at(water_color_layer* layer, picture_database& plane, int16_t v, int16_t h) {
    uint32_t p = 0;
    slot_database(plane)->pb_get(int16_t(v - layer->origin_v), int16_t(h - layer->origin_h), 1, &p);
    return p;
}

// The plane's values over the band added up, each as a whole number (water's bits are 0 only where there
// is no water).
uint64_t band_total(water_color_layer* layer, picture_database& plane) {
    uint64_t total = 0;
    for (int16_t v = kBand.top; v < kBand.bottom; ++v)
        for (int16_t h = kBand.left; h < kBand.right; ++h)
            total += plane_at(layer, plane, v, h) & 0x7FFFFFFFu;
    return total;
}

// The item chosen by clicks on the bar and its menus, and the loop run until done() holds.
void choose(started_on_x& p, const std::string& path, const std::function<bool()>& done) {
    std::string why;
    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, path); }, &why))
        << path << ": " << why;
    ASSERT_TRUE(p.run_until(done)) << path << " did not answer";
}

TEST(WetLayersXvfbScenario, DISABLED_TheWetLayersItemsAnswer) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 240, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, kRed);
    canvas* c = p.picture;
    const int16_t v = 110, h = 150; // inside the band
    const size_t steps = p.undo_steps();

    ASSERT_NO_FATAL_FAILURE(choose(p, "Layers > Wet Layers > Lift Canvas To Watercolor Layer",
                                   [&] { return as_water_color_layer(c->current_layer) != nullptr; }));
    water_color_layer* layer = as_water_color_layer(c->current_layer);
    // The layer made first is a step of its own; the lift is one more.
    p.run_until([&] { return p.undo_steps() >= steps + 2; }, 200);
    EXPECT_EQ(p.undo_steps(), steps + 2);
    EXPECT_EQ(p.colour(h, v), 0xFFFFFFu) << "the canvas was whitened";
    const uint32_t lifted = plane_at(layer, deposited_pigment_plane(layer), v, h);
    EXPECT_NE(lifted, 0u) << "the band became deposited pigment";
    EXPECT_EQ(plane_at(layer, deposited_pigment_plane(layer), 20, 20), 0u) << "white paper holds no pigment";
    EXPECT_TRUE(layer->dry);

    // One Ctrl+Z gives back the band on the canvas and takes the pigment away; the item lifts it again.
    std::string why;
    ASSERT_TRUE(p.drive([](effect_run& run) { return run.hand().key("z", x_input::control); }, &why)) << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "Ctrl+Z took no step back";
    EXPECT_EQ(p.colour(h, v), kRed & 0xFFFFFFu) << "one undo gave the canvas back";
    EXPECT_EQ(plane_at(layer, deposited_pigment_plane(layer), v, h), 0u) << "and took the pigment away";
    ASSERT_EQ(as_water_color_layer(c->current_layer), layer);
    ASSERT_NO_FATAL_FAILURE(choose(p, "Layers > Wet Layers > Lift Canvas To Watercolor Layer",
                                   [&] { return p.undo_steps() == steps + 2; }));
    EXPECT_EQ(plane_at(layer, deposited_pigment_plane(layer), v, h), lifted);

    // The water the band takes, and how fast it dries, are the current variant's: the defaults of a
    // watercolour variant, so that it stays wet until it is dried.
    current_variant.wetness = 38.0f;
    current_variant.dry_rate = 0.03f;
    current_variant.evaporation_threshold = 0.53f;
    // Wet, the band starts to run on idle passes while the next item is chosen, so what is checked holds
    // however far it ran: water in the band, then none anywhere, its pigment settled.
    ASSERT_NO_FATAL_FAILURE(
        choose(p, "Layers > Wet Layers > Wet Entire Watercolor Layer", [&] { return layer->dry == 0; }));
    EXPECT_GT(band_total(layer, water_plane(layer)), 0u) << "the band holds water";
    ASSERT_NO_FATAL_FAILURE(
        choose(p, "Layers > Wet Layers > Dry Watercolor Layer", [&] { return p.undo_steps() == steps + 4; }));
    EXPECT_TRUE(layer->dry);
    EXPECT_EQ(band_total(layer, water_plane(layer)), 0u) << "water left after drying";
    EXPECT_GT(band_total(layer, deposited_pigment_plane(layer)), 0u) << "the pigment settled";

    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    const RECT on = started_on_x::on_screen(c);
    int shown = 0;
    for (int16_t y = kBand.top; y < kBand.bottom; y += 4)
        for (int16_t x = kBand.left; x < kBand.right; x += 4)
            shown += (shot.at(on.left + x, on.top + y) & 0xFFFFFFu) != 0xFFFFFFu;
    EXPECT_GT(shown, 15 * 50 / 2) << "the band shows from the layer";

    ASSERT_NO_FATAL_FAILURE(choose(p, "Layers > Wet Layers > New Liquid Ink Layer",
                                   [&] { return as_liquid_ink_layer(c->current_layer) != nullptr; }));
    p.run_until([] { return false; }, 20);
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/wet-media");
    EXPECT_TRUE(shot.write("wet-media/wet_layers_xvfb.png"));
}

TEST(WetLayersXvfbScenario, TheWetLayersItemsAnswer) {
    effect_dialog_run::program_on_x("WetLayersXvfbScenario", "TheWetLayersItemsAnswer");
}

} // namespace wet_layers_xvfb_test
