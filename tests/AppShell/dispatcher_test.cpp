// The dispatcher's routing of single events, driven directly with event records.
#include <gtest/gtest.h>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/user_abort.h"
#include "Controls/window_record.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_playback.h"
#include "support/layer_frame.h"

namespace {

// The callbacks are plain functions with no place for their own data, so they count in globals
// that SetUp sets back to zero.
int g_hovers = 0, g_idles = 0, g_clicks = 0;
void count_hover(window_record*, event_record*) { ++g_hovers; }
// The 5 is the sleep time asked for; the dispatcher hands it on in state.sleep.
int16_t count_idle(window_record*, event_record*) {
    ++g_idles;
    return 5;
}
void count_click(window_record*, event_record*) { ++g_clicks; }

// Sets up one visible window whose record counts its hover, idle and click calls. Events are aimed
// at the middle of its content, so the counts show where the dispatcher sent each one.
class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        frame_.start();
        ASSERT_TRUE(RIP_instance().init());
        init_window_record(&head_, wr_kind_list_member);
        head_.make_empty(&head_, &head_);
        g_app.window_list_head = &head_;
        g_app.application_active = 1;
        g_app.quitting = 0;
        g_hovers = g_idles = g_clicks = 0;

        Rect bounds{100, 100, 300, 400};
        const unsigned char title[] = "\x01W";
        window_ = new_window(&bounds, title, true, 4, window_in_front(), true, nullptr);
        ASSERT_NE(window_, nullptr);
        // The record is set up first, then given the counting callbacks, and attached to its
        // window last.
        init_window_record(&record_, wr_kind_plain);
        record_.hover = count_hover;
        record_.idle = count_idle;
        record_.click = count_click;
        record_.attach(&record_, window_);
        Rect content{};
        get_window_bounds(window_, window_bounds_content, &content);
        inside_ = Point{int16_t((content.top + content.bottom) / 2), int16_t((content.left + content.right) / 2)};
    }
    void TearDown() override {
        record_.detach(&record_);
        frame_.stop();
        g_app.window_list_head = nullptr;
        // Playback and the abort latch are process-wide, and the key test changes both, so they
        // are cleared for whichever test comes next.
        playing = 0;
        set_user_abort_latched(false);
    }

    // Builds an event at the window's middle, stamped with the current tick.
    event_record event(uint16_t kind, uintptr_t message = 0) {
        event_record e{};
        e.kind = kind;
        e.message = message;
        e.where = inside_;
        e.when = get_ticks();
        return e;
    }

    layer_frame frame_;
    window_record head_{};
    window_record record_{};
    WindowPtr window_ = nullptr;
    Point inside_{};
};

TEST_F(Dispatcher, AWindowThatWantsIdleTimeTakesTheWholePass) {
    event_loop_state state{};
    // A window that wants idle time ends the pass: its idle routine runs, its hover routine does
    // not, and its result becomes the sleep. Once the wish is withdrawn, the next pass reaches
    // hover.
    record_.wants_idle = 1;
    EXPECT_EQ(MainDispatcher::Instance().DispatchEvent(event(null_event), &state), 0);
    EXPECT_EQ(g_idles, 1);
    EXPECT_EQ(g_hovers, 0);
    EXPECT_EQ(state.sleep, 5u);

    record_.wants_idle = 0;
    MainDispatcher::Instance().DispatchEvent(event(null_event), &state);
    EXPECT_EQ(g_idles, 1);
    EXPECT_EQ(g_hovers, 1);
}

TEST_F(Dispatcher, MouseMovedAfterAnEmptyWaitRunsTheIdlePass) {
    event_loop_state state{};
    record_.wants_idle = 1;
    event_record moved = event(os_event, mouse_moved_message);
    // A wait of 0 makes the mouse-moved event count as an idle moment, so the window's idle
    // routine takes the pass and hover is not reached.
    state.wait_sleep = 0;
    MainDispatcher::Instance().DispatchEvent(moved, &state);
    EXPECT_EQ(g_idles, 1);

    // After a longer wait only the hover and later steps run.
    state.wait_sleep = 30;
    MainDispatcher::Instance().DispatchEvent(moved, &state);
    EXPECT_EQ(g_idles, 1);
    EXPECT_EQ(g_hovers, 1);
    // Moving the mouse does not count as a user event.
    EXPECT_EQ(state.user_event_seen, 0);
}

TEST_F(Dispatcher, AWaitThatEndedEarlyWaitsAgain) {
    event_loop_state state{};
    // The wait begins now and should last 600 ticks, so a null event at once is early. The result
    // 1 asks for another wait, and sleep holds what is left; the lower bound of 500 allows for
    // ticks that pass during the test.
    state.wait_start = get_ticks();
    state.wait_sleep = 600;
    EXPECT_EQ(MainDispatcher::Instance().DispatchEvent(event(null_event), &state), 1);
    EXPECT_GT(state.sleep, 500u);
    EXPECT_LE(state.sleep, 600u);
    EXPECT_EQ(g_hovers, 0);
}

// A wait that ends past the clock's wrap is still ahead, not long over.
TEST_F(Dispatcher, AWaitEndingPastTheClockWrapWaitsAgain) {
    // This is 256 ticks before the 32-bit clock wraps, so the wait ends at 600 - 256 = 344.
    // Comparing that end directly with the present tick would make it look long past.
    dar_input::set_ticks_for_testing(0xFFFFFF00u);
    event_loop_state state{};
    state.wait_start = get_ticks();
    state.wait_sleep = 600;
    EXPECT_EQ(MainDispatcher::Instance().DispatchEvent(event(null_event), &state), 1);
    // The set clock is process-wide, so it is released before anything else can read it.
    dar_input::reset_ticks_for_testing();
    EXPECT_GT(state.sleep, 500u);
    EXPECT_LE(state.sleep, 600u);
}

TEST_F(Dispatcher, DeferredWorkStartsAfterQuietTicksAndAUserEventStopsIt) {
    event_loop_state state{};
    state.last_user_event_time = get_ticks();
    MainDispatcher::Instance().DispatchEvent(event(null_event), &state);
    EXPECT_EQ(state.idle_work_due, 0);
    // No quiet time was too little above, and 151 ticks are enough. The mark then stays through
    // further null events until a key clears it.
    state.last_user_event_time = get_ticks() - 151;
    MainDispatcher::Instance().DispatchEvent(event(null_event), &state);
    EXPECT_EQ(state.idle_work_due, 1);
    MainDispatcher::Instance().DispatchEvent(event(null_event), &state);
    EXPECT_EQ(state.idle_work_due, 1);
    MainDispatcher::Instance().DispatchEvent(event(key_down_event, 'a'), &state);
    EXPECT_EQ(state.idle_work_due, 0);
    EXPECT_EQ(state.user_event_seen, 1);
}

TEST_F(Dispatcher, KeysDuringPlaybackBeepExceptTheAbortKeys) {
    event_loop_state state{};
    playing = 1;
    uint32_t beeps = beep_count();
    // An ordinary key only beeps: playback goes on and no abort is latched.
    MainDispatcher::Instance().DispatchEvent(event(key_down_event, 'x'), &state);
    EXPECT_EQ(beep_count(), beeps + 1);
    EXPECT_EQ(playing, 1);
    EXPECT_FALSE(user_abort_latched());

    // 27 is the Escape character. It latches the abort and stops playback, and the beep count does
    // not move.
    event_record escape = event(key_down_event, 27);
    MainDispatcher::Instance().DispatchEvent(escape, &state);
    EXPECT_EQ(beep_count(), beeps + 1);
    EXPECT_TRUE(user_abort_latched());
    EXPECT_EQ(playing, 0);

    // Without this the latch left by Escape would make the check for command-period pass by
    // itself.
    set_user_abort_latched(false);
    playing = 1;
    event_record command_period = event(key_down_event, '.');
    command_period.modifiers = command_key;
    MainDispatcher::Instance().DispatchEvent(command_period, &state);
    EXPECT_TRUE(user_abort_latched());
}

TEST_F(Dispatcher, PressesInContentReachTheRecordAsTracking) {
    event_loop_state state{};
    // Cleared first, so that finding the record there afterwards shows that this press put it
    // there.
    g_app.tracking_record = nullptr;
    MainDispatcher::Instance().DispatchEvent(event(mouse_down_event), &state);
    EXPECT_EQ(g_clicks, 1);
    EXPECT_EQ(g_app.tracking_record, &record_);
}

} // namespace
