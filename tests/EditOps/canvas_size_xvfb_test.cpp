// Canvas > Canvas Size driven with real X input on the program's bar under the sdl presenter, on an X
// server of the test's own (Xvfb): 10 typed into the Add Bottom field, 20 typed after a click on the Add
// Right label (which selects its field), OK; the canvas grows by 10 rows and 20 columns, and the window (at
// half size, so that it has room) shows the new rows and columns at once. The screens with the dialog filled
// in and after it are written as effects/canvas_size_xvfb.png and canvas_size_xvfb_after.png in the build
// folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/document_zoom.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/effect_dialog_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"

namespace canvas_size_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kCanvasSizeDialog = 163, kAddBottomItem = 7, kRightLabelItem = 19;

TEST(CanvasSizeXvfbScenario, DISABLED_RowsAndColumnsTypedIntoTheDialog) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    // The picture black, so that the paper of the new area shows apart from it, at half size.
    p.paint(Rect{0, 0, 160, 240}, 0xFF000000u);
    set_document_zoom(0x8000, nullptr);
    program_scenario::run_passes(p.state, 20);
    std::string why;
    effect_dialog_run::awaited_dialog canvas_size(kCanvasSizeDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Canvas > Canvas Size...") && run.wait_dialog(canvas_size, &d) &&
                   run.type_into(d, kAddBottomItem, "10") && run.click_item(d, kRightLabelItem) &&
                   run.hand().type("20") && run.write("effects/canvas_size_xvfb.png") &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    p.run_until([&] { return p.picture->width != 240; });
    EXPECT_EQ(p.picture->width, 260) << "20 columns were added at the right";
    EXPECT_EQ(p.picture->height, 170) << "10 rows were added at the bottom";

    // The window shows the new size at once: at half size the picture leaves room in the window, which
    // shows the new rows and columns in the paper colour beside the old picture's black.
    program_scenario::run_passes(p.state, 20);
    win32_present();
    x_screen::screen s;
    ASSERT_TRUE(s.grab_settled([] { x_input::pause_ms(20); }));
    s.write("effects/canvas_size_xvfb_after.png");
    const Rect& shown = p.picture->picture_window_rect;
    EXPECT_EQ(shown.right - shown.left, 130) << "the window's picture area takes the new columns";
    EXPECT_EQ(shown.bottom - shown.top, 85) << "and the new rows";
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(p.picture->window), window_bounds_content, &content);
    const double scale = double(shown.right - shown.left) / p.picture->width;
    auto on_screen = [&](int h, int v) {
        return s.at(content.left + shown.left + int((h + 0.5) * scale),
                    content.top + shown.top + int((v + 0.5) * scale)) &
               0xFFFFFFu;
    };
    EXPECT_EQ(on_screen(120, 80), 0x000000u) << "the old picture";
    EXPECT_EQ(on_screen(120, 165), 0xFFFFFFu) << "the new rows, in the paper colour";
    EXPECT_EQ(on_screen(250, 80), 0xFFFFFFu) << "the new columns, in the paper colour";
}

TEST(CanvasSizeXvfb, RowsAndColumnsTypedIntoTheDialog) {
    effect_dialog_run::program_on_x("CanvasSizeXvfbScenario", "RowsAndColumnsTypedIntoTheDialog");
}

} // namespace canvas_size_xvfb_test
