// Under an X server of its own (Xvfb), the program with the sdl presenter takes a rectangle dragged with the
// real pointer over the picture with the rectangle selection tool: the dragged pixels become the selection
// and its ants show on the screen around them. The screen is written to selections/rectangle_drag_xvfb.png
// in the build folder. Rectangles dragged with Shift and Alt held add to the selection and take from it, and
// the selection adjuster moves, scales (by a handle) and with Control rotates a rectangle's frisket; each
// screen is written as selections/*_xvfb.png. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket.h"
#include "Selections/selection_marquee.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

// GoogleTest passes over names that begin with DISABLED_ in a normal run. The test of the same
// name without the prefix holds the X server and starts this body through program_scenario::run.
TEST(SelectionToolsXvfb, DISABLED_ARectangleDraggedWithThePointerIsSelectedWithItsAnts) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    auto* window = static_cast<WindowPtr>(c->window);
    event_loop_state state{};
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_rectangular_selection);
    ASSERT_EQ(current_tool_kind, tool_kind_rectangular_selection);

    x_input::connection x;
    ASSERT_TRUE(x.ok());
    Rect content{};
    get_window_bounds(window, window_bounds_content, &content);
    // The picture's rectangle is relative to the window's content, so the two corners are added to
    // get screen points. They are worked out once: the window must not move or scroll between here
    // and the last pixel read.
    const Rect& pic = c->picture_window_rect;
    const int left = content.left + pic.left, top = content.top + pic.top;
    // The whole drag is sent before the event loop runs again, on this same thread. The program
    // only takes it in during the run_until that follows.
    x.drag(left + 40, top + 30, left + 200, top + 150, 12);
    ASSERT_TRUE(run_until(state, [&] { return canvas_has_selection(c); }, 400)) << "the drag made a selection";
    // The top byte of an image plane pixel holds what is left unselected: 0 is fully selected, 255
    // not at all. pb_get takes the row before the column, hence v before h.
    auto selected = [&](int h, int v) {
        uint32_t p = 0;
        slot_database(c->image_plane)->pb_get(int16_t(v), int16_t(h), 1, &p);
        return (p >> 24) == 0;
    };
    // Both ends of the drag belong to the selection: columns 40 to 200 and rows 30 to 150. So
    // (40,30) and (200,150) are in, while column 39 and row 151 are just out.
    EXPECT_TRUE(selected(120, 90));
    EXPECT_TRUE(selected(40, 30));
    EXPECT_TRUE(selected(200, 150)) << "the pixel under the pointer at the release";
    EXPECT_FALSE(selected(39, 90));
    EXPECT_FALSE(selected(120, 151));
    EXPECT_EQ(c->selection_is_rect, 1);

    // A selection can exist before its marquee has been drawn, so the loop runs on until the
    // marquee is valid; a screen grabbed earlier could lack the ants.
    ASSERT_TRUE(run_until(state, [&] { return marquee_valid != 0; }, 400)) << "the ants were drawn";
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/selections");
    EXPECT_TRUE(shot.write("selections/rectangle_drag_xvfb.png"));
    // The ants lie on the rectangle's top edge, the paper inside stays white.
    int dark_on_edge = 0;
    // Walks 150 pixels of the top edge, from 45 to 194, keeping clear of the corners at 40 and
    // 200. Ants leave gaps of paper between them, so only more than 30 non-white pixels are asked
    // for. The mask drops the top byte, which is no part of the colour.
    for (int h = left + 45; h < left + 195; ++h)
        if ((shot.px[size_t(top + 30) * shot.width + h] & 0xFFFFFF) != 0xFFFFFF) ++dark_on_edge;
    EXPECT_GT(dark_on_edge, 30) << "the marquee shows on the screen";
    EXPECT_EQ(shot.px[size_t(top + 90) * shot.width + left + 120] & 0xFFFFFF, 0xFFFFFFu);
}

// A document window under the sdl presenter, its picture's top-left corner on the screen, and the
// pointer and keys of the server.
struct xvfb_document {
    event_loop_state state{};
    canvas* c = nullptr;
    int left = 0, top = 0;

    // Reports failure by its result because GoogleTest's ASSERT macros need a function returning
    // void. The corner is measured after the loop passes, and the last line confirms that the tool
    // was really taken.
    bool open(int16_t tool) {
        sdl_run::prepare(120);
        if (!start_shell()) return false;
        if (!create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0)) return false;
        c = current_canvas;
        if (!c) return false;
        program_scenario::run_passes(state, 30);
        select_tool(tool);
        Rect content{};
        get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
        left = content.left + c->picture_window_rect.left;
        top = content.top + c->picture_window_rect.top;
        return current_tool_kind == tool;
    }
    // Counts a pixel as selected when more than half of it is: a top byte of 0x7F passes, 0x80
    // does not. The first test's own check is stricter and accepts only 0.
    bool selected(int h, int v) const {
        uint32_t p = 0;
        slot_database(c->image_plane)->pb_get(int16_t(v), int16_t(h), 1, &p);
        return (p >> 24) < 0x80;
    }
    // The list is a ring through its head, so an empty one has no frisket to cast; a null next is
    // ruled out first. The cast relies on the list node standing at the start of the frisket.
    const frisket* first_frisket() const {
        if (c->friskets.next == nullptr || list_is_empty(&c->friskets)) return nullptr;
        return reinterpret_cast<const frisket*>(c->friskets.next);
    }
    // A failed ASSERT here returns from this function only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
    void write_screen(const std::string& name) {
        program_scenario::run_passes(state, 10);
        x_screen::screen shot;
        win32_present();
        ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
        std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/selections");
        EXPECT_TRUE(shot.write(("selections/" + name + "_xvfb.png").c_str()));
    }
};

TEST(SelectionToolsXvfb, DISABLED_RectanglesDraggedWithShiftAndAltAddAndTakeAway) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    xvfb_document d;
    ASSERT_TRUE(d.open(tool_kind_rectangular_selection));
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    struct point_check {
        int h, v;
        bool selected;
    };
    // The order matters, as each drag works on the selection the one before left. The second adds
    // columns 180 to 260 and leaves a gap at 160; the third cuts 60 to 120 out of the first
    // rectangle, so (90,70) goes but (45,35) stays. The last, with no key held, drops both
    // rectangles.
    struct drag_case {
        const char* name;
        unsigned held;
        int h0, v0, h1, v1; // picture points
        std::vector<point_check> checks;
    } const cases[] = {
        {"rectangle_replace", x_input::none, 40, 30, 140, 110, {{90, 70, true}, {220, 70, false}, {39, 70, false}}},
        {"rectangle_add", x_input::shift, 180, 30, 260, 110, {{220, 70, true}, {90, 70, true}, {160, 70, false}}},
        {"rectangle_subtract", x_input::alt, 60, 50, 120, 90, {{90, 70, false}, {45, 35, true}, {220, 70, true}}},
        {"rectangle_replace_again", x_input::none, 150, 150, 200, 200,
         {{175, 175, true}, {45, 35, false}, {220, 70, false}}},
    };
    for (const drag_case& k : cases) {
        SCOPED_TRACE(k.name);
        x.drag(d.left + k.h0, d.top + k.v0, d.left + k.h1, d.top + k.v1, 12, k.held);
        // All points must agree in the same pass, including those the drag should leave alone.
        auto as_expected = [&] {
            for (const point_check& p : k.checks)
                if (d.selected(p.h, p.v) != p.selected) return false;
            return true;
        };
        EXPECT_TRUE(run_until(d.state, as_expected)) << "the drag changed the selection";
        // After some more passes the points are read again, one by one: this shows that the result
        // lasts, and a failure names the point.
        program_scenario::run_passes(d.state, 10);
        for (const point_check& p : k.checks)
            EXPECT_EQ(d.selected(p.h, p.v), p.selected) << p.h << "," << p.v;
        ASSERT_NO_FATAL_FAILURE(d.write_screen(k.name));
    }
}

TEST(SelectionToolsXvfb, RectanglesDraggedWithShiftAndAltAddAndTakeAway) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("SelectionToolsXvfb", "RectanglesDraggedWithShiftAndAltAddAndTakeAway");
}

TEST(SelectionToolsXvfb, DISABLED_TheAdjusterMovesScalesAndRotatesAFrisket) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    xvfb_document d;
    ASSERT_TRUE(d.open(tool_kind_rectangular_selection));
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    x.drag(d.left + 40, d.top + 30, d.left + 140, d.top + 110, 12);
    // The frisket must exist before the tool changes, since the adjuster works on it.
    ASSERT_TRUE(run_until(d.state, [&] { return d.first_frisket() != nullptr; })) << "the rectangle is a frisket";
    select_tool(tool_kind_selection_adjuster);
    ASSERT_EQ(current_tool_kind, tool_kind_selection_adjuster);
    // Bounds are 16.16 fixed point in the order left, top, right, bottom; the shift keeps the
    // whole pixels. The frisket is looked up afresh at each call, so no pointer is held across
    // loop passes.
    auto bounds = [&] {
        const frisket* f = d.first_frisket();
        return f ? std::vector<int>{f->bounds[0] >> 16, f->bounds[1] >> 16, f->bounds[2] >> 16, f->bounds[3] >> 16}
                 : std::vector<int>{};
    };
    const std::vector<int> made = bounds();
    // Right and bottom are one past the last pixel: a drag ending at (140,110) gives 141 and 111.
    ASSERT_EQ(made, (std::vector<int>{40, 30, 141, 111}));

    // A drag on the frisket marks it and moves it by the drag.
    x.drag(d.left + 90, d.top + 70, d.left + 110, d.top + 80, 10);
    ASSERT_TRUE(run_until(d.state, [&] { return bounds() != made; })) << "the move";
    // The drag went from (90,70) to (110,80), so 20 is added to both horizontal edges and 10 to
    // both vertical ones: 141 becomes 161, 111 becomes 121.
    EXPECT_EQ(bounds(), (std::vector<int>{60, 40, 161, 121}));
    // (150,115) lies only in the moved rectangle and (45,35) only in the old one, so together they
    // show that the pixels moved too.
    EXPECT_TRUE(d.selected(150, 115)) << "the selection follows the frisket";
    EXPECT_FALSE(d.selected(45, 35));
    ASSERT_NO_FATAL_FAILURE(d.write_screen("adjuster_move"));

    // The bottom-right handle scales it about the top-left corner.
    const std::vector<int> moved = bounds();
    // The handle is pressed one pixel outside the bounds' corner (161,121) and pulled by 40 and
    // 20, which puts the new corner near (201,141). The checks allow 3 pixels either way.
    x.drag(d.left + 162, d.top + 122, d.left + 202, d.top + 142, 10);
    ASSERT_TRUE(run_until(d.state, [&] { return bounds() != moved; })) << "the scale";
    const std::vector<int> scaled = bounds();
    EXPECT_EQ(scaled[0], 60);
    EXPECT_EQ(scaled[1], 40);
    EXPECT_NEAR(scaled[2], 200, 3);
    EXPECT_NEAR(scaled[3], 140, 3);
    ASSERT_NO_FATAL_FAILURE(d.write_screen("adjuster_scale"));

    // With Control, the top-left handle turns it about its centre.
    x.drag(d.left + 61, d.top + 41, d.left + 40, d.top + 90, 10, x_input::control);
    ASSERT_TRUE(run_until(d.state, [&] { return bounds() != scaled; })) << "the rotation";
    const std::vector<int> turned = bounds();
    // The box is about 140 by 100 with its centre near (130,90). Pulling the handle from (61,41)
    // to (40,90) turns it by roughly 35 degrees, which makes the bounds about 163 high, well over
    // the 110 asked for.
    EXPECT_GT(turned[3] - turned[1], scaled[3] - scaled[1] + 10) << "a turned rectangle's bounds grow";
    // A turned rectangle no longer follows the pixel rows, so the selection must not be marked as
    // a plain rectangle.
    EXPECT_EQ(d.c->selection_is_rect, 0);
    ASSERT_NO_FATAL_FAILURE(d.write_screen("adjuster_rotate"));
}

TEST(SelectionToolsXvfb, TheAdjusterMovesScalesAndRotatesAFrisket) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("SelectionToolsXvfb", "TheAdjusterMovesScalesAndRotatesAFrisket");
}

// The server is a local object, so it lives until the run returns. The name is given without
// DISABLED_ and must otherwise match the scenario's.
TEST(SelectionToolsXvfb, ARectangleDraggedWithThePointerIsSelectedWithItsAnts) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("SelectionToolsXvfb", "ARectangleDraggedWithThePointerIsSelectedWithItsAnts");
}

} // namespace
