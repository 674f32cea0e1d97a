// Scrolling a document's view: the clamp to the scroll space, the pixels that stay on screen moving with
// the view and only the uncovered strip redrawn; the interruption test of long redraws; the view tiles.
#include <gtest/gtest.h>

#include "Base/current_document.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/view_scrolling.h"
#include "DocumentWindows/view_transform.h"
#include "Selections/selection_marquee.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/Win32/win32.h"
#include "view_test_support.h"

namespace {

// One pixel in the 16.16 units of view_centre; visible_left and its companions count whole pixels
// instead.
constexpr int32_t kOne = 0x10000;

// Starts each test with a 1000 by 1000 canvas in a window 300 high and 400 wide, so the view has
// room to scroll both ways at the start.
class ViewScrolling : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        c_ = new_canvas(1000, 1000, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        // open reports failure through ASSERT, which returns from open alone; the wrapper makes
        // SetUp stop as well instead of going on with a null window.
        ASSERT_NO_FATAL_FAILURE(win_.open(c_, 300, 400));
        position_scroll_bars(win_.window);
        recenter_view(c_);
        dar_input::clear_queue();
    }
    void TearDown() override {
        dar_input::clear_queue();
        // The text layer test changes this global, so it is put back here for whatever test runs
        // next.
        current_tool_kind = tool_kind_none;
        // close writes to the canvas's window field, so it has to run before the canvas is
        // disposed of. In a test that has already closed the window it returns at once.
        win_.close();
        current_canvas = nullptr;
        if (c_) dispose_layer(c_);
    }
    // Each pixel of the window's content gets a value of its own position.
    void paint_positions() {
        // pixel() reads through the surface kept here, so this must run before pixel() is used,
        // and again after a window has been reopened.
        ASSERT_TRUE(win32_get_surface(win_.window->native, &surface_));
        // In a client area at most 1000 wide the values are unique and readable: 50110 was painted
        // at x = 110, y = 50. A moved pixel therefore tells where it came from.
        for (int y = 0; y < surface_.client_height; ++y)
            for (int x = 0; x < surface_.client_width; ++x)
                pixel(x, y) = static_cast<uint32_t>(y * 1000 + x);
        // Empties the update region of what opening or an earlier scroll left in it, so that later
        // needs_update answers come from the scroll under test.
        validate_window_rect(win_.window, &win_.window->port_rect);
    }
    // Takes content coordinates; the client offsets skip whatever part of the surface lies above
    // and to the left of the content.
    uint32_t& pixel(int x, int y) {
        return surface_.pixels[(surface_.client_y + y) * surface_.stride + surface_.client_x + x];
    }
    // Asks the window's update region about one content pixel. Point lists the vertical coordinate
    // first, hence y before x.
    bool needs_update(int x, int y) {
        RgnHandle rgn = new_region();
        get_window_update_region(win_.window, rgn);
        const bool in = is_point_in_region(Point{static_cast<int16_t>(y), static_cast<int16_t>(x)}, rgn);
        dispose_region(rgn);
        return in;
    }

    canvas* c_ = nullptr;
    viewtest::document_window win_;
    win32_surface surface_{};
};

TEST_F(ViewScrolling, PixelsMoveWithTheViewAndOnlyTheUncoveredStripIsRedrawn) {
    ASSERT_NO_FATAL_FAILURE(paint_positions());
    const int32_t left = c_->visible_left;
    const int32_t centre_h = c_->view_centre[0];
    // Set beforehand so that the check for 0 below shows the scroll itself cleared it.
    marquee_valid = 1;
    scroll_canvas_view(win_.window, c_, 10, 0);
    EXPECT_EQ(c_->visible_left, left + 10);
    EXPECT_EQ(c_->view_centre[0], centre_h + 10 * kOne);
    EXPECT_EQ(marquee_valid, 0);
    // What showed at x + 10 now shows at x; the right 10 columns of the content are to be redrawn.
    EXPECT_EQ(pixel(100, 50), static_cast<uint32_t>(50 * 1000 + 110));
    EXPECT_EQ(pixel(0, 200), static_cast<uint32_t>(200 * 1000 + 10));
    EXPECT_FALSE(needs_update(100, 50));
    // The strip starts where the scrolled content ends less 10, short of the window's full 400
    // pixels. The points at 375 and 370 bracket its left edge.
    EXPECT_TRUE(needs_update(380, 50));
    EXPECT_TRUE(needs_update(375, 280));
    EXPECT_FALSE(needs_update(370, 280));
    // The picture point under a window point moved by the scroll.
    const FixedPoint p = map_window_to_picture(c_, Point{50, 100});
    EXPECT_EQ(p.h, map_window_to_picture(c_, Point{50, 110}).h - 10 * kOne);
}

// Beside a picture narrower than the window only the picture moves, unless a current layer may show
// pixels there.
TEST_F(ViewScrolling, TheAreaBesideThePictureMovesOnlyWithACurrentLayer) {
    // The fixture's canvas is too wide for this case. The window goes first because closing it
    // still touches the canvas.
    win_.close();
    dispose_layer(c_);
    c_ = new_canvas(300, 300, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c_, nullptr);
    ASSERT_NO_FATAL_FAILURE(win_.open(c_, 300, 400));
    position_scroll_bars(win_.window);
    recenter_view(c_);
    // With more than 20 pixels of margin, x = 5 and its source x = 15 both lie beside the picture,
    // and x = 5 still does after the picture has moved 10 to the left.
    ASSERT_GT(c_->picture_window_rect.left, 20);
    ASSERT_NO_FATAL_FAILURE(paint_positions());
    scroll_canvas_view(win_.window, c_, 10, 0);
    EXPECT_EQ(pixel(5, 100), static_cast<uint32_t>(100 * 1000 + 5));
    EXPECT_EQ(pixel(200, 100), static_cast<uint32_t>(100 * 1000 + 210));

    picture* layer = new_picture(10, 10, 0);
    ASSERT_NE(layer, nullptr);
    c_->current_layer = layer;
    // Restores the position values, since the first scroll has already moved the picture's pixels.
    ASSERT_NO_FATAL_FAILURE(paint_positions());
    scroll_canvas_view(win_.window, c_, 10, 0);
    EXPECT_EQ(pixel(5, 100), static_cast<uint32_t>(100 * 1000 + 15));
    // Unhooked before the release, so the canvas does not go into TearDown holding a released
    // layer.
    c_->current_layer = nullptr;
    release_picture(layer);
}

TEST_F(ViewScrolling, AScrollBeyondTheEdgeStopsAtTheEdge) {
    // What is left to scroll downwards; asking for 500 more than this must end exactly on the
    // edge.
    const int32_t room_down = c_->view_height - c_->visible_bottom;
    scroll_canvas_view(win_.window, c_, 0, room_down + 500);
    EXPECT_EQ(c_->visible_bottom, c_->view_height);
    const int32_t centre_v = c_->view_centre[1];
    // Nothing left to scroll: nothing changes, not even the marquee.
    marquee_valid = 1;
    scroll_canvas_view(win_.window, c_, 0, 40);
    EXPECT_EQ(c_->view_centre[1], centre_v);
    EXPECT_EQ(marquee_valid, 1);
    // The same clamp at the opposite edges, on both axes in one call.
    scroll_canvas_view(win_.window, c_, -100000, -100000);
    EXPECT_EQ(c_->visible_top, 0);
    EXPECT_EQ(c_->visible_left, 0);
}

TEST_F(ViewScrolling, AScrollOfAWholeViewRedrawsTheContent) {
    ASSERT_NO_FATAL_FAILURE(paint_positions());
    // 300 is the full window height, so no row on screen stays visible and there is nothing to
    // move. Had pixels been copied, (10, 10) would no longer hold 10010.
    scroll_canvas_view(win_.window, c_, 0, 300);
    EXPECT_TRUE(needs_update(10, 10));
    EXPECT_TRUE(needs_update(380, 280));
    EXPECT_EQ(pixel(10, 10), static_cast<uint32_t>(10 * 1000 + 10)); // nothing moved
}

TEST_F(ViewScrolling, ScrollingAWindowlessDocumentMovesOnlyItsView) {
    win_.close();
    const int32_t top = c_->visible_top;
    // close has cleared the canvas's window field too, so neither the argument nor the canvas
    // leads to a window here.
    scroll_canvas_view(nullptr, c_, 0, 7);
    EXPECT_EQ(c_->visible_top, top + 7);
}

TEST_F(ViewScrolling, InterruptionsArePressesAndKeysButNotASpace) {
    EXPECT_FALSE(user_interrupt_pending());
    ASSERT_EQ(post_event(key_down_event, ' '), noErr);
    EXPECT_FALSE(user_interrupt_pending());
    event_record e;
    // The mere query for an interruption changes the queue: a space that does not count is
    // removed.
    EXPECT_FALSE(event_available(event_mask(key_down_event), &e)); // the space was taken off the queue

    // The space in front must not hide the key behind it: the space is dropped, the 'a' counts and
    // stays queued for whoever reads events next.
    ASSERT_EQ(post_event(key_down_event, ' '), noErr);
    ASSERT_EQ(post_event(key_down_event, 'a'), noErr);
    EXPECT_TRUE(user_interrupt_pending());
    ASSERT_TRUE(event_available(event_mask(key_down_event), &e));
    EXPECT_EQ(e.message & 0xFF, static_cast<uintptr_t>('a'));
    dar_input::clear_queue();

    ASSERT_EQ(post_event(mouse_down_event, 0), noErr);
    EXPECT_TRUE(user_interrupt_pending());
    dar_input::clear_queue();
    // Only the press interrupts; a release alone in the queue does not.
    ASSERT_EQ(post_event(mouse_up_event, 0), noErr);
    EXPECT_FALSE(user_interrupt_pending());
}

TEST_F(ViewScrolling, ASpaceInterruptsWhileTypingIntoATextLayer) {
    picture* text = new_picture(10, 10, 0);
    ASSERT_NE(text, nullptr);
    text->kind = picture_kind_text;
    c_->current_layer = text;
    // The test sets up both conditions, a current layer of the text kind and the text tool.
    current_tool_kind = tool_kind_text;
    ASSERT_EQ(post_event(key_down_event, ' '), noErr);
    EXPECT_TRUE(user_interrupt_pending());
    event_record e;
    EXPECT_TRUE(event_available(event_mask(key_down_event), &e)); // left for the text tool
    c_->current_layer = nullptr;
    text->kind = picture_kind_pixel;
    release_picture(text);
}

TEST(ViewTilePixmaps, OneTileWithPixelsAndAnEmptyHeader) {
    ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
    ASSERT_TRUE(init_view_tile_pixmaps());
    pixmap32* tile = view_tile_pixmap();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(pixmap32_rows(tile), 240);
    EXPECT_EQ(pixmap32_columns(tile), 240);
    ASSERT_NE(pixmap32_pixels(tile), nullptr);
    // Index 57599 is the last pixel of 240 rows of 240.
    pixmap32_pixels(tile)[240 * 240 - 1] = 0x12345678; // the whole tile is there
    ASSERT_NE(view_tile_header(), nullptr);
    EXPECT_EQ(pixmap32_pixels(view_tile_header()), nullptr);
    // A second call succeeds and keeps the existing tile, so pointers to it stay valid.
    ASSERT_TRUE(init_view_tile_pixmaps());
    EXPECT_EQ(view_tile_pixmap(), tile);
}

} // namespace
