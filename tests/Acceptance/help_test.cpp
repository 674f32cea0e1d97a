// Help > Getting Started on a desktop whose opener finds no browser (xdg-open ends with status 3): an alert
// tells the user where the page is instead of nothing happening; Return closes it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// The pixels of the stop sign's red that an error alert shows beside its text.
int stop_red(const x_screen::screen& s) {
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t p = s.at(x, y);
            n += channel(p, 16) > 180 && channel(p, 8) < 80 && channel(p, 0) < 80;
        }
    return n;
}

TEST(Acceptance, AHelpPageNoBrowserCanShowIsToldInAnAlert) {
    session s("help-no-browser");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    // The desktop's opener, first on the program's path, as xdg-open is where it finds no browser.
    const std::string bin = s.program().home() + "/bin";
    mkdir(bin.c_str(), 0700);
    {
        std::ofstream opener(bin + "/xdg-open");
        opener << "#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n";
    }
    chmod((bin + "/xdg-open").c_str(), 0700);
    const char* path = std::getenv("PATH");
    s.program().set_environment("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
    ASSERT_TRUE(start_to_palettes(s));
    const int red_before = stop_red(s.settle());
    ASSERT_TRUE(s.choose("Help", "&Getting Started")) << s.last_error();
    const bool told = s.wait_for([&](const x_screen::screen& sc) { return stop_red(sc) > red_before + 200; });
    s.settle();
    s.write("alert");
    ASSERT_TRUE(told) << "no alert when no browser could show the page";
    s.hand().key("Return");
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return stop_red(sc) <= red_before + 20; }))
        << "Return did not close the alert";
    s.hand().key("q", x_input::control);
    EXPECT_TRUE(s.ended_cleanly()) << s.last_error();
}

} // namespace
