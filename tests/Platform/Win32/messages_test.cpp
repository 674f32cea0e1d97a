// Sent and posted messages, the queue's filters and order, quitting, timers and waits.
#include "win32_test_support.h"

#include <thread>

namespace {

class MessagesTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        register_class("Q");
        a = CreateWindowExA(0, "Q", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        b = CreateWindowExA(0, "Q", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        message_log().clear();
    }
    HWND a = nullptr, b = nullptr;
};

TEST_F(MessagesTest, SendRunsAtOnceAndPostWaitsForTheLoop) {
    SendMessageA(a, WM_USER + 1, 11, 22);
    EXPECT_EQ(count_of(a, WM_USER + 1), 1);
    EXPECT_TRUE(PostMessageA(a, WM_USER + 2, 33, 44));
    EXPECT_EQ(count_of(a, WM_USER + 2), 0);
    pump();
    ASSERT_EQ(count_of(a, WM_USER + 2), 1);
    EXPECT_EQ(last_of(a, WM_USER + 2)->wParam, 33u);
    EXPECT_EQ(SendMessageA(nullptr, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(uintptr_t(0x7777777)), WM_USER, 0, 0));
}

TEST_F(MessagesTest, PeekFiltersByWindowAndRangeAndKeepsOrder) {
    PostMessageA(a, WM_USER + 1, 1, 0);
    PostMessageA(b, WM_USER + 2, 2, 0);
    PostMessageA(a, WM_USER + 3, 3, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
}

TEST_F(MessagesTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    PostQuitMessage(7);
    PostMessageA(a, WM_USER + 1, 0, 0);
    MSG m;
    EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(MessagesTest, MessagesOfADestroyedWindowAreDropped) {
    PostMessageA(a, WM_USER + 1, 0, 0);
    DestroyWindow(a);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        EXPECT_NE(m.hwnd, a);
}

TEST_F(MessagesTest, TimersFireAfterTheirIntervalAndStopWhenKilled) {
    EXPECT_EQ(SetTimer(a, 5, 20, nullptr), 5u);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "not before its interval";
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 2000, QS_ALLINPUT), WAIT_OBJECT_0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_TRUE(KillTimer(a, 5));
    EXPECT_FALSE(KillTimer(a, 5));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT), WAIT_TIMEOUT);

    static int calls;
    calls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2000, QS_ALLINPUT);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    DispatchMessageA(&m);
    EXPECT_EQ(calls, 1);
    KillTimer(nullptr, id);
    // Timers of a destroyed window go with it.
    SetTimer(b, 1, 10, nullptr);
    DestroyWindow(b);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 40, QS_ALLINPUT), WAIT_TIMEOUT);
}

TEST_F(MessagesTest, PostFromAnotherThreadWakesTheWait) {
    std::thread poster([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessageA(a, WM_USER + 9, 0, 0);
    });
    DWORD r = MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT);
    poster.join();
    EXPECT_EQ(r, WAIT_OBJECT_0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 9);
}

TEST_F(MessagesTest, MessageQueueSizeIsRefusedAboveTheLimit) {
    EXPECT_TRUE(SetMessageQueue(256));
    win32_set_message_queue_limit(100);
    EXPECT_FALSE(SetMessageQueue(256));
    EXPECT_TRUE(SetMessageQueue(96));
    EXPECT_FALSE(SetMessageQueue(0));
}

TEST_F(MessagesTest, KeyDownTranslatesIntoItsCharacter) {
    SetFocus(a);
    display::inject_key_down('A', 'a');
    display::inject_key_up('A');
    pump();
    std::vector<UINT> expected{WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    EXPECT_EQ(messages_of(a, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), expected);
    EXPECT_EQ(last_of(a, WM_CHAR)->wParam, WPARAM('a'));
    EXPECT_EQ(last_of(a, WM_KEYDOWN)->wParam, WPARAM('A'));
}

TEST_F(MessagesTest, PaintComesWhenNothingElseIsWaitingAndBeginPaintValidates) {
    ShowWindow(a, SW_SHOW);
    pump();
    message_log().clear();
    RECT r{1, 2, 10, 12};
    InvalidateRect(a, &r, TRUE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(a, &u, FALSE));
    EXPECT_EQ(u.left, 1);
    EXPECT_EQ(u.bottom, 12);
    PostMessageA(a, WM_USER + 1, 0, 0);
    pump();
    std::vector<UINT> expected{WM_USER + 1, WM_PAINT, WM_ERASEBKGND};
    EXPECT_EQ(messages_of(a, {WM_USER + 1, WM_PAINT, WM_ERASEBKGND}), expected);
    EXPECT_FALSE(GetUpdateRect(a, &u, FALSE));
    EXPECT_EQ(pump(), 0);
}

TEST_F(MessagesTest, AFilteredLookFindsInputBehindOtherInput) {
    ShowWindow(a, SW_SHOW);
    SetFocus(a);
    pump();
    RECT w;
    GetWindowRect(a, &w);
    display::inject_key_down(VK_SPACE, ' ');
    display::inject_mouse_move(w.left + 10, w.top + 30);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN) << "the key stays queued for an unfiltered look";
}

} // namespace
