// Three more areas of effects used as a person uses them, each on a new picture with a stroke painted on
// it, every dialog driven by clicks, drags and keys on the screen, and each picture saved in the program's
// own format, closed and opened again, showing as it was saved:
// - surface: Effects > Surface Control > Apply Surface Texture: the amount dragged, a press on the lighting
//   sphere adds a light, OK: the canvas takes the paper's texture;
// - sketch: Effects > Surface Control > Sketch: the Bold Lines preset picked, the smoothing dragged, OK:
//   the canvas becomes a pencil drawing of grey lines on white;
// - brushwork: File > Quick Clone of the picture, its tracing paper taken away, the property bar's Clone
//   Color check box clicked on, Effects > Esoterica > Auto Brushwork with a narrow brush: the clear clone
//   is painted in dabs of the source's colours where the stroke lies.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"

namespace effects_surface_sketch_brushwork_test {

using namespace acceptance;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

// Grey, as the sketch draws: the three channels within a few levels of each other.
bool grey(uint32_t p) {
    const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
    return std::abs(r - g) < 8 && std::abs(g - b) < 8;
}

// ---- surface texture ----

constexpr int16_t kSurfaceDialog = 33, kSurfacePreview = 3, kAmountSlider = 8, kSphere = 12;

TEST(Acceptance, SurfaceTextureSliderAndALightSavedAndReopened) {
    session s("effects-surface");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted_screen;
    ASSERT_TRUE(painted_picture(s, &canvas, &painted_screen));

    ASSERT_TRUE(in_dialog(s, "Effects > Surface Control > Apply Surface Texture", kSurfaceDialog, "surface",
                          [&](effect_run& run, dialog_place& d) {
                              const x_screen::screen opened = run.settle();
                              if (!run.drag_slider(d, kAmountSlider, 0.8) ||
                                  !run.wait_item_changed(d, kSurfacePreview, opened))
                                  return false;
                              const x_screen::screen amount = run.settle();
                              s.settle();
                              s.write("amount");
                              // Low on the sphere's right, away from the first light's marker.
                              const RECT sphere = d.on_screen(kSphere);
                              const int cx = (sphere.left + sphere.right) / 2,
                                        cy = (sphere.top + sphere.bottom) / 2,
                                        r = (sphere.right - sphere.left) / 2;
                              run.hand().click(cx + r * 55 / 100, cy + r * 35 / 100);
                              return run.wait_item_changed(d, kSphere, amount) &&
                                     run.wait_item_changed(d, kSurfacePreview, amount);
                          }));
    ASSERT_TRUE(wait_changed(s, painted_screen, canvas, "surface-unchanged"))
        << "the texture changed nothing";
    const x_screen::screen textured = s.settle();
    s.write("textured");
    // The paper's grain shows on the white around the stroke: it is no longer one colour.
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    const RECT paper{canvas.left + w / 20, canvas.top + h / 20, canvas.left + w / 5, canvas.top + h / 6};
    EXPECT_GT(painted(textured, paper), painted(painted_screen, paper) + 50) << "no grain on the paper";
    EXPECT_TRUE(save_close_open(s, textured, canvas, "effects-surface.rif"));
    quit_without_saving(s);
}

// ---- sketch ----

constexpr int16_t kSketchDialog = 544, kSketchPreview = 3, kSmoothingSlider = 5, kPresetPopup = 10;
constexpr int kBoldLinesRow = 2; // the support file's presets in file order: Default, Bold Lines, ...

TEST(Acceptance, SketchPresetAndSliderSavedAndReopened) {
    session s("effects-sketch");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted_screen;
    ASSERT_TRUE(painted_picture(s, &canvas, &painted_screen, true));

    ASSERT_TRUE(in_dialog(s, "Effects > Surface Control > Sketch", kSketchDialog, "sketch",
                          [&](effect_run& run, dialog_place& d) {
                              const x_screen::screen opened = run.settle();
                              if (!run.pick_popup_row(d, kPresetPopup, kBoldLinesRow) ||
                                  !run.wait_item_changed(d, kSketchPreview, opened))
                                  return false;
                              const x_screen::screen bold = run.settle();
                              s.settle();
                              s.write("bold-lines");
                              return run.drag_slider(d, kSmoothingSlider, 0.1) &&
                                     run.wait_item_changed(d, kSketchPreview, bold);
                          }));
    ASSERT_TRUE(wait_changed(s, painted_screen, canvas, "sketch-unchanged")) << "the sketch changed nothing";
    ASSERT_TRUE(narrow_brush(s));
    const x_screen::screen drawn = s.settle();
    s.write("drawn");
    // A drawing in grey: the coloured stroke became grey lines along its edges on white.
    long coloured = 0, lines = 0;
    for (int y = canvas.top; y < canvas.bottom; ++y)
        for (int x = canvas.left; x < canvas.right; ++x) {
            const uint32_t p = drawn.at(x, y);
            coloured += !grey(p);
            lines += grey(p) && channel(p, 8) < 160;
        }
    EXPECT_EQ(coloured, 0) << "the sketch left colour on the canvas";
    EXPECT_GT(lines, 200) << "no pencil lines along the stroke";
    EXPECT_TRUE(save_close_open(s, drawn, canvas, "effects-sketch.rif"));
    quit_without_saving(s);
}

// ---- auto brushwork ----

// The property bar's Clone Color check box in the default layout, left of its label.
constexpr POINT kCloneColourBox{1186, 85};

TEST(Acceptance, AutoBrushworkOverACloneSavedAndReopened) {
    session s("effects-brushwork");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT source{};
    x_screen::screen painted_screen;
    ASSERT_TRUE(painted_picture(s, &source, &painted_screen, true));
    ASSERT_TRUE(narrow_brush(s)) << "small dabs";

    // Quick Clone, with a new user's options: a clear picture whose clone source is the painted one, the
    // tracing paper showing it pale; Canvas > Tracing Paper takes that away, leaving the white paper.
    ASSERT_TRUE(s.choose("File", "Quick Clone")) << s.last_error();
    const RECT title{source.left, source.top - 18, source.right, source.top - 2};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, painted_screen, title) < 0.999;
    })) << "Quick Clone opened no window";
    s.settle();
    s.write("quick-clone");
    ASSERT_TRUE(s.choose_path("Canvas > Tracing Paper")) << s.last_error();
    RECT clone{};
    const bool clear = s.wait_for([&](const x_screen::screen& sc) {
        return find_canvas(sc, &clone) && clone.right - clone.left >= source.right - source.left - 2 &&
               clone.bottom - clone.top >= source.bottom - source.top - 2 &&
               painted(sc, clone) < 200; // the brush outline at the pointer
    });
    s.settle();
    s.write("untraced");
    ASSERT_TRUE(clear) << "the clone's paper does not show white without the tracing paper";

    // The dabs take the clone source's colour.
    const x_screen::screen unchecked = s.settle();
    s.hand().click(kCloneColourBox.x, kCloneColourBox.y);
    const RECT box{kCloneColourBox.x - 8, kCloneColourBox.y - 8, kCloneColourBox.x + 8,
                   kCloneColourBox.y + 8};
    ASSERT_TRUE(wait_changed(s, unchecked, box, "clone-colour-unchecked")) << "Clone Color did not check";
    const x_screen::screen clone_shown = s.settle();
    s.write("clone-colour");

    ASSERT_TRUE(s.choose_path("Effects > Esoterica > Auto Brushwork")) << s.last_error();
    ASSERT_TRUE(wait_changed(s, clone_shown, clone, "brushwork-unchanged"))
        << "Auto Brushwork painted nothing";
    // The dabs go on to the picture's end: the screen taken once it stays the same.
    x_screen::screen brushed = s.settle();
    for (int i = 0; i < 50; ++i) {
        acceptance::pause();
        const x_screen::screen again = s.settle();
        if (share_same(again, brushed, clone) == 1.0) break;
        brushed = again;
    }
    s.write("brushed");
    // Dabs of the stroke's colour where the source has it, the paper elsewhere left white.
    const int stroke = painted(painted_screen, source);
    EXPECT_GT(painted(brushed, clone), stroke / 2) << "the dabs do not repaint the stroke";
    EXPECT_LT(painted(brushed, clone), stroke * 2) << "the dabs spread over the paper";
    EXPECT_TRUE(save_close_open(s, brushed, clone, "effects-brushwork.rif"));
    quit_without_saving(s);
}

} // namespace effects_surface_sketch_brushwork_test
