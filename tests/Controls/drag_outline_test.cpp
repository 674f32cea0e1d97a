// Dragging a rectangle's outline from a press inside it, by injected presses, moves and releases.
#include "Controls/drag_outline.h"

#include "Platform/DAR32_14/dar_events.h"
#include "dialog_fixture.h"
#include "support/dialog_input.h"

namespace {

// The user lets go once the outline follows the mouse: the first call of the action releases the button.
int g_actions = 0;
POINT g_release{};
void release_action() {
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
        if (r.result == 0) display::inject_mouse_up(up.x, up.y, display::button_left, 0);
        Point offset{-1, -1};
        EXPECT_EQ(drag_rect_outline(&rect, press, 4, &offset, release_action), r.result);
        EXPECT_EQ(g_actions > 0, r.result != 0);
        EXPECT_EQ(offset.v, r.offset.v);
        EXPECT_EQ(offset.h, r.offset.h);
        EXPECT_EQ(get_port(), window);
        EXPECT_FALSE(is_mouse_still_down());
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

} // namespace
