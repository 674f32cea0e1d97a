// Injected input reaching the right window: hit-testing, client and non-client messages,
// activation by a click, capture, keys and the key state.
#include "win32_test_support.h"

namespace {

// The tests inject input at screen positions, let pump() dispatch it and then check which window
// logged which messages, in what order and with what parameters.
class InputTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        register_class("Frame");
        register_class("Child");
        frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400,
                                nullptr, CreateMenu(), nullptr, nullptr);
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 1, "Item");
        AppendMenuA(GetMenu(frame), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "File");
        // The position is relative to the frame's client area, below the menu bar, so tests get
        // the child's screen position from client_origin().
        child = CreateWindowExA(0, "Child", "", WS_CHILD | WS_VISIBLE, 20, 30, 200, 100, frame, nullptr,
                                nullptr, nullptr);
        pump();
        // Creation and activation log messages of their own; dropping them lets the tests expect
        // exact counts and sequences.
        message_log().clear();
    }
    // Returns the screen position of the window's client point 0, 0. Injected positions are screen
    // positions, so adding an offset to this gives the client coordinates the window should
    // receive.
    POINT client_origin(HWND h) {
        POINT p{0, 0};
        ClientToScreen(h, &p);
        return p;
    }
    HWND frame = nullptr, child = nullptr;
};

TEST_F(InputTest, HitTestsNameEachPartOfTheFrame) {
    RECT w;
    GetWindowRect(frame, &w);
    // The sample points are built from these metrics. The caption boxes are probed 18 pixels
    // apart, counted from the right border: close at 8, maximise at 26, minimise at 44. The right
    // and bottom edges of the rectangle are exclusive, so right - 1 is still on the border and
    // right + 5 is outside.
    int f = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
    const struct {
        const char* where;
        int x, y;
        LRESULT code;
    } cases[] = {
        {"caption", w.left + 100, w.top + f + 5, HTCAPTION},
        {"close box", w.right - f - 8, w.top + f + 8, HTCLOSE},
        {"maximise box", w.right - f - 8 - 18, w.top + f + 8, HTMAXBUTTON},
        {"minimise box", w.right - f - 8 - 36, w.top + f + 8, HTMINBUTTON},
        {"menu bar", w.left + 100, w.top + f + cap + 5, HTMENU},
        {"client", w.left + 300, w.top + 200, HTCLIENT},
        {"left border", w.left + 1, w.top + 200, HTLEFT},
        {"bottom-right corner", w.right - 1, w.bottom - 1, HTBOTTOMRIGHT},
        {"outside", w.right + 5, w.top + 5, HTNOWHERE},
    };
    // The hit test is asked for directly, with no input injected, and takes screen coordinates.
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(WORD(c.x), WORD(c.y))), c.code) << c.where;
}

TEST_F(InputTest, ClicksReachTheWindowUnderThePointInItsCoordinates) {
    POINT c = client_origin(child);
    display::inject_mouse_move(c.x + 5, c.y + 6);
    display::inject_mouse_down(c.x + 5, c.y + 6);
    display::inject_mouse_up(c.x + 5, c.y + 6);
    pump();
    // Each of the three mouse messages is preceded by its own cursor query, so the move, the press
    // and the release give three pairs.
    std::vector<UINT> expected{WM_SETCURSOR,   WM_MOUSEMOVE, WM_SETCURSOR,
                               WM_LBUTTONDOWN, WM_SETCURSOR, WM_LBUTTONUP};
    EXPECT_EQ(messages_of(child, {WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}), expected);
    const logged_message* down = last_of(child, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 6);
    EXPECT_EQ(down->wParam & MK_LBUTTON, MK_LBUTTON);
    // Only the cursor query travels up to the parent; the press itself stays with the child.
    EXPECT_EQ(count_of(frame, WM_LBUTTONDOWN), 0);
    EXPECT_GE(count_of(frame, WM_SETCURSOR), 1) << "the child's default asks its parent about the cursor";

    // A press on the title bar is a non-client press of the frame, in screen coordinates.
    RECT w;
    GetWindowRect(frame, &w);
    display::inject_mouse_down(w.left + 50, w.top + 8);
    display::inject_mouse_up(w.left + 50, w.top + 8);
    pump();
    const logged_message* nc = last_of(frame, WM_NCLBUTTONDOWN);
    ASSERT_NE(nc, nullptr);
    EXPECT_EQ(nc->wParam, WPARAM(HTCAPTION));
    EXPECT_EQ(GET_X_LPARAM(nc->lParam), w.left + 50);
    EXPECT_EQ(count_of(frame, WM_LBUTTONDOWN), 0);
}

TEST_F(InputTest, AClickInAnInactiveWindowActivatesItFirst) {
    // Being created visible after the frame, this window takes the activation from it. It starts
    // at 900, 500, clear of the frame, which ends at 700, 500, so the later click cannot land on
    // it.
    HWND other = CreateWindowExA(0, "Frame", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 900, 500, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetActiveWindow(), other);
    pump();
    // Removes the activation messages caused by creating the second window, so those found below
    // come from the click.
    message_log().clear();
    POINT c = client_origin(child);
    display::inject_mouse_down(c.x + 1, c.y + 1);
    pump();
    // The window is asked about activation before the press is delivered, so the click that
    // activates the frame also reaches the child.
    std::vector<UINT> expected{WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN};
    EXPECT_EQ(messages_of(child, {WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN}), expected);
    EXPECT_EQ(GetActiveWindow(), frame);
    // The high word of this parameter tells whether the window is minimised, so only the low word
    // holds the way of activation.
    EXPECT_EQ(LOWORD(last_of(frame, WM_ACTIVATE)->wParam), WA_CLICKACTIVE);
    EXPECT_EQ(last_of(other, WM_ACTIVATE)->wParam, WPARAM(WA_INACTIVE));
    EXPECT_EQ(reinterpret_cast<HWND>(last_of(other, WM_NCACTIVATE)->lParam), frame)
        << "names the other window";
    EXPECT_NE(last_of(frame, WM_MOUSEACTIVATE), nullptr) << "the child's default asks its parent first";
    display::inject_mouse_up(c.x + 1, c.y + 1);
    pump();
}

TEST_F(InputTest, CaptureKeepsTheMouseOutsideTheWindow) {
    SetCapture(child);
    EXPECT_EQ(GetCapture(), child);
    POINT c = client_origin(child);
    // The point is left of the child and below its height of 100, so without capture the child
    // would not be hit.
    display::inject_mouse_move(c.x - 10, c.y + 300);
    pump();
    const logged_message* move = last_of(child, WM_MOUSEMOVE);
    ASSERT_NE(move, nullptr);
    // The coordinates are signed 16-bit values: read as an unsigned word, -10 would come out as
    // 65526.
    EXPECT_EQ(GET_X_LPARAM(move->lParam), -10);
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), 300);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    // The log was last cleared in SetUp, so the single message belongs to the release and taking
    // the capture sent the child none.
    EXPECT_EQ(count_of(child, WM_CAPTURECHANGED), 1);
}

TEST_F(InputTest, KeysGoToTheFocusAndShowInTheKeyState) {
    // Both focus messages are checked before any pump(), so they must be sent during this call and
    // not queued. The frame losing the focus also shows that it held it until now.
    SetFocus(child);
    EXPECT_EQ(count_of(child, WM_SETFOCUS), 1);
    EXPECT_EQ(count_of(frame, WM_KILLFOCUS), 1);
    display::inject_key_down(VK_SHIFT);
    display::inject_key_down(VK_F5);
    pump();
    // Shift went down first, so the last key message has to be the one for F5.
    EXPECT_EQ(last_of(child, WM_KEYDOWN)->wParam, WPARAM(VK_F5));
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0x8000);
    display::inject_key_up(VK_SHIFT);
    pump();
    // Compares the whole value, unlike the check above, so the low bit, which reports a press
    // since the previous query, has to be clear too.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    POINT c = client_origin(child);
    display::inject_mouse_down(c.x, c.y, display::button_right);
    pump();
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0x8000);
    EXPECT_NE(last_of(child, WM_RBUTTONDOWN), nullptr);
}

TEST_F(InputTest, DroppedFilesGoToTheNearestWindowThatAcceptsThem) {
    POINT c = client_origin(child);
    display::inject_drop_files(c.x + 2, c.y + 2, {"/tmp/one.rif", "/tmp/two.tif"});
    pump();
    // Neither window has the accept style yet, so the search upwards from the child finds no taker
    // and no message is delivered.
    EXPECT_EQ(count_of(frame, WM_DROPFILES) + count_of(child, WM_DROPFILES), 0) << "nobody accepts files yet";

    DragAcceptFiles(frame, TRUE);
    EXPECT_EQ(GetWindowLongA(frame, GWL_EXSTYLE) & LONG(WS_EX_ACCEPTFILES), LONG(WS_EX_ACCEPTFILES));
    display::inject_drop_files(c.x + 2, c.y + 2, {"/tmp/one.rif", "/tmp/two.tif"});
    MSG m;
    // Takes the message from the queue instead of dispatching it, so the drop handle stays with
    // the test, which has to release it with DragFinish.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
    EXPECT_EQ(m.hwnd, frame) << "the child does not accept files: its parent does";
    HDROP drop = reinterpret_cast<HDROP>(m.wParam);
    // The index 0xFFFFFFFF asks for the number of files; real indexes start at 0, so 1 below is
    // the second path.
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    char path[64];
    DragQueryFileA(drop, 1, path, sizeof path);
    EXPECT_STREQ(path, "/tmp/two.tif");
    DragFinish(drop);
}

TEST_F(InputTest, TheCaptionBoxesMaximiseAndCloseThroughTheDefaults) {
    RECT w;
    GetWindowRect(frame, &w);
    int f = GetSystemMetrics(SM_CXFRAME);
    // The same point the hit test case uses for the maximise box: 26 pixels in from the right
    // border.
    POINT maximise{w.right - f - 8 - 18, w.top + f + 8};
    display::inject_mouse_down(maximise.x, maximise.y);
    display::inject_mouse_up(maximise.x, maximise.y);
    pump();
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_EQ(last_of(frame, WM_SYSCOMMAND)->wParam, SC_MAXIMIZE);
    // Maximising moved the frame's edges, so the close box has to be located from the new
    // rectangle.
    GetWindowRect(frame, &w);
    POINT close{w.right - f - 8, w.top + f + 8};
    display::inject_mouse_down(close.x, close.y);
    display::inject_mouse_up(close.x, close.y);
    pump();
    EXPECT_EQ(count_of(frame, WM_CLOSE), 1);
    // The default handling of WM_CLOSE destroys the window, so the handle is dead from here on.
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(InputTest, ThePenTipActsAsTheLeftButton) {
    POINT c = client_origin(child);
    // The four samples are a hover, a touch, a drag and a lift. Each gives one message: the touch
    // and the lift become the press and the release, with no extra move for their changed
    // positions.
    display::inject_pen(c.x + 1, c.y + 1, 0.0f, false);
    display::inject_pen(c.x + 2, c.y + 2, 0.5f, true);
    display::inject_pen(c.x + 3, c.y + 3, 0.7f, true);
    display::inject_pen(c.x + 4, c.y + 4, 0.0f, false);
    pump();
    std::vector<UINT> expected{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP};
    EXPECT_EQ(messages_of(child, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}), expected);
    // The last move comes from the third sample, made while the tip was down, so it has to carry
    // the button flag.
    EXPECT_EQ(last_of(child, WM_MOUSEMOVE)->wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(InputTest, TwoQuickClicksMakeADoubleClickOnlyForClassesThatAskForIt) {
    // The class style is the only difference that matters between the two targets: this class asks
    // for double clicks and the child's does not.
    register_class("Double", logging_proc, CS_DBLCLKS);
    // Starts at x 300, clear of the first child, which ends at 220, so each click has one possible
    // target.
    HWND dbl = CreateWindowExA(0, "Double", "", WS_CHILD | WS_VISIBLE, 300, 30, 100, 100, frame, nullptr,
                               nullptr, nullptr);
    const struct {
        HWND target;
        // The message expected for the second press of the pair.
        UINT second;
    } cases[] = {{dbl, WM_LBUTTONDBLCLK}, {child, WM_LBUTTONDOWN}};
    for (const auto& c : cases) {
        message_log().clear();
        POINT p = client_origin(c.target);
        // Both clicks are injected at one point and before any dispatching, which keeps them
        // within the double-click time and distance.
        for (int i = 0; i < 2; ++i) {
            display::inject_mouse_down(p.x + 3, p.y + 3);
            display::inject_mouse_up(p.x + 3, p.y + 3);
        }
        pump();
        // The double click replaces the second press and is not added to it, so both targets get
        // four messages and differ in the third alone.
        std::vector<UINT> expected{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP};
        EXPECT_EQ(messages_of(c.target, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), expected);
    }
}

} // namespace
