// An operation with a dialog used as a person uses it: a stroke painted on a new picture, Edit > Fill >
// Fill with its opacity slider dragged to half and OK; Effects > Last Effect shows the Fill dialog again
// with the half kept, and its OK fills once more at that opacity; Ctrl+Z twice gives back the picture as it
// was before the first fill; saved with Save As, closed and opened again, the picture is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"

namespace {

using namespace acceptance;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kFillDialog = 222, kOpacitySlider = 7, kPreview = 8;

// Whether `twice` is what a second fill at half opacity makes of a pixel that the first made `once` out of
// the white paper: the first gives once = (255 + c) / 2 for the fill colour c, the second (once + c) / 2.
bool filled_again_at_half(uint32_t once, uint32_t twice) {
    for (int shift : {0, 8, 16}) {
        const int c = 2 * channel(once, shift) - 255;
        if (c < -2 || std::abs(2 * channel(twice, shift) - (channel(once, shift) + c)) > 4) return false;
    }
    return true;
}

TEST(Acceptance, FillRepeatedByLastEffectUndoneAndSaved) {
    session s("effect-shape");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    effect_dialog_run::dialog_items fill_items;
    ASSERT_TRUE(effect_dialog_run::items_of_resource(
        std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", kFillDialog, &fill_items))
        << "no Fill dialog in the program's resources";
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.4, 0.6)) << "the stroke on the canvas does not show";
    const x_screen::screen first = s.settle();
    s.write("painted");
    // The paper in a corner the stroke does not reach, and the stroke's middle.
    const POINT paper{canvas.left + 6, canvas.top + 6};
    const POINT stroke{(canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2};
    ASSERT_EQ(first.at(paper.x, paper.y), 0xFFFFFFu);
    ASSERT_NE(first.at(stroke.x, stroke.y), 0xFFFFFFu) << "the stroke does not cross the canvas's middle";

    effect_run run(s.hand());
    dialog_place d;
    ASSERT_TRUE(s.choose_path("Edit > Fill > Fill")) << s.last_error();
    ASSERT_TRUE(run.wait_dialog_on_screen(first, fill_items, &d)) << run.why();
    const x_screen::screen full = run.settle();
    ASSERT_TRUE(run.drag_slider(d, kOpacitySlider, 0.5)) << run.why();
    EXPECT_TRUE(run.wait_item_changed(d, kPreview, full)) << "the preview did not follow the slider";
    EXPECT_TRUE(run.write("acceptance/effect-shape-fill-dialog.png"));
    ASSERT_TRUE(run.press(d, effect_dialog_run::kOk)) << run.why();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return sc.at(paper.x, paper.y) != 0xFFFFFFu; }))
        << "the fill does not show on the canvas";
    const x_screen::screen once = s.settle();
    s.write("filled");
    const uint32_t paper_once = once.at(paper.x, paper.y);
    EXPECT_NE(once.at(stroke.x, stroke.y), paper_once) << "the stroke shows through the half fill";

    // Last Effect runs the Fill command again, which shows its dialog with the opacity it kept.
    ASSERT_TRUE(s.choose("Effects", "Last Effect")) << s.last_error();
    ASSERT_TRUE(run.wait_dialog_on_screen(once, fill_items, &d))
        << "Last Effect did not show the Fill dialog: " << run.why();
    double kept = 0;
    EXPECT_TRUE(run.slider_share(d, kOpacitySlider, &kept)) << run.why();
    EXPECT_NEAR(kept, 0.5, 0.01) << "the Fill dialog came back without the half it kept";
    EXPECT_TRUE(run.write("acceptance/effect-shape-last-effect-dialog.png"));
    ASSERT_TRUE(run.press(d, effect_dialog_run::kOk)) << run.why();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return sc.at(paper.x, paper.y) != paper_once; }))
        << "the second fill does not show on the canvas";
    s.settle();
    s.write("filled-twice");
    EXPECT_TRUE(filled_again_at_half(paper_once, s.shown().at(paper.x, paper.y)))
        << std::hex << "once " << paper_once << ", twice " << s.shown().at(paper.x, paper.y);

    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, once, canvas, "first-undo"))
        << "the first Ctrl+Z did not take the second fill away";
    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, first, canvas, "second-undo"))
        << "Ctrl+Z twice did not give the painted picture back";
    s.settle();
    s.write("undone");

    const std::string file = "effect-shape.rif";
    EXPECT_TRUE(save_close_open(s, first, canvas, file.c_str()));
    EXPECT_TRUE(std::filesystem::exists(s.program().home() + "/" + file))
        << "the picture was not saved in the test's folder";
    quit_without_saving(s);
}

} // namespace
