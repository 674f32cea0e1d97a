// The tablet's packets from the window system's pointer events: the mouse while its left button is down,
// a pen device's readings with raw pressure level, tilt and bearing (the tablet then counts as present with
// the device's levels), the lift as the last packet of a press, earlier presses dropped at a stroke start,
// and a change between stylus and eraser kept as a pen change.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Display/display.h"
#include "Platform/Tollix/tollix_tablet.h"

namespace {

display::input_event mouse(display::input_kind kind, int x, int y, uint32_t buttons,
                           uint32_t button = display::button_left) {
    display::input_event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = buttons;
    return e;
}

display::input_event pen(double x, double y, bool contact, int32_t level, bool eraser = false,
                         bool tilt = false) {
    display::pen_reading r;
    r.x = x;
    r.y = y;
    r.contact = contact;
    r.pressure_levels = 2048;
    r.pressure_level = level;
    r.eraser = eraser;
    if (tilt) {
        r.has_tilt = true;
        r.tilt = 0.5f;
        r.bearing = 0.25f;
    }
    return display::make_pen_event(r, 0);
}

std::vector<TQXScaledTabletPacket> drain(TQXTablet& t) {
    std::vector<TQXScaledTabletPacket> out;
    TQXScaledTabletPacket p;
    while (t.ReadScaledPacket(p))
        out.push_back(p);
    return out;
}

struct tablet_holder {
    std::unique_ptr<TQXTablet> tablet{TQXTablet::Create(250, 10000)};
};

TEST(TabletFromPointer, TheMouseGivesPacketsWhileItsLeftButtonIsDown) {
    tablet_holder h;
    TQXTablet& t = *h.tablet;
    using display::input_kind;
    const display::input_event events[] = {
        mouse(input_kind::mouse_move, 1, 1, 0),                                            // hover: nothing
        mouse(input_kind::mouse_down, 2, 3, display::button_right, display::button_right), // not the left
        mouse(input_kind::mouse_down, 10, 20, display::button_left),
        mouse(input_kind::mouse_move, 11, 21, display::button_left),
        mouse(input_kind::mouse_move, 12, 22, display::button_left | display::button_right),
        mouse(input_kind::mouse_up, 13, 23, 0),
        mouse(input_kind::mouse_move, 14, 24, 0),
    };
    for (const auto& e : events)
        t.TakePointerEvent(e);
    const auto packets = drain(t);
    ASSERT_EQ(packets.size(), 4u);
    const struct {
        double x, y;
        bool down;
    } expected[] = {{10, 20, true}, {11, 21, true}, {12, 22, true}, {13, 23, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(packets[i].x, expected[i].x) << i;
        EXPECT_EQ(packets[i].y, expected[i].y) << i;
        EXPECT_EQ(packets[i].pen_down, expected[i].down) << i;
        EXPECT_FALSE(packets[i].has_pressure) << "the mouse reports no pressure";
        EXPECT_FALSE(packets[i].has_orientation);
    }
    EXPECT_EQ(t.present, 0) << "no pen was seen";
}

TEST(TabletFromPointer, APenGivesItsLevelsTiltAndBearingAndMakesTheTabletPresent) {
    tablet_holder h;
    TQXTablet& t = *h.tablet;
    t.TakePointerEvent(pen(5.5, 6.25, false, 0)); // hovering: nothing
    t.TakePointerEvent(pen(7.5, 8.25, true, 100, false, true));
    t.TakePointerEvent(pen(8.5, 9.25, true, 2047, false, true));
    t.TakePointerEvent(pen(9.5, 10.25, false, 0, false, true));
    t.TakePointerEvent(pen(10.5, 11.25, false, 0)); // hovering again
    EXPECT_EQ(t.present, 1);
    EXPECT_EQ(t.pressure_levels, 2048);
    const auto packets = drain(t);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_TRUE(packets[0].pen_down);
    EXPECT_EQ(packets[0].x, 7.5) << "sub-pixel positions are kept";
    EXPECT_EQ(packets[0].y, 8.25);
    EXPECT_TRUE(packets[0].has_pressure);
    EXPECT_EQ(packets[0].pressure, 100);
    EXPECT_TRUE(packets[0].has_orientation);
    EXPECT_DOUBLE_EQ(packets[0].tilt, 0.5);
    EXPECT_DOUBLE_EQ(packets[0].bearing, 0.25);
    EXPECT_EQ(packets[1].pressure, 2047);
    EXPECT_FALSE(packets[2].pen_down) << "the lift ends the press";
    EXPECT_EQ(packets[2].pointer_type, 1);
}

TEST(TabletFromPointer, TheMouseWithAPenDownIsThePenItself) {
    tablet_holder h;
    TQXTablet& t = *h.tablet;
    t.TakePointerEvent(pen(7, 8, true, 100));
    t.TakePointerEvent(mouse(display::input_kind::mouse_move, 7, 8, display::button_left));
    t.TakePointerEvent(pen(7, 9, false, 0));
    const auto packets = drain(t);
    ASSERT_EQ(packets.size(), 2u) << "no mouse packet beside the pen's own";
    EXPECT_TRUE(packets[0].has_pressure);
    EXPECT_FALSE(packets[1].pen_down);
}

TEST(TabletFromPointer, AStrokeStartDropsEarlierPressesAndKeepsTheOneUnderWay) {
    tablet_holder h;
    TQXTablet& t = *h.tablet;
    t.PostMousePacket(1, 1, true, 1);
    t.PostMousePacket(2, 2, false, 2); // an earlier press, ended
    t.PostMousePacket(3, 3, true, 3);  // the press being started
    t.PostMousePacket(4, 4, true, 4);
    EXPECT_TRUE(t.BeginStroke(3, 3, 3));
    const auto packets = drain(t);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].x, 3);
    EXPECT_EQ(packets[1].x, 4);
}

// A busy program takes a quick earlier press and a whole stroke after it in one go, well after they were
// made: packets carry the times the events were stamped with, so the stroke's press keeps its own stroke,
// lift and all, and only the earlier press goes.
TEST(TabletFromPointer, AStrokeTakenLongAfterItWasMadeKeepsItsOwnTimes) {
    tablet_holder h;
    TQXTablet& t = *h.tablet;
    const uint32_t made = display::clock_ms() - 3000;
    auto at = [made](display::input_event e, uint32_t ms) {
        e.time_ms = made + ms;
        return e;
    };
    for (const display::input_event& e : {at(pen(1, 1, true, 100), 0), at(pen(2, 2, false, 0), 50),
                                          at(pen(10, 10, true, 100), 400), at(pen(20, 10, true, 200), 600),
                                          at(pen(30, 10, false, 0), 800)})
        t.TakePointerEvent(e);
    EXPECT_TRUE(t.BeginStroke(ticks_at(made + 400), 10, 10));
    const auto packets = drain(t);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].x, 10);
    EXPECT_EQ(packets[2].x, 30);
    EXPECT_FALSE(packets[2].pen_down) << "the lift is the stroke's own";
    EXPECT_EQ(ticks_between(packets[0].time, packets[2].time), 24) << "0.4 s apart, as drawn";
}

// A menu's own loop takes the release of the press that opened it: the next press ends that press, so a
// stroke started by it begins where it was made, not at the menu.
TEST(TabletFromPointer, APressWhoseReleaseWentElsewhereEndsAtTheNextPress) {
    tablet_holder h;
    TQXTablet& t = *h.tablet;
    using display::input_kind;
    t.TakePointerEvent(mouse(input_kind::mouse_down, 300, 30, display::button_left)); // on a menu title
    t.TakePointerEvent(mouse(input_kind::mouse_down, 190, 250, display::button_left));
    t.TakePointerEvent(mouse(input_kind::mouse_move, 191, 251, display::button_left));
    // The stroke's click is stamped no earlier than the packets the pointer gave so far.
    EXPECT_TRUE(t.BeginStroke(get_ticks() + 1, 190, 250));
    const auto packets = drain(t);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].x, 190);
    EXPECT_TRUE(packets[0].pen_down);
    EXPECT_EQ(packets[1].x, 191);
}

TEST(TabletFromPointer, AChangeBetweenStylusAndEraserIsAPenChange) {
    tablet_holder h;
    TQXTablet& t = *h.tablet;
    int32_t type = 0;
    t.TakePointerEvent(pen(1, 1, false, 0));
    EXPECT_FALSE(t.TakePenChange(&type)) << "the first pen seen is no change";
    t.TakePointerEvent(pen(1, 1, true, 10, true));
    ASSERT_TRUE(t.TakePenChange(&type));
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(t.TakePenChange(&type)) << "taken once";
    t.TakePointerEvent(pen(1, 1, false, 0, true));
    EXPECT_FALSE(t.TakePenChange(&type));
    const auto packets = drain(t);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].pointer_type, 2);
}

TEST(TabletFromPointer, TheNewestTabletReceivesTheWindowSystemsPointer) {
    display::reset(display::make_headless(64, 32));
    tablet_holder h;
    display::deliver_to_pointer_sink(mouse(display::input_kind::mouse_down, 4, 5, display::button_left));
    EXPECT_EQ(drain(*h.tablet).size(), 1u);
    h.tablet.reset();
    display::deliver_to_pointer_sink(mouse(display::input_kind::mouse_down, 4, 5, display::button_left));
    display::reset();
}

} // namespace
