/*
 * Runs the window layer against a live frame and checks both its own view (window list, events,
 * regions) and the native one (WindowFromPoint, MDI messages). Most tests make windows, inject
 * mouse input or send native messages, then pull events and pass their points to find_window and
 * the tracking calls. Events queue up as a side effect of making windows, so tests that count them
 * empty the queue first. Window order, activation and visibility are shared by the layer and the
 * native windows, and several tests check that the two agree.
 */
#include "support/evt_fixture.h"

#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"

#include <vector>

namespace {

using evt_test::LayerFixture;

// Mind the coordinate order in these tests: make_window and the inject calls take x before y, as
// do POINT and RECT, while Point and Rect take the vertical value first. Point{700, 1000} is 1000
// across and 700 down.
struct WindowsTest : LayerFixture {};

TEST_F(WindowsTest, FindWindowReportsEachPart) {
    WindowPtr w = make_window(200, 200, 500, 400);
    ASSERT_NE(w, nullptr);
    struct {
        const char* name;
        LRESULT native;
        int16_t part;
    } const parts[] = {
        {"content", HTCLIENT, in_content},       {"title bar", HTCAPTION, in_drag},
        {"close box", HTCLOSE, in_go_away},      {"zoom box", HTMAXBUTTON, in_zoom_out},
        {"size corner", HTBOTTOMRIGHT, in_grow},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        // Looks for a point in the window that answers with this native hit code. A negative x
        // means there is none, so the tests check it before pressing there.
        POINT pt = point_with_hit(w, p.native);
        ASSERT_GE(pt.x, 0) << "the window system shows no such part";
        WindowPtr found = nullptr;
        EXPECT_EQ(find_window(global_of(pt), &found), p.part);
        EXPECT_EQ(found, w);
    }

    // Starts out non-null, so the null checks below prove that find_window clears it for the
    // desktop and the menu bar.
    WindowPtr found = w;
    EXPECT_EQ(find_window(Point{700, 1000}, &found), in_desktop);
    EXPECT_EQ(found, nullptr);

    RECT title;
    ASSERT_TRUE(win32_menu_bar_title_rect(frame, 0, &title));
    Point on_menu{int16_t((title.top + title.bottom) / 2), int16_t((title.left + title.right) / 2)};
    EXPECT_EQ(find_window(on_menu, &found), in_menu_bar);
    EXPECT_EQ(found, nullptr);
}

TEST_F(WindowsTest, HiddenWindowsAreNotFound) {
    WindowPtr w = make_window(200, 200, 500, 400);
    set_window_visible(w, false);
    WindowPtr found = nullptr;
    EXPECT_EQ(find_window(Point{300, 300}, &found), in_desktop);
    EXPECT_EQ(get_front_window(), nullptr);
    // Hiding takes the window out of hit testing and out of the front position, but it stays in
    // the list.
    EXPECT_EQ(get_window_list(), w);
}

TEST_F(WindowsTest, FloatingWindowsStayInFrontOfDocuments) {
    WindowPtr a = make_window(100, 100, 400, 400);
    WindowPtr b = make_window(150, 150, 450, 450);
    WindowPtr f = make_window(300, 300, 500, 500, floating_palette_definition);
    // Reads the list front to back through the next links, so the expected vectors name the
    // frontmost window first.
    auto order = [] {
        std::vector<WindowPtr> v;
        for (WindowPtr it = get_window_list(); it; it = it->next)
            v.push_back(it);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<WindowPtr>{f, b, a}));
    EXPECT_EQ(get_front_window(), f);

    // The document moves to the front of the documents only: {f, b, a} becomes {f, a, b}.
    bring_window_to_front(a);
    EXPECT_EQ(order(), (std::vector<WindowPtr>{f, a, b}));
    // The floating window also wins where it overlaps, natively and for find_window.
    WindowPtr found = nullptr;
    // (350, 350) lies inside all three windows, so the order alone decides. (200, 200) lies in a
    // and b but outside f, which starts at 300.
    EXPECT_EQ(find_window(Point{350, 350}, &found), in_content);
    EXPECT_EQ(found, f);
    EXPECT_EQ(find_window(Point{200, 200}, &found), in_content);
    EXPECT_EQ(found, a);
    EXPECT_EQ(WindowFromPoint(POINT{200, 200}), a->native);

    Rect bounds{50, 50, 60, 60};
    // Made directly with these arguments, the window joins at the back of the list, unlike those
    // from make_window, which go in front of their group.
    WindowPtr last = new_window(&bounds, nullptr, true, 1, nullptr, false, nullptr);
    EXPECT_EQ(order().back(), last);
    send_window_behind(a, b);
    EXPECT_EQ(order(), (std::vector<WindowPtr>{f, b, a, last}));
}

// A dialog the program waits on is never covered by a palette, nor by a palette brought forward later;
// the pop-up lists a dialog opens stand in front of it.
TEST_F(WindowsTest, DialogsStayInFrontOfFloatingWindows) {
    WindowPtr doc = make_window(100, 100, 400, 400);
    WindowPtr palette = make_window(300, 300, 500, 500, floating_palette_definition);
    WindowPtr dialog = make_window(250, 250, 450, 450, movable_dialog_definition);
    auto order = [] {
        std::vector<WindowPtr> v;
        for (WindowPtr it = get_window_list(); it; it = it->next)
            v.push_back(it);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<WindowPtr>{dialog, palette, doc}));
    WindowPtr found = nullptr;
    // All three windows cover (350, 350), so this tells the layer's order and the native order
    // apart from mere position.
    EXPECT_EQ(find_window(Point{350, 350}, &found), in_content);
    EXPECT_EQ(found, dialog);
    EXPECT_EQ(WindowFromPoint(POINT{350, 350}), dialog->native);

    bring_window_to_front(palette);
    EXPECT_EQ(order(), (std::vector<WindowPtr>{dialog, palette, doc}));
    EXPECT_EQ(WindowFromPoint(POINT{350, 350}), dialog->native) << "the palette stays behind the dialog";
    // Palette and dialog overlap up to 450. At 470 only the palette is left, so it is still shown,
    // just behind.
    EXPECT_EQ(WindowFromPoint(POINT{470, 470}), palette->native);

    // (420, 420) lies in the dialog and the palette as well, so finding the list there shows it is
    // in front of both.
    WindowPtr list = make_window(400, 400, 480, 480, plain_box_definition);
    EXPECT_EQ(order().front(), list);
    EXPECT_EQ(WindowFromPoint(POINT{420, 420}), list->native);
}

// One activate event reduced to what the tests compare. The defaulted equality lets whole
// sequences be checked with a single vector comparison.
struct activation {
    WindowPtr window;
    bool active;
    bool operator==(const activation&) const = default;
};

// Takes the pending activate events in order and leaves other kinds queued, because the mask asks
// for nothing else. Calling it and dropping the result gives a test a clean start.
std::vector<activation> take_activations() {
    std::vector<activation> out;
    event_record e;
    while (get_next_event(event_mask(activate_event), &e))
        out.push_back({event_window(e), (e.modifiers & active_flag) != 0});
    return out;
}

TEST_F(WindowsTest, ActivationGivesDeactivateThenActivate) {
    WindowPtr a = make_window(100, 100, 400, 400);
    // No window was active before, so there is no deactivation ahead of this one.
    EXPECT_EQ(take_activations(), (std::vector<activation>{{a, true}}));
    WindowPtr b = make_window(150, 150, 450, 450);
    // The window losing the activation is told first, then the one gaining it.
    EXPECT_EQ(take_activations(), (std::vector<activation>{{a, false}, {b, true}}));
    EXPECT_EQ(get_active_window(), b);
    EXPECT_TRUE(is_window_highlighted(b));
    EXPECT_FALSE(is_window_highlighted(a));

    activate_window(a);
    EXPECT_EQ(take_activations(), (std::vector<activation>{{b, false}, {a, true}}));
    // The window is already active, so no events are made.
    activate_window(a);
    EXPECT_TRUE(take_activations().empty());

    // Palettes never take the activation from the document.
    WindowPtr f = make_window(300, 300, 500, 500, floating_definition);
    activate_window(f);
    EXPECT_TRUE(take_activations().empty());
    EXPECT_EQ(get_active_window(), a);

    // Closing the active window activates the next document.
    dispose_window(a);
    // The closed window gets no deactivate event; there is just the activation of the next
    // document.
    EXPECT_EQ(take_activations(), (std::vector<activation>{{b, true}}));
    // The palette is still visible, yet it does not inherit the activation: with no visible
    // document left, the active window is null.
    set_window_visible(b, false);
    EXPECT_EQ(get_active_window(), nullptr);
    EXPECT_EQ(take_activations(), (std::vector<activation>{{b, false}}));
}

TEST_F(WindowsTest, ClickOnABackWindowActivatesIt) {
    WindowPtr a = make_window(100, 100, 300, 300);
    WindowPtr b = make_window(400, 100, 600, 300);
    // Drops the events from making the two windows, so the next call sees just those of the click.
    take_activations();
    // (150, 150) is inside a alone, as b starts at 400 across.
    display::inject_mouse_down(150, 150);
    display::inject_mouse_up(150, 150);
    EXPECT_EQ(take_activations(), (std::vector<activation>{{b, false}, {a, true}}));
    EXPECT_EQ(get_window_list(), a);
    // A press on a palette brings it forward among the palettes and leaves the active document alone.
    WindowPtr p1 = make_window(700, 100, 800, 200, floating_definition);
    WindowPtr p2 = make_window(750, 150, 850, 250, floating_definition);
    take_activations();
    // The palettes overlap from 750 across and 150 down. (710, 110) hits p1 alone, which starts
    // out behind p2.
    display::inject_mouse_down(710, 110);
    display::inject_mouse_up(710, 110);
    EXPECT_TRUE(take_activations().empty());
    EXPECT_EQ(get_window_list(), p1);
    EXPECT_EQ(get_window_list()->next, p2);
    EXPECT_EQ(get_active_window(), a);
}

TEST_F(WindowsTest, VisibleRegionLeavesOutWindowsInFront) {
    WindowPtr back = make_window(100, 100, 400, 400);
    WindowPtr front = make_window(300, 300, 600, 600);
    ASSERT_NE(front, nullptr);
    RgnHandle vis = get_window_visible_region(back);
    // Local points of the back window: the content's top-left is (0, 0).
    EXPECT_TRUE(is_point_in_region(Point{50, 50}, vis));
    // Local (250, 250) is (350, 350) on the screen, inside the front window, which begins at (300,
    // 300).
    EXPECT_FALSE(is_point_in_region(Point{250, 250}, vis));
    // Both points lie above the front window's content, but its title bar reaches up by an amount
    // not fixed here, so one visible point is enough.
    EXPECT_TRUE(is_point_in_region(Point{150, 250}, vis) || is_point_in_region(Point{50, 250}, vis));
    Rect b;
    get_region_bounds(vis, &b);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);

    set_window_visible(back, false);
    // A hidden window has nothing visible, whatever its position or the windows in front of it.
    EXPECT_TRUE(is_empty_region(get_window_visible_region(back)));
}

TEST_F(WindowsTest, BoundsAndPortRectDescribeTheContent) {
    WindowPtr w = make_window(200, 150, 500, 400);
    Rect content, whole, port;
    get_window_bounds(w, window_bounds_content, &content);
    get_window_bounds(w, window_bounds_with_frame, &whole);
    get_window_port_rect(w, &port);
    EXPECT_EQ(content.left, 200);
    EXPECT_EQ(content.top, 150);
    EXPECT_EQ(content.right, 500);
    EXPECT_EQ(content.bottom, 400);
    EXPECT_LT(whole.top, content.top); // the title bar lies above the content
    // The port rectangle has the size of the content, 500 - 200 by 400 - 150, without the frame.
    EXPECT_EQ(port.right - port.left, 300);
    EXPECT_EQ(port.bottom - port.top, 250);

    // The position given is that of the content's top-left corner, not of the outer frame.
    move_window(w, 250, 160, false);
    get_window_bounds(w, window_bounds_content, &content);
    EXPECT_EQ(content.left, 250);
    EXPECT_EQ(content.top, 160);
    size_window(w, 100, 80);
    get_window_bounds(w, window_bounds_content, &content);
    // The new size counts from the moved corner: 250 + 100 = 350 across and 160 + 80 = 240 down.
    EXPECT_EQ(content.right, 350);
    EXPECT_EQ(content.bottom, 240);
    get_window_port_rect(w, &port);
    // Port coordinates start at zero, so the right and bottom edges equal the new width and height
    // even after the move.
    EXPECT_EQ(port.right, 100);
    EXPECT_EQ(port.bottom, 80);
}

TEST_F(WindowsTest, PortConvertsBetweenGlobalAndLocal) {
    WindowPtr w = make_window(200, 150, 500, 400);
    saved_port keep;
    // The conversions work through the current port, so it has to be set before them. Local (v 10,
    // h 20) in a window at 200 across and 150 down gives v 160 and h 220.
    set_port(w);
    Point p{10, 20};
    local_to_global(&p);
    EXPECT_EQ(p.v, 160);
    EXPECT_EQ(p.h, 220);
    global_to_local(&p);
    EXPECT_EQ(p.v, 10);
    EXPECT_EQ(p.h, 20);
}

TEST_F(WindowsTest, TitlesAndUserData) {
    WindowPtr w = make_window(200, 150, 500, 400);
    Str255 title;
    get_window_title(w, title);
    // The first byte holds the length and the text follows from title + 1.
    EXPECT_EQ(title[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), 3), "Doc");
    // The leading byte 7 is the length of "Picture" and has to change with the text.
    static const unsigned char renamed[] = "\x07"
                                           "Picture";
    set_window_title(w, renamed);
    get_window_title(w, title);
    EXPECT_EQ(pstring_text(title), "Picture");
    int record = 0;
    set_window_user_data(w, &record);
    EXPECT_EQ(get_window_user_data(w), &record);
    EXPECT_EQ(get_window_from_native(w->native), w);
    // The frame is a native window but not one of the layer's, so the lookup gives null.
    EXPECT_EQ(get_window_from_native(frame), nullptr);
}

TEST_F(WindowsTest, UpdatesCollectUntilDrawn) {
    WindowPtr w = make_window(200, 150, 500, 400);
    event_record e;
    // A new visible window needs drawing whole.
    ASSERT_TRUE(get_next_event(event_mask(update_event), &e));
    EXPECT_EQ(event_window(e), w);
    RgnHandle area = new_region();
    get_window_update_region(w, area);
    EXPECT_TRUE(is_point_in_region(Point{0, 0}, area));
    // The last pixel of a content 300 wide and 250 high, which shows the whole area is waiting to
    // be drawn.
    EXPECT_TRUE(is_point_in_region(Point{249, 299}, area));
    // Updates repeat until the window is drawn.
    ASSERT_TRUE(get_next_event(event_mask(update_event), &e));
    // The pending area is settled when the update begins, so no event comes even before
    // end_window_update.
    begin_window_update(w);
    EXPECT_FALSE(get_next_event(event_mask(update_event), &e));
    end_window_update(w);
    EXPECT_FALSE(get_next_event(event_mask(update_event), &e));

    // A native invalidation reaches the layer through the window procedure's paint message.
    RECT r{10, 20, 30, 40};
    InvalidateRect(w->native, &r, FALSE);
    ASSERT_TRUE(get_next_event(event_mask(update_event), &e));
    EXPECT_EQ(event_window(e), w);
    get_window_update_region(w, area);
    EXPECT_TRUE(is_point_in_region(Point{25, 15}, area));
    EXPECT_FALSE(is_point_in_region(Point{100, 100}, area));
    // Marking the whole port as valid ends the pending update without any drawing.
    validate_window_rect(w, &w->port_rect);
    EXPECT_FALSE(get_next_event(event_mask(update_event), &e));

    // Hidden windows are not drawn.
    invalidate_window_rect(w, &w->port_rect);
    set_window_visible(w, false);
    EXPECT_FALSE(get_next_event(event_mask(update_event), &e));
    dispose_region(area);
}

TEST_F(WindowsTest, DragWindowFollowsTheMouseWithinBounds) {
    WindowPtr w = make_window(200, 150, 500, 400);
    // Clears the events from making the window, so the waits below meet just the injected input.
    drain();
    POINT grip = point_with_hit(w, HTCAPTION);
    ASSERT_GE(grip.x, 0);
    // right_of_grip: the bounds end that far right of the press (0: the whole screen).
    struct {
        const char* name;
        int dx, dy;
        int right_of_grip;
        int moved_x, moved_y;
    } const cases[] = {
        {"free", 50, 30, 0, 50, 30},
        {"pinned", 400, 0, 100, 99, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rect before;
        get_window_bounds(w, window_bounds_content, &before);
        // Looked up again for each case, because the case before has moved the window.
        grip = point_with_hit(w, HTCAPTION);
        Rect bounds{0, 0, 800, int16_t(c.right_of_grip ? grip.x + c.right_of_grip : 1280)};
        // The whole gesture is queued before drag_window is called, since that call follows the
        // mouse itself and needs the release to finish.
        display::inject_mouse_down(grip.x, grip.y);
        display::inject_mouse_move(grip.x + c.dx / 2, grip.y + c.dy / 2, display::button_left);
        display::inject_mouse_move(grip.x + c.dx, grip.y + c.dy, display::button_left);
        display::inject_mouse_up(grip.x + c.dx, grip.y + c.dy);
        event_record e;
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        WindowPtr found = nullptr;
        ASSERT_EQ(find_window(e.where, &found), in_drag);
        drag_window(found, e.where, &bounds);
        Rect after;
        get_window_bounds(w, window_bounds_content, &after);
        EXPECT_EQ(after.left - before.left, c.moved_x);
        EXPECT_EQ(after.top - before.top, c.moved_y);
        // The release belonged to the drag.
        EXPECT_FALSE(get_next_event(event_mask(mouse_up_event), &e));
    }
}

TEST_F(WindowsTest, GoAwayCountsOnlyAReleaseInsideTheBox) {
    WindowPtr w = make_window(200, 150, 500, 400);
    drain();
    struct {
        const char* name;
        int release_dx;
        bool closes;
    } const cases[] = {{"released inside", 0, true}, {"released outside", -150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        POINT box = point_with_hit(w, HTCLOSE);
        ASSERT_GE(box.x, 0);
        display::inject_mouse_down(box.x, box.y);
        // With an offset of -150 the release lands well to the left of the box, while the press
        // stays inside it in both cases.
        display::inject_mouse_up(box.x + c.release_dx, box.y);
        event_record e;
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        WindowPtr found = nullptr;
        ASSERT_EQ(find_window(e.where, &found), in_go_away);
        EXPECT_EQ(track_go_away(found, e.where), c.closes);
        // Tracking uses up the release whether or not the window is to close.
        EXPECT_FALSE(get_next_event(event_mask(mouse_up_event), &e));
    }
}

TEST_F(WindowsTest, NativeMenuCommandsArriveAsMenuBarPresses) {
    // The high byte of a command is the menu and the low byte the item, so 0x8102 gives menu 0x81,
    // item 2. Command 0 and 0xFFFF do not follow this split and have fixed results.
    const struct {
        uint32_t command;
        int32_t choice;
    } choices[] = {
        {0x8102, (0x81 << 16) | 2}, {0, (1 << 16) | 1}, {0xFFFF, 0xFFFF}, {0x8203, (0x82 << 16) | 3}};
    for (const auto& c : choices)
        EXPECT_EQ(menu_choice_of_command(c.command), c.choice) << c.command;

    // The command turns into a mouse-down event whose point find_window reports as the menu bar.
    // menu_select then returns the stored choice for that point without any tracking.
    SendMessageA(frame, WM_COMMAND, 0x8102, 0);
    event_record e;
    ASSERT_TRUE(wait_next_event(every_event, &e, 0, nullptr));
    ASSERT_EQ(e.kind, mouse_down_event);
    EXPECT_EQ(find_window(e.where, nullptr), in_menu_bar);
    EXPECT_EQ(menu_select(e.where), (0x81 << 16) | 2);
    // Once taken, the same point is no longer the menu bar.
    EXPECT_EQ(find_window(e.where, nullptr), in_desktop);

    // A press dropped unanswered (an abort check clears presses) leaves later commands intact.
    SendMessageA(frame, WM_COMMAND, 0x8101, 0);
    SendMessageA(frame, WM_COMMAND, 0x8203, 0);
    // Takes the press of the first command and drops it; the second press must still lead to its
    // own choice, menu 0x82, item 3.
    ASSERT_TRUE(get_next_event(event_mask(mouse_down_event), &e));
    ASSERT_TRUE(get_next_event(event_mask(mouse_down_event), &e));
    EXPECT_EQ(find_window(e.where, nullptr), in_menu_bar);
    EXPECT_EQ(menu_select(e.where), (0x82 << 16) | 3);
}

TEST_F(WindowsTest, MenuTrackingReleasedOffTheMenuChoosesNothing) {
    RECT title;
    ASSERT_TRUE(win32_menu_bar_title_rect(frame, 0, &title));
    Point press{int16_t((title.top + title.bottom) / 2), int16_t((title.left + title.right) / 2)};
    display::inject_mouse_down(press.h, press.v);
    // The release is already queued when menu_select starts tracking, and it lies far from the
    // menu, so the result is 0.
    display::inject_mouse_up(1000, 700);
    event_record e;
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
    ASSERT_EQ(find_window(e.where, nullptr), in_menu_bar);
    EXPECT_EQ(menu_select(e.where), 0);
    highlight_menu(0);
    EXPECT_EQ(get_highlighted_menu(), 0);
}

TEST_F(WindowsTest, DestroyingTheFrameShutsTheLayerDown) {
    WindowPtr a = make_window(100, 100, 300, 300);
    make_window(150, 150, 350, 350, floating_definition);
    // The native handle is read out before the frame goes, so the later check needs nothing from
    // a.
    HWND native = a->native;
    DestroyWindow(frame);
    EXPECT_FALSE(is_window_layer_started());
    EXPECT_EQ(get_window_list(), nullptr);
    EXPECT_FALSE(IsWindow(native));
    event_record e;
    // With the layer shut down, waiting returns false at once and no event is left over.
    EXPECT_FALSE(wait_next_event(every_event, &e, 0, nullptr));
}

// The program runs with its documents as MDI children; the client's own idea of the active child follows
// the layer's, and a press on a back document activates it through the native activation.
struct MdiWindowsTest : LayerFixture {
    // The flag is set in the constructor because googletest runs that before SetUp.
    MdiWindowsTest() { mdi = true; }
};

TEST_F(MdiWindowsTest, DocumentsAreMdiChildrenThatFollowTheLayer) {
    WindowPtr a = make_window(100, 100, 300, 300);
    EXPECT_EQ(take_activations(), (std::vector<activation>{{a, true}}));
    WindowPtr b = make_window(400, 100, 600, 300);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(GetWindowLongA(a->native, GWL_EXSTYLE) & WS_EX_MDICHILD);
    // MDI documents are children of the client window, not of the frame.
    EXPECT_EQ(GetParent(a->native), client);
    EXPECT_EQ(take_activations(), (std::vector<activation>{{a, false}, {b, true}}));

    activate_window(a);
    EXPECT_EQ(take_activations(), (std::vector<activation>{{b, false}, {a, true}}));
    // Asks the client for its active child, to show that activating through the layer also reaches
    // the native side.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), a->native);

    // (450, 150) lies in b alone. Here the change starts with a press, and both the layer and the
    // client must end up with b active.
    display::inject_mouse_down(450, 150);
    display::inject_mouse_up(450, 150);
    EXPECT_EQ(take_activations(), (std::vector<activation>{{a, false}, {b, true}}));
    EXPECT_EQ(get_active_window(), b);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), b->native);

    WindowPtr found = nullptr;
    // The inactive document is still found under the mouse, so hit testing does not depend on
    // which child is active.
    EXPECT_EQ(find_window(Point{150, 150}, &found), in_content);
    EXPECT_EQ(found, a);
    POINT box = point_with_hit(b, HTCLOSE);
    ASSERT_GE(box.x, 0);
    EXPECT_EQ(find_window(global_of(box), &found), in_go_away);
    EXPECT_EQ(found, b);
}

} // namespace
