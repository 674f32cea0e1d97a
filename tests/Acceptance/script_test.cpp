// A script recorded from the Scripts card (Window > Scripts shows it): Record, a stroke, Stop and a name
// for it; chosen in the card's selector (its list's first row) and played with Play on a new picture, it
// paints the same pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// The share of the canvas's pixels that are the same on both screens, each canvas from its own corner.
double share_same_canvas(const x_screen::screen& a, const RECT& ca, const x_screen::screen& b,
                         const RECT& cb) {
    const int w = std::min(ca.right - ca.left, cb.right - cb.left),
              h = std::min(ca.bottom - ca.top, cb.bottom - cb.top);
    int same = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            same += a.at(ca.left + x, ca.top + y) == b.at(cb.left + x, cb.top + y);
    return w > 0 && h > 0 ? double(same) / (w * h) : 0.0;
}

TEST(Acceptance, ARecordedScriptPlaysTheSamePixelsOnANewPicture) {
    session s("script");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT first{};
    ASSERT_TRUE(new_picture(s, &first));
    card_bar scripts{};
    ASSERT_TRUE(show_scripts_card(s, &scripts));

    press_script_button(s, scripts, kScriptRecord);
    x_input::pause_ms(200);
    ASSERT_TRUE(paint_stroke(s, first, 0.3, 0.6)) << "the recorded stroke does not show";
    const x_screen::screen recorded = s.settle();
    s.write("recorded");
    press_script_button(s, scripts, kScriptStop);
    RECT dialog{};
    const bool named =
        s.wait_for([&](const x_screen::screen& sc) { return new_caption(recorded, sc, &dialog); });
    s.settle();
    s.write("name-dialog");
    ASSERT_TRUE(named) << "Stop asked no name for the recorded script";
    s.hand().type("Stroke");
    s.hand().key("Return");
    ASSERT_TRUE(wait_same(s, recorded, first, "after-name")) << "the name dialog did not go";

    RECT second{};
    ASSERT_TRUE(new_picture(s, &second));
    ASSERT_TRUE(play_first_script(s, scripts));
    const bool same = s.wait_for(
        [&](const x_screen::screen& sc) { return share_same_canvas(sc, second, recorded, first) > 0.999; });
    s.settle();
    s.write("played");
    EXPECT_TRUE(same) << "the played script did not paint the recorded pixels on the new picture";
    quit_without_saving(s);
}

// File > Scripts > Record Script starts a recording that the menu shows: the item then reads otherwise
// (Stop Recording) and Insert Pause, grey while nothing records, can be chosen; choosing the item again
// ends the recording and asks for the script's name.
TEST(Acceptance, RecordScriptInTheFileMenuShowsTheRecordingAndStopsIt) {
    session s("record-menu");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    s.settle();
    // The rows of the submenu as the screen shows them: the Record row's pixels and whether Insert
    // Pause is grey.
    struct scripts_menu {
        std::vector<uint32_t> record_row;
        bool pause_greyed = false;
    };
    auto look = [&](const char* step, scripts_menu* out) {
        RECT sub{};
        std::vector<frame_menu_items::item_row> rows;
        if (!s.show_submenu("File", "Scripts", &sub, &rows)) return false;
        const int record = menu_on_screen::row_starting(rows, "Record Script"),
                  pause = menu_on_screen::row_starting(rows, "Insert Pause");
        if (record < 0 || pause < 0) return false;
        const x_screen::screen& shown = s.shown();
        s.write(step);
        const int top = sub.top + rows[size_t(record)].top;
        out->record_row.clear();
        for (int y = top; y < top + frame_menu_items::kItemHeight; ++y)
            for (int x = sub.left; x < sub.right; ++x)
                out->record_row.push_back(shown.at(x, y));
        out->pause_greyed = menu_on_screen::row_greyed(shown, sub, sub.top + rows[size_t(pause)].top);
        s.hand().key("Escape");
        s.hand().key("Escape");
        return true;
    };
    scripts_menu idle, recording;
    ASSERT_TRUE(look("idle", &idle)) << s.last_error();
    EXPECT_TRUE(idle.pause_greyed) << "Insert Pause with nothing recording";
    ASSERT_TRUE(s.choose_path("File > Scripts > Record Script")) << s.last_error();
    x_input::pause_ms(200);
    ASSERT_TRUE(look("recording", &recording)) << s.last_error();
    EXPECT_NE(recording.record_row, idle.record_row) << "the item still reads Record Script";
    EXPECT_FALSE(recording.pause_greyed) << "Insert Pause while a script records";

    const x_screen::screen before = s.settle();
    ASSERT_TRUE(s.choose_path("File > Scripts > Record Script")) << s.last_error();
    RECT dialog{};
    const bool named =
        s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); });
    s.settle();
    s.write("name-dialog");
    EXPECT_TRUE(named) << "choosing the item again asked no name for the recorded script";
    s.hand().key("Escape");
    quit_without_saving(s);
}

} // namespace
