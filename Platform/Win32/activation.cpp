// Activation, focus, capture, showing and z-order, with the messages the original system sends in
// its order: the old window hears it is deactivated before the new one hears it is activated.
#include "Platform/Win32/win32_internal.h"

#include <algorithm>

namespace win32 {

void place_window(HWND h, RECT r, bool send_size_type, WPARAM size_type);

namespace {
HWND g_active = nullptr;
HWND g_focus = nullptr;
HWND g_capture = nullptr;
// Whether the windows were last told by WM_ACTIVATEAPP that the program is active; it keeps that
// message from being repeated.
bool g_app_active = false;

// The next visible top-level window below h to take activation when h goes away or hides.
HWND next_to_activate(HWND h) {
    // A window that goes hands activation back to its owner, as the system does; else the next window.
    if (window* gone = find_window(h); gone && gone->owner && gone->owner != h)
        if (window* o = find_live_window(gone->owner);
            o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
            return gone->owner;
    for (HWND t : top_levels()) {
        if (t == h) continue;
        window* w = find_live_window(t);
        if (w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return t;
    }
    return nullptr;
}

} // namespace

// Windows a top-level window owns in their present order, top-most first, each after the ones it owns
// in turn, which stay above it.
void collect_owned(HWND owner, std::vector<HWND>& out) {
    // The recursion comes before the push: if A owns B and B owns C, collecting for A gives C, B,
    // and the caller then adds A below them.
    for (HWND t : top_levels())
        if (window* o = find_window(t); o && o->owner == owner && t != owner) {
            collect_owned(t, out);
            out.push_back(t);
        }
}

// Top-most windows stay above the others, and owned windows above their owners, as on the original.
void restore_top_level_order() {
    std::vector<HWND>& list = top_levels();
    std::vector<HWND> ordered;
    for (HWND t : list) {
        window* w = find_window(t);
        if (!w || (w->owner && find_window(w->owner))) continue; // placed with their owner
        std::vector<HWND> owned;
        collect_owned(t, owned);
        ordered.insert(ordered.end(), owned.begin(), owned.end());
        ordered.push_back(t);
    }
    for (HWND t : list) // owned windows whose owner is gone keep their place at the end
        if (std::find(ordered.begin(), ordered.end(), t) == ordered.end()) ordered.push_back(t);
    // The partition must be stable: with only T top-most, A, T, B becomes T, A, B, and the order
    // inside each group is kept.
    std::stable_partition(ordered.begin(), ordered.end(), [](HWND t) {
        window* w = find_window(t);
        return w && (w->ex_style & WS_EX_TOPMOST);
    });
    list.swap(ordered);
}

void bring_to_front(HWND h) {
    window* w = find_window(h);
    if (!w) return;
    std::vector<HWND>* list = &top_levels();
    if (w->parent) {
        window* p = find_window(w->parent);
        if (!p) return;
        list = &p->children;
    }
    if (!list->empty() && list->front() == h) return;
    std::erase(*list, h);
    list->insert(list->begin(), h);
    // Putting h first in the list is only a request: the reorder lifts the windows it owns above
    // it and puts it back below top-most ones if it is not top-most itself.
    if (!w->parent) restore_top_level_order();
    mark_frame_dirty();
}

void set_focus_to(HWND h) {
    HWND old = g_focus;
    if (old == h) return;
    // The new focus is stored before any message goes out, so a WM_KILLFOCUS handler that asks for
    // the focus already sees h.
    g_focus = h;
    if (old && find_live_window(old)) send(old, WM_KILLFOCUS, WPARAM(h), 0);
    // The WM_KILLFOCUS handler may have moved the focus again or destroyed h; in either case h
    // must not be told that it has the focus.
    if (h && g_focus == h && find_live_window(h)) send(h, WM_SETFOCUS, WPARAM(old), 0);
}

HWND active_window() {
    return g_active;
}
HWND focus_window() {
    return g_focus;
}
HWND capture_window() {
    return g_capture;
}

void activate_window(HWND h, WORD how) {
    h = top_level_of(h);
    window* w = find_live_window(h);
    if (!w) return;
    // A window that is already active is only raised; no activation messages are repeated.
    if (g_active == h) {
        bring_to_front(h);
        return;
    }
    HWND old = g_active;
    g_active = h;
    if (old && find_live_window(old)) {
        send(old, WM_NCACTIVATE, FALSE, LPARAM(h)); // lParam: the other window, which callers check
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), LPARAM(h));
    }
    if (g_active != h) return; // a handler moved activation elsewhere
    if (!g_app_active) {
        g_app_active = true;
        // A copy is walked because handlers may create, destroy or reorder windows, which would
        // invalidate iterators into the live list.
        std::vector<HWND> tops = top_levels();
        for (HWND t : tops)
            if (find_live_window(t)) send(t, WM_ACTIVATEAPP, TRUE, 0);
    }
    bring_to_front(h);
    // The WM_ACTIVATEAPP handlers may have destroyed h or activated another window, so both are
    // checked again before h hears that it is active.
    if (!find_live_window(h) || g_active != h) return;
    send(h, WM_NCACTIVATE, TRUE, LPARAM(old));
    send(h, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(h) ? 1 : 0), LPARAM(old));
}

void forget_window_state(HWND h) {
    if (g_capture == h) g_capture = nullptr;
    if (g_focus == h) g_focus = nullptr;
    if (g_active == h) {
        // Cleared first, so that activate_window finds no old window and sends no deactivation
        // messages to the one going away.
        g_active = nullptr;
        if (HWND next = next_to_activate(h)) activate_window(next, WA_ACTIVE);
    }
}

void application_focus_changed(bool active) {
    if (active == g_app_active) return;
    // Coming back with no window of ours active, the activation of one tells the windows instead.
    if (active && !g_active) return;
    g_app_active = active;
    std::vector<HWND> tops = top_levels();
    for (HWND t : tops)
        if (find_live_window(t)) send(t, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void reset_activation() {
    g_active = g_focus = g_capture = nullptr;
    g_app_active = false;
}

} // namespace win32

using namespace win32;

HWND SetActiveWindow(HWND h) {
    window* w = find_window(h);
    if (w && w->proxy) return reinterpret_cast<HWND>(proxy_call(*w, proxy_op::set_active, nullptr, 0));
    // Read before activate_window overwrites it, since the caller is given the previously active
    // window.
    HWND old = g_active;
    if (!w || w->destroying || (w->style & WS_CHILD)) return nullptr;
    activate_window(h, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return g_active;
}

BOOL SetForegroundWindow(HWND h) {
    window* w = find_window(h);
    if (w && w->proxy) return BOOL(proxy_call(*w, proxy_op::set_foreground, nullptr, 0));
    if (!w || w->destroying) return FALSE;
    // A child is accepted here, unlike in SetActiveWindow: activate_window climbs to its top-level
    // window.
    activate_window(h, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    return g_active;
}

HWND SetFocus(HWND h) {
    HWND old = g_focus;
    if (!h) {
        set_focus_to(nullptr);
        return old;
    }
    window* w = find_live_window(h);
    if (!w || (w->style & WS_DISABLED)) return nullptr;
    HWND top = top_level_of(h);
    // The top-level window is activated first, so its activation messages come before the
    // WM_SETFOCUS of the window inside it.
    if (g_active != top) activate_window(top, WA_ACTIVE);
    if (!find_live_window(h)) return nullptr;
    set_focus_to(h);
    return old;
}

HWND GetFocus() {
    return g_focus;
}

HWND SetCapture(HWND h) {
    HWND old = g_capture;
    if (!find_live_window(h)) return old;
    if (old && old != h) send(old, WM_CAPTURECHANGED, 0, LPARAM(h));
    g_capture = h;
    return old;
}

BOOL ReleaseCapture() {
    HWND old = g_capture;
    // Cleared before the message, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again
    // finds no capture and does not recurse.
    g_capture = nullptr;
    if (old && find_live_window(old)) send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return g_capture;
}

BOOL BringWindowToTop(HWND h) {
    window* w = find_window(h);
    if (w && w->proxy) return BOOL(proxy_call(*w, proxy_op::bring_to_top, nullptr, 0));
    if (!w || w->destroying) return FALSE;
    if (w->style & WS_CHILD) {
        if (is_mdi_child(*w))
            mdi_activate(w->parent, h);
        else
            bring_to_front(h);
    } else if (w->style & WS_VISIBLE) {
        activate_window(h, WA_ACTIVE);
    } else {
        // A hidden top-level window only changes its place in the order; it is not activated.
        bring_to_front(h);
    }
    return TRUE;
}

BOOL ShowWindow(HWND h, int command) {
    window* w = find_window(h);
    if (w && w->proxy) {
        int32_t args[1] = {command};
        return BOOL(proxy_call(*w, proxy_op::show, args, 1));
    }
    if (!w || w->destroying || command < SW_HIDE || command > 11) return FALSE;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    bool child = (w->style & WS_CHILD) != 0;
    if (command == SW_HIDE) {
        if (!was_visible) return FALSE;
        send(h, WM_SHOWWINDOW, FALSE, 0);
        // The WM_SHOWWINDOW handler may destroy the window, so w is looked up again after the
        // message, as it is after the later ones.
        if (!(w = find_live_window(h))) return TRUE;
        w->style &= ~WS_VISIBLE;
        mark_frame_dirty();
        if (g_active == h) {
            g_active = nullptr;
            if (HWND next = next_to_activate(h)) activate_window(next, WA_ACTIVE);
        }
        // Runs after the next window's activation: if a handler there already moved the focus
        // elsewhere, it is left alone. Focus on a child of the hidden window is dropped too.
        if (g_focus == h || IsChild(h, g_focus)) set_focus_to(nullptr);
        return TRUE;
    }
    if (!was_visible) {
        send(h, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = find_live_window(h))) return FALSE;
        w->style |= WS_VISIBLE;
        invalidate_all(*w, true);
        mark_frame_dirty();
    }
    bool minimise = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    bool maximise = command == SW_SHOWMAXIMIZED;
    bool restore = command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWDEFAULT ||
                   command == SW_SHOWNOACTIVATE;
    // SW_SHOW is in none of the three groups above, so it activates the window and leaves its size
    // state as it is.
    bool activate = !(command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE ||
                      command == SW_MINIMIZE);
    if (minimise && !(w->style & WS_MINIMIZE)) {
        // The rectangle is saved only from the normal state. A window at 100,100 to 500,400 that
        // is maximised and then minimised still restores to 100,100 to 500,400, not to its
        // maximised size.
        if (!(w->style & WS_MAXIMIZE)) w->restore_rect = w->rect;
        w->style |= WS_MINIMIZE;
        w->style &= ~WS_MAXIMIZE;
        mark_frame_dirty();
        send(h, WM_SIZE, SIZE_MINIMIZED, 0);
        if (!(w = find_live_window(h))) return was_visible;
        if (g_active == h) {
            g_active = nullptr;
            if (HWND next = next_to_activate(h)) activate_window(next, WA_ACTIVE);
        }
        // A window just minimised is not activated, even for SW_SHOWMINIMIZED, which otherwise
        // asks for it.
        activate = false;
    } else if (maximise) {
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restore_rect = w->rect;
        w->style &= ~WS_MINIMIZE;
        w->style |= WS_MAXIMIZE;
        // Maximised: the client area fills the parent's client area (or the screen), frame outside.
        RECT area{0, 0, screen_width(), screen_height()};
        if (child) GetClientRect(w->parent, &area);
        nc_metrics m = metrics_of(*w);
        // For a child with border 1, edge 3 and caption 18 in a parent client area of 800 by 600,
        // side is 4 and r becomes -4, -22, 804, 604. A top-level window takes the screen rectangle
        // itself, with its frame inside it.
        int side = m.border + m.edge;
        RECT r{area.left - side, area.top, area.right + side, area.bottom + side};
        if (child)
            r.top = area.top - (m.border + m.caption + m.edge);
        else
            r = RECT{area.left, area.top, area.right, area.bottom};
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
        mmi.ptMaxPosition = POINT{r.left, r.top};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        // The handler may change the proposed place and size, and the values it leaves are used
        // below; the track sizes are passed for its information and not read back here.
        send(h, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
        if (!(w = find_live_window(h))) return was_visible;
        w->nc_dirty = true;
        place_window(h,
                     RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                          mmi.ptMaxPosition.y + mmi.ptMaxSize.y},
                     true, SIZE_MAXIMIZED);
    } else if (restore && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        // Both bits go together, so a window minimised while maximised returns to its normal size,
        // not to the maximised one.
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        w->nc_dirty = true;
        mark_frame_dirty();
        place_window(h, w->restore_rect, true, SIZE_RESTORED);
    }
    if (!(w = find_live_window(h))) return was_visible;
    // An MDI child is activated through its parent, a top-level window directly; any other child
    // is shown without activation.
    if (activate) {
        if (child && is_mdi_child(*w))
            mdi_activate(w->parent, h);
        else if (!child)
            activate_window(h, WA_ACTIVE);
    }
    // The result tells whether the window was visible before the call, not whether the command
    // succeeded.
    return was_visible;
}

BOOL IsWindowVisible(HWND h) {
    window* w = find_live_window(h);
    if (!w) return FALSE;
    // Each ancestor must be visible too: a child with its own WS_VISIBLE bit set inside a hidden
    // parent gives FALSE.
    for (;;) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!w->parent) return TRUE;
        w = find_window(w->parent);
        if (!w) return FALSE;
    }
}

BOOL IsIconic(HWND h) {
    window* w = find_window(h);
    if (w && w->proxy) return BOOL(proxy_call(*w, proxy_op::is_iconic, nullptr, 0));
    return w && !w->destroying && (w->style & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND h) {
    window* w = find_live_window(h);
    // Minimising clears WS_MAXIMIZE, so a window minimised from the maximised state is not
    // reported as zoomed.
    return w && (w->style & WS_MAXIMIZE) != 0;
}
