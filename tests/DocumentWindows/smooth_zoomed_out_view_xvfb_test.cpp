// The smooth zoomed-out display as a person turns it on: a picture of one-pixel black and white squares in
// a red frame, shown at 25 %, reads on the screen as the black or white of the squares the view happens to
// sample; with Edit > Preferences > General...'s "Filter the view below 100%" checked (real X input under
// the sdl presenter on Xvfb) it reads as their grey. The screens are written as view/smooth-off.png and
// view/smooth-on.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "AppShell/document_zoom.h"
#include "Base/general_prefs.h"
#include "support/effect_dialog_run.h"

namespace smooth_zoomed_out_view_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kGeneralPreferences = 21, kFilterBelow100 = 23;
constexpr int16_t kWidth = 240, kHeight = 160, kFrame = 16;
constexpr uint32_t kRed = 0xFF0000u;

int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}
bool black_or_white(uint32_t p) {
    return (p & 0xFFFFFF) == 0 || (p & 0xFFFFFF) == 0xFFFFFF;
}
bool grey(uint32_t p) {
    for (int shift : {0, 8, 16})
        if (std::abs(channel(p, shift) - 128) > 24) return false;
    return true;
}

// The squares inside the red frame on the screen: the frame's bounds, less the frame.
bool squares_on_screen(const x_screen::screen& s, RECT* out) {
    RECT r{100000, 100000, -1, -1};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if ((s.at(x, y) & 0xFFFFFF) == kRed) {
                r.left = std::min<int>(r.left, x), r.top = std::min<int>(r.top, y);
                r.right = std::max<int>(r.right, x + 1), r.bottom = std::max<int>(r.bottom, y + 1);
            }
    if (r.right < 0) return false;
    // At 25 % the frame is four screen pixels wide; one more keeps clear of its edge.
    *out = RECT{r.left + 5, r.top + 5, r.right - 5, r.bottom - 5};
    return out->right > out->left && out->bottom > out->top;
}

TEST(SmoothZoomedOutViewXvfbScenario, DISABLED_FilterTheViewBelow100ShowsTheSquaresGrey) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    general_prefs.set_u8(prefs_offset::options,
                         uint8_t(general_prefs.u8(prefs_offset::options) & ~kPrefsFilterBelow100));
    std::vector<uint32_t> row(kWidth);
    for (int16_t y = 0; y < kHeight; ++y) {
        for (int16_t x = 0; x < kWidth; ++x) {
            const bool frame = x < kFrame || y < kFrame || x >= kWidth - kFrame || y >= kHeight - kFrame;
            row[size_t(x)] = frame ? kRed : ((x + y) & 1) ? 0xFFFFFFu : 0u;
        }
        slot_database(p.picture->image_plane)->pb_put(y, 0, kWidth, row.data());
    }
    set_document_zoom(0x4000, nullptr);
    p.run_until([] { return false; }, 40);
    std::string why;
    effect_dialog_run::awaited_dialog preferences(kGeneralPreferences);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const x_screen::screen off = run.settle();
            run.write("view/smooth-off.png");
            RECT squares{};
            if (!squares_on_screen(off, &squares)) {
                ADD_FAILURE() << "the picture's red frame is not on the screen";
                return true;
            }
            EXPECT_GT(off.share(squares, black_or_white), 0.95) << "the view samples the squares themselves";
            dialog_place d;
            if (!run.choose(p.bar, "Edit > Preferences > General...") || !run.wait_dialog(preferences, &d) ||
                !run.click_item(d, kFilterBelow100) || !run.press(d, effect_dialog_run::kOk))
                return false;
            x_screen::screen on;
            const bool smooth = x_screen::wait_for(
                &on, [&](const x_screen::screen& s) { return s.share(squares, grey) > 0.95; },
                effect_dialog_run::kTries, effect_dialog_run::pause);
            run.settle();
            run.write("view/smooth-on.png");
            EXPECT_TRUE(smooth) << "with the view filtered below 100 % the squares do not read as their grey";
            return true;
        },
        &why))
        << why;
    EXPECT_TRUE(general_prefs.u8(prefs_offset::options) & kPrefsFilterBelow100) << "the check box sets the preference";
}

TEST(SmoothZoomedOutViewXvfb, FilterTheViewBelow100ShowsTheSquaresGrey) {
    effect_dialog_run::program_on_x("SmoothZoomedOutViewXvfbScenario", "FilterTheViewBelow100ShowsTheSquaresGrey");
}

} // namespace smooth_zoomed_out_view_xvfb_test
