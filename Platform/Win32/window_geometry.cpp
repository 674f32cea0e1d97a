// Geometry of windows: non-client metrics, client and window rectangles, coordinate conversion,
// moving and sizing, system metrics.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Display/display.h"

#include <algorithm>

namespace win32 {

namespace {
// These sizes, in pixels, feed both the layout in metrics_of and the answers of GetSystemMetrics,
// so a change here moves the two together.
constexpr int caption_height = 20;
constexpr int menu_height = 20;
constexpr int frame_thickness = 4;
constexpr int edge_thickness = 2;
constexpr int scroll_size = 16;
// The rectangle and coordinate calls compare a handle with this value before they look a window
// up, and answer for the desktop from the screen size alone.
constexpr uint32_t desktop_id = 0x00010010;
} // namespace

int screen_width() {
    return display::current().width();
}
int screen_height() {
    return display::current().height();
}
HWND desktop_handle() {
    return to_handle<HWND>(desktop_id);
}

// Derived afresh from the style bits on each call, so a changed style shows in the next layout
// without anything to invalidate. A top-level window with a thick frame, caption, menu and client
// edge gets border 4, caption 20, menu bar 20 and edge 2.
nc_metrics metrics_of(const window& w) {
    nc_metrics m;
    if (w.style & WS_THICKFRAME)
        m.border = frame_thickness;
    else if (w.style & (WS_BORDER | WS_DLGFRAME))
        m.border = 1;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask has to match; a
    // window with WS_BORDER alone gets a border of 1 and no title bar.
    if ((w.style & WS_CAPTION) == WS_CAPTION) m.caption = caption_height;
    if (!(w.style & WS_CHILD) && w.menu) m.menu_bar = menu_height;
    if (w.ex_style & WS_EX_CLIENTEDGE) m.edge = edge_thickness;
    // The MDI client shows its scroll bars only when children lie outside it; ours never do.
    if (!is_mdi_client(w)) {
        if (w.style & WS_VSCROLL) m.vscroll = scroll_size;
        if (w.style & WS_HSCROLL) m.hscroll = scroll_size;
    }
    return m;
}

// The result is relative to the window's own top left corner, not to the screen or the parent. For
// a 200 by 150 window with border 4, caption 20 and menu bar 20, and no edge or scroll bars, it is
// 4, 44, 196, 146: a client area of 192 by 102.
RECT client_rect_in_window(const window& w) {
    nc_metrics m = metrics_of(w);
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    RECT r{m.border + m.edge, m.border + m.caption + m.menu_bar + m.edge,
           width - m.border - m.edge - m.vscroll, height - m.border - m.edge - m.hscroll};
    // A window smaller than its own frame would give a negative size; it gets an empty client area
    // instead.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// A child's rect is in its parent's client coordinates, so the walk adds each ancestor's position
// and the offset of its client area. A child at (10, 20) in a top-level window at (100, 50) whose
// client area starts at (4, 24) comes out at (114, 94). If a parent can't be found, the sum so far
// is returned.
POINT window_origin_on_screen(const window& w) {
    POINT p{w.rect.left, w.rect.top};
    const window* c = &w;
    while (c->parent) {
        const window* p_w = find_window(c->parent);
        if (!p_w) break;
        RECT cr = client_rect_in_window(*p_w);
        p.x += p_w->rect.left + cr.left;
        p.y += p_w->rect.top + cr.top;
        c = p_w;
    }
    return p;
}

POINT client_origin_on_screen(const window& w) {
    POINT p = window_origin_on_screen(w);
    RECT cr = client_rect_in_window(w);
    return POINT{p.x + cr.left, p.y + cr.top};
}

// One hidden or minimised ancestor hides everything below it, and a parent that can't be found
// counts as hidden.
bool is_visible_on_screen(const window& w) {
    const window* c = &w;
    for (;;) {
        if (!(c->style & WS_VISIBLE) || (c->style & WS_MINIMIZE)) return false;
        if (!c->parent) return true;
        c = find_window(c->parent);
        if (!c) return false;
    }
}

} // namespace win32

using namespace win32;

// The origin is 0, 0 by definition, so right and bottom are the width and height.
BOOL GetClientRect(HWND h, LPRECT rect) {
    if (!rect) return FALSE;
    if (h == desktop_handle()) {
        *rect = RECT{0, 0, screen_width(), screen_height()};
        return TRUE;
    }
    window* w = find_live_window(h);
    if (!w) return FALSE;
    RECT cr = client_rect_in_window(*w);
    *rect = RECT{0, 0, cr.right - cr.left, cr.bottom - cr.top};
    return TRUE;
}

BOOL GetWindowRect(HWND h, LPRECT rect) {
    if (!rect) return FALSE;
    if (h == desktop_handle()) return GetClientRect(h, rect);
    window* w = find_live_window(h);
    if (!w) return FALSE;
    // The stored rect gives the size directly, but a child's position must first be converted to
    // the screen.
    POINT o = window_origin_on_screen(*w);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL ClientToScreen(HWND h, LPPOINT point) {
    if (!point) return FALSE;
    if (h == desktop_handle()) return TRUE;
    window* w = find_live_window(h);
    if (!w) return FALSE;
    POINT o = client_origin_on_screen(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT point) {
    if (!point) return FALSE;
    if (h == desktop_handle()) return TRUE;
    window* w = find_live_window(h);
    if (!w) return FALSE;
    POINT o = client_origin_on_screen(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

namespace win32 {
// Moves and sizes a window (rectangle in its parent's client coordinates) and tells it.
void place_window(HWND h, RECT r, bool send_size_type, WPARAM size_type) {
    window* w = find_live_window(h);
    if (!w) return;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    // Both comparisons need the old rectangle, so they come before the assignment below.
    bool moved = r.left != w->rect.left || r.top != w->rect.top;
    bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                 (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    w->rect = r;
    if (sized) {
        resize_surface(*w);
        invalidate_all(*w, true);
    }
    mark_frame_dirty();
    // A caller can ask for WM_SIZE although the size is unchanged, to report a new size_type.
    if (sized || send_size_type) {
        RECT c;
        GetClientRect(h, &c);
        // The message carries the client area's size, not the window's, cut to 16 bits each.
        send(h, WM_SIZE, size_type, MAKELPARAM(WORD(c.right), WORD(c.bottom)));
    }
    // The WM_SIZE handler may have destroyed or moved the window, so it is looked up again and its
    // current position is reported.
    if (moved && (w = find_live_window(h))) {
        RECT cr = client_rect_in_window(*w);
        // WM_MOVE gives the top left of the client area, not of the frame.
        send(h, WM_MOVE, 0, MAKELPARAM(WORD(w->rect.left + cr.left), WORD(w->rect.top + cr.top)));
    }
}
} // namespace win32

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL) {
    if (!find_live_window(h)) return FALSE;
    place_window(h, RECT{x, y, x + width, y + height}, false, SIZE_RESTORED);
    return TRUE;
}

// The steps run in a fixed order: stacking, frame change, position and size, show or hide, then
// activation.
BOOL SetWindowPos(HWND h, HWND insert_after, int x, int y, int width, int height, UINT flags) {
    window* w = find_window(h);
    if (!w) return FALSE;
    if (w->proxy) {
        // The call is forwarded as six 32-bit values; the handle survives this because handle
        // values are small ids.
        int32_t args[6] = {
            int32_t(reinterpret_cast<intptr_t>(insert_after)), x, y, width, height, int32_t(flags)};
        return BOOL(proxy_call(*w, proxy_op::set_window_pos, args, 6));
    }
    if (w->destroying) return FALSE;
    // Changes go into a copy, since place_window compares the new rectangle with the stored one to
    // decide which messages to send.
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // All four sides shift together, so a move under SWP_NOSIZE keeps the size.
        int dx = x - r.left, dy = y - r.top;
        r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(width, 0);
        r.bottom = r.top + std::max(height, 0);
    }
    if (!(flags & SWP_NOZORDER)) {
        // The list runs from topmost to bottommost: HWND_TOP inserts at the front, HWND_BOTTOM at
        // the back.
        std::vector<HWND>& list = w->parent ? find_window(w->parent)->children : top_levels();
        if (insert_after != h) {
            // Taken out first, so that the window is never listed twice.
            std::erase(list, h);
            if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST)
                list.insert(list.begin(), h);
            else if (insert_after == HWND_BOTTOM)
                list.push_back(h);
            else {
                // The window goes directly beneath insert_after, or to the top when that handle is
                // not in the same list.
                auto it = std::find(list.begin(), list.end(), insert_after);
                list.insert(it == list.end() ? list.begin() : it + 1, h);
            }
            // An owned window placed after its owner still stays above it, as on the original.
            if (!w->parent) restore_top_level_order();
            mark_frame_dirty();
        }
    }
    // A style change can alter the frame while the rectangle stays the same, so the surface and
    // the whole window are renewed here regardless of size.
    if ((flags & SWP_FRAMECHANGED) && (w = find_live_window(h))) {
        w->nc_dirty = true;
        resize_surface(*w);
        invalidate_all(*w, true);
    }
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        place_window(h, r, false, SIZE_RESTORED);
    if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
    // The messages sent above may have destroyed or hidden the window, so its state is read
    // afresh; children and hidden windows are not activated.
    if (!(flags & SWP_NOACTIVATE) && (w = find_live_window(h)) && !(w->style & WS_CHILD) &&
        (w->style & WS_VISIBLE))
        activate_window(h, WA_ACTIVE);
    return TRUE;
}

// Screen sizes are asked of the display on each call, so they follow a change of its size. An
// unknown index gives 0, which a caller can't tell from a real 0 such as SM_SWAPBUTTON's.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return screen_width();
    case SM_CYSCREEN:
        return screen_height();
    case SM_CYFULLSCREEN:
        return screen_height() - caption_height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return scroll_size;
    case SM_CYCAPTION:
        return caption_height;
    case SM_CYMENU:
        return menu_height;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return frame_thickness;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return edge_thickness;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return caption_height - 2;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return caption_height + 2 * frame_thickness;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return caption_height + 2 * frame_thickness;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXMAXIMIZED:
        // A maximised window is larger than the screen by one frame thickness on each side, 8
        // pixels in all.
        return screen_width() + 2 * frame_thickness;
    case SM_CYMAXIMIZED:
        return screen_height() + 2 * frame_thickness;
    case SM_CMONITORS:
        return 1;
    case SM_SWAPBUTTON:
        return 0;
    default:
        return 0;
    }
}
