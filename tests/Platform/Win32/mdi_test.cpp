// The MDI client and its children: creation, activation, next window, destruction and maximising.
#include "win32_test_support.h"

namespace {

LRESULT CALLBACK frame_proc(HWND h, UINT m, WPARAM w, LPARAM l);
HWND g_client = nullptr;

LRESULT CALLBACK frame_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    message_log().push_back({h, m, w, l});
    return DefFrameProcA(h, g_client, m, w, l);
}

LRESULT CALLBACK child_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    message_log().push_back({h, m, w, l});
    return DefMDIChildProcA(h, m, w, l);
}

class MdiTest : public Win32Test {
  protected:
    void SetUp() override {
        Win32Test::SetUp();
        g_client = nullptr;
        register_class("Frame", frame_proc);
        register_class("Doc", child_proc, 0, 36);
        frame = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, "Frame", "F",
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr, nullptr, nullptr);
        RECT rc;
        GetClientRect(frame, &rc);
        CLIENTCREATESTRUCT ccs{nullptr, 0};
        g_client = CreateWindowExA(0, "mdiclient", nullptr,
                                   WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0,
                                   0, rc.right, rc.bottom, frame, nullptr, nullptr, &ccs);
        ShowWindow(g_client, SW_SHOW);
    }
    HWND make_child(const char* title) {
        MDICREATESTRUCTA mcs{"Doc", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, 0, 0};
        return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDICREATE, 0, LPARAM(&mcs)));
    }
    HWND active() { return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDIGETACTIVE, 0, 0)); }
    HWND frame = nullptr;
};

TEST_F(MdiTest, ClientFillsTheFrameWithoutScrollBarsOfItsOwn) {
    ASSERT_NE(g_client, nullptr);
    RECT frame_client, client;
    GetClientRect(frame, &frame_client);
    GetClientRect(g_client, &client);
    EXPECT_EQ(client.right, frame_client.right);
    EXPECT_EQ(client.bottom, frame_client.bottom);
}

TEST_F(MdiTest, NewChildrenBecomeActiveAndTellBothSides) {
    HWND one = make_child("one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(GetParent(one), g_client);
    EXPECT_EQ(active(), one);
    EXPECT_TRUE(IsWindowVisible(one));
    message_log().clear();
    HWND two = make_child("two");
    EXPECT_EQ(active(), two);
    const logged_message* off = last_of(one, WM_MDIACTIVATE);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(off->lParam), two);
    const logged_message* on = last_of(two, WM_MDIACTIVATE);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(on->wParam), one);
    EXPECT_EQ(last_of(one, WM_NCACTIVATE)->wParam, WPARAM(FALSE));
    EXPECT_EQ(GetFocus(), two) << "the active child takes the focus while the frame is active";

    SendMessageA(g_client, WM_MDIACTIVATE, WPARAM(one), 0);
    EXPECT_EQ(active(), one);
    SendMessageA(one, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    EXPECT_EQ(active(), two);
    // The creation record reaches the child.
    EXPECT_EQ(GetWindowLongPtrA(two, GWLP_ID), 1);
}

TEST_F(MdiTest, ClosingTheActiveChildActivatesTheNextAndMaximisedStateMovesOn) {
    HWND one = make_child("one");
    HWND two = make_child("two");
    SendMessageA(g_client, WM_MDIMAXIMIZE, WPARAM(two), 0);
    EXPECT_TRUE(IsZoomed(two));
    RECT client, r;
    GetClientRect(g_client, &client);
    GetClientRect(two, &r);
    EXPECT_EQ(r.right, client.right) << "a maximised child's client area fills the MDI client";
    SendMessageA(g_client, WM_MDIACTIVATE, WPARAM(one), 0);
    EXPECT_TRUE(IsZoomed(one));
    EXPECT_FALSE(IsZoomed(two));
    BOOL maximised = FALSE;
    SendMessageA(g_client, WM_MDIGETACTIVE, 0, LPARAM(&maximised));
    EXPECT_TRUE(maximised);
    SendMessageA(one, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_EQ(active(), two);
    SendMessageA(g_client, WM_MDIDESTROY, WPARAM(two), 0);
    EXPECT_EQ(active(), nullptr);
}

} // namespace
