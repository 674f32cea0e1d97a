// Capture Pattern driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb): a rectangle dragged with the rectangle selection tool over a striped picture, then the name typed
// into dialog 47 over the suggested one; OK adds the selected pixels to the pattern library under that
// name and makes them the current pattern, 100 x 60 from a drag over 100 x 60 pixels. The screen with the
// dialog up is written as libraries/pattern_xvfb.png in the build folder for a person to look at. Skipped,
// with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Libraries/pattern_library.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/clipboard_sync.h"
#include "loop_command.h"
#include "support/effect_dialog_run.h"

namespace pattern_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kCaptureDialog = 47, kNameField = 3;

TEST(PatternXvfbScenario, DISABLED_APatternCapturedFromADraggedSelection) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    // Stripes of two colours across and one down, so that a pattern read from the wrong place or turned
    // shows.
    for (int16_t x = 0; x < 240; x += 12)
        p.paint(Rect{0, x, 160, int16_t(x + 5)}, (x / 12) % 2 ? 0x00C03020u : 0x002040A0u);
    p.paint(Rect{50, 0, 56, 240}, 0x00208020u);
    select_tool(tool_kind_rectangular_selection);
    ASSERT_EQ(current_tool_kind, tool_kind_rectangular_selection);

    // The drag's press and release pixels both lie in the selection: 100 x 60 from (40, 30).
    const RECT picture = effect_dialog_run::started_on_x::on_screen(p.picture);
    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().drag(picture.left + 40, picture.top + 30, picture.left + 139, picture.top + 89, 12);
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return canvas_has_selection(p.picture); })) << "the drag made no selection";

    loop_command::run_from_the_loop(kGuidPatternsCapturePattern);
    effect_dialog_run::awaited_dialog dialog(kCaptureDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.wait_dialog(dialog, &d)) return false;
            if (!run.type_into(d, kNameField, "Stripes")) return false;
            return run.write("libraries/pattern_xvfb.png") && run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return pstring_text(pattern_name()) == "Stripes"; }))
        << "the captured pattern did not become current";
    ASSERT_EQ(current_pattern_width(), 100);
    ASSERT_EQ(current_pattern_height(), 60);
    std::vector<uint32_t> row(100);
    for (int32_t y = 0; y < 60; ++y) {
        ASSERT_TRUE(current_pattern_row(y, 0, 100, row.data()));
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(row[size_t(x)] & 0xFFFFFFu, p.colour(40 + x, 30 + y))
                << "the pattern's pixel " << x << ", " << y;
    }
}

TEST(PatternXvfb, APatternCapturedFromADraggedSelection) {
    effect_dialog_run::program_on_x("PatternXvfbScenario", "APatternCapturedFromADraggedSelection");
}

} // namespace pattern_xvfb_test
