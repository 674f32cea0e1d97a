// Classes, window creation and destruction, window words, parents, properties and lookup.
#include "win32_test_support.h"

namespace {

// Adds nothing to Win32Test but the suite's name. Each test starts with an empty log and no
// classes of its own, so it registers those it needs before it creates a window.
class WindowsTest : public Win32Test {};

TEST_F(WindowsTest, RegistrationRefusesDuplicatesAndKeepsClassesWithWindows) {
    EXPECT_NE(register_class("Plain"), 0);
    EXPECT_EQ(register_class("plain"), 0) << "class names are compared without case";
    WNDCLASSA info{};
    EXPECT_TRUE(GetClassInfoA(nullptr, "PLAIN", &info));
    EXPECT_EQ(info.lpfnWndProc, logging_proc);
    HWND h =
        CreateWindowExA(0, "Plain", "t", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    // The refusal lasts only while a window of the class exists. After DestroyWindow the same call
    // succeeds, and creating a window by that name then fails.
    EXPECT_FALSE(UnregisterClassA("Plain", nullptr)) << "a class with windows stays";
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA("Plain", nullptr));
    EXPECT_EQ(CreateWindowExA(0, "Plain", "t", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    // The name is given and the procedure is null, so the missing procedure is what gets the class
    // refused.
    WNDCLASSA bad{};
    bad.lpszClassName = "NoProc";
    EXPECT_EQ(RegisterClassA(&bad), 0);
}

TEST_F(WindowsTest, CreationSendsItsMessagesInOrderAndShowingActivates) {
    register_class("Frame");
    HWND h = CreateWindowExA(WS_EX_WINDOWEDGE, "Frame", "Title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20,
                             400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    // The filter passed to messages_of names these same messages, so others may come in between
    // without breaking the comparison, while a missing, repeated or misplaced one does. Nothing
    // has been pumped yet: all of these are sent during CreateWindowExA itself.
    std::vector<UINT> expected{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                               WM_SIZE,          WM_MOVE,     WM_SHOWWINDOW, WM_ACTIVATEAPP,
                               WM_NCACTIVATE,    WM_ACTIVATE, WM_SETFOCUS};
    EXPECT_EQ(messages_of(h, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                              WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              expected);
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
    RECT client;
    ASSERT_TRUE(GetClientRect(h, &client));
    // WM_SIZE carries the client area's width and height, not those of the window.
    const logged_message* size = last_of(h, WM_SIZE);
    EXPECT_EQ(LOWORD(size->lParam), client.right);
    EXPECT_EQ(HIWORD(size->lParam), client.bottom);
    // Caption 20 and frame 4 on each side.
    EXPECT_EQ(client.right, 400 - 8);
    // With the caption of 20 this is 300 - 8 - 20 = 272.
    EXPECT_EQ(client.bottom, 300 - 8 - GetSystemMetrics(SM_CYCAPTION));
    // WM_PAINT comes through the queue, so it cannot be counted before the pump.
    pump();
    EXPECT_GE(count_of(h, WM_PAINT), 1);
}

TEST_F(WindowsTest, AnActiveOwnedWindowThatGoesHandsActivationToItsOwner) {
    register_class("Frame");
    HWND frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    // A palette owned by the frame, shown in front of it without taking activation, and a dialog.
    HWND palette = CreateWindowExA(0, "Frame", "Palette", WS_POPUP | WS_CAPTION, 10, 10, 100, 100, frame,
                                   nullptr, nullptr, nullptr);
    HWND dialog = CreateWindowExA(0, "Frame", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100,
                                  frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame && palette && dialog);
    // The palette was created without WS_VISIBLE. This shows it while the dialog stays active, and
    // the next call raises it to the top, where the flags make the zeros for position and size
    // count for nothing.
    ShowWindow(palette, SW_SHOWNOACTIVATE);
    SetWindowPos(palette, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(GetActiveWindow(), dialog);
    // The palette is now the frontmost window left, so a choice by front-to-back order alone would
    // activate it and not the owner.
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), frame) << "not the palette in front";
}

TEST_F(WindowsTest, CreateRefusalsEndInNoWindow) {
    // FALSE from WM_NCCREATE and -1 from WM_CREATE are the two answers by which a window procedure
    // refuses to be created.
    static const struct {
        const char* name;
        LRESULT nccreate, create;
    } cases[] = {{"RefuseNcCreate", FALSE, 0}, {"RefuseCreate", TRUE, -1}};
    for (const auto& c : cases) {
        // The procedure must be a lambda without captures to convert to a WNDPROC, so each case's
        // answers reach it through statics, set before its window is created.
        static LRESULT nc_answer, create_answer;
        nc_answer = c.nccreate;
        create_answer = c.create;
        register_class(c.name, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            message_log().push_back({h, m, w, l});
            if (m == WM_NCCREATE) return nc_answer;
            if (m == WM_CREATE) return create_answer;
            return DefWindowProcA(h, m, w, l);
        });
        message_log().clear();
        HWND h =
            CreateWindowExA(0, c.name, "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(h, nullptr) << c.name;
        ASSERT_FALSE(message_log().empty());
        // CreateWindowExA returned null, so the handle of the failed attempt can only be had from
        // the first message it was sent.
        HWND attempted = message_log().front().hwnd;
        EXPECT_FALSE(IsWindow(attempted)) << c.name;
        // Once and only once in both cases, so a procedure that frees its data at WM_NCDESTROY
        // does so even when creation is refused.
        EXPECT_EQ(count_of(attempted, WM_NCDESTROY), 1) << c.name;
    }
}

TEST_F(WindowsTest, DestroyReachesParentBeforeChildrenAndNcDestroyAfter) {
    register_class("P");
    HWND parent =
        CreateWindowExA(0, "P", "", WS_OVERLAPPED, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND child =
        CreateWindowExA(0, "P", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(IsChild(parent, child));
    // Drops the messages of creation, so the log holds the destruction alone.
    message_log().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& m : message_log())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.push_back({m.hwnd, m.message});
    // The parent hears WM_DESTROY while its child still exists, so it can still use it there. By
    // the parent's WM_NCDESTROY, the last of the four, the child is gone.
    std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowsTest, WindowWordsStylesProcsAndExtraBytes) {
    // The 36 is the count of extra bytes each window of this class carries, addressed below by
    // byte offset.
    register_class("Words", logging_proc, 0, 36);
    HWND h = CreateWindowExA(WS_EX_CLIENTEDGE, "Words", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & WS_CAPTION, LONG(WS_CAPTION));
    EXPECT_EQ(GetWindowLongA(h, GWL_EXSTYLE), LONG(WS_EX_CLIENTEDGE));
    // The docked flag at offset 32 of 36 extra bytes, and the last slot that fits.
    EXPECT_EQ(SetWindowLongA(h, 32, 1), 0);
    EXPECT_EQ(GetWindowLongA(h, 32), 1);
    // A LONG takes 4 bytes: the slot at 32 ends exactly at 36, while one at 33 would end at 37.
    // Offset 36 starts past the end, so the write after this returns 0.
    EXPECT_EQ(GetWindowLongA(h, 33), 0) << "a slot running past the extra bytes reads 0";
    EXPECT_EQ(SetWindowLongA(h, 36, 5), 0);
    // A pointer-sized value fills bytes 0 to 7 and must come back whole, with its upper half
    // intact.
    SetWindowLongPtrA(h, 0, LONG_PTR(0x1122334455667788));
    EXPECT_EQ(GetWindowLongPtrA(h, 0), LONG_PTR(0x1122334455667788));
    SetWindowLongPtrA(h, GWLP_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 77);

    // Subclassing through GWLP_WNDPROC, forwarding with CallWindowProcA.
    static WNDPROC previous;
    static int seen;
    seen = 0;
    // SetWindowLongPtrA returns the procedure it replaces, which the new one needs in order to
    // forward. The plus sign turns the lambda into a function pointer, as reinterpret_cast does
    // not accept the lambda itself.
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM a, LPARAM b) -> LRESULT {
            if (m == WM_USER + 5) ++seen;
            return CallWindowProcA(previous, w, m, a, b);
        })));
    EXPECT_EQ(previous, logging_proc);
    message_log().clear();
    SendMessageA(h, WM_USER + 5, 1, 2);
    EXPECT_EQ(seen, 1);
    // The new procedure saw the message, and so did logging_proc, once: forwarded and not
    // delivered twice.
    EXPECT_EQ(count_of(h, WM_USER + 5), 1);

    // Turning a popup into a child of another window and back, as docking palettes do.
    HWND frame = CreateWindowExA(0, "Words", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    // The style is changed before the parent, since GetParent reports a parent for a WS_CHILD
    // window but an owner for a popup. SetParent returns the former parent, which for a top-level
    // window is the desktop.
    SetWindowLongA(h, GWL_STYLE, (GetWindowLongA(h, GWL_STYLE) & ~LONG(WS_POPUP)) | LONG(WS_CHILD));
    EXPECT_EQ(SetParent(h, frame), GetDesktopWindow());
    EXPECT_EQ(GetParent(h), frame);
    // h is already inside frame, so putting frame inside h would close a loop that a walk up the
    // parents could not leave.
    EXPECT_EQ(SetParent(frame, h), nullptr) << "no window becomes its own ancestor";
    char name[64];
    EXPECT_EQ(GetClassNameA(h, name, sizeof name), 5);
    EXPECT_STREQ(name, "Words");
}

TEST_F(WindowsTest, PropertiesAtomsAndFindWindow) {
    register_class("VOVMainWndClass");
    register_class("Other");
    HWND frame = CreateWindowExA(0, "VOVMainWndClass", "Gessary Sparlite", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                 100, nullptr, nullptr, nullptr, nullptr);
    // The same title on another class, so a search that went by the title alone could return the
    // wrong window.
    CreateWindowExA(0, "Other", "Gessary Sparlite", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                    nullptr);
    EXPECT_EQ(FindWindowA("VOVMainWndClass", "Gessary Sparlite"), frame);
    // A null title matches any, and the class name is compared without case.
    EXPECT_EQ(FindWindowA("vovmainwndclass", nullptr), frame);
    EXPECT_EQ(FindWindowA("VOVMainWndClass", "Another"), nullptr);

    ATOM a = GlobalAddAtomA("MicrosoftTabletPenServiceProperty");
    EXPECT_NE(a, 0);
    // Atom names are compared without case too, so the second spelling gets the atom that already
    // exists.
    EXPECT_EQ(GlobalAddAtomA("microsofttabletpenserviceproperty"), a);
    EXPECT_TRUE(SetPropA(frame, "MicrosoftTabletPenServiceProperty", reinterpret_cast<HANDLE>(1)));
    EXPECT_EQ(GetPropA(frame, "MicrosoftTabletPenServiceProperty"), reinterpret_cast<HANDLE>(1));
    // RemovePropA returns the value it takes off; the property stores the handle 1 as it is, with
    // no object behind it.
    EXPECT_EQ(RemovePropA(frame, "MicrosoftTabletPenServiceProperty"), reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(GetPropA(frame, "MicrosoftTabletPenServiceProperty"), nullptr);
}

TEST_F(WindowsTest, ShowCommandsMinimiseMaximiseAndRestore) {
    register_class("Show");
    HWND h = CreateWindowExA(0, "Show", "", WS_OVERLAPPEDWINDOW, 50, 60, 300, 200, nullptr, nullptr, nullptr,
                             nullptr);
    EXPECT_FALSE(IsWindowVisible(h));
    // ShowWindow returns the visibility before the call and not success: FALSE here, and TRUE for
    // the calls below made while the window is showing.
    EXPECT_FALSE(ShowWindow(h, SW_SHOWMAXIMIZED)) << "returns whether it was visible";
    EXPECT_TRUE(IsZoomed(h));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 1280);
    EXPECT_EQ(last_of(h, WM_SIZE)->wParam, SIZE_MAXIMIZED);
    EXPECT_TRUE(ShowWindow(h, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(h));
    // IsZoomed must turn false although the window was maximised just before: the two states
    // exclude each other.
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(last_of(h, WM_SIZE)->wParam, SIZE_MINIMIZED);
    // Goes back to the place and size given at creation, left 50 and width 300, and not to the
    // maximised state that came before minimising.
    ShowWindow(h, SW_SHOWNORMAL);
    EXPECT_FALSE(IsIconic(h));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(last_of(h, WM_SIZE)->wParam, SIZE_RESTORED);
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(h));
    // A hidden window must not stay active, or keys would go on to a window nobody can see.
    EXPECT_NE(GetActiveWindow(), h);
}

TEST_F(WindowsTest, GeometryConvertsBetweenClientAndScreen) {
    register_class("Geo");
    HWND frame = CreateWindowExA(WS_EX_CLIENTEDGE, "Geo", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 500,
                                 400, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "Geo", "", WS_CHILD | WS_VISIBLE, 10, 20, 100, 100, frame, nullptr,
                                 nullptr, nullptr);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The frame's left edge at 100, its border, its client edge, then the child's own 10. The
    // child has no border, so the corner of its client area is the corner of its window.
    int left = 100 + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXEDGE) + 10;
    int top =
        50 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYEDGE) + 20;
    EXPECT_EQ(p.x, left);
    EXPECT_EQ(p.y, top);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    RECT desk;
    // The desktop's client area is the headless screen that the base fixture sets up.
    GetClientRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.right, 1280);
    EXPECT_EQ(desk.bottom, 800);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    MoveWindow(child, 30, 40, 60, 70, TRUE);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.right - r.left, 60);
    // WM_MOVE gives the position within the parent's client area, so y is the 40 passed to
    // MoveWindow. GetWindowRect answers in screen coordinates, which is why only the width is
    // compared above.
    EXPECT_EQ(HIWORD(last_of(child, WM_MOVE)->lParam), 40);
}

} // namespace
