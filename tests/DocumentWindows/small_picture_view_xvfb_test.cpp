// Small pictures in their document windows as a person sees them: a new picture of one colour, from 1 x 1
// up, shown at 100 %, 200 % and 50 % under the sdl presenter on Xvfb, covers on the screen exactly the
// window pixels its size at that zoom gives, in one whole block inside the window's content, none of its
// edges lost to the pasteboard. The screen of the 8 x 8 picture at 100 % is written as
// view/small_picture_8x8.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AppShell/document_zoom.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/effect_dialog_run.h"

namespace small_picture_view_xvfb_test {

using effect_dialog_run::effect_run;

constexpr uint32_t kOrange = 0xFFA500u;

struct view_case {
    int16_t width, height;
    Fixed zoom;
    int shown_width, shown_height; // window pixels the picture covers
};
// At 50 % only even sizes: an odd one covers either of two counts, by where the samples fall.
constexpr view_case kCases[] = {
    {1, 1, 0x10000, 1, 1},     {2, 2, 0x10000, 2, 2},     {4, 4, 0x10000, 4, 4}, {8, 8, 0x10000, 8, 8},
    {16, 16, 0x10000, 16, 16}, {30, 20, 0x10000, 30, 20}, {1, 1, 0x20000, 2, 2}, {4, 4, 0x20000, 8, 8},
    {8, 8, 0x20000, 16, 16},   {30, 20, 0x20000, 60, 40}, {2, 2, 0x8000, 1, 1},  {8, 8, 0x8000, 4, 4},
    {16, 16, 0x8000, 8, 8},    {30, 20, 0x8000, 15, 10},
};

// The picture's pixels on the screen within the window's content: how many, and their bounds.
struct shown_block {
    int count = 0;
    RECT bounds{100000, 100000, -1, -1};
    int width() const { return count ? bounds.right - bounds.left : 0; }
    int height() const { return count ? bounds.bottom - bounds.top : 0; }
};
shown_block block_in(const x_screen::screen& s, const RECT& content) {
    shown_block b;
    for (int y = content.top; y < content.bottom; ++y)
        for (int x = content.left; x < content.right; ++x)
            if ((s.at(x, y) & 0xFFFFFF) == kOrange) {
                ++b.count;
                b.bounds.left = std::min<int>(b.bounds.left, x),
                b.bounds.top = std::min<int>(b.bounds.top, y);
                b.bounds.right = std::max<int>(b.bounds.right, x + 1);
                b.bounds.bottom = std::max<int>(b.bounds.bottom, y + 1);
            }
    return b;
}

TEST(SmallPictureViewXvfbScenario, DISABLED_EverySmallPictureIsShownWhole) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kCases[0].width, kCases[0].height, kOrange));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    for (const view_case& k : kCases) {
        const std::string name = std::to_string(k.width) + "x" + std::to_string(k.height) + " at " +
                                 std::to_string(k.zoom * 100 / 0x10000) + " %";
        SCOPED_TRACE(name);
        if (&k != &kCases[0]) {
            close_document_window(current_canvas);
            ASSERT_TRUE(create_new_document(k.width, k.height, 72.0, 0, 0, 0, kOrange, 0));
        }
        canvas* c = current_canvas;
        ASSERT_NE(c, nullptr);
        // A small picture opens at 100 %; the other zooms are chosen.
        ASSERT_EQ(c->zoom, 0x10000) << "the window does not open at 100 %";
        if (k.zoom != 0x10000) set_document_zoom(k.zoom, nullptr);
        ASSERT_TRUE(p.run_until([] { return first_window_needing_update() == nullptr; }));
        Rect port{};
        get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &port);
        const RECT content{port.left + c->content_rect.left, port.top + c->content_rect.top,
                           port.left + c->content_rect.right, port.top + c->content_rect.bottom};
        std::string why;
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                const shown_block b = block_in(run.settle(), content);
                EXPECT_EQ(b.width(), k.shown_width) << "width of the picture on the screen";
                EXPECT_EQ(b.height(), k.shown_height) << "height of the picture on the screen";
                EXPECT_EQ(b.count, k.shown_width * k.shown_height) << "the picture's pixels on the screen";
                if (k.width == 8 && k.zoom == 0x10000) return run.write("view/small_picture_8x8.png");
                return true;
            },
            &why))
            << why;
    }
}

TEST(SmallPictureViewXvfb, EverySmallPictureIsShownWhole) {
    effect_dialog_run::program_on_x("SmallPictureViewXvfbScenario", "EverySmallPictureIsShownWhole");
}

} // namespace small_picture_view_xvfb_test
