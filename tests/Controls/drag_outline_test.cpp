// Dragging a rectangle's outline from a press inside it, by injected presses, moves and releases.
#include "Controls/drag_outline.h"

#include <vector>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"

namespace {

// The user lets go once the outline follows the mouse: the first call of the action releases the button.
int g_actions = 0;
// Screen position, x then y, where release_action lets the button go; each row sets it before the
// drag starts.
POINT g_release{};
void release_action() {
    // The count goes up on later calls too, but only the first injects a release. A test must
    // therefore set g_actions back to 0 before each drag, or the button would never be let go.
    if (g_actions++ == 0) display::inject_mouse_up(g_release.x, g_release.y, display::button_left, 0);
}

struct DragOutlineTest : DialogFixture {
    WindowPtr window = nullptr;
    void SetUp() override {
        DialogFixture::SetUp();
        const Rect bounds{100, 100, 400, 500};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001D"), true, 1, window_in_front(),
                            false, nullptr);
        ASSERT_NE(window, nullptr);
        // The rectangle, press and offsets of the first test are local to this window, and that
        // test also checks that the drag leaves this port current.
        set_port(window);
    }
};

TEST_F(DragOutlineTest, APressReleasedNearbyIsNoDragAndAMovedOneReportsWhereItEnded) {
    struct row {
        const char* what;
        Point release; // local
        int16_t result;
        Point offset;
    };
    const Rect rect{10, 10, 50, 50};
    const Point press{20, 20};
    // Points are v before h. Against a slop of 4, {22, 23} lies only 2 down and 3 right of the
    // press, so the result is 0 and the offset keeps its initial {-1, -1}. {20, 120} is past the
    // right edge at 50 and gives 2; {30, 40} is still inside and gives 1. Both report release
    // minus press.
    const row rows[] = {
        {"released within the slop", {22, 23}, 0, {-1, -1}},
        {"dropped outside the rectangle", {20, 120}, 2, {0, 100}},
        {"dropped inside the rectangle", {30, 40}, 1, {10, 20}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const POINT down = dialog_input::screen_point(window, press);
        const POINT up = dialog_input::screen_point(window, r.release);
        display::inject_mouse_move(down.x, down.y, 0, 0);
        display::inject_mouse_down(down.x, down.y, display::button_left, 0);
        pump_native_messages();
        event_record e{};
        ASSERT_TRUE(get_next_event(event_mask(mouse_down_event), &e));
        display::inject_mouse_move((down.x + up.x) / 2, (down.y + up.y) / 2, display::button_left, 0);
        display::inject_mouse_move(up.x, up.y, display::button_left, 0);
        // Within the slop the button is let go at once; beyond it, while the outline is dragged.
        g_release = up;
        g_actions = 0;
        // Here the release is queued before the call, because the action, which lets go in the
        // other rows, is expected not to run at all within the slop.
        if (r.result == 0) display::inject_mouse_up(up.x, up.y, display::button_left, 0);
        Point offset{-1, -1};
        EXPECT_EQ(drag_rect_outline(&rect, press, 4, &offset, release_action), r.result);
        EXPECT_EQ(g_actions > 0, r.result != 0);
        EXPECT_EQ(offset.v, r.offset.v);
        EXPECT_EQ(offset.h, r.offset.h);
        EXPECT_EQ(get_port(), window);
        EXPECT_FALSE(is_mouse_still_down());
        // Leftover events would otherwise be taken for the next row's press.
        flush_events(every_event);
    }
}

TEST_F(DragOutlineTest, AReleaseOutsideTheSlopAbandonsTheDragAndTheLimitHoldsTheEnd) {
    struct row {
        const char* what;
        POINT release;
        int32_t result;
    };
    const Point start{300, 300};
    const Rect limit{250, 250, 350, 350}, slop{200, 200, 400, 400};
    // The result packs the vertical move in the high word and the horizontal one in the low word.
    // These releases are x before y: {320, 310} is 20 right and 10 down of the start. {380, 260}
    // passes the limit's right edge at 350 but not the slop's at 400, so it is held at 349, the
    // last column inside, giving 49 across and -40 down. At x 450 it has left the slop too.
    const row rows[] = {
        {"inside the limit", {320, 310}, (10 << 16) | 20},
        {"beyond the limit", {380, 260}, int32_t((uint32_t(uint16_t(-40)) << 16) | 49)},
        {"outside the slop", {450, 300}, kDragAbandoned},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        display::inject_mouse_move(start.h, start.v, 0, 0);
        display::inject_mouse_down(start.h, start.v, display::button_left, 0);
        pump_native_messages();
        event_record e{};
        ASSERT_TRUE(get_next_event(event_mask(mouse_down_event), &e));
        display::inject_mouse_move(r.release.x, r.release.y, display::button_left, 0);
        display::inject_mouse_up(r.release.x, r.release.y, display::button_left, 0);
        EXPECT_EQ(drag_region_outline(nullptr, start, &limit, &slop, 0, nullptr), r.result);
        flush_events(every_event);
    }
}

// The outline as a user sees it: on the composed screen, moved with the mouse, gone after the release.
std::vector<uint32_t> g_before;
// Row length of the last frame taken by screen(); outline_shown_at needs it to turn a corner into
// an index.
int g_width = 0;
struct drag_step {
    POINT move_to;        // where the mouse goes after this step's look
    Point outline_corner; // where the outline's top-left corner must show now (global)
};
std::vector<drag_step> g_steps;
size_t g_step = 0;
std::vector<std::string> g_faults;

// Presents first so that the frame holds the latest drawing, then returns a copy that later
// drawing can't alter. It is empty when there is no frame.
std::vector<uint32_t> screen() {
    win32_present();
    int w = 0, h = 0;
    const uint32_t* f = win32_frame_pixels(&w, &h);
    g_width = w;
    return f ? std::vector<uint32_t>(f, f + size_t(w) * size_t(h)) : std::vector<uint32_t>();
}

// True when the pixels along the top edge of a 40 by 30 outline at corner differ from the screen before
// the drag in the grey pattern (every other pixel) and nowhere else on that row.
bool outline_shown_at(const std::vector<uint32_t>& now, Point corner) {
    if (now.size() != g_before.size() || now.empty()) return false;
    int changed = 0;
    for (int x = corner.h; x < corner.h + 40; ++x) {
        const size_t i = size_t(corner.v) * size_t(g_width) + size_t(x);
        if (now[i] != g_before[i]) {
            ++changed;
            // A changed pixel must be the exact inverse of its old colour, as an XOR outline
            // leaves it; 20 of the 40 must have changed.
            if (now[i] != (g_before[i] ^ 0xFFFFFFu)) return false;
        }
    }
    return changed == 20;
}

// Runs as the drag's action: each call checks the outline for the current step, then injects the
// mouse input that leads to the next. Calls after the last step do nothing.
void look_and_move() {
    if (g_step >= g_steps.size()) return;
    const drag_step& s = g_steps[g_step++];
    const std::vector<uint32_t> now = screen();
    if (!outline_shown_at(now, s.outline_corner))
        g_faults.push_back("step " + std::to_string(g_step) + ": no outline at its place");
    // g_step has already been advanced, so the step before this one is at g_step - 2. Equal
    // corners are skipped, since the outline rightly still shows there.
    if (g_step > 1) {
        const Point earlier = g_steps[g_step - 2].outline_corner;
        if ((earlier.h != s.outline_corner.h || earlier.v != s.outline_corner.v) &&
            outline_shown_at(now, earlier))
            g_faults.push_back("step " + std::to_string(g_step) + ": the old outline stayed");
    }
    if (g_step == g_steps.size())
        display::inject_mouse_up(s.move_to.x, s.move_to.y, display::button_left, 0);
    else
        display::inject_mouse_move(s.move_to.x, s.move_to.y, display::button_left, 0);
}

TEST_F(DragOutlineTest, TheOutlineFollowsTheMouseOnTheScreenAndLeavesNoTrace) {
    // Something to see under the outline: a filled rectangle in the window.
    Rect inner{0, 0, 300, 400};
    set_fore_color24(0x3366CC);
    paint_rect(&inner);
    g_before = screen();
    ASSERT_FALSE(g_before.empty());
    win32_surface surface{};
    ASSERT_TRUE(win32_get_surface(window->native, &surface));
    const std::vector<uint32_t> window_before(surface.pixels, surface.pixels + size_t(surface.stride) *
                                                                                   size_t(surface.height));

    RgnHandle region = new_region();
    ASSERT_NE(region, nullptr);
    set_rect_region(region, 200, 150, 240, 180); // 40 by 30, global
    const Point start{160, 210};
    // The first look comes before any move, so the corner is still the region's own, v 150 and h
    // 200. Moving to x 240, y 190 is 30 each way from the start, hence {180, 230}; x 250, y 205 is
    // 45 down and 40 right, hence {195, 240}. The last step releases there.
    g_steps = {{{240, 190}, {150, 200}}, {{250, 205}, {180, 230}}, {{250, 205}, {195, 240}}};
    g_step = 0;
    g_faults.clear();
    display::inject_mouse_move(start.h, start.v, 0, 0);
    display::inject_mouse_down(start.h, start.v, display::button_left, 0);
    pump_native_messages();
    event_record e{};
    ASSERT_TRUE(get_next_event(event_mask(mouse_down_event), &e));
    const Rect limit{0, 0, 1000, 1280};
    const int32_t moved = drag_region_outline(region, start, &limit, &limit, 0, look_and_move);
    dispose_region(region);
    for (const std::string& f : g_faults)
        ADD_FAILURE() << f;
    // Without this, a drag that ended early or never called the action would pass with no faults
    // recorded.
    EXPECT_EQ(g_step, g_steps.size());
    EXPECT_EQ(moved, (45 << 16) | 40);
    EXPECT_EQ(win32_screen_xor_pixels(), 0u);
    EXPECT_TRUE(screen() == g_before) << "the screen keeps a trace of the outline";
    EXPECT_TRUE(std::equal(window_before.begin(), window_before.end(), surface.pixels))
        << "the window's own pixels changed";
    flush_events(every_event);
}

} // namespace
