// The program's first start in a fresh user folder, and a start again in the same folder: the splash, then
// the welcome screen, then (Escape closes it) the palettes of the default layout; Ctrl+Q with nothing open
// ends the program cleanly; the next start shows the palettes where the last run left them (the toolbox
// dragged elsewhere comes back there).
#include <gtest/gtest.h>

#include <filesystem>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

TEST(Acceptance, FirstStartShowsSplashWelcomeAndPalettes) {
    session s("first-start");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT toolbox{};
    ASSERT_TRUE(s.palette(kToolbox, &toolbox)) << s.last_error();
    ASSERT_TRUE(s.start()) << s.program().how_it_ended() << "\n" << s.program().output();
    const bool splash = s.wait_for(splash_shown, kStartTries);
    s.write("splash");
    EXPECT_TRUE(splash) << "no splash while the program starts";
    const bool welcome = s.wait_for(welcome_shown, kStartTries);
    s.write("welcome");
    ASSERT_TRUE(welcome) << "no welcome screen at the first start";
    s.hand().key("Escape");
    const bool palettes = s.wait_for([&](const x_screen::screen& sc) { return palettes_shown(sc, toolbox); });
    s.settle();
    s.write("palettes");
    EXPECT_TRUE(palettes) << "the palettes did not show once the welcome screen closed";
    s.hand().key("q", x_input::control);
    EXPECT_TRUE(s.ended_cleanly()) << s.last_error();
}

TEST(Acceptance, RestartShowsThePalettesWhereTheyWereLeft) {
    session s("restart");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s, "first-run"));
    RECT toolbox{};
    ASSERT_TRUE(s.palette(kToolbox, &toolbox));
    // The toolbox dragged by its title bar (above its content) 300 right and 200 down.
    constexpr int kRight = 300, kDown = 200;
    const x_screen::screen before = s.shown();
    // Where the toolbox's pixels are now, near the drag's end (a drag may start a few pixels late).
    RECT moved{};
    auto toolbox_at_moved = [&](const x_screen::screen& sc) {
        for (int dy = -16; dy <= 16; ++dy)
            for (int dx = -16; dx <= 16; ++dx) {
                int same = 0, all = 0;
                for (int y = toolbox.top; y < toolbox.bottom; y += 3)
                    for (int x = toolbox.left; x < toolbox.right; x += 3) {
                        ++all;
                        same += sc.at(x + kRight + dx, y + kDown + dy) == before.at(x, y);
                    }
                if (same > all * 95 / 100) {
                    moved = RECT{toolbox.left + kRight + dx, toolbox.top + kDown + dy,
                                 toolbox.right + kRight + dx, toolbox.bottom + kDown + dy};
                    return true;
                }
            }
        return false;
    };
    s.hand().drag(toolbox.left + 12, toolbox.top - 8, toolbox.left + 12 + kRight, toolbox.top - 8 + kDown,
                  10);
    const bool dragged = s.wait_for(toolbox_at_moved);
    s.write("moved");
    ASSERT_TRUE(dragged) << "the toolbox did not follow a drag of its title bar";
    const x_screen::screen left_as = s.settle();
    s.hand().key("q", x_input::control);
    ASSERT_TRUE(s.ended_cleanly()) << s.last_error();

    ASSERT_TRUE(s.start()) << s.program().how_it_ended();
    ASSERT_TRUE(s.wait_for(welcome_shown, kStartTries)) << "no welcome screen at the second start";
    s.hand().key("Escape");
    const bool back = s.wait_for([&](const x_screen::screen& sc) {
        return !welcome_shown(sc) && share_same(sc, left_as, moved) > 0.95 &&
               card_bars(sc).size() == card_bars(left_as).size();
    });
    s.settle();
    s.write("second-run");
    EXPECT_TRUE(back) << "the toolbox and the cards are not where the last run left them";
    s.hand().key("q", x_input::control);
    EXPECT_TRUE(s.ended_cleanly()) << s.last_error();
}

// The user's one runtime folder serves every display and HOME the user starts the program with: a start
// with another user folder runs a program of its own; a start with the same user folder on the same display
// hands over to the running program and says so.
TEST(Acceptance, ASecondStartWithAnotherUserFolderRunsItsOwnProgram) {
    session s("second-start");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    const std::string runtime = s.program().runtime_folder();
    auto sockets = [&] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(runtime + "/gessary", ec))
            n += e.path().filename().string().rfind("instance", 0) == 0;
        return n;
    };
    ASSERT_EQ(sockets(), 1) << "the running program listens for a second start";

    program_process other;
    other.share_runtime_folder(runtime);
    ASSERT_TRUE(other.start());
    x_input::wait_for([&] { return !other.running() || sockets() == 2; }, kStartTries);
    EXPECT_TRUE(other.running()) << "a start with another HOME handed over to the running program and "
                                 << other.how_it_ended() << ":\n"
                                 << other.output();
    EXPECT_EQ(sockets(), 2) << "the second program listens for starts of its own user folder";
    other.kill_now();

    program_process again;
    again.share_runtime_folder(runtime);
    again.share_home(s.program());
    ASSERT_TRUE(again.start());
    EXPECT_TRUE(again.wait_exit(kStartTries, 20)) << again.how_it_ended();
    EXPECT_NE(again.output().find("already running"), std::string::npos)
        << "a start that hands over says so; it wrote:\n"
        << again.output();
    s.settle();
    s.write("after");
    ASSERT_TRUE(s.choose("File", "Quit")) << s.last_error();
    EXPECT_TRUE(s.ended_cleanly()) << s.last_error();
}

} // namespace
