// Three areas of effects driven with real X input under the sdl presenter, on an X server of the test's
// own (Xvfb), each result checked against its engine or its script:
// - lighting: Effects > Surface Control > Apply Lighting over a band: a click in the preview adds a light,
//   a drag from an empty place adds one aimed along the drag, Delete takes the current one away again (the
//   preview as before it), the ambient slider dragged, OK; one undo gives the picture back and the engine
//   with the kept lights makes the same pixels;
// - woodcut: Effects > Surface Control > Woodcut: a preset picked in the pop-up, the colour ink's check
//   box clicked on, its first swatch clicked (the primary colour takes its fill colour), the colour edge
//   dragged, OK; one undo, and the engine with the kept tables makes the same pixels;
// - mosaic: a script of "init_mosaic" and "lay_tiles" played with the Scripts card's Play button: the
//   grout covers the canvas, the tiles show in their colours, and Ctrl+Z takes the laid tiles away.
// The screens are written as effects/lighting_xvfb.png, effects/woodcut_xvfb.png and
// effects/mosaic_xvfb.png in the build folder for a person to look at. Skipped, with the reason, without
// Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Effects/effect_runner.h"
#include "Effects/lighting_effect.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/woodcut_command.h"
#include "Effects/woodcut_dialog.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_commands.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/playback_state.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"
#include "support/scripts_card.h"

namespace lighting_woodcut_mosaic_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;
using run_how = ::effect_run;

constexpr int16_t kLightingDialog = 87, kLightingPreview = 3, kAmbientSlider = 10;
// The dialog sets its preview item to the image grown by the frame it draws around it.
constexpr int kLightingFrame = 18;
constexpr int16_t kWoodcutDialog = 530, kWoodcutPreview = 3, kPresetPopup = 5, kColourInk = 8,
                  kColourEdgeSlider = 16, kSwatches = 17;
constexpr int kBoldBlackRow = 2; // the support file's presets in file order: Classic Woodcut, Bold Black, ...

// Ctrl+Z, typed, and the loop run until the picture's undo list is one step shorter.
void undo_by_key(started_on_x& p) {
    const size_t steps = p.undo_steps();
    std::string why;
    ASSERT_TRUE(p.drive([](effect_run& run) { return run.hand().key("z", x_input::control); }, &why)) << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() + 1 == steps; })) << "Ctrl+Z took no step back";
}

// A picture of something to light and cut: a blue band across, a red square and a dark bar down.
void paint_shapes(started_on_x& p) {
    p.paint(Rect{50, 0, 110, p.picture->width}, 0xFF3050A0u);
    p.paint(Rect{120, 40, 180, 120}, 0xFFC03020u);
    p.paint(Rect{0, 220, p.picture->height, 240}, 0xFF202020u);
}

// ---- lighting ----

TEST(LightingWoodcutMosaicXvfbScenario, DISABLED_LightingLightsAddedAimedAndDeleted) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    paint_shapes(p);
    const std::vector<uint32_t> before = document_state::pixels_of(p.picture);
    const size_t steps = p.undo_steps();

    std::string why;
    {
        effect_dialog_run::awaited_dialog awaited(kLightingDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                dialog_place d;
                if (!run.choose(p.bar, "Effects > Surface Control > Apply Lighting") ||
                    !run.wait_dialog(awaited, &d))
                    return false;
                RECT image = d.on_screen(kLightingPreview);
                image = RECT{image.left + kLightingFrame, image.top + kLightingFrame,
                             image.right - kLightingFrame, image.bottom - kLightingFrame};
                const auto at = [&](double fx, double fy) {
                    return POINT{image.left + int(fx * (image.right - image.left)),
                                 image.top + int(fy * (image.bottom - image.top))};
                };
                const x_screen::screen opened = run.settle();
                // The library's first entry lights the preview with its spotlight at (0.45, 0.45): the
                // clicks keep away from its marker and handle.
                const POINT added_at = at(0.2, 0.6);
                run.hand().click(added_at.x, added_at.y);
                if (!run.wait_item_changed(d, kLightingPreview, opened)) return false;
                const x_screen::screen added = run.settle();
                const POINT from = at(0.75, 0.3), to = at(0.95, 0.7);
                run.hand().drag(from.x, from.y, to.x, to.y, 8);
                if (!run.wait_item_changed(d, kLightingPreview, added)) return false;
                const x_screen::screen aimed = run.settle();
                EXPECT_LT(x_screen::share_same(aimed, added, image), 0.9) << "the aimed light lights more";
                // Delete takes the light dragged out, the current one, away: the preview as it was.
                if (!run.hand().key("Delete")) return false;
                if (!run.wait_for([&](const x_screen::screen& s) {
                        return x_screen::share_same(s, added, d.on_screen(kLightingPreview)) > 0.999;
                    })) {
                    run.write("effects/lighting_xvfb-not-deleted.png");
                    ADD_FAILURE() << "Delete did not take the aimed light away";
                }
                const x_screen::screen deleted = run.settle();
                if (!run.drag_slider(d, kAmbientSlider, 0.6) ||
                    !run.wait_item_changed(d, kLightingPreview, deleted))
                    return false;
                return run.write("effects/lighting_xvfb.png") && run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK lights in one undo step";
    const auto used = std::make_unique<lighting_params>(lighting_kept);
    ASSERT_EQ(used->light_count, 2) << "the entry's spotlight and the clicked light";
    // Newest first: the clicked light where it was clicked, then the entry's spotlight.
    EXPECT_NEAR(used->lights[0].x, 0.2, 0.02);
    EXPECT_NEAR(used->lights[0].y, 0.6, 0.02);
    EXPECT_NEAR(used->lights[1].x, 0.45, 0.001);
    EXPECT_NEAR(used->ambient_red, 0.6, 0.02) << "the dragged ambient amount ran";
    const std::vector<uint32_t> lit = document_state::pixels_of(p.picture);
    EXPECT_NE(lit, before);
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    ASSERT_TRUE(document_state::pixels_of(p.picture) == before) << "one undo gives every pixel back";
    ASSERT_TRUE(run_effect(lighting_effect, run_how::script, used.get()));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == lit) << "the dialog's result is the engine's";
}

TEST(LightingWoodcutMosaicXvfb, LightingLightsAddedAimedAndDeleted) {
    effect_dialog_run::program_on_x("LightingWoodcutMosaicXvfbScenario",
                                    "LightingLightsAddedAimedAndDeleted");
}

// ---- woodcut ----

// The middle of the first swatch of the colour table on the screen, as the dialog lays n swatches out.
POINT first_swatch(const dialog_place& d, int16_t n) {
    const RECT box = d.on_screen(kSwatches);
    const woodcut_swatch_layout l =
        woodcut_swatches_for(int16_t(box.right - box.left), int16_t(box.bottom - box.top), n);
    return POINT{box.left + 1 + l.size / 2, box.top + 1 + l.size / 2};
}

TEST(LightingWoodcutMosaicXvfbScenario, DISABLED_WoodcutPresetInksSwatchAndSlider) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    paint_shapes(p);
    set_primary_and_secondary_colors(0x00336699u, 0);
    const std::vector<uint32_t> before = document_state::pixels_of(p.picture);
    const size_t steps = p.undo_steps();

    std::string why;
    {
        effect_dialog_run::awaited_dialog awaited(kWoodcutDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                dialog_place d;
                if (!run.choose(p.bar, "Effects > Surface Control > Woodcut") ||
                    !run.wait_dialog(awaited, &d))
                    return false;
                const x_screen::screen opened = run.settle();
                // Bold Black: black ink only, heavier, its swatches gone.
                if (!run.pick_popup_row(d, kPresetPopup, kBoldBlackRow) ||
                    !run.wait_item_changed(d, kWoodcutPreview, opened))
                    return false;
                const x_screen::screen black = run.settle();
                EXPECT_GT(
                    black.share(d.on_screen(kSwatches), [](uint32_t c) { return c == dar_widgets::face; }),
                    0.99)
                    << "a preset without colour ink shows no swatches";
                if (!run.click_item(d, kColourInk) || !run.wait_item_changed(d, kSwatches, black))
                    return false;
                const x_screen::screen coloured = run.settle();
                EXPECT_LT(x_screen::share_same(coloured, black, d.on_screen(kWoodcutPreview)), 0.99)
                    << "the colour ink shows in the preview";
                const POINT swatch = first_swatch(d, 16);
                run.hand().click(swatch.x, swatch.y);
                if (!run.wait_item_changed(d, kSwatches, coloured)) return false;
                const x_screen::screen picked = run.settle();
                if (!run.drag_slider(d, kColourEdgeSlider, 0.5)) return false;
                if (!run.wait_item_changed(d, kWoodcutPreview, picked)) {
                    run.write("effects/woodcut_xvfb-edge-unchanged.png");
                    return false;
                }
                return run.write("effects/woodcut_xvfb.png") && run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK cuts in one undo step";
    woodcut_parameters used = woodcut_params;
    EXPECT_EQ(used.output_black, 1);
    EXPECT_EQ(used.output_color, 1);
    EXPECT_EQ(used.erosion_time, 8) << "the preset's erosion steps";
    EXPECT_FLOAT_EQ(used.black_edge, 60.0f) << "the preset's black edge";
    EXPECT_NEAR(used.color_edge, 50.0f, 1.0f) << "the dragged colour edge ran";
    ASSERT_EQ(used.selected_swatch, 0);
    EXPECT_EQ(primary_color() & 0xFFFFFFu, used.fill_colors[0] & 0xFFFFFFu)
        << "the swatch's colour is primary";
    const std::vector<uint32_t> cut = document_state::pixels_of(p.picture);
    EXPECT_NE(cut, before);
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    ASSERT_TRUE(document_state::pixels_of(p.picture) == before) << "one undo gives every pixel back";
    used.color_source = woodcut_keep_tables;
    ASSERT_TRUE(run_effect(woodcut_effect, run_how::script, &used));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == cut) << "the dialog's result is the engine's";
}

TEST(LightingWoodcutMosaicXvfb, WoodcutPresetInksSwatchAndSlider) {
    effect_dialog_run::program_on_x("LightingWoodcutMosaicXvfbScenario", "WoodcutPresetInksSwatchAndSlider");
}

// ---- mosaic ----

// Grout of dark blue-grey over the canvas, then three square tiles, each with a reserved outline two pixels
// wider: an orange one, a green one, a blue one.
constexpr const char* kMosaicScript =
    "init_mosaic grout_color red 40 green 40 blue 60\n"
    "lay_tiles tiles 3 length 0\n"
    "  mosaic_tile color red 230 green 140 blue 30 width 50.00 length 50.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 20.00 y 20.00\n"
    "    mosaic_tile_boundary_point x 70.00 y 20.00\n"
    "    mosaic_tile_boundary_point x 70.00 y 70.00\n"
    "    mosaic_tile_boundary_point x 20.00 y 70.00\n"
    "    mosaic_tile_boundary_point x 18.00 y 18.00\n"
    "    mosaic_tile_boundary_point x 72.00 y 18.00\n"
    "    mosaic_tile_boundary_point x 72.00 y 72.00\n"
    "    mosaic_tile_boundary_point x 18.00 y 72.00\n"
    "  mosaic_tile color red 40 green 170 blue 60 width 50.00 length 50.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 80.00 y 20.00\n"
    "    mosaic_tile_boundary_point x 130.00 y 20.00\n"
    "    mosaic_tile_boundary_point x 130.00 y 70.00\n"
    "    mosaic_tile_boundary_point x 80.00 y 70.00\n"
    "    mosaic_tile_boundary_point x 78.00 y 18.00\n"
    "    mosaic_tile_boundary_point x 132.00 y 18.00\n"
    "    mosaic_tile_boundary_point x 132.00 y 72.00\n"
    "    mosaic_tile_boundary_point x 78.00 y 72.00\n"
    "  mosaic_tile color red 30 green 80 blue 220 width 50.00 length 50.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 50.00 y 80.00\n"
    "    mosaic_tile_boundary_point x 100.00 y 80.00\n"
    "    mosaic_tile_boundary_point x 100.00 y 130.00\n"
    "    mosaic_tile_boundary_point x 50.00 y 130.00\n"
    "    mosaic_tile_boundary_point x 48.00 y 78.00\n"
    "    mosaic_tile_boundary_point x 102.00 y 78.00\n"
    "    mosaic_tile_boundary_point x 102.00 y 132.00\n"
    "    mosaic_tile_boundary_point x 48.00 y 132.00\n"
    "end_lay_tiles\n";

struct tile_spot {
    int x, y;
    uint32_t colour;
};
constexpr tile_spot kTiles[] = {{45, 45, 0xE68C1Eu}, {105, 45, 0x28AA3Cu}, {75, 105, 0x1E50DCu}};
constexpr uint32_t kGrout = 0x28283Cu;

size_t tile_count(canvas* c) {
    size_t n = 0;
    for (list_node* t = mosaic_tile_list(c)->next; t != mosaic_tile_list(c); t = t->next)
        ++n;
    return n;
}

TEST(LightingWoodcutMosaicXvfbScenario, DISABLED_MosaicScriptPlayedFromTheScriptsCard) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* doc = p.picture;
    p.paint(Rect{140, 150, 150, 230}, 0xFF202020u);
    ASSERT_TRUE(scripts_card::store(kMosaicScript, "Mosaic"));
    score_card_object* card = card_by_number(kScriptsCard);
    ASSERT_NE(card, nullptr);
    palette_obj* list = find_element_quickdraw_rect(kElementScriptList);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(scripts_card::show(card, list));
    p.run_until([] { return first_window_needing_update() == nullptr; });
    POINT play_at{};
    ASSERT_TRUE(scripts_card::play_button(card, &play_at));
    const RECT canvas_rect = started_on_x::on_screen(doc);
    const size_t steps = p.undo_steps();

    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            if (effect_dialog_run::play_first_card_script(run, play_at, canvas_rect)) return true;
            run.write("effects/mosaic_xvfb-not-played.png");
            return false;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return playing == 0 && playback_stack == nullptr; }));
    ASSERT_EQ(tile_count(doc), 3u) << "the script laid its three tiles";
    EXPECT_GT(p.undo_steps(), steps);
    for (const tile_spot& t : kTiles)
        EXPECT_EQ(p.colour(t.x, t.y), t.colour) << t.x << ", " << t.y;
    EXPECT_EQ(p.colour(200, 20), kGrout) << "the grout covers the paper";
    EXPECT_EQ(p.colour(190, 145), kGrout) << "and the painted bar";
    p.run_until([] { return first_window_needing_update() == nullptr; });
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const bool shown = run.wait_for([&](const x_screen::screen& s) {
                for (const tile_spot& t : kTiles)
                    if (s.at(canvas_rect.left + t.x, canvas_rect.top + t.y) != t.colour) return false;
                return s.at(canvas_rect.left + 200, canvas_rect.top + 20) == kGrout;
            });
            if (!shown) ADD_FAILURE() << "the window does not show the tiles on the grout";
            return run.write("effects/mosaic_xvfb.png");
        },
        &why))
        << why;

    // Ctrl+Z takes the laid tiles away; the grout stays where they were.
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    EXPECT_EQ(tile_count(doc), 0u);
    for (const tile_spot& t : kTiles)
        EXPECT_EQ(p.colour(t.x, t.y), kGrout) << t.x << ", " << t.y;
}

TEST(LightingWoodcutMosaicXvfb, MosaicScriptPlayedFromTheScriptsCard) {
    effect_dialog_run::program_on_x("LightingWoodcutMosaicXvfbScenario",
                                    "MosaicScriptPlayedFromTheScriptsCard");
}

} // namespace lighting_woodcut_mosaic_xvfb_test
