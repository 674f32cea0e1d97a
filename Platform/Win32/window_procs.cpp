// The default window procedures (DefWindowProcA, DefFrameProcA, DefMDIChildProcA) and the window
// system's own drawing of the non-client area: borders, title bar with its boxes, menu bar.
#include "Platform/Win32/win32_internal.h"

#include <algorithm>

namespace win32 {

namespace {
// Caption boxes from the right: close, maximise/restore, minimise.
RECT caption_box(const window& w, int from_right) {
    // Meaningful only for a window with a caption, which the callers check first. With caption 20
    // a box is 16 pixels square and boxes are 18 apart: in a window 200 wide with border 4, close
    // spans x 178 to 194, maximise 160 to 176 and minimise 142 to 158.
    nc_metrics m = metrics_of(w);
    int width = w.rect.right - w.rect.left;
    int size = m.caption - 4;
    int right = width - m.border - 2 - from_right * (size + 2);
    return RECT{right - size, m.border + 2, right, m.border + 2 + size};
}

// A box the window's style gives it, left out when it would reach past the caption's left end: a narrow
// window keeps the room it has for its title.
bool caption_box_shown(const window& w, int from_right) {
    // The order must match the numbering in caption_box and the kinds in draw_box_glyph, because
    // one index serves all three.
    constexpr uint32_t kBoxStyles[] = {WS_SYSMENU, WS_MAXIMIZEBOX, WS_MINIMIZEBOX};
    if (!(w.style & kBoxStyles[from_right])) return false;
    // With border 4 a box must start at 6 or further right. In a window 40 wide, close starts at
    // 18 and is shown, while maximise would start at 0 and is left out.
    return caption_box(w, from_right).left >= metrics_of(w).border + 2;
}

// The title as it fits the room: cut at a character, with "...", when it is wider.
std::string fitted_title(const std::string& title, int room) {
    if (text_width(title) <= room) return title;
    std::string cut = title;
    // Each pass drops one whole character and measures again with the dots added, so the longest
    // beginning that fits wins.
    while (!cut.empty()) {
        // Back to the first byte of the last character.
        size_t n = cut.size();
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the step back goes on to its
        // lead byte. For the bytes 61 C3 A9 it passes A9, stops at C3 and leaves 61; cutting
        // between the two would leave a broken character.
        do
            --n;
        while (n > 0 && (uint8_t(cut[n]) & 0xC0) == 0x80);
        cut.resize(n);
        if (text_width(cut + "...") <= room) return cut + "...";
    }
    // In a very narrow window the room can be zero or negative; then the title is empty.
    return text_width("...") <= room ? "..." : "";
}

bool inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The kind is the box's number from the right, as in caption_box. The face is filled first, then
// the shadow lines, then the glyph, each over the one before.
void draw_box_glyph(window& w, RECT r, int kind, uint32_t ink) {
    fill_rect(w, r, sys_pixel(COLOR_BTNFACE));
    fill_rect(w, RECT{r.left, r.bottom - 1, r.right, r.bottom}, sys_pixel(COLOR_BTNSHADOW));
    fill_rect(w, RECT{r.right - 1, r.top, r.right, r.bottom}, sys_pixel(COLOR_BTNSHADOW));
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (kind) {
    case 0: // close: a cross
        // Two diagonals of single pixels, 9 by 9, crossing at the centre.
        for (int k = -4; k <= 4; ++k) {
            fill_rect(w, RECT{cx + k, cy + k, cx + k + 1, cy + k + 1}, ink);
            fill_rect(w, RECT{cx + k, cy - k, cx + k + 1, cy - k + 1}, ink);
        }
        break;
    case 1: // maximise: a window outline with a thick top
        fill_rect(w, RECT{cx - 5, cy - 5, cx + 5, cy - 3}, ink);
        fill_rect(w, RECT{cx - 5, cy + 4, cx + 5, cy + 5}, ink);
        fill_rect(w, RECT{cx - 5, cy - 5, cx - 4, cy + 5}, ink);
        fill_rect(w, RECT{cx + 4, cy - 5, cx + 5, cy + 5}, ink);
        break;
    default: // minimise: a bar at the bottom
        fill_rect(w, RECT{cx - 4, cy + 2, cx + 3, cy + 4}, ink);
        break;
    }
}

// Pixels are top byte, red, green, blue.
void draw_frame(window& w) {
    // Paints into the window's own surface, with coordinates counted from the window's top left
    // corner. It shares metrics_of, caption_box and client_rect_in_window with hit_test, so a
    // change of layout in those helpers reaches both drawing and mouse.
    nc_metrics m = metrics_of(w);
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    if (width <= 0 || height <= 0) return;
    if (m.border) {
        uint32_t face = sys_pixel(w.nc_active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        fill_rect(w, RECT{0, 0, width, m.border}, face);
        fill_rect(w, RECT{0, height - m.border, width, height}, face);
        fill_rect(w, RECT{0, 0, m.border, height}, face);
        fill_rect(w, RECT{width - m.border, 0, width, height}, face);
        // Drawn after the four border strips, because it covers their outermost pixels at the
        // bottom and right.
        uint32_t dark = sys_pixel(COLOR_3DDKSHADOW);
        fill_rect(w, RECT{0, height - 1, width, height}, dark);
        fill_rect(w, RECT{width - 1, 0, width, height}, dark);
    }
    if (m.caption) {
        RECT bar{m.border, m.border, width - m.border, m.border + m.caption};
        fill_rect(w, bar, sys_pixel(w.nc_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        // The title keeps to the room left of the boxes.
        RECT title = bar;
        // The leftmost visible box sets the limit, less a gap of 4 pixels.
        for (int box = 0; box < 3; ++box)
            if (caption_box_shown(w, box))
                title.right = std::min<LONG>(title.right, caption_box(w, box).left - 4);
        text_target t{w.surface.data(), width, height, width, title};
        // Centres the line of text in the caption, then goes down by the ascent to reach the
        // baseline. With border 4, caption 20, text height 14 and ascent 11 this is 4 + 3 + 11 =
        // 18.
        int baseline = bar.top + (m.caption - text_height()) / 2 + text_ascent();
        draw_text(t, bar.left + 6, baseline, fitted_title(w.title, int(title.right - bar.left - 6)),
                  sys_pixel(w.nc_active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        uint32_t ink = sys_pixel(COLOR_BTNTEXT);
        for (int box = 0; box < 3; ++box)
            if (caption_box_shown(w, box)) draw_box_glyph(w, caption_box(w, box), box, ink);
    }
    draw_menu_bar(w);
    RECT cr = client_rect_in_window(w);
    if (m.edge) {
        uint32_t shadow = sys_pixel(COLOR_BTNSHADOW), light = sys_pixel(COLOR_BTNHIGHLIGHT);
        // Works back outwards from the client area: the edge surrounds the scroll bars as well, so
        // their thickness is added on the right and at the bottom.
        RECT e{cr.left - m.edge, cr.top - m.edge, cr.right + m.edge + m.vscroll,
               cr.bottom + m.edge + m.hscroll};
        // Shadow at the top and left with light at the bottom and right makes the area look
        // sunken. The light strips come last and so own the corners they share with the shadow.
        fill_rect(w, RECT{e.left, e.top, e.right, e.top + m.edge}, shadow);
        fill_rect(w, RECT{e.left, e.top, e.left + m.edge, e.bottom}, shadow);
        fill_rect(w, RECT{e.left, e.bottom - m.edge, e.right, e.bottom}, light);
        fill_rect(w, RECT{e.right - m.edge, e.top, e.right, e.bottom}, light);
    }
    if (m.vscroll)
        fill_rect(w, RECT{cr.right, cr.top, cr.right + m.vscroll, cr.bottom}, sys_pixel(COLOR_SCROLLBAR));
    // Runs on beneath the vertical bar, so the corner square between the two bars is filled too;
    // hit_test reports that square as HTGROWBOX.
    if (m.hscroll)
        fill_rect(w, RECT{cr.left, cr.bottom, cr.right + m.vscroll, cr.bottom + m.hscroll},
                  sys_pixel(COLOR_SCROLLBAR));
}

// Takes a screen position and tests the parts from the inside out: client area, scroll bars,
// border, caption with its boxes, then menu bar. The first match wins.
LRESULT hit_test(const window& w, POINT screen) {
    POINT o = window_origin_on_screen(w);
    int x = screen.x - o.x, y = screen.y - o.y;
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    if (x < 0 || y < 0 || x >= width || y >= height) return HTNOWHERE;
    RECT cr = client_rect_in_window(w);
    if (inside(cr, x, y)) return HTCLIENT;
    nc_metrics m = metrics_of(w);
    if (m.vscroll && m.hscroll && x >= cr.right && y >= cr.bottom) return HTGROWBOX;
    if (m.vscroll && x >= cr.right && x < cr.right + m.vscroll && y >= cr.top && y < cr.bottom)
        return HTVSCROLL;
    if (m.hscroll && y >= cr.bottom && y < cr.bottom + m.hscroll && x >= cr.left && x < cr.right)
        return HTHSCROLL;
    if (m.border && (x < m.border || y < m.border || x >= width - m.border || y >= height - m.border)) {
        // Only a thick frame that is not maximised reports the sizing codes.
        if (!(w.style & WS_THICKFRAME) || (w.style & WS_MAXIMIZE)) return HTBORDER;
        // Corners reach 16 pixels along the border, though the border itself is thinner. In a 200
        // by 150 window with border 4, (10, 2) is HTTOPLEFT, (100, 2) is HTTOP and (2, 140) is
        // HTBOTTOMLEFT.
        constexpr int corner = 16;
        bool left = x < corner, right = x >= width - corner, top = y < corner, bottom = y >= height - corner;
        if (y < m.border) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (y >= height - m.border) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (x < m.border) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (m.caption && y >= m.border && y < m.border + m.caption) {
        // Boxes left out of the drawing are left out here too, so a click where one would have
        // been counts as the caption.
        if (caption_box_shown(w, 0) && inside(caption_box(w, 0), x, y)) return HTCLOSE;
        if (caption_box_shown(w, 1) && inside(caption_box(w, 1), x, y)) return HTMAXBUTTON;
        if (caption_box_shown(w, 2) && inside(caption_box(w, 2), x, y)) return HTMINBUTTON;
        return HTCAPTION;
    }
    if (m.menu_bar && y >= m.border + m.caption && y < m.border + m.caption + m.menu_bar) return HTMENU;
    // What remains, such as the sunken edge round the client area, counts as border.
    return HTBORDER;
}

void erase_background(HWND h, window& w) {
    uint32_t pixel;
    // Without a class, or a background brush that yields a colour, the old pixels stay.
    if (!w.cls || !brush_pixel(w.cls->background, &pixel)) return;
    fill_rect(w, client_rect_in_window(w), pixel);
    mark_frame_dirty();
    (void)h;
}
} // namespace

// Redraws the whole frame at once, and marks the screen picture as out of date so that the new
// pixels get shown.
void draw_non_client(window& w) {
    draw_frame(w);
    mark_frame_dirty();
}

} // namespace win32

using namespace win32;

// A handle that is no longer live gets 0 for every message, so the cases below can use the window
// without a check of their own.
LRESULT DefWindowProcA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    window* w = find_live_window(h);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE:
        return 0;
    case WM_NCHITTEST:
        // The coordinates are sign-extended from 16 bits, so a point left of or above the screen
        // stays negative: 0xFFF6 is read as -10.
        return hit_test(*w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT:
        draw_non_client(*w);
        return 0;
    case WM_NCACTIVATE:
        // draw_frame picks the border, caption and title colours by this flag, so it is set before
        // the redraw.
        w->nc_active = wp != 0;
        draw_non_client(*w);
        return TRUE;
    case WM_ERASEBKGND:
        erase_background(h, *w);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair is still needed: in the Windows API BeginPaint clears the
        // update region, and without that WM_PAINT would keep coming.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ACTIVATE:
        // The high word says that the window is minimised, in which case it doesn't take the
        // focus.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) SetFocus(h);
        return 0;
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent) {
            // The parent is asked first and a non-zero answer from it stands. A parent that is
            // itself a child and uses this default asks its own parent in turn, so the question
            // climbs the chain.
            if (LRESULT r = SendMessageA(w->parent, msg, wp, lp)) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        // A parent that returns non-zero has dealt with the cursor, and the class cursor is then
        // left unused.
        if ((w->style & WS_CHILD) && w->parent && SendMessageA(w->parent, msg, wp, lp)) return TRUE;
        // The low word of lp is the hit-test code, so the class cursor applies over the client
        // area only; elsewhere FALSE tells the caller that nothing was set.
        if (LOWORD(lp) == HTCLIENT && w->cls && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // Destruction is only the default: a procedure that handles WM_CLOSE itself and doesn't
        // pass it on keeps the window open.
        DestroyWindow(h);
        return 0;
    case WM_SYSCOMMAND:
        // Windows keeps the low four bits of the command for its own use, so they are masked off
        // before comparing.
        switch (wp & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(h, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(h, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(h, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(h, SW_RESTORE);
            return 0;
        case SC_MOUSEMENU: {
            UINT command =
                win32_track_menu_bar(h, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, nullptr, nullptr);
            // 0 means that nothing was chosen. The command is posted, not sent, so it runs from
            // the message loop after menu tracking has ended; the zero high word marks it as
            // coming from a menu.
            if (command) PostMessageA(h, WM_COMMAND, MAKEWPARAM(WORD(command), 0), 0);
            return 0;
        }
        default:
            return 0;
        }
    case WM_NCLBUTTONDOWN:
        // Moving and sizing by the frame are not offered; the boxes and the menu bar work.
        switch (wp) {
        // wp is the code hit_test gave. Each click becomes a WM_SYSCOMMAND instead of acting
        // directly, so a program can intercept it there, and a mouse click takes the same path as
        // the keyboard's close.
        case HTCLOSE:
            SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, lp);
            return 0;
        case HTMAXBUTTON:
            SendMessageA(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lp);
            return 0;
        case HTMINBUTTON:
            SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, lp);
            return 0;
        case HTMENU:
            SendMessageA(h, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
            return 0;
        default:
            return 0;
        }
    case WM_SYSKEYDOWN:
        // F4 arrives as a system key when Alt is held, which makes this Alt+F4.
        if (wp == WPARAM(VK_F4)) SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETTEXT:
        // The text is copied into the window's own string, so the caller's buffer may go away;
        // null gives an empty title.
        w->title = lp ? reinterpret_cast<const char*>(lp) : "";
        // The frame is only marked here and not redrawn at once, unlike in WM_NCACTIVATE.
        w->nc_dirty = true;
        mark_frame_dirty();
        return TRUE;
    case WM_GETTEXT:
        return GetWindowTextA(h, reinterpret_cast<LPSTR>(lp), int(wp));
    case WM_GETTEXTLENGTH:
        // Counted in bytes without the terminating zero, so a caller needs a buffer one larger,
        // and a UTF-8 character can count more than once.
        return LRESULT(w->title.size());
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // A system colour index plus one stands for a brush in the Windows API; the one added
        // keeps colour 0 apart from a null handle.
        return LRESULT(uintptr_t(COLOR_WINDOW + 1));
    default:
        return 0;
    }
}

// Handles what a frame does for its MDI client and leaves the rest to DefWindowProcA. When the
// client is gone or was never made, every message takes the default way.
LRESULT DefFrameProcA(HWND h, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
    window* c = find_live_window(client);
    switch (msg) {
    case WM_SETFOCUS:
        if (c) {
            SetFocus(client);
            return 0;
        }
        break;
    case WM_SIZE:
        if (c) {
            RECT rc;
            GetClientRect(h, &rc);
            // The client is stretched over the frame's whole client area, so a frame that keeps
            // room for its own bars must place the client itself and not pass WM_SIZE on.
            MoveWindow(client, 0, 0, rc.right, rc.bottom, TRUE);
            return 0;
        }
        break;
    case WM_COMMAND:
        // Commands from the first child id up pick an MDI child from a window menu.
        if (c && c->mdi_first_child && LOWORD(wp) >= c->mdi_first_child) {
            // An id that matches no live child falls through to the default handling.
            for (HWND k : c->children)
                if (window* kw = find_live_window(k); kw && UINT(kw->control_id) == LOWORD(wp)) {
                    // Returns right after activating, so the walk doesn't go on over a list that
                    // the activation could reorder.
                    mdi_activate(client, k);
                    return 0;
                }
        }
        break;
    // Only restore, next and previous are handed to the child; any other command, closing
    // included, acts on the frame.
    case WM_SYSCOMMAND:
        // A maximised MDI child's commands come through the frame.
        if (c && c->mdi_active && IsZoomed(c->mdi_active) && (wp & 0xFFF0) != SC_CLOSE &&
            ((wp & 0xFFF0) == SC_RESTORE || (wp & 0xFFF0) == SC_NEXTWINDOW || (wp & 0xFFF0) == SC_PREVWINDOW))
            return SendMessageA(c->mdi_active, msg, wp, lp);
        break;
    default:
        break;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// Activation, closing and switching go through the MDI client, which keeps track of the active
// child. SC_CLOSE falls through to DefWindowProcA, which sends WM_CLOSE back to the child's
// procedure, and from there it reaches the client as WM_MDIDESTROY.
LRESULT DefMDIChildProcA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    window* w = find_live_window(h);
    if (!w) return 0;
    HWND client = mdi_client_of(h);
    switch (msg) {
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
        // Unlike in DefWindowProcA, the parent isn't asked about the click; the child is activated
        // directly.
        if (client) mdi_activate(client, h);
        return msg == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    case WM_SETFOCUS:
        if (client) {
            window* c = find_live_window(client);
            // Focus reaching the child that is already active must not start another activation.
            if (c && c->mdi_active != h) mdi_activate(client, h);
        }
        return 0;
    case WM_CLOSE:
        // The client is asked to destroy the child; without a client the message has no effect.
        if (client) SendMessageA(client, WM_MDIDESTROY, WPARAM(h), 0);
        return 0;
    case WM_SYSCOMMAND:
        switch (wp & 0xFFF0) {
        case SC_NEXTWINDOW:
            // The last argument chooses the direction: false for the next child, true for the
            // previous one.
            if (client) mdi_next(client, h, false);
            return 0;
        case SC_PREVWINDOW:
            if (client) mdi_next(client, h, true);
            return 0;
        default:
            break;
        }
        break;
    case WM_ACTIVATE:
        return 0; // the frame owns activation; MDI children follow WM_MDIACTIVATE
    default:
        break;
    }
    return DefWindowProcA(h, msg, wp, lp);
}
