// Printable colours used as a person uses them: a stroke painted on a new picture, Effects > Tonal Control >
// Printable Colors: its dialog previews the stroke in the colour the press prints; Cancel gives the canvas
// back as it was. Again with OK: the stroke shows in that colour, the colour the standard separations give
// it; Ctrl+Z gives the painted picture back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ColorManagement/separation_tables.h"
#include "FileFormats/separation_table_use.h"
#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"
#include "support/print_resources.h"

namespace colour_management_printable_test {

using namespace acceptance;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kPrintableDialog = 104, kPreviewItem = 3;

// The colour as the standard separations of the shipped print resources print it.
uint32_t printable(uint32_t colour) {
    print_resources::scope tables(print_resources::shipped_path());
    EXPECT_TRUE(load_separation_tables(kStandardSeparations));
    uint32_t inks = 0, back = 0;
    rgb_to_cmyk_pixels(&colour, &inks, 1);
    cmyk_to_rgb_pixels(&inks, &back, 1);
    return back & 0xFFFFFFu;
}

int most_apart(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(channel(a, shift) - channel(b, shift)));
    return most;
}

TEST(Acceptance, PrintableColoursPreviewedCancelledAppliedAndUndone) {
    session s("colour-management-printable");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    effect_dialog_run::dialog_items items;
    ASSERT_TRUE(effect_dialog_run::items_of_resource(
        std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", kPrintableDialog, &items))
        << "no Printable Colors dialog in the program's resources";
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.4, 0.6)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();
    s.write("painted");
    const POINT stroke{(canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2};
    const uint32_t colour = painted.at(stroke.x, stroke.y);
    ASSERT_NE(colour, 0xFFFFFFu) << "the stroke does not cross the canvas's middle";
    const uint32_t want = printable(colour);
    ASSERT_GT(most_apart(want, colour), 4) << "the stroke's colour is one the press prints already";

    effect_run run(s.hand());
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const x_screen::screen before = s.settle();
        dialog_place d;
        ASSERT_TRUE(s.choose_path("Effects > Tonal Control > Printable Colors")) << s.last_error();
        ASSERT_TRUE(run.wait_dialog_on_screen(before, items, &d)) << run.why();
        // The preview shows the picture's top left part, the stroke in the printable colour.
        EXPECT_TRUE(run.wait_for([&](const x_screen::screen& sc) {
            return sc.share(d.on_screen(kPreviewItem), [&](uint32_t v) { return most_apart(v, want) <= 2; }) >
                   0.01;
        })) << "the preview does not show the stroke's printable colour";
        s.settle();
        s.write(ok ? "ok" : "preview");
        ASSERT_TRUE(run.press(d, ok ? effect_dialog_run::kOk : effect_dialog_run::kCancel)) << run.why();
        if (!ok) {
            EXPECT_TRUE(wait_same(s, painted, canvas, "cancelled")) << "Cancel left the canvas changed";
        }
    }
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return most_apart(sc.at(stroke.x, stroke.y), want) <= 2;
    })) << "OK did not leave the stroke in its printable colour";
    s.settle();
    s.write("applied");
    s.hand().key("z", x_input::control);
    EXPECT_TRUE(wait_same(s, painted, canvas, "undone")) << "Ctrl+Z did not give the painted picture back";
    quit_without_saving(s);
}

} // namespace colour_management_printable_test
