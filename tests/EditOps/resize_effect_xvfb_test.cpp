// Canvas > Resize driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb), on a picture red on its left half and blue on its right: 120 typed into the width field (in
// pixels, half the width, which lets go of Constrain File Size), OK; the picture is resampled to 120 by 80
// pixels with its halves where they were, in one undo step; and the width field edited with Ctrl+A, Home,
// End and Shift+Home. The screens with the dialog filled in are written as effects/resize_xvfb.png and
// effects/resize_field_keys_xvfb.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "support/effect_dialog_run.h"

namespace resize_effect_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kResizeDialog = 62, kWidthItem = 3;
constexpr uint32_t kRed = 0xFF0000u, kBlue = 0x0000FFu;

TEST(ResizeEffectXvfbScenario, DISABLED_HalfTheWidthTypedResizesThePixels) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(Rect{0, 0, 160, 120}, 0xFF000000u | kRed);
    p.paint(Rect{0, 120, 160, 240}, 0xFF000000u | kBlue);
    const size_t steps = p.undo_steps();
    std::string why;
    effect_dialog_run::awaited_dialog resize(kResizeDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, "Canvas > Resize...") || !run.wait_dialog(resize, &d)) return false;
            EXPECT_EQ(d.items.texts[kWidthItem - 1], "240") << "the width is shown in pixels";
            return run.type_into(d, kWidthItem, "120") && run.write("effects/resize_xvfb.png") &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    p.run_until([&] { return p.picture->width != 240; });
    EXPECT_EQ(p.picture->width, 120);
    EXPECT_EQ(p.picture->height, 80) << "the height follows the width";
    EXPECT_EQ(p.undo_steps(), steps + 1);
    EXPECT_EQ(p.colour(20, 40), kRed) << "the left half stays red";
    EXPECT_EQ(p.colour(100, 40), kBlue) << "the right half stays blue";
}

// The keys that select and move in a dialog's edit field, as a person uses them in the width field that
// shows 240 with the caret after it. Each step leaves its mark on the number, so that only a field where
// every key works ends with 125: Ctrl+A then 9 replaces the text ("9"); Home then 1 types before it
// ("19"); End then 5 after it ("195"); Left, then Shift+Home selects back to the start and 12 replaces
// what it selected ("125").
TEST(ResizeEffectXvfbScenario, DISABLED_CtrlAHomeEndAndShiftHomeSelectAndMoveInTheWidthField) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    std::string why;
    effect_dialog_run::awaited_dialog resize(kResizeDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, "Canvas > Resize...") || !run.wait_dialog(resize, &d)) return false;
            const RECT field = d.on_screen(kWidthItem);
            auto& x = run.hand();
            x.click(field.right - 2, (field.top + field.bottom) / 2);
            const bool typed = x.key("a", x_input::control) && x.type("9") && x.key("Home") && x.type("1") &&
                               x.key("End") && x.type("5") && x.key("Left") &&
                               x.key("Home", x_input::shift) && x.type("12");
            return typed && run.write("effects/resize_field_keys_xvfb.png") &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    p.run_until([&] { return p.picture->width != 240; });
    EXPECT_EQ(p.picture->width, 125) << "the width field did not end as 125";
}

TEST(ResizeEffectXvfb, HalfTheWidthTypedResizesThePixels) {
    effect_dialog_run::program_on_x("ResizeEffectXvfbScenario", "HalfTheWidthTypedResizesThePixels");
}

TEST(ResizeEffectXvfb, CtrlAHomeEndAndShiftHomeSelectAndMoveInTheWidthField) {
    effect_dialog_run::program_on_x("ResizeEffectXvfbScenario",
                                    "CtrlAHomeEndAndShiftHomeSelectAndMoveInTheWidthField");
}

} // namespace resize_effect_xvfb_test
