// Four more areas of effects used as a person uses them, each on a new picture with a stroke painted on
// it, every dialog driven by clicks, drags and keys on the screen, and each picture saved in the program's
// own format, closed and opened again, showing as it was saved:
// - lighting: Effects > Surface Control > Apply Lighting: a click in the preview adds a light, a drag from
//   an empty place adds one aimed along the drag, Delete takes that one away again (the preview as before
//   it), the ambient amount dragged, OK: the canvas is lit;
// - woodcut: a broad stroke (the brush's size dragged up in the property bar); Effects > Surface Control >
//   Woodcut: the Colour Print preset picked, the first swatch of its colour table clicked (the property
//   bar's primary colour takes the swatch's colour), the black ink's check box clicked on, OK: the canvas
//   is cut;
// - fractal: File > Libraries > Patterns > Make Fractal Pattern: 256 chosen, the power dragged, another
//   output picked, OK: a new window of 256 x 256 shows the texture, which is the picture saved;
// - mosaic: a text script of "init_mosaic" and "lay_tiles" imported through File > Scripts > Playback
//   Script... and played from the Scripts card: the grout covers the canvas and the tiles show in their
//   colours; the reopened picture shows the same tiles, and a second script that erases one of them
//   finds it there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Effects/woodcut_dialog.h"
#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"
#include "support/frame_menu_items.h"

namespace effects_light_wood_fractal_mosaic_test {

using namespace acceptance;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

// ---- lighting ----

constexpr int16_t kLightingPreview = 3, kAmbientSlider = 10;
constexpr int kLightingFrame = 18; // the frame the dialog draws around its preview's image

// Where the lighting dialog shows the picture in its preview: the item less the frame, the picture's
// shape fitted into it and centred.
RECT lighting_image(const dialog_place& d, const RECT& canvas) {
    const RECT item = d.on_screen(kLightingPreview);
    const RECT area{item.left + kLightingFrame, item.top + kLightingFrame, item.right - kLightingFrame,
                    item.bottom - kLightingFrame};
    const int pw = area.right - area.left, ph = area.bottom - area.top;
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    const int gw = w > h ? pw : (w * ph + h / 2) / h, gh = w > h ? (h * pw + w / 2) / w : ph;
    const int left = area.left + (pw - gw) / 2, top = area.top + (ph - gh) / 2;
    return RECT{left, top, left + gw, top + gh};
}

TEST(Acceptance, LightingLightsAddedAimedDeletedSavedAndReopened) {
    session s("effects-lighting");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted_screen;
    ASSERT_TRUE(painted_picture(s, &canvas, &painted_screen));

    ASSERT_TRUE(in_dialog(s, "Effects > Surface Control > Apply Lighting", 87, "lighting",
                          [&](effect_run& run, dialog_place& d) {
                              const RECT image = lighting_image(d, canvas);
                              const auto at = [&](double fx, double fy) {
                                  return POINT{image.left + int(fx * (image.right - image.left)),
                                               image.top + int(fy * (image.bottom - image.top))};
                              };
                              const RECT preview = d.on_screen(kLightingPreview);
                              const x_screen::screen opened = run.settle();
                              // The library's first entry, a spotlight at (0.45, 0.45): the clicks keep away
                              // from its marker.
                              const POINT added_at = at(0.2, 0.6);
                              run.hand().click(added_at.x, added_at.y);
                              if (!run.wait_item_changed(d, kLightingPreview, opened)) return false;
                              const x_screen::screen added = run.settle();
                              s.settle();
                              s.write("light-added");
                              const POINT from = at(0.75, 0.3), to = at(0.95, 0.7);
                              run.hand().drag(from.x, from.y, to.x, to.y, 8);
                              if (!run.wait_item_changed(d, kLightingPreview, added)) return false;
                              s.settle();
                              s.write("light-aimed");
                              run.hand().key("Delete");
                              if (!run.wait_for([&](const x_screen::screen& sc) {
                                      return share_same(sc, added, preview) > 0.999;
                                  })) {
                                  ADD_FAILURE() << "Delete did not take the aimed light away";
                                  return false;
                              }
                              const x_screen::screen deleted = run.settle();
                              return run.drag_slider(d, kAmbientSlider, 0.6) &&
                                     run.wait_item_changed(d, kLightingPreview, deleted);
                          }));
    ASSERT_TRUE(wait_changed(s, painted_screen, canvas, "lighting-unchanged"))
        << "the lighting changed nothing";
    const x_screen::screen lit = s.settle();
    s.write("lit");
    // The lights, brighter than one, stand over the stroke's left half: there it shows lighter than painted.
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    const RECT near_lights{canvas.left + w * 15 / 100, canvas.top + h / 4, canvas.left + w / 2,
                           canvas.top + h * 55 / 100};
    EXPECT_LT(ink(lit, near_lights) * 10, ink(painted_screen, near_lights) * 8)
        << "the lit stroke is not lighter";
    EXPECT_TRUE(save_close_open(s, lit, canvas, "effects-lighting.rif"));
    quit_without_saving(s);
}

// ---- woodcut ----

constexpr int16_t kWoodcutPreview = 3, kPresetPopup = 5, kBlackInk = 7, kSwatches = 17;
// The support file's presets in file order: Classic Woodcut, Bold Black, Colour Print.
constexpr int kColourPrintRow = 3;
// The property bar's primary colour swatch in the default layout, at the bar's right end.
constexpr POINT kPrimarySwatch{1072, 85};

TEST(Acceptance, WoodcutPresetSwatchAndInksSavedAndReopened) {
    session s("effects-woodcut");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted_screen;
    ASSERT_TRUE(painted_picture(s, &canvas, &painted_screen, true));

    ASSERT_TRUE(in_dialog(
        s, "Effects > Surface Control > Woodcut", 530, "woodcut", [&](effect_run& run, dialog_place& d) {
            // Colour Print: colour ink only, eight colours; the black ink's shapes leave the preview.
            const x_screen::screen opened = run.settle();
            if (!run.pick_popup_row(d, kPresetPopup, kColourPrintRow) ||
                !run.wait_item_changed(d, kWoodcutPreview, opened))
                return false;
            const x_screen::screen coloured = run.settle();
            s.settle();
            s.write("colour-print");
            // The first swatch of the eight, as the dialog lays them out in their item.
            const RECT box = d.on_screen(kSwatches);
            const woodcut_swatch_layout l =
                woodcut_swatches_for(int16_t(box.right - box.left), int16_t(box.bottom - box.top), 8);
            const POINT swatch{box.left + 1 + l.size / 2, box.top + 1 + l.size / 2};
            const uint32_t colour = coloured.at(swatch.x, swatch.y);
            run.hand().click(swatch.x, swatch.y);
            if (!run.wait_for([&](const x_screen::screen& sc) {
                    return sc.at(kPrimarySwatch.x, kPrimarySwatch.y) == colour;
                })) {
                ADD_FAILURE() << "the primary colour did not take the swatch's colour " << std::hex << colour;
                return false;
            }
            const x_screen::screen picked = run.settle();
            s.settle();
            s.write("swatch-picked");
            // The black ink's check box clicked on: its shapes join the colours in the preview.
            return run.click_item(d, kBlackInk) && run.wait_item_changed(d, kWoodcutPreview, picked);
        }));
    ASSERT_TRUE(wait_changed(s, painted_screen, canvas, "woodcut-unchanged"))
        << "the woodcut changed nothing";
    ASSERT_TRUE(narrow_brush(s));
    const x_screen::screen cut = s.settle();
    s.write("cut");
    EXPECT_TRUE(save_close_open(s, cut, canvas, "effects-woodcut.rif"));
    quit_without_saving(s);
}

// ---- fractal ----

constexpr int16_t kFractalPreview = 3, kPowerSlider = 4, kSize256 = 10, kOutputPopup = 15;
constexpr int kFractalEdge = 256;

// How many different colours the rectangle of the screen shows.
size_t colours_in(const x_screen::screen& s, const RECT& r) {
    std::set<uint32_t> seen;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            seen.insert(s.at(x, y));
    return seen.size();
}

TEST(Acceptance, FractalPatternMadeAsANewPictureSavedAndReopened) {
    session s("effects-fractal");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted_screen;
    ASSERT_TRUE(painted_picture(s, &canvas, &painted_screen));
    // Where a document window shows its canvas below its title bar: learnt from the picture's own window.
    RECT first_title{};
    bool found = false;
    for (const RECT& bar : caption_bars(painted_screen, 200))
        if (bar.left <= canvas.left && bar.left + 10 > canvas.left && bar.bottom <= canvas.top &&
            bar.bottom + 10 > canvas.top)
            first_title = bar, found = true;
    ASSERT_TRUE(found) << "no title bar above the picture's canvas";

    const std::vector<frame_menu_items::item_row> patterns =
        library_submenu_rows({"Capture Pattern", "Define Pattern", "Make Fractal Pattern"});
    program_layout layout;
    std::string why;
    ASSERT_TRUE(learn_program_layout(&layout, &why)) << why;
    ASSERT_TRUE(menu_on_screen::choose_four_deep(s.hand(), layout.bar,
                                                 {"File", "Libraries", "Patterns", "Make Fractal Pattern"},
                                                 patterns, acceptance::pause, &why))
        << why;
    effect_run run(s.hand());
    dialog_place d;
    ASSERT_TRUE(wait_dialog(s, run, painted_screen, 64, "fractal", &d));
    ASSERT_TRUE(run.click_item(d, kSize256)) << run.why();
    const x_screen::screen opened = run.settle();
    ASSERT_TRUE(run.drag_slider(d, kPowerSlider, 0.2) && run.wait_item_changed(d, kFractalPreview, opened))
        << run.why();
    const x_screen::screen smoother = run.settle();
    ASSERT_TRUE(run.pick_popup_row(d, kOutputPopup, 2) && run.wait_item_changed(d, kFractalPreview, smoother))
        << run.why();
    s.settle();
    s.write("fractal");
    ASSERT_TRUE(run.press(d, effect_dialog_run::kOk)) << run.why();

    // The new picture's window comes up in front, its title bar a new one, its canvas below it as the
    // first window's is below its own.
    RECT title{};
    const bool window =
        s.wait_for([&](const x_screen::screen& sc) { return new_caption(painted_screen, sc, &title, 200); });
    s.settle();
    s.write("made");
    ASSERT_TRUE(window) << "Make Fractal Pattern showed no new window";
    const int left = title.left + canvas.left - first_title.left,
              top = title.top + canvas.top - first_title.top;
    const RECT texture{left, top, left + kFractalEdge, top + kFractalEdge};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return colours_in(sc, texture) > 100; }))
        << "the new window shows no texture: " << colours_in(s.shown(), texture) << " colours";
    const x_screen::screen made = s.settle();
    EXPECT_EQ(painted(made, texture), kFractalEdge * kFractalEdge) << "the texture covers the whole canvas";
    EXPECT_TRUE(save_close_open(s, made, texture, "effects-fractal.rif"));
    quit_without_saving(s);
}

// ---- mosaic ----

// Grout of dark blue-grey over the canvas, then three square tiles, each with a reserved outline two pixels
// wider: an orange one, a green one, a blue one.
constexpr const char* kMosaicScript =
    "init_mosaic grout_color red 40 green 40 blue 60\n"
    "lay_tiles tiles 3 length 0\n"
    "  mosaic_tile color red 230 green 140 blue 30 width 50.00 length 50.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 40.00 y 40.00\n"
    "    mosaic_tile_boundary_point x 120.00 y 40.00\n"
    "    mosaic_tile_boundary_point x 120.00 y 120.00\n"
    "    mosaic_tile_boundary_point x 40.00 y 120.00\n"
    "    mosaic_tile_boundary_point x 38.00 y 38.00\n"
    "    mosaic_tile_boundary_point x 122.00 y 38.00\n"
    "    mosaic_tile_boundary_point x 122.00 y 122.00\n"
    "    mosaic_tile_boundary_point x 38.00 y 122.00\n"
    "  mosaic_tile color red 40 green 170 blue 60 width 50.00 length 50.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 3 n_out_pts 3\n"
    "    mosaic_tile_boundary_point x 160.00 y 40.00\n"
    "    mosaic_tile_boundary_point x 280.00 y 60.00\n"
    "    mosaic_tile_boundary_point x 180.00 y 140.00\n"
    "    mosaic_tile_boundary_point x 157.00 y 37.00\n"
    "    mosaic_tile_boundary_point x 284.00 y 58.00\n"
    "    mosaic_tile_boundary_point x 179.00 y 144.00\n"
    "  mosaic_tile color red 30 green 80 blue 220 width 50.00 length 50.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 100.00 y 160.00\n"
    "    mosaic_tile_boundary_point x 300.00 y 160.00\n"
    "    mosaic_tile_boundary_point x 300.00 y 240.00\n"
    "    mosaic_tile_boundary_point x 100.00 y 240.00\n"
    "    mosaic_tile_boundary_point x 98.00 y 158.00\n"
    "    mosaic_tile_boundary_point x 302.00 y 158.00\n"
    "    mosaic_tile_boundary_point x 302.00 y 242.00\n"
    "    mosaic_tile_boundary_point x 98.00 y 242.00\n"
    "end_lay_tiles\n";

// The tile under (80, 80), the orange one, erased.
constexpr const char* kEraseScript = "erase_tiles tiles 1\n  tile_location x 80 y 80\nend_erase_tiles\n";

struct tile_spot {
    int x, y;
    uint32_t colour;
};
constexpr tile_spot kTiles[] = {{80, 80, 0xE68C1Eu}, {205, 75, 0x28AA3Cu}, {200, 200, 0x1E50DCu}};
constexpr uint32_t kGrout = 0x28283Cu;

// Whether the canvas on the screen shows every tile in its colour on the grout.
bool tiles_shown(const x_screen::screen& sc, const RECT& canvas) {
    for (const tile_spot& t : kTiles)
        if (sc.at(canvas.left + t.x, canvas.top + t.y) != t.colour) return false;
    return sc.at(canvas.left + 20, canvas.top + 20) == kGrout &&
           sc.at(canvas.left + 350, canvas.top + 270) == kGrout;
}

TEST(Acceptance, MosaicScriptImportedPlayedSavedAndReopened) {
    session s("effects-mosaic");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    std::ofstream(s.program().home() + "/mosaic.txt") << kMosaicScript;
    RECT canvas{};
    x_screen::screen painted_screen;
    ASSERT_TRUE(painted_picture(s, &canvas, &painted_screen));
    card_bar scripts{};
    ASSERT_TRUE(show_scripts_card(s, &scripts));
    const x_screen::screen before_play = s.settle();
    ASSERT_TRUE(import_script(s, before_play, "mosaic.txt", "Mosaic"));
    ASSERT_TRUE(wait_same(s, before_play, canvas, "chooser-left")) << "the chooser left the canvas changed";

    ASSERT_TRUE(play_first_script(s, scripts));
    const bool shown = s.wait_for([&](const x_screen::screen& sc) { return tiles_shown(sc, canvas); });
    const x_screen::screen played = s.settle();
    s.write("played");
    ASSERT_TRUE(shown) << "the canvas does not show the tiles on the grout";
    ASSERT_TRUE(save_close_open(s, played, canvas, "effects-mosaic.rif"));
    EXPECT_TRUE(tiles_shown(s.shown(), canvas)) << "the reopened picture does not show the tiles";

    // A second script erases the orange tile where it lies: the reopened picture holds its tiles, not
    // only their pixels, so the grout takes its place and the others stay.
    std::ofstream(s.program().home() + "/erase.txt") << kEraseScript;
    const x_screen::screen reopened = s.settle();
    ASSERT_TRUE(import_script(s, reopened, "erase.txt", "Erase"));
    ASSERT_TRUE(wait_same(s, reopened, canvas, "erase-chooser-left"));
    ASSERT_TRUE(play_script(s, scripts, 1));
    const tile_spot& orange = kTiles[0];
    const bool erased = s.wait_for([&](const x_screen::screen& sc) {
        return sc.at(canvas.left + orange.x, canvas.top + orange.y) == kGrout;
    });
    const x_screen::screen after = s.settle();
    s.write("erased");
    EXPECT_TRUE(erased) << "the orange tile was not found in the reopened picture";
    for (const tile_spot& t : {kTiles[1], kTiles[2]})
        EXPECT_EQ(after.at(canvas.left + t.x, canvas.top + t.y), t.colour) << "a tile not erased went";
    quit_without_saving(s);
}

} // namespace effects_light_wood_fractal_mosaic_test
