// The cursor region the main loop waits with, floating windows hidden and shown together, the event
// filter of modal dialogs, and the idle pass with the pointer on a palette tooltip.
#include <gtest/gtest.h>

#include <vector>

#include "AppShell/cursor_tracking.h"
#include "AppShell/floating_windows.h"
#include "AppShell/mouse_down.h"
#include "Base/app_globals.h"
#include "Base/general_prefs.h"
#include "CommandRegistry/command_state.h"
#include "Controls/window_record.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "support/layer_frame.h"

namespace {

// The answer claim_region gives: 0 for no claim, 1 for an area cut out of the desktop, 2 for an
// area that is the whole cursor region.
int16_t g_claim = 0;
// In the window's own coordinates; the test adds the port's global origin before it compares
// points.
Rect g_claim_rect{};
int g_clicks = 0;

// Leaves the region untouched when there is no claim, so the caller has to go by the result before
// it uses the region.
int16_t claim_region(window_record*, Point, bool, RgnHandle out) {
    if (g_claim) rect_region(out, &g_claim_rect);
    return g_claim;
}
void count_click(window_record*, event_record*) {
    ++g_clicks;
}

// Gives each test a running layer frame, an empty window list and fresh shell regions. The tests
// add windows through make, and TearDown takes them down again.
class ShellWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        frame_.start();
        init_window_record(&head_, wr_kind_list_member);
        head_.make_empty(&head_, &head_);
        g_app.window_list_head = &head_;
        g_app.floating_windows_hidden = 0;
        ASSERT_TRUE(create_shell_regions());
        g_claim = 0;
        g_clicks = 0;
    }
    void TearDown() override {
        // The records are detached while the frame still runs, but their memory is freed only
        // after it has stopped, so no record is gone while the frame closes down.
        for (window_record* r : records_)
            r->detach(r);
        free_shell_regions();
        frame_.stop();
        for (window_record* r : records_)
            free_ptr(reinterpret_cast<Ptr>(r));
        // The list head is a member of the fixture, so the global pointer must not outlive it.
        g_app.window_list_head = nullptr;
    }
    // Makes a window 80 high and 200 wide in front of the others, with a zeroed record.
    // init_window_record has to come before attach, because attach is called through a pointer in
    // the record that is null until then. The fixture owns the record from then on.
    window_record* make(uint32_t kind, int16_t top, bool visible = true) {
        Rect bounds{top, 100, int16_t(top + 80), 300};
        const unsigned char title[] = "\x01W";
        WindowPtr w = new_window(&bounds, title, visible, 4, window_in_front(), true, nullptr);
        auto* r = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
        init_window_record(r, kind);
        r->attach(r, w);
        records_.push_back(r);
        return r;
    }
    layer_frame frame_;
    window_record head_{};
    std::vector<window_record*> records_;
};

TEST_F(ShellWindows, WithNoClaimTheCursorRegionIsTheDesktop) {
    make(wr_kind_plain, 100);
    update_cursor_region(pack_point(Point{10, 10}));
    EXPECT_TRUE(equal_region(g_app.cursor_region, get_desktop_region()));
}

TEST_F(ShellWindows, ClaimsAreTakenOutOfTheDesktopOrStandAlone) {
    window_record* r = make(wr_kind_plain, 100);
    r->cursor_region = claim_region;
    g_claim_rect = Rect{0, 0, 10, 20};
    Point origin = port_global_origin(r->window);

    g_claim = 1;
    update_cursor_region(pack_point(Point{10, 10}));
    // Point takes the vertical part first. The claim is 10 high and 20 wide, so 5 and 5 lie in it
    // and 50 and 50 lie beyond both edges.
    Point inside{int16_t(origin.v + 5), int16_t(origin.h + 5)};
    Point outside{int16_t(origin.v + 50), int16_t(origin.h + 50)};
    EXPECT_FALSE(is_point_in_region(inside, g_app.cursor_region));
    EXPECT_TRUE(is_point_in_region(outside, g_app.cursor_region));

    // The same two points now give the opposite answers, because the claim replaces the desktop
    // instead of being cut out of it.
    g_claim = 2;
    update_cursor_region(pack_point(Point{10, 10}));
    EXPECT_TRUE(is_point_in_region(inside, g_app.cursor_region));
    EXPECT_FALSE(is_point_in_region(outside, g_app.cursor_region));
}

TEST_F(ShellWindows, HiddenWindowsComeBackTogether) {
    // Made invisible and then shown through the record, so that the record's own show routine runs
    // and not just the window's.
    window_record* a = make(wr_kind_toggle, 100, false);
    window_record* b = make(wr_kind_toggle, 200, false);
    a->show(a);
    b->show(b);
    hide_all_floating_windows();
    EXPECT_FALSE(a->window->visible);
    EXPECT_FALSE(b->window->visible);
    EXPECT_EQ(g_app.floating_windows_hidden, 1);
    show_all_floating_windows();
    EXPECT_TRUE(a->window->visible);
    EXPECT_TRUE(b->window->visible);

    // Showing one window on its own while all are hidden forgets the others.
    hide_all_floating_windows();
    // Besides ending the hidden state, this clears the other window's menu_shown, which is why the
    // later show_all_floating_windows leaves b hidden.
    a->show(a);
    EXPECT_EQ(g_app.floating_windows_hidden, 0);
    EXPECT_TRUE(a->window->visible);
    EXPECT_EQ(b->kind_data.toggle.menu_shown, 0);
    show_all_floating_windows();
    EXPECT_FALSE(b->window->visible);
}

TEST_F(ShellWindows, UpdateHiddenModeFollowsShownWindows) {
    // With its only toggle window invisible the program counts as hidden. The flag and the
    // command's status are opposites: 1 and 0 here, 0 and 1 once the window shows.
    window_record* a = make(wr_kind_toggle, 100, false);
    update_hidden_mode();
    EXPECT_EQ(g_app.floating_windows_hidden, 1);
    EXPECT_EQ(command_enabled_status(command_group_palettes_shown), 0);
    a->show(a);
    update_hidden_mode();
    EXPECT_EQ(g_app.floating_windows_hidden, 0);
    EXPECT_EQ(command_enabled_status(command_group_palettes_shown), 1);
}

TEST_F(ShellWindows, UnderAModalDialogDocumentPressesAreIgnoredAndOthersGoThrough) {
    // The tops are 100, 250 and 400 and each window is 80 high, so none overlaps another and a
    // press lands in just the one it is meant for.
    window_record* doc = make(wr_kind_document, 100);
    window_record* palette = make(wr_kind_toggle, 250);
    window_record* dialog = make(wr_kind_dialog, 400);
    doc->click = count_click;
    palette->click = count_click;

    // Builds a press 10 units inside the content area, so it cannot fall on the title bar or the
    // frame.
    auto press_in = [](window_record* r) {
        Rect content{};
        get_window_bounds(r->window, window_bounds_content, &content);
        event_record e{};
        e.kind = mouse_down_event;
        e.where = Point{int16_t(content.top + 10), int16_t(content.left + 10)};
        return e;
    };
    event_record e = press_in(doc);
    // A result of 1 means that the filter has dealt with the event, and the count shows that the
    // document never saw it.
    EXPECT_EQ(modal_dialog_filter(&e, dialog->window, 0, nullptr), 1);
    EXPECT_EQ(g_clicks, 0);
    e = press_in(palette);
    modal_dialog_filter(&e, dialog->window, 0, nullptr);
    EXPECT_EQ(g_clicks, 1);
    EXPECT_EQ(g_app.tracking_record, palette);
    // The filter has put the flag back to 0 by the time it returns.
    EXPECT_EQ(g_app.under_modal_dialog, 0);

    // A press in the dialog's own content beeps.
    uint32_t beeps = beep_count();
    e = press_in(dialog);
    modal_dialog_filter(&e, dialog->window, 0, nullptr);
    EXPECT_EQ(beep_count(), beeps + 1);
}

TEST_F(ShellWindows, ThePointerOnATooltipHidesItAndHoversWhatLiesBelow) {
    // The preferences are shared by the whole process, so the old value is kept here and put back
    // at the end.
    const uint8_t kept = general_prefs.u8(prefs_offset::palette_tooltips);
    general_prefs.set_u8(prefs_offset::palette_tooltips, 1);
    int hovers = 0;
    // A lambda converts to a plain function pointer only if it captures nothing, so it reaches the
    // local count through this static. It is set on a line of its own because a static's
    // initializer runs just once.
    static int* counter = nullptr;
    counter = &hovers;
    window_record* palette = make(wr_kind_toggle, 100);
    palette->hover = [](window_record*, event_record*) { ++*counter; };
    // The tip of a widget, over the palette.
    event_record at{};
    at.where = Point{10, 10};
    // The length 0x0C is 12, as the text has 12 characters. The literal is split because A is a
    // hex digit and would otherwise be read as part of the escape.
    WindowPtr tip = make_tooltip_window(reinterpret_cast<ConstStringPtr>("\x0C"
                                                                         "A long hint."),
                                        &at, palette->window);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(set_tooltip_window(tip), tip);
    const Point below = port_global_origin(palette->window);
    // The move takes the horizontal part first, the reverse of Point. The tip now starts 20 across
    // and 20 down from the palette's origin and so covers part of it.
    move_window(tip, int16_t(below.h + 20), int16_t(below.v + 20), true);
    g_app.last_hover_window = palette->window;

    // The pointer moves onto the tip, which lies over the palette: the tip goes and the palette hovers.
    event_record idle{};
    // Read after the move. A point 4 inside the tip is 24 inside the palette, so the same point
    // hits the palette once the tip is gone.
    const Point origin = port_global_origin(tip);
    idle.where = Point{int16_t(origin.v + 4), int16_t(origin.h + 4)};
    (void)track_mouse_idle(&idle);
    EXPECT_EQ(get_tooltip_window(), nullptr);
    EXPECT_EQ(hovers, 1);
    EXPECT_EQ(g_app.last_hover_window, palette->window);
    general_prefs.set_u8(prefs_offset::palette_tooltips, kept);
}

// A dialog comes up while a palette's tooltip shows (the script name asked for after the Stop button was
// pointed at): the dialog's filter takes the tooltip down, and the update event in hand for it, which names
// the window just gone, is passed over (it was read after the window was freed).
TEST_F(ShellWindows, AModalDialogTakesTheTooltipDownAndPassesOverItsUpdate) {
    const uint8_t kept = general_prefs.u8(prefs_offset::palette_tooltips);
    general_prefs.set_u8(prefs_offset::palette_tooltips, 1);
    window_record* palette = make(wr_kind_toggle, 100);
    window_record* dialog = make(wr_kind_dialog, 400);
    event_record at{};
    at.where = Point{10, 10};
    WindowPtr tip = make_tooltip_window(reinterpret_cast<ConstStringPtr>("\x04Stop"), &at, palette->window);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(set_tooltip_window(tip), tip);
    event_record update{};
    update.kind = update_event;
    // An update event carries its window's address in the message. After the filter takes the tip
    // down, this address no longer names a live window.
    update.message = reinterpret_cast<uintptr_t>(tip);
    EXPECT_EQ(modal_dialog_filter(&update, dialog->window, 0, nullptr), 1);
    EXPECT_EQ(get_tooltip_window(), nullptr);
    general_prefs.set_u8(prefs_offset::palette_tooltips, kept);
}

} // namespace
