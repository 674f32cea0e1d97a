// Effects > Tonal Control > Printable Colors driven with real X input under the sdl presenter, on an X server
// of the test's own (Xvfb), on a white picture with a band of a blue no press prints: the dialog's preview
// shows the band in the nearest printable colour; Cancel leaves the picture and its steps as they were; OK
// turns the band into that colour in one undo step, keeping each pixel's top byte. The screen with the
// dialog up is written as color-management/printable_xvfb.png in the build folder for a person to look at.
// Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "ColorManagement/separation_tables.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "support/effect_dialog_run.h"

namespace printable_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kDialog = 104, kPreviewItem = 3;
constexpr int16_t kWidth = 240, kHeight = 160;
constexpr Rect kBand{60, 0, 100, kWidth};
constexpr uint32_t kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr char kPath[] = "Effects > Tonal Control > Printable Colors";

// The colour through the standard separations to inks and back, as the command makes it.
uint32_t printable(uint32_t colour) {
    uint8_t loaded_here = 0;
    EXPECT_TRUE(ensure_separation_tables(kStandardSeparations, &loaded_here));
    uint32_t inks = 0, back = colour;
    rgb_to_cmyk_pixels(&colour, &inks, 1);
    cmyk_to_rgb_pixels(&inks, &back, 1);
    release_separation_tables(loaded_here);
    return back & 0xFFFFFFu;
}

TEST(PrintableXvfbScenario, DISABLED_ThePreviewShowsPrintableColoursAndOkKeepsThem) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, kWhite));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, 0xFF000000u | kBlue);
    const uint32_t want = printable(kBlue);
    ASSERT_NE(want, kBlue) << "the blue lies outside what the press prints";
    const size_t steps = p.undo_steps();
    std::string why;
    double preview_share = 0, raw_share = 1;
    effect_dialog_run::awaited_dialog first(kDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, kPath) || !run.wait_dialog(first, &d)) return false;
            const RECT preview = d.on_screen(kPreviewItem);
            // The preview shows the band already clipped, and none of the blue it had.
            run.wait_for([&](const x_screen::screen& s) {
                preview_share = s.share(preview, [&](uint32_t v) { return v == want; });
                return preview_share > 0.1;
            });
            raw_share = run.settle().share(preview, [](uint32_t v) { return v == kBlue; });
            return run.write("color-management/printable_xvfb.png") &&
                   run.press(d, effect_dialog_run::kCancel);
        },
        &why))
        << why;
    EXPECT_GT(preview_share, 0.1) << "the preview shows the printable colour";
    EXPECT_EQ(raw_share, 0.0) << "the preview shows none of the unprintable blue";
    (void)p.run_until([] { return false; }, 20);
    EXPECT_EQ(p.undo_steps(), steps) << "Cancel opens no step";
    EXPECT_EQ(p.colour(10, 80), kBlue);

    effect_dialog_run::awaited_dialog second(kDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, kPath) && run.wait_dialog(second, &d) &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK makes one step";
    EXPECT_EQ(p.colour(10, 80), want);
    EXPECT_EQ(p.colour(kWidth - 1, kBand.bottom - 1), want);
    uint32_t pixel = 0;
    slot_database(p.picture->image_plane)->pb_get(80, 10, 1, &pixel);
    EXPECT_EQ(pixel >> 24, 0xFFu) << "the top byte stays";
    EXPECT_EQ(p.colour(10, 10), printable(kWhite)) << "paper comes back as the press's paper";
    EXPECT_FALSE(separation_tables_loaded()) << "the command let go of the tables it loaded";
}

TEST(PrintableXvfb, ThePreviewShowsPrintableColoursAndOkKeepsThem) {
    effect_dialog_run::program_on_x("PrintableXvfbScenario", "ThePreviewShowsPrintableColoursAndOkKeepsThem");
}

} // namespace printable_xvfb_test
