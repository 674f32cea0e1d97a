/*
 * Registers two window classes whose procedures pass native messages to the window layer, and
 * builds a frame, a client and a started layer around each test. Both procedures offer a message
 * to the shared forwarder first, then handle the kinds that belong to their own window, and leave
 * the rest to the system's default procedure. The fixture creates the windows before it starts the
 * layer, because the start record carries their handles, and then empties the event queue. Command
 * ids reaching the frame are kept in a static list that outlives a single test, so teardown clears
 * it.
 */
#pragma once
// A small program around the window layer for tests: a frame with a menu bar, a client window, and
// window procedures that forward native messages to the layer as the program's own procedures do.
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_native.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace evt_test {

inline std::vector<UINT>& frame_commands() {
    static std::vector<UINT> commands;
    return commands;
}

// Sets handled to false only for messages outside the listed groups. Callers must test that flag
// and not the result, since 0 is also a valid answer, as for the key messages.
inline LRESULT forward_common(HWND h, UINT m, WPARAM w, LPARAM l, bool* handled) {
    *handled = true;
    switch (m) {
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return layer_mouse_message(h, m, w, l);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        layer_key_message(h, m, w, l);
        return 0;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        return layer_nonclient_message(h, m, w, l);
    case WM_MOUSEACTIVATE:
        return layer_activation_message(h, m, w, l);
    default:
        *handled = false;
        return 0;
    }
}

inline LRESULT CALLBACK frame_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    bool handled = false;
    LRESULT r = forward_common(h, m, w, l, &handled);
    if (handled) return r;
    switch (m) {
    case WM_ACTIVATE:
        return layer_activation_message(h, m, w, l);
    case WM_ACTIVATEAPP:
        layer_activate_application(w != 0);
        return 0;
    // A plain client window uses this procedure too, so the handle is compared before stopping the
    // layer: destroying the client alone must not stop it.
    case WM_DESTROY:
        // The program shuts the layer down when its frame goes, while the children still exist.
        if (h == layer_frame_window()) stop_window_layer();
        return 0;
    case WM_INITMENUPOPUP:
        layer_prepare_popup(h, reinterpret_cast<HMENU>(w));
        return 0;
    case WM_MOUSEWHEEL:
        return layer_wheel_message(h, m, w, l);
    case WM_COMMAND:
        frame_commands().push_back(LOWORD(w));
        // Every command is recorded, but only ids with a nonzero high byte are posted as menu
        // commands: 0x8101 & 0xFF00 gives 0x8100 and is posted, while 0x0005 gives 0 and is only
        // recorded.
        if (LOWORD(w) & 0xFF00) post_menu_command(LOWORD(w));
        return 0;
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

inline LRESULT CALLBACK child_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    bool handled = false;
    LRESULT r = forward_common(h, m, w, l, &handled);
    if (handled) return r;
    switch (m) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ERASEBKGND:
        return layer_geometry_message(h, m, w, l);
    // Activation goes to the layer and then, through the break, to the default procedure as well,
    // whose answer is the one returned.
    case WM_ACTIVATE:
    case WM_CHILDACTIVATE:
    case WM_MDIACTIVATE:
        layer_activation_message(h, m, w, l);
        break;
    case WM_PAINT:
        if (layer_paint(h)) return 0;
        break;
    default:
        break;
    }
    // MDI children need their own default procedure, which does the MDI side of activation, sizing
    // and menu keys; other windows take the ordinary one.
    if (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_MDICHILD) return DefMDIChildProcA(h, m, w, l);
    return DefWindowProcA(h, m, w, l);
}

struct LayerFixture : ::testing::Test {
    // SetUp reads this once, so a derived fixture must set it earlier, for instance in its
    // constructor.
    bool mdi = false; // documents as MDI children of an MDI client, as the program runs
    HWND frame = nullptr;
    HWND client = nullptr;
    HMENU menu_bar = nullptr;

    void SetUp() override {
        win32_reset();
        display::reset(display::make_headless(1280, 800));
        dar_input::clear_queue();
        WNDCLASSA fc{};
        fc.lpfnWndProc = frame_proc;
        fc.lpszClassName = "EvtFrame";
        ASSERT_TRUE(RegisterClassA(&fc));
        WNDCLASSA cc{};
        cc.lpfnWndProc = child_proc;
        cc.lpszClassName = "EvtChild";
        cc.cbWndExtra = 36;
        ASSERT_TRUE(RegisterClassA(&cc));

        menu_bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        // The high byte of these ids is nonzero, so choosing an item passes the test in frame_proc
        // and is posted to the layer.
        AppendMenuA(file, MF_STRING, 0x8101, "New");
        AppendMenuA(file, MF_STRING, 0x8102, "Open");
        AppendMenuA(menu_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
        frame = CreateWindowExA(0, "EvtFrame", "Evt", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1280, 800,
                                nullptr, menu_bar, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        RECT cr;
        GetClientRect(frame, &cr);
        if (mdi) {
            CLIENTCREATESTRUCT ccs{nullptr, 0};
            client = CreateWindowExA(0, "mdiclient", nullptr,
                                     WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                     cr.right, cr.bottom, frame, nullptr, nullptr, &ccs);
        } else {
            // Without MDI the client is a second window of the frame's class, so its messages also
            // arrive in frame_proc.
            client =
                CreateWindowExA(0, "EvtFrame", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE,
                                0, 0, cr.right, cr.bottom, frame, nullptr, nullptr, nullptr);
        }
        ASSERT_NE(client, nullptr);
        ShowWindow(frame, SW_SHOW);

        layer_start_record r;
        r.frame = frame;
        r.client = client;
        r.options = mdi ? 0x909 : 0x908;
        r.child_class = "EvtChild";
        r.mdi_child_class = "EvtChild";
        ASSERT_EQ(start_window_layer(&r), layer_start_ok);
        drain();
    }

    void TearDown() override {
        stop_window_layer();
        win32_reset();
        display::reset();
        frame_commands().clear();
    }

    // Hands out everything pending, so a test starts from a quiet queue.
    static void drain() {
        event_record e;
        while (wait_next_event(every_event, &e, 0, nullptr)) {
            // Updates are answered with an empty begin and end pair, so nothing is drawn; other
            // events are simply dropped.
            if (e.kind == update_event) {
                begin_window_update(event_window(e));
                end_window_update(event_window(e));
            }
        }
    }

    // A document-like window whose content covers the given global rectangle.
    WindowPtr make_window(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t definition = 1,
                          bool go_away = true) {
        // Rect takes top before left, unlike the parameters: make_window(10, 20, 110, 220) gives
        // {20, 10, 220, 110}.
        Rect bounds{top, left, bottom, right};
        // A length byte, then the text. The literal is split because D is a hex digit: joined,
        // \x03D would be read as the single character 0x3D.
        static const unsigned char title[] = "\x03"
                                             "Doc";
        return new_window(&bounds, title, true, definition, window_in_front(), go_away, nullptr);
    }

    // Screen point inside w whose native hit test gives code; (-1, -1) when there is none.
    static POINT point_with_hit(WindowPtr w, LRESULT code) {
        // Scans row by row from the top left and returns the first match. It asks the default
        // procedure directly, so the layer takes no part in the search.
        RECT r;
        GetWindowRect(w->native, &r);
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if (DefWindowProcA(w->native, WM_NCHITTEST, 0, MAKELPARAM(WORD(x), WORD(y))) == code)
                    return POINT{x, y};
        return POINT{-1, -1};
    }

    // Point holds the vertical coordinate first, so x 30, y 40 becomes {40, 30}; both must fit in
    // 16 bits.
    static Point global_of(POINT p) { return Point{int16_t(p.y), int16_t(p.x)}; }
};

} // namespace evt_test
