// Under an X server of its own (Xvfb), a first start with the sdl presenter shows the palettes of the
// default layout as floating windows over the frame: the screen read back from the server holds each
// shown palette's face where its window lies, no two of them overlap, and the screen is written to
// palettes_xvfb_screen.png in the build folder for a person to look at. Skipped, with the reason, where
// Xvfb is missing or SDL opens no window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "support/x_screen_grab.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "support/program_scenario.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

struct shown_palette {
    int16_t id;
    Rect frame, content; // screen coordinates
};

std::vector<shown_palette> shown_palettes() {
    std::vector<shown_palette> out;
    for (palette_record* p : palette_list()) {
        if (!p || !p->window || !p->window->visible) continue;
        shown_palette s{p->palette_id, {}, {}};
        get_window_bounds(p->window, window_bounds_with_frame, &s.frame);
        get_window_bounds(p->window, window_bounds_content, &s.content);
        out.push_back(s);
    }
    return out;
}

// The share of the rectangle's pixels on the screen that have the colour.
double share_of(const std::vector<uint32_t>& pixels, int width, int height, const Rect& r, uint32_t rgb) {
    int all = 0, found = 0;
    for (int v = std::max<int>(0, r.top); v < std::min<int>(height, r.bottom); ++v)
        for (int h = std::max<int>(0, r.left); h < std::min<int>(width, r.right); ++h) {
            ++all;
            found += pixels[size_t(v) * size_t(width) + size_t(h)] == rgb;
        }
    return all ? double(found) / all : 0.0;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(PalettesXvfbProgram, DISABLED_TheDefaultPalettesShowAsFloatingWindows) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    alarm(120); // a server that never answers ends the child instead of holding it
    private_environment();
    setenv("GESSARY_DISPLAY", "sdl", 1);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    const std::vector<shown_palette> shown = shown_palettes();
    ASSERT_GE(shown.size(), 4u) << "the toolbox, the property bar, the colours and the card palettes";

    const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
    const uint32_t face = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    // The server shows the frame when it gets to it: the screen is read again until every palette's face
    // is there (the alarm above bounds the wait).
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    auto all_shown = [&] {
        for (const shown_palette& s : shown)
            if (share_of(pixels, width, height, s.content, face) < 0.3) return false;
        return true;
    };
    for (int i = 0; i < 2500; ++i) {
        run_until(state, [] { return first_window_needing_update() == nullptr; });
        win32_present();
        usleep(20000);
        ASSERT_TRUE(grab_x_screen(&pixels, &width, &height));
        if (all_shown()) break;
    }
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/palettes_xvfb_screen.png";
    EXPECT_TRUE(display::write_png_file(path, pixels.data(), width, height, width));
    for (size_t i = 0; i < shown.size(); ++i) {
        const shown_palette& s = shown[i];
        EXPECT_GE(share_of(pixels, width, height, s.content, face), 0.3)
            << "palette " << s.id << " is not shown";
        EXPECT_TRUE(s.frame.left >= 0 && s.frame.top >= 0 && s.frame.right <= width &&
                    s.frame.bottom <= height)
            << "palette " << s.id << " lies off the screen";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(s.frame, shown[j].frame)) << "palettes " << s.id << " and " << shown[j].id;
    }
}

TEST(PalettesXvfbProgram, TheDefaultPalettesShowAsFloatingWindows) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("PalettesXvfbProgram", "TheDefaultPalettesShowAsFloatingWindows");
}

} // namespace
