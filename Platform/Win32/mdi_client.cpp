// The built-in "mdiclient" class and the MDI children it keeps: creation through WM_MDICREATE,
// activation (one active child, told with WM_MDIACTIVATE), stepping to the next child, maximising.
#include "Platform/Win32/win32_internal.h"

#include <algorithm>

namespace win32 {

// The "mdiclient" class: keeps the MDI children and their activation.
LRESULT mdi_client_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    window* w = find_live_window(h);
    if (!w) return 0;
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        if (cs && cs->lpCreateParams)
            w->mdi_first_child = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams)->idFirstChild;
        return 0;
    }
    case WM_MDICREATE: {
        auto* mcs = reinterpret_cast<MDICREATESTRUCTA*>(lp);
        if (!mcs) return 0;
        // The child goes through the ordinary CreateWindowExA with this client as its parent, and
        // its handle becomes the message result, so null tells the sender that creation failed.
        return LRESULT(CreateWindowExA(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, mcs->style, mcs->x, mcs->y,
                                       mcs->cx, mcs->cy, h, nullptr, static_cast<HINSTANCE>(mcs->hOwner),
                                       reinterpret_cast<LPVOID>(mcs->lParam)));
    }
    case WM_MDIDESTROY:
        DestroyWindow(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_MDIACTIVATE:
        mdi_activate(h, reinterpret_cast<HWND>(wp));
        return 0;
    case WM_MDIGETACTIVE:
        // lp is optional; when given, it receives TRUE only if there is an active child and it is
        // maximised.
        if (lp) *reinterpret_cast<BOOL*>(lp) = w->mdi_active && IsZoomed(w->mdi_active);
        return LRESULT(w->mdi_active);
    case WM_MDINEXT:
        mdi_next(h, reinterpret_cast<HWND>(wp), lp != 0);
        return 0;
    case WM_MDIMAXIMIZE:
        ShowWindow(reinterpret_cast<HWND>(wp), SW_MAXIMIZE);
        return 0;
    case WM_MDIRESTORE:
        ShowWindow(reinterpret_cast<HWND>(wp), SW_RESTORE);
        return 0;
    case WM_MDICASCADE: {
        // The children in z-order from the bottom, each one title bar lower than the one below.
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        RECT rc;
        GetClientRect(h, &rc);
        // A copy is walked because ShowWindow can run handlers that change w->children. Hidden and
        // minimised children use up no step: with n at 2 and a step of 22, the next child shown
        // goes to (44, 44).
        std::vector<HWND> order(w->children.rbegin(), w->children.rend());
        int n = 0;
        for (HWND c : order) {
            if (!IsWindowVisible(c) || IsIconic(c)) continue;
            if (IsZoomed(c)) ShowWindow(c, SW_RESTORE);
            SetWindowPos(c, nullptr, n * step, n * step, rc.right * 3 / 4, rc.bottom * 3 / 4,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            ++n;
        }
        return n > 0;
    }
    case WM_SETFOCUS:
        if (w->mdi_active && IsWindow(w->mdi_active)) SetFocus(w->mdi_active);
        return 0;
    case WM_SIZE:
        if (w->mdi_active && IsZoomed(w->mdi_active)) {
            RECT rc;
            GetClientRect(h, &rc);
            window* c = find_window(w->mdi_active);
            nc_metrics m = metrics_of(*c);
            // The child is made larger than the client so that its frame and caption fall outside.
            // With dx 3, top 21 and a 600 by 400 client, it sits at (-3, -21) sized 606 by 424,
            // which leaves its inner area exactly 600 by 400.
            int dx = m.border + m.edge, top = m.border + m.caption + m.edge;
            MoveWindow(w->mdi_active, -dx, -top, rc.right + 2 * dx, rc.bottom + top + dx, TRUE);
        }
        return 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

void mdi_activate(HWND client, HWND child) {
    window* c = find_live_window(client);
    window* k = find_live_window(child);
    if (!c || !k || k->parent != client || c->mdi_active == child) return;
    HWND old = c->mdi_active;
    bool old_zoomed = old && IsZoomed(old);
    // Stored before any message goes out, so a handler that asks for the active child sees the new
    // one, and activating it again returns early.
    c->mdi_active = child;
    if (old && find_live_window(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
    }
    bring_to_front(child);
    // The messages above run window procedures that may destroy the child, so it is looked up
    // again before it is used.
    if (!find_live_window(child)) return;
    send(child, WM_NCACTIVATE, TRUE, 0);
    send(child, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
    send(child, WM_CHILDACTIVATE, 0, 0);
    // A maximised child hands its state on, so the client keeps showing one maximised document.
    if (old_zoomed && find_live_window(old)) {
        ShowWindow(old, SW_SHOWNOACTIVATE);
        if (find_live_window(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
    }
    HWND top = top_level_of(client);
    // Focus moves only when the client's top-level window is the active one; otherwise a
    // background activation would pull the keyboard away from another window.
    if (active_window() == top && find_live_window(child)) set_focus_to(child);
}

void mdi_next(HWND client, HWND from, bool previous) {
    window* c = find_live_window(client);
    if (!c || c->children.size() < 2) return;
    if (!from) from = c->mdi_active;
    std::vector<HWND> order;
    for (HWND k : c->children)
        if (window* kw = find_live_window(k); kw && (kw->style & WS_VISIBLE)) order.push_back(k);
    auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end() || order.size() < 2) return;
    HWND target = previous ? order.back() : *(it + 1 == order.end() ? order.begin() : it + 1);
    if (!previous) {
        // The active child goes to the bottom, as the original does when stepping forward.
        mdi_activate(client, target);
        // With A, B, C from the top and A active, stepping forward activates B and sends A to the
        // back, giving B, C, A. Repeated steps therefore visit each visible child instead of
        // swapping the top two.
        std::erase(c->children, from);
        c->children.push_back(from);
        mark_frame_dirty();
    } else {
        mdi_activate(client, target);
    }
}

void mdi_destroy_activate_next(HWND client, HWND child) {
    window* c = find_live_window(client);
    if (!c || c->mdi_active != child) return;
    // Cleared first, so mdi_activate finds no old child and sends no deactivation messages to the
    // one being destroyed. It stays null when no other visible child is left.
    c->mdi_active = nullptr;
    for (HWND k : c->children) {
        window* kw = find_live_window(k);
        if (k != child && kw && (kw->style & WS_VISIBLE)) {
            // Activation can reorder children, so the loop must end here and not advance its
            // iterator.
            mdi_activate(client, k);
            return;
        }
    }
}

} // namespace win32
