// A JPEG (a red to blue gradient made by ImageMagick's convert in the user folder) chosen with File >
// Place... in the open dialog's list, as a person picks it, the dialog's Return and the Place dialog's
// Return: its red and blue show on the new picture it was placed on. Skipped, with the reason, where convert is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// The open dialog's list, below its caption: the user folder's entries, the folder above and its folders
// first (../, data/, run/), one row of 16 pixels each, the JPEG fourth.
constexpr int kListFirstRow = 81, kListRow = 16, kJpegRow = 3, kListLeft = 40;

TEST(Acceptance, APlacedJpegChosenInTheDialogsListShowsItsColours) {
    session s("place-jpeg");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    const std::string jpeg = s.program().home() + "/gradient.jpg";
    const std::string make = "convert -size 300x200 gradient:red-blue '" + jpeg + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "ImageMagick's convert is missing: no JPEG to choose";
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose("File", "Place...")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); }))
        << "Place showed no dialog";
    s.settle();
    s.write("dialog");
    s.hand().click(dialog.left + kListLeft, dialog.top + kListFirstRow + kJpegRow * kListRow);
    x_input::pause_ms(100);
    s.settle();
    s.write("chosen");
    s.hand().key("Return");
    // Then the Place dialog, another window at another place: the scale it offers (the whole picture
    // fits) taken with its Return.
    RECT place{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return new_caption(before, sc, &place) && (place.left != dialog.left || place.top != dialog.top);
    })) << "Place showed no Place dialog";
    s.settle();
    s.write("scale");
    s.hand().key("Return");
    // The gradient's red top and blue foot on the canvas, a tenth of its pixels each at least.
    auto colours = [&](const x_screen::screen& sc) {
        const double red =
            sc.share(canvas, [](uint32_t p) { return channel(p, 16) > 180 && channel(p, 0) < 90; });
        const double blue =
            sc.share(canvas, [](uint32_t p) { return channel(p, 0) > 180 && channel(p, 16) < 90; });
        const double tenth =
            300.0 * 200.0 / 10 / ((canvas.right - canvas.left) * (canvas.bottom - canvas.top));
        return red > tenth && blue > tenth;
    };
    const bool shown = s.wait_for(colours);
    s.settle();
    s.write("shown");
    EXPECT_TRUE(shown) << "the placed JPEG's red and blue are not on the canvas";
    quit_without_saving(s);
}

} // namespace
