// Three areas of effects driven with real X input under the sdl presenter, on an X server of the test's
// own (Xvfb), each result checked against its engine or its source:
// - surface: Effects > Surface Control > Apply Surface Texture over a band and a square: the amount
//   slider dragged, a press on the lighting sphere adds a light aimed there, OK; the engine with the kept
//   run makes the same pixels, and Ctrl+Z gives the picture back;
// - sketch: Effects > Surface Control > Sketch: the Bold Lines preset picked in the pop-up, the smoothing
//   slider dragged after it, OK; the kept values are the preset's with the dragged smoothing, the engine
//   with them makes the same pixels, and Ctrl+Z gives the picture back;
// - brushwork: File > Clone of a painted picture, the clone cleared to paper, Effects > Esoterica > Auto
//   Brushwork: dabs of the source's colours cover the clone in one undo step, which Ctrl+Z takes back.
// The screens are written as effects/surface_xvfb.png, effects/sketch_xvfb.png and
// effects/brushwork_xvfb.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Effects/effect_runner.h"
#include "Effects/sketch.h"
#include "Effects/surface_texture_command.h"
#include "Effects/surface_texture_dialog.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"

namespace surface_sketch_brushwork_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;
using run_how = ::effect_run;

constexpr int16_t kSketchDialog = 544, kSketchPreview = 3, kSmoothingSlider = 5, kSketchPresetPopup = 10;
constexpr int kBoldLinesRow = 2; // the support file's presets in file order: Default, Bold Lines, ...

// Ctrl+Z, typed, and the loop run until the picture's undo list is one step shorter.
void undo_by_key(started_on_x& p) {
    const size_t steps = p.undo_steps();
    std::string why;
    ASSERT_TRUE(p.drive([](effect_run& run) { return run.hand().key("z", x_input::control); }, &why)) << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() + 1 == steps; })) << "Ctrl+Z took no step back";
}

// A picture with edges and tones: a blue band across, a red square, a dark bar down, a grey ramp.
void paint_shapes(started_on_x& p) {
    p.paint(Rect{50, 0, 110, p.picture->width}, 0xFF3050A0u);
    p.paint(Rect{120, 40, 180, 120}, 0xFFC03020u);
    p.paint(Rect{0, 220, p.picture->height, 240}, 0xFF202020u);
    for (int16_t x = 250; x < p.picture->width; x += 10) {
        const uint32_t v = uint32_t(x - 250) * 3u;
        p.paint(Rect{120, x, 190, int16_t(x + 10)}, 0xFF000000u | v << 16 | v << 8 | v);
    }
}

// ---- surface texture ----

TEST(SurfaceSketchBrushworkXvfbScenario, DISABLED_SurfaceTextureSliderAndALightOnTheSphere) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    paint_shapes(p);
    const std::vector<uint32_t> before = document_state::pixels_of(p.picture);
    const size_t steps = p.undo_steps();
    surface_texture_run opened_with;
    surface_texture_run_now(&opened_with);

    std::string why;
    {
        effect_dialog_run::awaited_dialog awaited(kSurfaceTextureDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                dialog_place d;
                if (!run.choose(p.bar, "Effects > Surface Control > Apply Surface Texture") ||
                    !run.wait_dialog(awaited, &d))
                    return false;
                const x_screen::screen opened = run.settle();
                if (!run.drag_slider(d, kSurfaceTextureAmountItem, 0.8) ||
                    !run.wait_item_changed(d, kSurfaceTexturePreviewItem, opened))
                    return false;
                const x_screen::screen amount = run.settle();
                // A press low on the sphere's right, away from the first light's marker (up and left).
                const RECT sphere = d.on_screen(kSurfaceTextureSphereItem);
                const int cx = (sphere.left + sphere.right) / 2, cy = (sphere.top + sphere.bottom) / 2;
                const int r = (sphere.right - sphere.left) / 2;
                run.hand().click(cx + r * 55 / 100, cy + r * 35 / 100);
                if (!run.wait_item_changed(d, kSurfaceTextureSphereItem, amount)) return false;
                if (!run.wait_item_changed(d, kSurfaceTexturePreviewItem, amount)) {
                    run.write("effects/surface_xvfb-light-unseen.png");
                    return false;
                }
                return run.write("effects/surface_xvfb.png") && run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK textures in one undo step";
    surface_texture_run used;
    surface_texture_run_now(&used);
    EXPECT_EQ(used.light_count, opened_with.light_count + 1) << "the press added a light";
    EXPECT_GT(used.lights[0].dir_x, 0.2f) << "the new light, current, aimed to the right";
    EXPECT_LT(used.lights[0].dir_y, -0.1f) << "and down";
    EXPECT_NE(used.values.amount, opened_with.values.amount) << "the dragged amount ran";
    const std::vector<uint32_t> textured = document_state::pixels_of(p.picture);
    EXPECT_NE(textured, before);
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    ASSERT_TRUE(document_state::pixels_of(p.picture) == before) << "one undo gives every pixel back";
    ASSERT_TRUE(run_effect(surface_texture_effect, run_how::script, &used));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == textured) << "the dialog's result is the engine's";
}

TEST(SurfaceSketchBrushworkXvfb, SurfaceTextureSliderAndALightOnTheSphere) {
    effect_dialog_run::program_on_x("SurfaceSketchBrushworkXvfbScenario",
                                    "SurfaceTextureSliderAndALightOnTheSphere");
}

// ---- sketch ----

TEST(SurfaceSketchBrushworkXvfbScenario, DISABLED_SketchPresetThenSlider) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    paint_shapes(p);
    const std::vector<uint32_t> before = document_state::pixels_of(p.picture);
    const size_t steps = p.undo_steps();

    std::string why;
    {
        effect_dialog_run::awaited_dialog awaited(kSketchDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                dialog_place d;
                if (!run.choose(p.bar, "Effects > Surface Control > Sketch") || !run.wait_dialog(awaited, &d))
                    return false;
                const x_screen::screen opened = run.settle();
                // Bold Lines: heavier edges than the defaults the dialog opened with.
                if (!run.pick_popup_row(d, kSketchPresetPopup, kBoldLinesRow) ||
                    !run.wait_item_changed(d, kSketchPreview, opened))
                    return false;
                const x_screen::screen bold = run.settle();
                if (!run.drag_slider(d, kSmoothingSlider, 0.1)) return false;
                if (!run.wait_item_changed(d, kSketchPreview, bold)) {
                    run.write("effects/sketch_xvfb-slider-unseen.png");
                    return false;
                }
                return run.write("effects/sketch_xvfb.png") && run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK draws in one undo step";
    const sketch_params used = sketch_settings;
    EXPECT_FLOAT_EQ(used.sensitivity, 2.5f) << "the preset's sensitivity";
    EXPECT_NEAR(used.threshold_high, 0.6f, 0.001f) << "the preset's high threshold, on its slider";
    EXPECT_NEAR(used.smoothing, 1.5f, 0.1f) << "the dragged smoothing, a tenth of 1..6";
    const std::vector<uint32_t> drawn = document_state::pixels_of(p.picture);
    EXPECT_NE(drawn, before);
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    ASSERT_TRUE(document_state::pixels_of(p.picture) == before) << "one undo gives every pixel back";
    sketch_params again = used;
    ASSERT_TRUE(run_effect(sketch_effect, run_how::script, &again));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == drawn) << "the dialog's result is the engine's";
}

TEST(SurfaceSketchBrushworkXvfb, SketchPresetThenSlider) {
    effect_dialog_run::program_on_x("SurfaceSketchBrushworkXvfbScenario", "SketchPresetThenSlider");
}

// ---- auto brushwork ----

TEST(SurfaceSketchBrushworkXvfbScenario, DISABLED_AutoBrushworkOverAClone) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    paint_shapes(p);
    canvas* source = p.picture;
    const std::vector<uint32_t> source_pixels = document_state::pixels_of(source);
    // Dabs take the clone source's colour.
    current_variant.clone_sample = 1;
    current_variant.clone_type = 0;
    hand_variant_to_engine();

    std::string why;
    const RECT source_on_screen = started_on_x::on_screen(source);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const x_screen::screen shown = run.settle();
            const RECT title{source_on_screen.left, source_on_screen.top - 18, source_on_screen.right,
                             source_on_screen.top - 2};
            return run.choose(p.bar, "File > Clone") && run.wait_for([&](const x_screen::screen& s) {
                return x_screen::share_same(s, shown, title) < 0.999;
            });
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return current_canvas != source; })) << "File > Clone opened no picture";
    ASSERT_EQ(clone_source_document, source);
    p.picture = current_canvas;
    p.paint(Rect{0, 0, p.picture->height, p.picture->width}, 0xFFFFFFFFu);
    const std::vector<uint32_t> cleared = document_state::pixels_of(p.picture);
    const size_t steps = p.undo_steps();
    const RECT canvas_rect = started_on_x::on_screen(p.picture);

    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const x_screen::screen blank = run.settle();
            if (!run.choose(p.bar, "Effects > Esoterica > Auto Brushwork")) return false;
            if (!run.wait_for([&](const x_screen::screen& s) {
                    return x_screen::share_same(s, blank, canvas_rect) < 0.8;
                })) {
                run.write("effects/brushwork_xvfb-unpainted.png");
                return false;
            }
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "the dabs in one undo step";
    p.run_until([] { return first_window_needing_update() == nullptr; });
    ASSERT_TRUE(p.drive([](effect_run& run) { return run.write("effects/brushwork_xvfb.png"); }, &why))
        << why;

    const std::vector<uint32_t> painted = document_state::pixels_of(p.picture);
    // The source's white paper paints white: the dabs show where the source has colour.
    size_t painted_over = 0, dark = 0, blue = 0;
    for (uint32_t px : painted) {
        const uint32_t r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
        painted_over += (px & 0xFFFFFFu) != 0xFFFFFFu;
        dark += r + g + b < 150;
        blue += b > 120 && r < 100;
    }
    EXPECT_GT(painted_over, painted.size() / 4) << "the dabs cover the source's colours";
    EXPECT_GT(dark, 500u) << "the dark bar's colour came from the clone source";
    EXPECT_GT(blue, 5000u) << "and the band's";
    EXPECT_TRUE(document_state::pixels_of(source) == source_pixels) << "the source is not painted";
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == cleared) << "one undo takes every dab away";
}

TEST(SurfaceSketchBrushworkXvfb, AutoBrushworkOverAClone) {
    effect_dialog_run::program_on_x("SurfaceSketchBrushworkXvfbScenario", "AutoBrushworkOverAClone");
}

} // namespace surface_sketch_brushwork_xvfb_test
