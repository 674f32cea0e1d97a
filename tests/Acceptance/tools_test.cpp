// Each tool of the toolbox chosen by a click on its button and pressed on the canvas of a painted picture
// with a short drag: the program keeps running, and the screen answers (paint, a marquee, a moved or
// zoomed view, a picked colour, a text box...). Escape after each leaves what the tool started.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

struct tool_button {
    const char* name;
    int top, left; // of its button in the toolbox's content, as the toolbox's page places them
};

const tool_button kTools[] = {
    {"Brush", 4, 2},
    {"Text", 4, 28},
    {"Rectangle Selection", 32, 2},
    {"Oval Selection", 32, 28},
    {"Lasso", 60, 2},
    {"Layer Adjuster", 60, 28},
    {"Crop", 88, 2},
    {"Selection Adjuster", 88, 28},
    {"Cloner", 116, 2},
    {"Rubber Stamp", 116, 28},
    {"Eraser", 144, 2},
    {"Dropper", 144, 28},
    {"Paint Bucket", 172, 2},
    {"Magnifier", 172, 28},
    {"Grabber", 200, 2},
    {"Rotate Page", 200, 28},
};

std::string file_part(const char* name) {
    std::string out;
    for (const char* c = name; *c; ++c)
        out += *c == ' ' ? '-' : char(*c | 0x20);
    return out;
}

TEST(Acceptance, EachToolPressedOnTheCanvasAnswers) {
    session s("tools");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT toolbox{}, canvas{};
    ASSERT_TRUE(s.palette(kToolbox, &toolbox));
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.7)) << "the brush's stroke does not show";
    for (const tool_button& t : kTools) {
        s.hand().click(toolbox.left + t.left + 13, toolbox.top + t.top + 13);
        const x_screen::screen chosen = s.settle();
        drag_on(s, canvas, 0.4, 0.4, 0.6, 0.55);
        const RECT whole{0, 0, kScreenWidth, kScreenHeight};
        const bool answered =
            s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, chosen, whole) < 1.0; },
                       kAnswerTries / 5);
        s.settle();
        s.write(file_part(t.name));
        ASSERT_TRUE(s.program().running()) << t.name << ": the program ended at the press\n"
                                           << s.program().sanitizer_report();
        EXPECT_TRUE(answered) << t.name << ": nothing on the screen answered the press";
        s.hand().key("Escape");
    }
    quit_without_saving(s);
}

} // namespace
