// Colour mask used as a person uses it: a stroke in the current colour painted on a new picture, Select >
// Masks > Color Mask: the dialog's preview shows the stroke in the mask colour; Cancel leaves the canvas as
// it was. Again with OK: the document window shows the new mask tinting the canvas; Ctrl+Z takes it away.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"

namespace {

using namespace acceptance;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kColorMaskDialog = 139, kPreviewItem = 3;

// A pixel of the preview in the mask colour (red at start): the stroke's colour taken in.
bool shows_mask_colour(const x_screen::screen& sc, const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = sc.at(x, y);
            if (((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) < 40 && (p & 0xFF) < 40) return true;
        }
    return false;
}

TEST(Acceptance, ColourMaskPreviewedCancelledAppliedAndUndone) {
    session s("colour-mask");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    effect_dialog_run::dialog_items items;
    ASSERT_TRUE(effect_dialog_run::items_of_resource(
        std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", kColorMaskDialog, &items))
        << "no Color Mask dialog in the program's resources";
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.4, 0.6)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();

    effect_run run(s.hand());
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const x_screen::screen before = s.settle();
        dialog_place d;
        ASSERT_TRUE(s.choose_path("Select > Masks > Color Mask")) << s.last_error();
        ASSERT_TRUE(run.wait_dialog_on_screen(before, items, &d)) << run.why();
        const RECT preview = d.on_screen(kPreviewItem);
        EXPECT_TRUE(run.wait_for([&](const x_screen::screen& sc) { return shows_mask_colour(sc, preview); }))
            << "the preview does not show the stroke in the mask colour";
        EXPECT_TRUE(run.write(ok ? "acceptance/colour-mask-ok.png" : "acceptance/colour-mask-preview.png"));
        ASSERT_TRUE(run.press(d, ok ? effect_dialog_run::kOk : effect_dialog_run::kCancel)) << run.why();
        if (!ok) {
            EXPECT_TRUE(wait_same(s, painted, canvas, "cancelled")) << "Cancel left the canvas changed";
        }
    }
    // The mask shows tinted over the whole canvas: the paper half taken in, the stroke wholly.
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return x_screen::share_same(sc, painted, canvas) < 0.5;
    })) << "the new mask does not show over the canvas";
    s.settle();
    s.write("applied");
    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, painted, canvas, "undone")) << "Ctrl+Z did not take the new mask away";
    quit_without_saving(s);
}

} // namespace
