// The default arrangement of a first start, under the headless presenter: once start-up is done and the
// main loop has drawn everything, no two shown palette windows overlap and every one lies on the screen,
// on the usual test screen, a larger one and a low one. Each start runs in a child process of its own, since
// start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

struct shown_palette {
    int16_t id;
    Rect frame; // with its frame, screen coordinates
};

std::vector<shown_palette> shown_palettes() {
    std::vector<shown_palette> out;
    for (palette_record* p : palette_list()) {
        if (!p || !p->window || !p->window->visible) continue;
        Rect r{};
        get_window_bounds(p->window, window_bounds_with_frame, &r);
        out.push_back({p->palette_id, r});
    }
    return out;
}

std::string describe(const shown_palette& s) {
    char text[96];
    std::snprintf(text, sizeof text, "palette %d at (%d, %d, %d, %d)", s.id, s.frame.top, s.frame.left,
                  s.frame.bottom, s.frame.right);
    return text;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void expect_apart_and_on_screen() {
    ASSERT_TRUE(start_shell());
    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    win32_present();
    int width = 0, height = 0;
    ASSERT_NE(display::frame(&width, &height), nullptr);
    const std::vector<shown_palette> shown = shown_palettes();
    // The toolbox, the property bar, the colours and the two card palettes of the default layout.
    EXPECT_GE(shown.size(), 4u);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Rect& r = shown[i].frame;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height)
            << describe(shown[i]) << " off the " << width << " x " << height << " screen";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(r, shown[j].frame)) << describe(shown[i]) << " over " << describe(shown[j]);
    }
}

TEST(PaletteArrangementProgram, DISABLED_OnTheTestScreenNoTwoPalettesOverlap) {
    private_environment();
    expect_apart_and_on_screen();
}

TEST(PaletteArrangementProgram, DISABLED_OnALargerScreenNoTwoPalettesOverlap) {
    private_environment();
    setenv("GESSARY_SCREEN_SIZE", "1400x900", 1);
    expect_apart_and_on_screen();
}

// A low screen: the card palettes are cut to the room below the property bar and scroll their cards.
TEST(PaletteArrangementProgram, DISABLED_OnALowScreenNoTwoPalettesOverlap) {
    private_environment();
    setenv("GESSARY_SCREEN_SIZE", "1024x480", 1);
    expect_apart_and_on_screen();
}

TEST(PaletteArrangementProgram, OnTheTestScreenNoTwoPalettesOverlap) {
    program_scenario::run("PaletteArrangementProgram", "OnTheTestScreenNoTwoPalettesOverlap");
}

TEST(PaletteArrangementProgram, OnALargerScreenNoTwoPalettesOverlap) {
    program_scenario::run("PaletteArrangementProgram", "OnALargerScreenNoTwoPalettesOverlap");
}

TEST(PaletteArrangementProgram, OnALowScreenNoTwoPalettesOverlap) {
    program_scenario::run("PaletteArrangementProgram", "OnALowScreenNoTwoPalettesOverlap");
}

} // namespace
