// Document windows as the program opens them: the size a picture gets in the document area, the frame's
// scroll bars and their values, new untitled documents and what happens when no window can be made,
// the current document through opening and closing, and scrolling by presses on the bars injected into
// the headless presenter. The window is written to document-windows/ under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/document_zoom.h"
#include "AppShell/mouse_down.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_scrolling.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/center_image.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/evt_fixture.h"
#include "view_test_support.h"

namespace {

// ---- window sizes by the size factors ----

struct size_case {
    // The name is streamed into every expectation of the loop below, so that a failing row can be
    // told from the others.
    const char* name;
    int height, width;      // the picture
    int expect_h, expect_w; // the window's content
};

// Checks document_window_rect alone, with no window open: a picture's size and the bars' thickness
// go in, and a content rectangle at the corner of the largest one comes out. The expected figures
// include 15 pixels for a bar on both axes.
TEST(DocumentWindowSize, FirstFactorThatFitsGivesTheSize) {
    // Rect is written top, left, bottom, right, so this is 700 high and 1000 wide, with different
    // top and left values to show up a swap of the two.
    const Rect largest{10, 20, 710, 1020}; // 1000 x 700
    // In the two thirds row, 900 x 1200 becomes 600 x 800, plus 15 for the bars: 615 x 815. Three
    // quarters would also have fitted, at 690 x 915, so the factors are a fixed set and not the
    // best possible fit. The twentieth gives 12000 / 20 + 15 = 615 and 19000 / 20 + 15 = 965. At
    // that factor 30000 still needs 1515, so the last row gets the whole area.
    const size_case cases[] = {
        {"fits whole", 400, 600, 415, 615},
        {"two thirds", 900, 1200, 615, 815},
        {"a quarter (a third needs 1015 of 1000)", 2000, 3000, 515, 765},
        {"small picture gets the smallest window", 50, 50, 100, 100},
        {"thin picture keeps 100 of height", 10, 900, 100, 915},
        {"a twentieth", 12000, 19000, 615, 965},
        {"none fits: the whole area", 30000, 30000, 700, 1000},
    };
    for (const size_case& k : cases) {
        // Height goes in before width here, as it does in new_canvas, while create_new_document
        // and size_window take the width first.
        const Rect r = document_window_rect(largest, k.height, k.width, 15, 15);
        EXPECT_EQ(r.top, largest.top) << k.name;
        EXPECT_EQ(r.left, largest.left) << k.name;
        EXPECT_EQ(r.bottom - r.top, k.expect_h) << k.name;
        EXPECT_EQ(r.right - r.left, k.expect_w) << k.name;
    }
}

// ---- opened windows ----

// The layer over a frame whose window procedures forward native input as the program's do.
class DocumentWindows : public evt_test::LayerFixture {
  protected:
    void SetUp() override {
        // A fatal assertion inside a helper leaves just that helper. The wrapper makes SetUp stop
        // as well, so that the layer is not started without its library.
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        evt_test::LayerFixture::SetUp();
        // Silencing is state shared by the whole process. A test that turns it on and then stops
        // at a fatal assertion would otherwise hand it on to the next one.
        set_alerts_silenced(false);
        dar_input::clear_queue();
    }
    void TearDown() override {
        // Events still waiting refer to windows that are about to go, so they are dropped before
        // the windows are.
        dar_input::clear_queue();
        // The loop ends because closing and disposing a document takes it off the list. The window
        // goes first: its record holds a pointer to the canvas, which must still exist while the
        // window is being closed.
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_layer(c);
        }
        // The loop variable is a reference to the pointer, so the slots themselves are cleared. A
        // test that filled a slot by hand and stopped early leaves nothing here for the next one.
        for (canvas*& c : window_menu_documents)
            c = nullptr;
        current_canvas = nullptr;
        // The numbering test expects its first document to end in -1, whichever tests ran before
        // it in the process.
        untitled_counter = 1;
        // The current port may be one of the windows disposed of next, so it is let go first.
        set_port(nullptr);
        dispose_all_windows();
        evt_test::LayerFixture::TearDown();
    }
    // Opens a white picture, height before width. On success the document is on the open list and
    // TearDown disposes of it. On failure the result is nullptr and nothing is left to release.
    canvas* open(int16_t height, int16_t width) {
        canvas* c = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
        // A refused window leaves the canvas with the caller, so it has to be disposed of here.
        if (c && !open_document_window(c)) {
            dispose_layer(c);
            return nullptr;
        }
        return c;
    }
    static layer_window* window_of(const canvas* c) { return static_cast<layer_window*>(c->window); }
    // The press and release at a local point of the document window, handled as the main loop does.
    static void click(const canvas* c, Point local) {
        // The display takes positions on the screen, while the bars and the picture rectangles are
        // in the window's own coordinates. The port's origin is the difference between the two.
        const Point origin = port_global_origin(window_of(c));
        const int x = origin.h + local.h, y = origin.v + local.v;
        display::inject_mouse_move(x, y, 0, 0);
        display::inject_mouse_down(x, y, display::button_left, 0);
        // The release is queued before the press is handled. handle_mouse_down runs on this same
        // thread, so once it has started the test has no chance to inject anything more.
        display::inject_mouse_up(x, y, display::button_left, 0);
        event_record e{};
        // The mask picks the press and leaves the other events in the queue. A failure here
        // returns from this helper alone, which is why the tests call it inside
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        handle_mouse_down(&e, 1);
    }
    // A press at one point, released at another.
    static void drag(const canvas* c, Point from, Point to) {
        const Point origin = port_global_origin(window_of(c));
        display::inject_mouse_move(origin.h + from.h, origin.v + from.v, 0, 0);
        display::inject_mouse_down(origin.h + from.h, origin.v + from.v, display::button_left, 0);
        // This move passes button_left where the first one passes 0, so it counts as a move with
        // the button held down. The whole gesture is in the queue before the press is handled.
        display::inject_mouse_move(origin.h + to.h, origin.v + to.v, display::button_left, 0);
        display::inject_mouse_up(origin.h + to.h, origin.v + to.v, display::button_left, 0);
        event_record e{};
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
        handle_mouse_down(&e, 1);
    }
};

TEST_F(DocumentWindows, AWindowGetsTheSizeItsPictureFitsInTheDocumentArea) {
    Rect area{};
    get_document_area(&area);
    // The area has to leave room for more than the smallest window, which is 100 pixels wide, or
    // the sizes below would not show the fitting.
    ASSERT_GT(area.right - area.left, 200);
    canvas* c = open(2000, 3000);
    ASSERT_NE(c, nullptr);
    Rect largest = area;
    largest.top += 1;
    largest.left += 1;
    // document_window_rect works out the content, but the outer window has to fit too. So the
    // width gives up both side borders and the height also gives up the caption, plus one pixel of
    // gap on each axis.
    largest.right -= 2 * GetSystemMetrics(SM_CXFRAME) + 1;
    largest.bottom -= 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 1;
    const Rect expected = document_window_rect(largest, 2000, 3000, GetSystemMetrics(SM_CXVSCROLL),
                                               GetSystemMetrics(SM_CYHSCROLL));
    Rect content{}, outer{};
    get_window_bounds(window_of(c), window_bounds_content, &content);
    get_window_bounds(window_of(c), window_bounds_with_frame, &outer);
    // The whole window, caption and frame included, stands at the corner.
    EXPECT_EQ(outer.top, expected.top);
    // The rectangle's size is meant for the content, yet its corner is where the outer frame goes.
    // That is why the outer bounds are compared here and the content's are not.
    EXPECT_EQ(outer.left, expected.left);
    EXPECT_GE(content.top, area.top);
    // Then the picture is zoomed to fit the picture area of that window, and the window to the picture.
    const double fit = std::min((expected.right - expected.left - 15) / 3000.0,
                                (expected.bottom - expected.top - 15) / 2000.0);
    // zoom is a fixed-point number with 16 fraction bits, so 65536 is full size. The tighter of
    // the two axes decides the fit, hence the minimum above.
    EXPECT_NEAR(c->zoom / 65536.0, fit, 0.001);
    // The window closes in on the zoomed picture, so it may end up smaller than the rectangle
    // first chosen. At a zoom of exactly a quarter, 2000 x 3000 would give 500 + 15 by 750 + 15.
    EXPECT_EQ(content.bottom - content.top, std::lround(2000 * (c->zoom / 65536.0)) + 15);
    EXPECT_EQ(content.right - content.left, std::lround(3000 * (c->zoom / 65536.0)) + 15);
    EXPECT_LE(content.right - content.left, expected.right - expected.left);
    // A second document opens at the same corner: windows are not staggered.
    canvas* d = open(50, 50);
    ASSERT_NE(d, nullptr);
    Rect second{};
    get_window_bounds(window_of(d), window_bounds_content, &second);
    EXPECT_EQ(second.top, content.top);
    EXPECT_EQ(second.left, content.left);
    // The picture needs just 50 + 15 = 65 pixels, so the smallest size of 100 applies on both
    // axes.
    EXPECT_EQ(second.bottom - second.top, 100);
    EXPECT_EQ(second.right - second.left, 100);
}

TEST_F(DocumentWindows, TheFrameLaysOutBarsContentAndView) {
    canvas* c = open(600, 800);
    ASSERT_NE(c, nullptr);
    layer_window* w = window_of(c);
    Rect port{};
    get_window_port_rect(w, &port);
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(w, &horizontal, &vertical);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    // Vertical bar below the two top-right buttons; horizontal bar right of the button strip.
    EXPECT_EQ(vertical->bounds.left, port.right - 15);
    EXPECT_EQ(vertical->bounds.top, port.top + 29);
    // The bar starts 15 pixels in from the edge but is 16 wide, so its last column falls just
    // outside the port. The horizontal bar does the same with its last row.
    EXPECT_EQ(vertical->bounds.right - vertical->bounds.left, 16);
    // The 29 pixels belong to the buttons above the bar and the 15 to the corner below it. A
    // window 615 high leaves 571 for the bar.
    EXPECT_EQ(vertical->bounds.bottom - vertical->bounds.top, port.bottom - port.top - 29 - 15);
    EXPECT_EQ(horizontal->bounds.left, port.left + 238);
    EXPECT_EQ(horizontal->bounds.top, port.bottom - 15);
    EXPECT_EQ(horizontal->bounds.right - horizontal->bounds.left, port.right - port.left - 238 - 15);
    EXPECT_EQ(horizontal->bounds.bottom - horizontal->bounds.top, 16);
    // The view is the port less the two 15-pixel strips. The button strip shares the bottom one,
    // so it takes nothing more from the picture.
    const Rect expected_content{0, 0, static_cast<int16_t>(port.bottom - 15),
                                static_cast<int16_t>(port.right - 15)};
    EXPECT_EQ(c->content_rect.top, expected_content.top);
    EXPECT_EQ(c->content_rect.bottom, expected_content.bottom);
    EXPECT_EQ(c->content_rect.right, expected_content.right);
    EXPECT_EQ(c->zoom, 0x10000);
    // Index 0 is the horizontal position and index 1 the vertical, both in picture pixels with 16
    // fraction bits. A picture 800 wide and 600 high has its middle at 400, 300.
    EXPECT_EQ(c->view_centre[0], 400 << 16);
    EXPECT_EQ(c->view_centre[1], 300 << 16);
    // The bars follow the scroll space: the picture with 40 % margins, less what is visible.
    const int32_t h = c->content_rect.bottom - c->content_rect.top;
    const int32_t wd = c->content_rect.right - c->content_rect.left;
    // With a view 600 high the margin is 600 * 4 / 10 = 240 at either end, so the scroll space is
    // 600 + 480 = 1080 and the bar's maximum is 1080 - 600 = 480. A picture that fits its window
    // can therefore still be scrolled.
    EXPECT_EQ(c->view_height, 600 + 2 * (h * 4 / 10));
    EXPECT_EQ(c->view_width, 800 + 2 * (wd * 4 / 10));
    EXPECT_EQ(get_control_maximum(vertical), std::max(0, c->view_height - h));
    EXPECT_EQ(get_control_maximum(horizontal), std::max(0, c->view_width - wd));
    // Comparing the bar with visible_top directly holds where scroll_scale is 1. The tests that
    // work at other zooms convert between the two.
    EXPECT_EQ(get_control_value(vertical), c->visible_top);
    EXPECT_EQ(get_control_value(horizontal), c->visible_left);
    // Listed, current, in the Window menu.
    EXPECT_EQ(current_canvas, c);
    EXPECT_EQ(current_document_window, w);
    EXPECT_EQ(window_menu_documents[0], c);
    EXPECT_TRUE(is_document_window(w));
    EXPECT_EQ(get_window_record(w)->kind_data.document, c);
}

struct layout_case {
    const char* name;
    bool lab;
    // Width comes first here, matching the order of size_window's arguments and not that of
    // new_canvas.
    int16_t width, height; // the window's content
};

TEST_F(DocumentWindows, BarLayoutByWindowSizeAndKind) {
    const layout_case cases[] = {
        {"ordinary, wide", false, 900, 500},    {"ordinary, tall", false, 400, 700},
        {"ordinary, small", false, 300, 120},   {"brush lab", true, 1000, 700},
        {"brush lab, larger", true, 1100, 760},
    };
    for (const layout_case& k : cases) {
        canvas* c = new_canvas(200, 200, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        // The flag is set before the window is opened, because opening already sizes the window by
        // it and decides whether the document enters the Window menu.
        c->is_brush_lab = k.lab ? 1 : 0;
        ASSERT_TRUE(open_document_window(c)) << k.name;
        size_window(window_of(c), k.width, k.height);
        // The bars and the content rectangle are worked out again from the new port by this call,
        // so everything below has to be read after it.
        document_window_resized(get_window_record(window_of(c)));
        // These are the lab's insets at the top, left, bottom and right; an ordinary window has
        // none. A lab window of 1000 x 700 puts the vertical bar at 1000 - 9 - 15 = 976 with a
        // length of 700 - 34 - 34 - 15 = 617, and the horizontal one at 380 with a length of 596.
        const int t = k.lab ? 34 : 0, l = k.lab ? 380 : 0, b = k.lab ? 34 : 0, r = k.lab ? 9 : 0;
        // m switches the room for the buttons on and off: an ordinary window keeps 29 pixels above
        // the vertical bar and 238 left of the horizontal one, the lab keeps neither. At 300 x 120
        // that leaves a horizontal bar of just 300 - 238 - 15 = 47 pixels.
        const int m = k.lab ? 0 : 1, thickness = k.lab ? 15 : 16;
        ControlHandle horizontal = nullptr, vertical = nullptr;
        find_document_scroll_bars(window_of(c), &horizontal, &vertical);
        ASSERT_TRUE(horizontal && vertical) << k.name;
        EXPECT_EQ(vertical->bounds.left, k.width - r - 15) << k.name;
        EXPECT_EQ(vertical->bounds.top, t + 29 * m) << k.name;
        EXPECT_EQ(vertical->bounds.right - vertical->bounds.left, thickness) << k.name;
        EXPECT_EQ(vertical->bounds.bottom - vertical->bounds.top, k.height - b - t - 29 * m - 15) << k.name;
        EXPECT_EQ(horizontal->bounds.left, l + 238 * m) << k.name;
        EXPECT_EQ(horizontal->bounds.top, k.height - b - 15) << k.name;
        EXPECT_EQ(horizontal->bounds.right - horizontal->bounds.left, k.width - r - 238 * m - l - 15)
            << k.name;
        EXPECT_EQ(horizontal->bounds.bottom - horizontal->bounds.top, thickness) << k.name;
        EXPECT_EQ(c->content_rect.top, t) << k.name;
        EXPECT_EQ(c->content_rect.left, l) << k.name;
        EXPECT_EQ(c->content_rect.bottom, k.height - b - 15) << k.name;
        EXPECT_EQ(c->content_rect.right, k.width - r - 15) << k.name;
        // The view centre shows at the middle of the picture area.
        EXPECT_EQ(c->view_anchor[0], ((l * 2 + (k.width - l - r - 15)) << 16) / 2) << k.name;
        // Twice the start plus the length, halved, is the middle. The shift comes before the
        // division so that a half pixel survives: in the 700-high lab window, (68 + 617) / 2 gives
        // 342.5.
        EXPECT_EQ(c->view_anchor[1], ((t * 2 + (k.height - t - b - 15)) << 16) / 2) << k.name;
        // Closing and disposing inside the loop lets the next row start with no other document
        // open.
        close_document_window(c);
        dispose_layer(c);
    }
}

TEST_F(DocumentWindows, UntitledDocumentsAreNumberedFromOne) {
    Str255 item{};
    // The expected names are built from the program's own string resource, so the test holds
    // whatever text that item contains.
    get_indexed_pstring(item, kMessageList, 6);
    const std::string base = pstring_text(item);
    // Width comes before height in this call, as the checks of 300 and 200 below confirm. The last
    // argument asks for a brush lab document when it is 1.
    ASSERT_TRUE(create_new_document(300, 200, 72.0, 1, 1, 1, 0x00FFEEDD, 0));
    ASSERT_TRUE(create_new_document(300, 200, 72.0, 1, 1, 1, 0x00FFEEDD, 0));
    ASSERT_EQ(open_document_list().size(), 2u);
    EXPECT_EQ(pstring_text(open_document_list()[0]->file_name), base + "-1");
    EXPECT_EQ(pstring_text(open_document_list()[1]->file_name), base + "-2");
    const canvas* c = open_document_list()[1];
    EXPECT_EQ(c->width, 300);
    EXPECT_EQ(c->height, 200);
    EXPECT_EQ(c->paper_color, 0x00FFEEDDu);
    EXPECT_FLOAT_EQ(c->canvas_resolution, 72.0f);
    EXPECT_EQ(current_canvas, c);
    EXPECT_EQ(window_menu_documents[1], c);
    // The counter holds the next number to give out, so after -1 and -2 it stands at 3.
    EXPECT_EQ(untitled_counter, 3);
    // A brush lab document takes its own name and no number.
    ASSERT_TRUE(create_new_document(300, 200, 72.0, 1, 1, 1, 0x00FFFFFF, 1));
    EXPECT_EQ(untitled_counter, 3);
    ASSERT_EQ(open_document_list().size(), 3u);
    EXPECT_EQ(open_document_list()[2]->is_brush_lab, 1);
    Str255 lab{};
    get_indexed_pstring(lab, 800, 1);
    // The expected name is cut to 63 characters, the most this check allows the canvas to keep of
    // the resource's text.
    EXPECT_EQ(pstring_text(open_document_list()[2]->file_name), pstring_text(lab).substr(0, 63));
    // The lab document is on the open list but takes no slot in the Window menu.
    EXPECT_EQ(window_menu_documents[2], nullptr);
}

TEST_F(DocumentWindows, ANewDocumentWithoutAWindowIsDisposedAndReported) {
    // The Window menu is full: the window is refused, so the new canvas must not stay behind.
    canvas* holder = new_canvas(10, 10, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(holder, nullptr);
    // Entries are kept packed from the front, so an occupied last slot means that the menu is
    // full, even though the earlier slots are empty here. The holder has no window and is not on
    // the open list, so TearDown would not release it.
    window_menu_documents[kMaxWindowDocuments - 1] = holder;
    // Silenced, each message the user would see is one beep.
    set_alerts_silenced(true);
    // The count runs on over the life of the process, so the test compares it with its value just
    // before the call.
    const uint32_t before = beep_count();
    EXPECT_FALSE(create_new_document(300, 200, 72.0, 1, 1, 1, 0x00FFFFFF, 0));
    EXPECT_EQ(beep_count(), before + 1) << "one message: no memory for the document";
    // A refusal has to undo everything done before it: the list, both current pointers and the
    // layer's window list are as they were before the call.
    EXPECT_TRUE(open_document_list().empty());
    EXPECT_EQ(current_canvas, nullptr);
    EXPECT_EQ(current_document_window, nullptr);
    EXPECT_EQ(get_window_list(), nullptr);
    // open_document_window itself refuses without a message and leaves the canvas to its caller.
    canvas* c = new_canvas(20, 20, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(open_document_window(c));
    // The count has not moved since the first refusal. The message comes from create_new_document,
    // so another caller of open_document_window has to report a refusal itself.
    EXPECT_EQ(beep_count(), before + 1);
    set_alerts_silenced(false);
    EXPECT_EQ(c->window, nullptr);
    dispose_layer(c);
    // The slot is emptied before its canvas is disposed of, so that the menu does not point at
    // freed memory.
    window_menu_documents[kMaxWindowDocuments - 1] = nullptr;
    dispose_layer(holder);
}

TEST_F(DocumentWindows, ClosingMovesTheWindowMenuUpAndTheNextDocumentBecomesCurrent) {
    canvas* a = open(100, 100);
    canvas* b = open(100, 100);
    canvas* c = open(100, 100);
    ASSERT_TRUE(a && b && c);
    // Opening makes a document current, so after three openings the last one is.
    EXPECT_EQ(current_canvas, c);
    activate_document(b);
    EXPECT_EQ(current_canvas, b);
    EXPECT_EQ(current_document_window, window_of(b));
    EXPECT_TRUE(is_window_highlighted(window_of(b)));
    EXPECT_FALSE(is_window_highlighted(window_of(c)));
    // b is made the clone source so that closing it has a second reference to clear. Left set, the
    // pointer would outlive the canvas.
    clone_source_document = b;
    b->changed = 0;
    ASSERT_TRUE(close_current_document());
    EXPECT_EQ(clone_source_document, nullptr);
    EXPECT_EQ(window_menu_documents[0], a);
    // c moves from slot 2 to slot 1. Packing the entries keeps the test of the last slot a valid
    // way to tell that the menu is full.
    EXPECT_EQ(window_menu_documents[1], c);
    EXPECT_EQ(window_menu_documents[2], nullptr);
    // The front document window is the next current one.
    EXPECT_EQ(current_canvas, c);
    // Bringing b forward left the windows in the order b, c, a. With b gone c is in front,
    // although a is the first in the menu.
    EXPECT_EQ(current_document_window, window_of(c));
    ASSERT_TRUE(close_current_document());
    ASSERT_TRUE(close_current_document());
    EXPECT_TRUE(open_document_list().empty());
    EXPECT_EQ(current_canvas, nullptr);
    EXPECT_EQ(current_document_window, nullptr);
    // With no document left the call reports false and does nothing else that the test has to
    // allow for.
    EXPECT_FALSE(close_current_document());
}

TEST_F(DocumentWindows, TheCursorRegionIsThePictureAreaOfTheCurrentWindow) {
    canvas* a = open(400, 400);
    canvas* b = open(400, 400);
    ASSERT_TRUE(a && b);
    RgnHandle rgn = new_region();
    window_record* ra = get_window_record(window_of(a));
    window_record* rb = get_window_record(window_of(b));
    // Both windows stand at the same corner, so the same point lies in both pictures. The one
    // behind answers 0 because its document is not the current one.
    EXPECT_EQ(ra->cursor_region(ra, Point{10, 10}, true, rgn), 0);
    EXPECT_EQ(rb->cursor_region(rb, Point{10, 10}, true, rgn), 2);
    Rect port{}, bounds{};
    get_window_port_rect(window_of(b), &port);
    get_region_bounds(rgn, &bounds);
    EXPECT_EQ(bounds.bottom, port.bottom - 15);
    EXPECT_EQ(bounds.right, port.right - 15);
    // The answer falls from 2 to 1 when the flag is false, and also when the point is in the bar
    // strip, 5 pixels above the bottom edge. Point is written vertical first.
    EXPECT_EQ(rb->cursor_region(rb, Point{10, 10}, false, rgn), 1);
    EXPECT_EQ(rb->cursor_region(rb, Point{static_cast<int16_t>(port.bottom - 5), 10}, true, rgn), 1);
    dispose_region(rgn);
}

// ---- scrolling by the bars ----

struct scroll_case {
    const char* name;
    bool vertical;
    int16_t part;
};

TEST_F(DocumentWindows, PressesOnTheBarsScrollByTheirSteps) {
    canvas* c = open(3000, 3000);
    ASSERT_NE(c, nullptr);
    // A picture of this size opens zoomed out to fit the area. Full size gives the bars a long
    // range, so that the steps below are not cut short at an end.
    set_document_zoom(0x10000, nullptr);
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(window_of(c), &horizontal, &vertical);
    ASSERT_TRUE(horizontal && vertical);
    const int32_t height = c->content_rect.bottom - c->content_rect.top;
    const int32_t width = c->content_rect.right - c->content_rect.left;
    const scroll_case cases[] = {
        {"down arrow", true, in_down_button},   {"up arrow", true, in_up_button},
        {"page down", true, in_page_down},      {"page up", true, in_page_up},
        {"right arrow", false, in_down_button}, {"left arrow", false, in_up_button},
        {"page right", false, in_page_down},    {"page left", false, in_page_up},
    };
    // The rows come in opposite pairs, so the view returns to about where it was and the thumb
    // stays near the middle. The page presses rely on that: they need free track on both sides of
    // the thumb.
    for (const scroll_case& k : cases) {
        ControlHandle bar = k.vertical ? vertical : horizontal;
        const int32_t extent = k.vertical ? height : width;
        int32_t step = 0;
        switch (k.part) {
        case in_up_button:
            step = -8;
            break;
        case in_down_button:
            step = 8;
            break;
        case in_page_up:
            // An odd view pages up by one more than it pages down. For 601, -601 / 2 is cut to
            // -300 and the odd bit makes it -301, while paging down gives 300. Below 16 the step
            // is raised to 16 in either direction.
            step = std::min(-extent / 2 - (extent & 1), -16);
            break;
        default:
            step = std::max(extent / 2, 16);
            break;
        }
        const Rect& b = bar->bounds;
        const int16_t along =
            k.vertical ? static_cast<int16_t>(b.bottom - b.top) : static_cast<int16_t>(b.right - b.left);
        // Arrows at the ends; the page areas between an arrow and the thumb, which sits mid-bar.
        int16_t at = 0;
        if (k.part == in_up_button) at = 5;
        if (k.part == in_down_button) at = static_cast<int16_t>(along - 5);
        // An arrow takes 16 pixels at the end of the bar, so 5 lies inside it and 20 lies just
        // past it.
        if (k.part == in_page_up) at = 20;
        if (k.part == in_page_down) at = static_cast<int16_t>(along - 20);
        const Point p = k.vertical
                            ? Point{static_cast<int16_t>(b.top + at), static_cast<int16_t>(b.left + 7)}
                            : Point{static_cast<int16_t>(b.top + 7), static_cast<int16_t>(b.left + at)};
        ControlHandle hit = nullptr;
        // The hit is checked before the press. If the thumb had drifted over the point, the
        // failure would name the wrong part here and not show up as a puzzling scroll distance.
        ASSERT_EQ(find_control(p, window_of(c), &hit), k.part) << k.name;
        const int16_t value = get_control_value(bar);
        const int32_t top = c->visible_top, left = c->visible_left;
        ASSERT_NO_FATAL_FAILURE(click(c, p));
        EXPECT_EQ(get_control_value(bar), value + step) << k.name;
        // The bar counts in its own units and scroll_scale turns them into units of the view. The
        // axis that was not pressed must stay exactly where it was.
        const int32_t moved = (get_control_value(bar) - value) * c->scroll_scale;
        EXPECT_EQ(c->visible_top, top + (k.vertical ? moved : 0)) << k.name;
        EXPECT_EQ(c->visible_left, left + (k.vertical ? 0 : moved)) << k.name;
    }
}

TEST_F(DocumentWindows, DraggingTheThumbScrollsOnceOnRelease) {
    canvas* c = open(3000, 3000);
    ASSERT_NE(c, nullptr);
    set_document_zoom(0x10000, nullptr);
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(window_of(c), &horizontal, &vertical);
    const int16_t value = get_control_value(vertical);
    const Rect& b = vertical->bounds;
    const int16_t thickness = static_cast<int16_t>(b.right - b.left);
    // Two arrows and the thumb each take one thickness, and what remains is how far the thumb can
    // move. A bar 448 long and 16 thick leaves 400.
    const int travel = (b.bottom - b.top) - 3 * thickness;
    const int range = get_control_maximum(vertical) - get_control_minimum(vertical);
    // Multiplying before dividing keeps the precision. With a travel of 400, a range of 800 and a
    // value of 400, the thumb starts 16 + 200 = 216 pixels below the top of the bar.
    const int thumb_top = b.top + thickness + (value - get_control_minimum(vertical)) * travel / range;
    const Point from{static_cast<int16_t>(thumb_top + 3), static_cast<int16_t>(b.left + 7)};
    ControlHandle hit = nullptr;
    ASSERT_EQ(find_control(from, window_of(c), &hit), in_thumb);
    const Point to{static_cast<int16_t>(from.v - 40), from.h};
    const int32_t top = c->visible_top;
    ASSERT_NO_FATAL_FAILURE(drag(c, from, to));
    const int16_t now = get_control_value(vertical);
    EXPECT_LT(now, value);
    // A drag of 40 pixels is worth 40 * range / travel units, which is 80 with a travel of 400 and
    // a range of 800. The thumb moves by whole pixels and the value is a whole number, so one unit
    // of difference is allowed.
    EXPECT_NEAR(now, value - 40.0 * range / travel, 1.0);
    EXPECT_EQ(c->visible_top, top + (now - value) * c->scroll_scale);
}

// A press and drag on a part of the native window's frame, handled as the main loop does.
void press_frame_part(WindowPtr w, LRESULT code, int dx, int dy) {
    // Borders, caption and boxes are drawn by the native window, so a point is searched for by its
    // hit-test code and not worked out from the layer's rectangles. A negative x means that none
    // was found.
    const POINT p = evt_test::LayerFixture::point_with_hit(w, code);
    ASSERT_GE(p.x, 0) << "the window shows no such part";
    display::inject_mouse_move(p.x, p.y, 0, 0);
    display::inject_mouse_down(p.x, p.y, display::button_left, 0);
    // A plain press on a box skips the move, so that nothing looks like the start of a drag.
    if (dx || dy) display::inject_mouse_move(p.x + dx, p.y + dy, display::button_left, 0);
    display::inject_mouse_up(p.x + dx, p.y + dy, display::button_left, 0);
    event_record e{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
    handle_mouse_down(&e, 1);
}

struct grow_case {
    const char* name;
    int dx, dy;
    int expect_w, expect_h; // -1: the size before plus the drag
};

TEST_F(DocumentWindows, TheSizeBoxResizesWithinLimitsAndTheFrameFollows) {
    canvas* c = open(600, 800);
    ASSERT_NE(c, nullptr);
    const grow_case cases[] = {
        {"larger", 60, 40, -1, -1},
        {"smaller", -200, -100, -1, -1},
        {"never under 32 x 32", -2000, -2000, 32, 32},
    };
    // The rows build on one another, because the size is read again before each drag. From 815 x
    // 615 they lead to 875 x 655, then 675 x 555, and then to the lower limit.
    for (const grow_case& k : cases) {
        Rect before{};
        get_window_port_rect(window_of(c), &before);
        ASSERT_NO_FATAL_FAILURE(press_frame_part(window_of(c), HTBOTTOMRIGHT, k.dx, k.dy));
        Rect after{};
        get_window_port_rect(window_of(c), &after);
        const int w = k.expect_w < 0 ? before.right - before.left + k.dx : k.expect_w;
        const int h = k.expect_h < 0 ? before.bottom - before.top + k.dy : k.expect_h;
        EXPECT_EQ(after.right - after.left, w) << k.name;
        EXPECT_EQ(after.bottom - after.top, h) << k.name;
        // The layout has to follow the window even at the limit: a port of 32 x 32 leaves 17 x 17
        // for the picture.
        EXPECT_EQ(c->content_rect.right, after.right - 15) << k.name;
        EXPECT_EQ(c->content_rect.bottom, after.bottom - 15) << k.name;
        ControlHandle horizontal = nullptr, vertical = nullptr;
        find_document_scroll_bars(window_of(c), &horizontal, &vertical);
        EXPECT_EQ(vertical->bounds.left, after.right - 15) << k.name;
        EXPECT_EQ(horizontal->bounds.top, after.bottom - 15) << k.name;
    }
}

// Center Image scrolls the view by whole window pixels so that the picture's middle shows at the view's
// middle (within half a window pixel); the scroll bars follow and the whole window is drawn again.
TEST_F(DocumentWindows, CenterImageScrollsThePictureToTheMiddleOfTheView) {
    canvas* c = open(1200, 1600); // larger than the window, so that there is room to scroll
    ASSERT_NE(c, nullptr);
    layer_window* w = window_of(c);
    struct centre_case {
        const char* what;
        Fixed zoom;
        int32_t dh, dv; // window pixels scrolled off centre first
        int32_t nudge;  // then picture pixels across, half a window pixel at half size
    } cases[] = {
        {"at full size", 0x10000, -120, 45, 0},
        {"at half size", 0x8000, 37, -61, 1},
    };
    for (const centre_case& k : cases) {
        SCOPED_TRACE(k.what);
        set_document_zoom(k.zoom, nullptr);
        scroll_canvas_view(w, c, k.dh, k.dv);
        // At half size one picture pixel is half a window pixel. After this nudge no whole number
        // of window pixels reaches the exact middle, which tests the rounding.
        c->view_centre[0] += k.nudge << 16;
        // The centre was changed directly, so whatever is derived from it has to be brought up to
        // date before Center Image reads it.
        update_view_geometry(c, false);
        // Shifting by 15 halves the width and turns it to fixed point in one step: 1600 << 15 is
        // 800 << 16. The check makes sure that the view really starts off centre.
        ASSERT_NE(c->view_centre[0], int32_t{c->width} << 15);
        Rect port{};
        get_window_port_rect(w, &port);
        // Setting up the case has itself marked parts of the window for drawing. Clearing them
        // means that the region read below comes from center_image.
        validate_window_rect(w, &port);
        const int32_t from_h = c->view_centre[0], from_v = c->view_centre[1];
        center_image();
        // At half size this is 131072, or two picture pixels, so the tolerance of half a window
        // pixel is one picture pixel.
        const double pixel = 65536.0 * 0x10000 / k.zoom; // one window pixel in picture units
        EXPECT_NEAR(c->view_centre[0], int32_t{c->width} << 15, pixel / 2);
        EXPECT_NEAR(c->view_centre[1], int32_t{c->height} << 15, pixel / 2);
        // The pixels still shown move with the view, so it moves by whole window pixels.
        EXPECT_EQ(int64_t{c->view_centre[0] - from_h} * k.zoom % (int64_t{1} << 32), 0);
        // Both factors have 16 fraction bits, so the product has 32 and a whole window pixel is a
        // multiple of 2^32. At half size, two picture pixels give 2^17 * 2^15 = 2^32. The product
        // needs 64 bits.
        EXPECT_EQ(int64_t{c->view_centre[1] - from_v} * k.zoom % (int64_t{1} << 32), 0);
        ControlHandle horizontal = nullptr, vertical = nullptr;
        find_document_scroll_bars(w, &horizontal, &vertical);
        // The division drops any remainder, so the bar may stand slightly before the true position
        // when scroll_scale is above 1.
        EXPECT_EQ(get_control_value(horizontal), c->visible_left / c->scroll_scale);
        EXPECT_EQ(get_control_value(vertical), c->visible_top / c->scroll_scale);
        RgnHandle update = new_region();
        ASSERT_NE(update, nullptr);
        get_window_update_region(w, update);
        Rect redrawn{};
        get_region_bounds(update, &redrawn);
        dispose_region(update);
        EXPECT_TRUE(redrawn.top == port.top && redrawn.left == port.left && redrawn.bottom == port.bottom &&
                    redrawn.right == port.right)
            << "the whole window is drawn again";
    }
}

TEST_F(DocumentWindows, TheZoomBoxFillsTheAreaCentresThePictureAndGivesTheSizeBack) {
    canvas* c = open(300, 400);
    ASSERT_NE(c, nullptr);
    // Scrolled off centre first.
    c->view_centre[0] = 50 << 16;
    // The changed centre takes effect through this call. Without an off-centre start, the check
    // after zooming would pass even if nothing had been centred.
    recenter_view(c);
    Rect before{};
    get_window_port_rect(window_of(c), &before);
    ASSERT_NO_FATAL_FAILURE(press_frame_part(window_of(c), HTMAXBUTTON, 0, 0));
    Rect zoomed{};
    get_window_port_rect(window_of(c), &zoomed);
    EXPECT_GT(zoomed.right - zoomed.left, before.right - before.left);
    EXPECT_GT(zoomed.bottom - zoomed.top, before.bottom - before.top);
    EXPECT_EQ(c->content_rect.right, zoomed.right - 15);
    // The picture is 400 wide and 300 high, so its middle is at 200, 150, whatever the window's
    // size.
    EXPECT_EQ(c->view_centre[0], 200 << 16);
    EXPECT_EQ(c->view_centre[1], 150 << 16);
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(window_of(c), &horizontal, &vertical);
    EXPECT_EQ(get_control_value(horizontal), c->visible_left / c->scroll_scale);
    // Fitting the picture leaves a zoomed window its size.
    zoom_to_fit();
    Rect fitted{};
    get_window_port_rect(window_of(c), &fitted);
    EXPECT_EQ(fitted.right - fitted.left, zoomed.right - zoomed.left);
    EXPECT_EQ(fitted.bottom - fitted.top, zoomed.bottom - zoomed.top);
    // The zoomed window's caption lies outside the frame's client area here: its zoom box is pressed
    // as the dispatcher hands it on.
    window_record* record = get_window_record(window_of(c));
    // The event is zeroed apart from its kind, so the handler gets no position from it. This
    // second call is the one that brings the old size back.
    event_record press{};
    press.kind = mouse_down_event;
    record->zoom(record, &press);
    Rect restored{};
    get_window_port_rect(window_of(c), &restored);
    EXPECT_EQ(restored.right - restored.left, before.right - before.left);
    EXPECT_EQ(restored.bottom - restored.top, before.bottom - before.top);
    EXPECT_EQ(c->content_rect.right, restored.right - 15);
}

// Hands the pending activate events to the windows' records, as the main dispatcher does.
void dispatch_activations() {
    // The mask takes activate events alone and leaves presses and other input queued. Windows
    // without a record are passed over, and the loop ends when no activation is left.
    event_record e{};
    while (get_next_event(event_mask(activate_event), &e))
        if (window_record* r = get_window_record(event_window(e))) r->activate(r, &e);
}

TEST_F(DocumentWindows, APressOnABackWindowMakesItsDocumentCurrent) {
    canvas* a = open(100, 100);
    canvas* b = open(100, 100);
    ASSERT_TRUE(a && b);
    Rect content{};
    get_window_bounds(window_of(b), window_bounds_content, &content);
    // Both windows open at the same corner, so b would cover a. Moving it 300 pixels to the right
    // uncovers a, and the final false keeps the move from changing the order of the windows.
    move_window(window_of(b), static_cast<int16_t>(content.left + 300), content.top, false);
    // Opening the windows has queued activations too. They are delivered first, so that a change
    // seen later comes from the press.
    dispatch_activations();
    ASSERT_EQ(current_canvas, b);
    // The press itself leaves an activation waiting. The checks of the current document come after
    // the next call, which delivers it.
    ASSERT_NO_FATAL_FAILURE(click(a, Point{40, 40}));
    dispatch_activations();
    EXPECT_EQ(current_canvas, a);
    EXPECT_EQ(current_document_window, window_of(a));
    EXPECT_TRUE(is_window_highlighted(window_of(a)));
    EXPECT_FALSE(is_window_highlighted(window_of(b)));
    EXPECT_EQ(front_document_window(), window_of(a));
}

TEST_F(DocumentWindows, TheBarsFollowTheHighlightWhenTheProgramLeavesAndComesBack) {
    canvas* c = open(300, 300);
    ASSERT_NE(c, nullptr);
    dispatch_activations();
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(window_of(c), &horizontal, &vertical);
    ASSERT_TRUE(horizontal && vertical);
    window_record* record = get_window_record(window_of(c));
    event_record e{};
    e.kind = activate_event;
    // An activate event names its window in message, and active_flag in modifiers tells coming
    // from going. The event is built by hand, because the program leaving for the background is
    // not something the injected mouse can cause.
    e.message = reinterpret_cast<uintptr_t>(window_of(c));
    // The program goes to the background: the layer takes the highlight away, then tells the window.
    set_window_highlight(window_of(c), false);
    e.modifiers = 0;
    // The highlight is changed before the record is told, since the bars take their state from the
    // window at the time of the call.
    record->activate(record, &e);
    EXPECT_EQ(get_control_highlight(vertical), control_inactive);
    EXPECT_EQ(get_control_highlight(horizontal), control_inactive);
    EXPECT_EQ(current_canvas, c) << "the document stays current";
    set_window_highlight(window_of(c), true);
    e.modifiers = active_flag;
    record->activate(record, &e);
    EXPECT_EQ(get_control_highlight(vertical), control_active);
    EXPECT_EQ(get_control_highlight(horizontal), control_active);
}

TEST_F(DocumentWindows, DraggingABackWindowByItsTitleMovesItAndMakesItCurrent) {
    // The bounds are made far larger than the drag, so that they do not stop it. They belong to
    // the whole program and are set to zero again at the end.
    g_app.drag_bounds = Rect{-2000, -2000, 2000, 2000};
    canvas* a = open(100, 100);
    canvas* b = open(100, 100);
    ASSERT_TRUE(a && b);
    Rect content{};
    get_window_bounds(window_of(b), window_bounds_content, &content);
    move_window(window_of(b), static_cast<int16_t>(content.left + 300), content.top, false);
    dispatch_activations();
    Rect before{};
    get_window_bounds(window_of(a), window_bounds_content, &before);
    ASSERT_NO_FATAL_FAILURE(press_frame_part(window_of(a), HTCAPTION, 40, 30));
    dispatch_activations();
    Rect after{};
    get_window_bounds(window_of(a), window_bounds_content, &after);
    // The window has to move by the exact distance of the pointer, 40 across and 30 down, and
    // still come forward from behind b.
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(current_canvas, a);
    EXPECT_EQ(current_document_window, window_of(a));
    EXPECT_EQ(front_document_window(), window_of(a));
    g_app.drag_bounds = Rect{0, 0, 0, 0};
}

TEST_F(DocumentWindows, TheCloseBoxClosesTheCurrentDocument) {
    canvas* a = open(100, 100);
    canvas* b = open(100, 100);
    ASSERT_TRUE(a && b);
    b->changed = 0;
    // The document goes with its window, so b is not read again after this; the checks look at the
    // list and at a.
    ASSERT_NO_FATAL_FAILURE(press_frame_part(window_of(b), HTCLOSE, 0, 0));
    ASSERT_EQ(open_document_list().size(), 1u);
    EXPECT_EQ(open_document_list()[0], a);
    EXPECT_EQ(current_canvas, a);
    EXPECT_EQ(current_document_window, window_of(a));
    EXPECT_EQ(window_menu_documents[0], a);
    EXPECT_EQ(window_menu_documents[1], nullptr);
}

TEST_F(DocumentWindows, DocumentWindowsComeForwardBehindFloatingWindows) {
    // The program's window list, with a floating window whose record stays in front of documents.
    auto* head = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    ASSERT_NE(head, nullptr);
    init_window_record(head, wr_kind_list_member);
    head->make_empty(head, head);
    g_app.window_list_head = head;
    const Rect bounds{600, 900, 700, 1000};
    // The first byte is the length of the name, 7. The hex escape ends there because P is not a
    // hex digit; a name starting with A to F would be swallowed into it.
    const unsigned char title[] = "\x07Palette";
    WindowPtr palette =
        new_window(&bounds, title, true, floating_definition, window_in_front(), false, nullptr);
    ASSERT_NE(palette, nullptr);
    auto* palette_record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
    init_window_record(palette_record, wr_kind_toggle);
    palette_record->attach(palette_record, palette);
    canvas* a = open(100, 100);
    canvas* b = open(100, 100);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(get_window_list(), palette);
    // Opening a document puts its window in front of the other documents but behind the palette,
    // so the newest one comes directly after it.
    EXPECT_EQ(palette->next, window_of(b));
    bring_document_window_to_front(window_of(a));
    EXPECT_EQ(get_window_list(), palette);
    EXPECT_EQ(palette->next, window_of(a));
    EXPECT_EQ(window_of(a)->next, window_of(b));
    // The records keep the same order.
    EXPECT_EQ(head->next, palette_record);
    // The layer's windows and the records are two separate lists, and bringing a window forward
    // has to change both. If they differed, code walking the records would see another order than
    // the one on the screen.
    EXPECT_EQ(head->next->next, get_window_record(window_of(a)));
    EXPECT_EQ(head->next->next->next, get_window_record(window_of(b)));
    // The documents are closed here and not left to TearDown, because their records are linked
    // into the list whose head is freed below.
    while (!open_document_list().empty()) {
        canvas* c = open_document_list().back();
        close_document_window(c);
        dispose_layer(c);
    }
    // The record leaves the list and its window before its memory is freed; the window is then
    // disposed of without it.
    palette_record->detach(palette_record);
    free_ptr(reinterpret_cast<Ptr>(palette_record));
    dispose_window(palette);
    // The global pointer is cleared before the head is freed, so that the closing steps in
    // TearDown do not follow it.
    g_app.window_list_head = nullptr;
    free_ptr(reinterpret_cast<Ptr>(head));
}

TEST_F(DocumentWindows, TheBrushLabCanvasIsDrawnInsideItsInsetsWithThinnerBars) {
    canvas* c = new_canvas(300, 400, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    c->is_brush_lab = 1;
    ASSERT_TRUE(open_document_window(c));
    Rect port{};
    get_window_port_rect(window_of(c), &port);
    // The lab's window is the picture plus its insets and bars; nothing enters the Window menu.
    EXPECT_EQ(port.right - port.left, 1 + 400 + GetSystemMetrics(SM_CXVSCROLL) + 380 + 9);
    // With bar metrics of 15 the window is 1 + 400 + 15 + 380 + 9 = 805 wide and 1 + 300 + 15 + 34
    // + 34 = 384 high.
    EXPECT_EQ(port.bottom - port.top, 1 + 300 + GetSystemMetrics(SM_CYHSCROLL) + 34 + 34);
    EXPECT_EQ(window_menu_documents[0], nullptr);
    EXPECT_EQ(c->content_rect.top, 34);
    EXPECT_EQ(c->content_rect.left, 380);
    // For a window 384 high the view ends at 384 - 34 - 15 = 335. Starting from 34 that is 301
    // rows, one more than the picture has.
    EXPECT_EQ(c->content_rect.bottom, port.bottom - 34 - 15);
    EXPECT_EQ(c->content_rect.right, port.right - 9 - 15);
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(window_of(c), &horizontal, &vertical);
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(vertical->bounds.right - vertical->bounds.left, 15);
    EXPECT_EQ(vertical->bounds.left, port.right - 9 - 15);
    EXPECT_EQ(vertical->bounds.top, port.top + 34);
    EXPECT_EQ(horizontal->bounds.left, port.left + 380);
    EXPECT_EQ(horizontal->bounds.top, port.bottom - 34 - 15);
    EXPECT_EQ(horizontal->bounds.bottom - horizontal->bounds.top, 15);
}

TEST(DocumentFrame, StepsOfTheScrollBarParts) {
    struct step_case {
        int16_t part;
        int32_t extent;
        int16_t step;
    };
    // The extents are picked around the edges of the rule. 41 is odd, so it gives 20 down and -21
    // up. 21 would give -11 and is raised to -16. 33 gives 16 and -17, just at the limit and just
    // past it. The thumb and a press on no part do not step.
    const step_case cases[] = {
        {in_up_button, 500, -8},
        {in_down_button, 500, 8},
        {in_page_down, 20, 16},
        {in_page_up, 20, -16},
        {in_page_down, 100, 50},
        {in_page_up, 100, -50},
        {in_page_down, 41, 20},
        {in_page_up, 41, -21},
        {in_page_up, 21, -16},
        {in_page_down, 33, 16},
        {in_page_up, 33, -17},
        {in_thumb, 500, 0},
        {0, 500, 0},
    };
    for (const step_case& k : cases)
        EXPECT_EQ(scroll_step_for_part(k.part, k.extent), k.step)
            << "part " << k.part << ", extent " << k.extent;
}

TEST(DocumentFrame, BrushCursorIdsByPreference) {
    // The position in this table is the value stored in the preferences, 0 to 8. Values outside it
    // fall back to the first cursor, 128.
    const int16_t ids[] = {128, 213, 132, 130, 135, 129, 134, 131, 133};
    for (int choice = 0; choice < 9; ++choice)
        EXPECT_EQ(brush_cursor_id(choice), ids[choice]) << choice;
    EXPECT_EQ(brush_cursor_id(9), 128);
    EXPECT_EQ(brush_cursor_id(-1), 128);
    general_prefs.set_u16(prefs_offset::brush_cursor, 12);
    set_brush_cursor();
    // A stored value out of range is also written back as 0, so the preferences end up naming the
    // cursor that is really shown.
    EXPECT_EQ(general_prefs.u16(prefs_offset::brush_cursor), 0);
}

TEST_F(DocumentWindows, TheWindowIsWrittenForAPersonToLookAt) {
    canvas* c = open(500, 700);
    ASSERT_NE(c, nullptr);
    c->paper_color = 0x00F4E8D0;
    // A picture a person can judge: a colour ramp with a dark disc and a grid of thin lines.
    std::vector<uint32_t> line(700);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 700; ++x) {
            const int dx = x - 350, dy = y - 250;
            // Red rises from 0 to 255 from left to right and green from top to bottom, so a
            // swapped axis or swapped colours can be seen at once. The divisors 699 and 499 make
            // the last column and row reach exactly 255.
            uint32_t p = (uint32_t(x * 255 / 699) << 16) | (uint32_t(y * 255 / 499) << 8) | 0x80u;
            if (dx * dx + dy * dy < 120 * 120) p = 0x00203040u;
            // The grid is set after the disc, so its lines run across it.
            if (x % 100 == 0 || y % 100 == 0) p = 0x00FFFFFFu;
            line[size_t(x)] = p;
        }
        slot_database(c->image_plane)->pb_put(int16_t(y), 0, 700, line.data());
    }
    // Scrolled a little, so the picture sits off centre.
    ControlHandle horizontal = nullptr, vertical = nullptr;
    find_document_scroll_bars(window_of(c), &horizontal, &vertical);
    const Rect& b = horizontal->bounds;
    // The point is 20 pixels from the right end, past the arrow, so the press pages by half a
    // view. The picture can scroll even if all of it fits, because the scroll space includes
    // margins.
    ASSERT_NO_FATAL_FAILURE(
        click(c, Point{static_cast<int16_t>(b.top + 7), static_cast<int16_t>(b.right - 20)}));
    // The order matters: the window draws into its own pixels, presenting puts them into the
    // frame, and then the frame is read. Read earlier, it would still show the view before the
    // press.
    redraw_document_window_now(window_of(c));
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    Rect r{};
    get_window_bounds(window_of(c), window_bounds_with_frame, &r);
    // The outer window may reach past the frame's edges, so the rectangle is cut to it before its
    // pixels are addressed. The explicit int is needed because Rect holds 16-bit values.
    const int left = std::max<int>(0, r.left), top = std::max<int>(0, r.top);
    const int right = std::min<int>(width, r.right), bottom = std::min<int>(height, r.bottom);
    ASSERT_GT(right, left);
    ASSERT_GT(bottom, top);
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    // The environment variable wins if it is set and not empty; otherwise the folder built into
    // the test is used.
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/document-windows";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/document_window_scrolled.png";
    const uint32_t* start = frame + size_t(top) * size_t(width) + size_t(left);
    // The rows of the cut-out are still a full frame width apart, so that width is passed as the
    // stride next to the smaller size.
    EXPECT_TRUE(display::write_png_file(path, start, right - left, bottom - top, width));
    // The picture shows inside the picture rectangle: each window pixel is the picture's pixel under it.
    const Point origin = port_global_origin(window_of(c));
    const Rect& pic = c->picture_window_rect;
    ASSERT_LT(pic.top, pic.bottom);
    // One point lies near each of two opposite corners and one in the middle. An error in the
    // offset shows at all three, an error in the scale mainly at the corners.
    for (const Point at : {Point{int16_t(pic.top + 5), int16_t(pic.left + 5)},
                           Point{int16_t((pic.top + pic.bottom) / 2), int16_t((pic.left + pic.right) / 2)},
                           Point{int16_t(pic.bottom - 3), int16_t(pic.right - 7)}}) {
        // The same mapping that the program uses leads from the window back to the picture. Rows
        // come before columns in pb_get, hence p.v first.
        const Point p = map_window_to_picture_short(c, at);
        uint32_t expect = 0;
        slot_database(c->image_plane)->pb_get(p.v, p.h, 1, &expect);
        const uint32_t shown = frame[size_t(origin.v + at.v) * width + size_t(origin.h + at.h)];
        // The top byte is left out, since it carries no colour and may differ between the frame
        // and the picture.
        EXPECT_EQ(shown & 0x00FFFFFF, expect & 0x00FFFFFF) << at.h << ", " << at.v;
    }
}

} // namespace
