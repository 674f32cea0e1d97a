// Effects > Orientation > Flip Horizontal and Flip Vertical chosen with real X input under the sdl
// presenter, on an X server of the test's own (Xvfb), on a white picture with a red block near its top left
// corner: each mirrors the picture, in one undo step, and the screen shows the block at its mirrored place.
// The screens are written as effects/flip_horizontal_xvfb.png and effects/flip_vertical_xvfb.png in the
// build folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "Platform/DAR32_14/dar_windows.h"
#include "support/effect_dialog_run.h"

namespace flip_effect_xvfb_test {

using effect_dialog_run::effect_run;

constexpr int16_t kWidth = 240, kHeight = 160;
constexpr Rect kBlock{10, 20, 50, 80};
constexpr uint32_t kRed = 0xFF0000u;

// The block as each flip leaves it.
constexpr Rect kAfterHorizontal{kBlock.top, int16_t(kWidth - kBlock.right), kBlock.bottom,
                                int16_t(kWidth - kBlock.left)};
constexpr Rect kAfterBoth{int16_t(kHeight - kBlock.bottom), kAfterHorizontal.left,
                          int16_t(kHeight - kBlock.top), kAfterHorizontal.right};

struct flip_case {
    const char* path;
    Rect before, after;
    const char* png;
};
constexpr flip_case kFlips[] = {
    {"Effects > Orientation > Flip Horizontal", kBlock, kAfterHorizontal, "effects/flip_horizontal_xvfb.png"},
    {"Effects > Orientation > Flip Vertical", kAfterHorizontal, kAfterBoth, "effects/flip_vertical_xvfb.png"},
};

TEST(FlipEffectXvfbScenario, DISABLED_EachFlipMirrorsThePictureOnTheScreen) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBlock, 0xFF000000u | kRed);
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(p.picture->window), window_bounds_content, &content);
    const int left = content.left + p.picture->picture_window_rect.left,
              top = content.top + p.picture->picture_window_rect.top;
    // The middle of a block of the picture on the screen.
    const auto middle = [&](const Rect& r) {
        return POINT{left + (r.left + r.right) / 2, top + (r.top + r.bottom) / 2};
    };
    for (const flip_case& f : kFlips) {
        SCOPED_TRACE(f.path);
        const size_t steps = p.undo_steps();
        const POINT was = middle(f.before), now = middle(f.after);
        std::string why;
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                if (!run.choose(p.bar, f.path)) return false;
                const bool shown = run.wait_for([&](const x_screen::screen& s) {
                    return s.at(now.x, now.y) == kRed && s.at(was.x, was.y) == 0xFFFFFFu;
                });
                EXPECT_TRUE(shown) << "the screen does not show the block at its mirrored place";
                return run.write(f.png);
            },
            &why))
            << why;
        ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "one undo step";
        EXPECT_EQ(p.colour(f.after.left, f.after.top), kRed);
        EXPECT_EQ(p.colour(f.after.right - 1, f.after.bottom - 1), kRed);
        EXPECT_EQ(p.colour(f.after.left - 1, f.after.top), 0xFFFFFFu);
        EXPECT_EQ(p.colour(f.before.left, f.before.top), 0xFFFFFFu) << "the block left its place";
    }
}

TEST(FlipEffectXvfb, EachFlipMirrorsThePictureOnTheScreen) {
    effect_dialog_run::program_on_x("FlipEffectXvfbScenario", "EachFlipMirrorsThePictureOnTheScreen");
}

} // namespace flip_effect_xvfb_test
