// Input from the presenter becomes messages: the mouse is hit-tested against the windows in z-order
// (WM_NCHITTEST) and goes to the client or non-client messages of the window under it, after
// WM_SETCURSOR and, for a press in an inactive window, WM_MOUSEACTIVATE; keys go to the focus.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Display/display.h"

#include <algorithm>
#include <cstdlib>

namespace win32 {

namespace {
// Takes one presenter event per pump and turns it into queued window messages, with a few
// questions sent straight to the window on the way. Pointer events are resolved to a window first
// and may activate it before the message is queued; pen events are rewritten as mouse events and
// take the same path. Between events it keeps the last character per key, the last left press and
// whether the pen was touching. The exported functions at the end answer from the presenter's live
// state or from the window tree, not from the queue.
char g_key_chars[256] = {};
POINT g_cursor{0, 0};
// Contact state at the previous pen event; comparing it with the new one tells a press or release
// from a plain move.
bool g_pen_contact = false;
// The left press that a following one may complete into a double click. The default has a null
// window, which matches no target, so a cleared record never pairs.
struct last_click {
    HWND hwnd = nullptr;
    UINT message = 0;
    uint64_t time = 0;
    POINT pt{};
} g_last_click;

// The deepest visible, enabled window under a screen point, searched from the top.
HWND window_at(POINT p, HWND skip_top = nullptr) {
    for (HWND t : top_levels()) {
        window* w = find_live_window(t);
        // Skipping a top-level window here also skips its whole subtree.
        if (!w || t == skip_top || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        // Rectangles are half-open: the right and bottom edges belong to the neighbour, so
        // adjoining windows never both claim a point.
        if (p.x < w->rect.left || p.x >= w->rect.right || p.y < w->rect.top || p.y >= w->rect.bottom)
            continue;
        HWND found = t;
        // Each round goes down one level and ends when no child holds the point. A disabled
        // window, or a point in the frame outside the client area, stops the descent at the window
        // reached so far.
        for (bool descended = true; descended;) {
            descended = false;
            window* f = find_live_window(found);
            if (f->style & WS_DISABLED) break;
            POINT c = client_origin_on_screen(*f);
            RECT cr = client_rect_in_window(*f);
            if (p.x < c.x || p.y < c.y || p.x >= c.x + (cr.right - cr.left) ||
                p.y >= c.y + (cr.bottom - cr.top))
                break;
            for (HWND k : f->children) {
                window* kw = find_live_window(k);
                if (!kw || !(kw->style & WS_VISIBLE) || (kw->style & WS_MINIMIZE)) continue;
                // Child rectangles are relative to the parent's client origin. With the origin at
                // (100, 80), screen point (130, 95) is tested as (30, 15). The first child in list
                // order that holds it wins.
                int x = p.x - c.x, y = p.y - c.y;
                if (x >= kw->rect.left && x < kw->rect.right && y >= kw->rect.top && y < kw->rect.bottom) {
                    found = k;
                    descended = true;
                    break;
                }
            }
        }
        return found;
    }
    return nullptr;
}

WPARAM mouse_keys(uint32_t buttons, uint32_t modifiers) {
    WPARAM k = 0;
    if (buttons & display::button_left) k |= MK_LBUTTON;
    if (buttons & display::button_right) k |= MK_RBUTTON;
    if (buttons & display::button_middle) k |= MK_MBUTTON;
    if (modifiers & display::modifier_shift) k |= MK_SHIFT;
    if (modifiers & display::modifier_control) k |= MK_CONTROL;
    return k;
}

UINT button_message(uint32_t button, bool down, bool client) {
    UINT base = button == display::button_right    ? (client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN)
                : button == display::button_middle ? (client ? WM_MBUTTONDOWN : WM_NCMBUTTONDOWN)
                                                   : (client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN);
    // Each button's up message is numbered one above its down message, client and non-client
    // alike: WM_LBUTTONDOWN is 0x0201 and WM_LBUTTONUP 0x0202.
    return down ? base : base + 1;
}

void queue(HWND h, UINT msg, WPARAM wp, LPARAM lp, const display::input_event& e) {
    MSG m{h, msg, wp, lp, e.time_ms, POINT{e.x, e.y}};
    post_input(m);
}

void mouse_event(const display::input_event& e) {
    POINT p{e.x, e.y};
    g_cursor = p;
    bool down = e.kind == display::input_kind::mouse_down;
    bool up = e.kind == display::input_kind::mouse_up;
    // A live capture window takes the event wherever the pointer is. No hit test is made, so hit
    // stays HTCLIENT and the client message is chosen.
    HWND target = capture_window();
    LRESULT hit = HTCLIENT;
    if (!target || !find_live_window(target)) {
        target = nullptr;
        HWND skip = nullptr;
        // HTTRANSPARENT makes the next try pass over the entire top-level window containing h. The
        // limit of four keeps windows that all answer this way from looping forever; after that
        // the event is dropped.
        for (int tries = 0; tries < 4 && !target; ++tries) {
            HWND h = window_at(p, skip);
            if (!h) return; // over the desktop
            hit = send(h, WM_NCHITTEST, 0, MAKELPARAM(WORD(p.x), WORD(p.y)));
            if (hit == HTTRANSPARENT) {
                skip = top_level_of(h);
                continue;
            }
            target = h;
        }
        if (!target) return;
    }
    UINT mouse_msg = down || up ? button_message(e.button, down, hit == HTCLIENT)
                                : (hit == HTCLIENT ? WM_MOUSEMOVE : WM_NCMOUSEMOVE);
    if (!capture_window()) {
        // The low word carries the hit code and the high word the message about to follow: a left
        // press on a caption gives 0x00A10002. The handler may destroy the target, hence the check
        // after it.
        send(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(WORD(hit), WORD(mouse_msg)));
        if (!find_live_window(target)) return;
    }
    if (down) {
        HWND top = top_level_of(target);
        bool inactive_mdi = false;
        HWND mdi_child = nullptr;
        // Climbs from the target to the nearest MDI child, stopping at the first window that is
        // not a child. A press in an inactive MDI child must ask for activation even when its
        // frame is already active.
        for (HWND a = target; a; a = GetParent(a)) {
            window* aw = find_live_window(a);
            if (!aw || !(aw->style & WS_CHILD)) break;
            if (is_mdi_child(*aw)) {
                mdi_child = a;
                window* pc = find_live_window(aw->parent);
                inactive_mdi = pc && pc->mdi_active != a;
                break;
            }
        }
        if (active_window() != top || inactive_mdi) {
            LRESULT r = send(target, WM_MOUSEACTIVATE, WPARAM(top), MAKELPARAM(WORD(hit), WORD(mouse_msg)));
            if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) {
                if (active_window() != top) activate_window(top, WA_CLICKACTIVE);
                // The handler of WM_MOUSEACTIVATE may have destroyed the MDI child, so its handle
                // is looked up again rather than reusing an earlier pointer.
                if (mdi_child && find_live_window(mdi_child)) {
                    window* mw = find_live_window(mdi_child);
                    if (mw) mdi_activate(mw->parent, mdi_child);
                }
            }
            // The two "eat" answers swallow the press itself; with MA_ACTIVATEANDEAT the
            // activation above has already happened.
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
            if (!find_live_window(target)) return;
        }
    }
    WPARAM keys = mouse_keys(e.buttons, e.modifiers);
    if (hit == HTCLIENT || capture_window()) {
        POINT c = p;
        ScreenToClient(target, &c);
        if (down && e.button == display::button_left) {
            // Two presses close in time and place make a double click, for classes that ask for it.
            window* tw = find_live_window(target);
            // The second press must hit the same window with the same message, within 500 ms and 4
            // pixels on each axis. Presses at 1000 ms on (50, 50) and 1300 ms on (53, 48) qualify:
            // 300 ms, 3 and 2 pixels.
            bool dbl = tw && tw->cls && (tw->cls->style & CS_DBLCLKS) && g_last_click.hwnd == target &&
                       g_last_click.message == mouse_msg && e.time_ms - g_last_click.time <= 500 &&
                       std::abs(p.x - g_last_click.pt.x) <= 4 && std::abs(p.y - g_last_click.pt.y) <= 4;
            // A completed double click clears the record, so a quick third press counts as a new
            // single click instead of a second double.
            g_last_click = dbl ? last_click{} : last_click{target, mouse_msg, e.time_ms, p};
            if (dbl) mouse_msg = WM_LBUTTONDBLCLK;
        }
        // Under capture, client coordinates can be negative. WORD keeps the low 16 bits, so -5
        // travels as 0xFFFB and reads back as -5 when taken as a signed short.
        queue(target, mouse_msg, keys, MAKELPARAM(WORD(c.x), WORD(c.y)), e);
    } else {
        // Non-client messages carry the hit code in place of the key flags, and screen rather than
        // client coordinates.
        queue(target, mouse_msg, WPARAM(hit), MAKELPARAM(WORD(p.x), WORD(p.y)), e);
    }
}

void key_event(const display::input_event& e) {
    // The key code indexes a 256-entry table below, so anything outside 1 to 255 is ignored.
    if (e.key <= 0 || e.key > 255) return;
    bool down = e.kind == display::input_kind::key_down;
    // Stored before the message is queued, so the character is there when the key press is
    // handled. Releases leave it in place; characters above 0xFF are stored as 0.
    if (down) g_key_chars[e.key] = char(e.character < 0x100 ? e.character : 0);
    HWND target = focus_window();
    if (!target || !find_live_window(target)) target = active_window();
    if (!target || !find_live_window(target)) return;
    bool alt = (e.modifiers & display::modifier_alt) != 0;
    UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Bit 0 is a repeat count of one, bit 29 marks Alt held, and bits 30 and 31 mark a release.
    // Releasing a key with Alt held gives 0xE0000001.
    LPARAM lp = 1 | (alt ? (1L << 29) : 0) | (down ? 0 : (3L << 30));
    queue(target, msg, WPARAM(e.key), lp, e);
}
// Files dropped from outside go to the window under the point that accepts files, or its nearest
// ancestor that does, as a CF_HDROP block the window's DragFinish frees.
void drop_event(const display::input_event& e) {
    HWND target = window_at(POINT{e.x, e.y});
    while (target) {
        window* w = find_live_window(target);
        if (!w) return;
        if (w->ex_style & WS_EX_ACCEPTFILES) break;
        // Only child windows pass the drop upward; a top-level window that does not accept files
        // ends the search with no target.
        target = (w->style & WS_CHILD) ? w->parent : nullptr;
    }
    if (!target || e.paths.empty()) return;
    std::vector<uint8_t> block(DROPFILES_HEADER_SIZE, 0);
    block[DROPFILES_OFFSET_PFILES] = uint8_t(DROPFILES_HEADER_SIZE);
    POINT c{e.x, e.y};
    ScreenToClient(target, &c);
    for (int i = 0; i < 4; ++i) {
        // The drop point is written in client coordinates, low byte first: x = 300 becomes 2C 01
        // 00 00.
        block[DROPFILES_OFFSET_PT_X + size_t(i)] = uint8_t(uint32_t(c.x) >> (8 * i));
        block[DROPFILES_OFFSET_PT_Y + size_t(i)] = uint8_t(uint32_t(c.y) >> (8 * i));
    }
    for (const std::string& p : e.paths) {
        // An empty path would add a lone zero byte, which readers take as the end of the list,
        // hiding the paths after it.
        if (p.empty()) continue;
        block.insert(block.end(), p.begin(), p.end());
        block.push_back(0);
    }
    // The extra zero ends the list: "/a" and "/b" are stored as /a, 0, /b, 0, 0.
    block.push_back(0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, block.size());
    if (!h) return;
    std::copy(block.begin(), block.end(), static_cast<uint8_t*>(GlobalLock(h)));
    GlobalUnlock(h);
    queue(target, WM_DROPFILES, WPARAM(h), 0, e);
}
} // namespace

void pump_presenter_input() {
    display::presenter& p = display::current();
    display::input_event e;
    // One event at a time, so the messages of an event are taken before the next is hit-tested.
    if (!p.poll_event(e)) return;
    // The tablet service sees the pointer as a tablet driver would, beside the messages.
    if (e.kind == display::input_kind::mouse_move || e.kind == display::input_kind::mouse_down ||
        e.kind == display::input_kind::mouse_up || e.kind == display::input_kind::pen)
        display::deliver_to_pointer_sink(e);
    switch (e.kind) {
    case display::input_kind::mouse_move:
    case display::input_kind::mouse_down:
    case display::input_kind::mouse_up:
        mouse_event(e);
        break;
    case display::input_kind::pen: {
        // The pen is a mouse as well, its tip the left button, as on the original system; pressure
        // is the tablet layer's to read.
        display::input_event m = e;
        // Unchanged contact is a move; a change is a press or a release. Contact off, on, on, off
        // yields move, down, move, up when the pen started off the surface.
        m.kind = e.pen_in_contact == g_pen_contact
                     ? display::input_kind::mouse_move
                     : (e.pen_in_contact ? display::input_kind::mouse_down : display::input_kind::mouse_up);
        m.button = display::button_left;
        g_pen_contact = e.pen_in_contact;
        mouse_event(m);
        break;
    }
    case display::input_kind::wheel: {
        // The wheel goes to the focus window, not the one under the pointer. The delta keeps its
        // sign in the high word, so -120 becomes 0xFF88.
        HWND target = focus_window() ? focus_window() : active_window();
        if (target)
            queue(target, WM_MOUSEWHEEL,
                  MAKEWPARAM(WORD(mouse_keys(p.buttons(), e.modifiers)), WORD(SHORT(e.wheel_delta))),
                  MAKELPARAM(WORD(e.x), WORD(e.y)), e);
        break;
    }
    case display::input_kind::key_down:
    case display::input_kind::key_up:
        key_event(e);
        break;
    case display::input_kind::drop_files:
        drop_event(e);
        break;
    case display::input_kind::quit:
        // Posted as a close command, so the window can still ask the user or decline. With no
        // active window the request is dropped.
        if (HWND a = active_window()) PostMessageA(a, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case display::input_kind::clipboard_changed:
        clipboard_changed_outside();
        break;
    case display::input_kind::focus_left:
        application_focus_changed(false);
        break;
    case display::input_kind::focus_came_back:
        application_focus_changed(true);
        break;
    }
}

char last_key_character(int vk) {
    return vk > 0 && vk < 256 ? g_key_chars[vk] : 0;
}

bool key_is_down(int vk) {
    display::presenter& p = display::current();
    switch (vk) {
    case VK_LBUTTON:
        return p.buttons() & display::button_left;
    case VK_RBUTTON:
        return p.buttons() & display::button_right;
    case VK_MBUTTON:
        return p.buttons() & display::button_middle;
    // Left and right variants share one answer from the generic key, so both sides read as down
    // together.
    case VK_LSHIFT:
    case VK_RSHIFT:
        return p.key_down(VK_SHIFT);
    case VK_LCONTROL:
    case VK_RCONTROL:
        return p.key_down(VK_CONTROL);
    case VK_LMENU:
    case VK_RMENU:
        return p.key_down(VK_MENU);
    default:
        return p.key_down(vk);
    }
}

void reset_input_state() {
    for (char& c : g_key_chars)
        c = 0;
    g_last_click = last_click{};
    g_pen_contact = false;
    g_cursor = POINT{0, 0};
}

} // namespace win32

using namespace win32;

SHORT GetAsyncKeyState(int key) {
    // 0x8000 is the sign bit of a SHORT, so callers may test either for a negative value or for
    // that bit.
    return key_is_down(key) ? SHORT(0x8000) : 0;
}
SHORT GetKeyState(int key) {
    return key_is_down(key) ? SHORT(0x8000) : 0;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    int x, y;
    display::current().cursor_position(x, y);
    *point = POINT{x, y};
    return TRUE;
}

HWND WindowFromPoint(POINT p) {
    return window_at(p);
}

// The point is in the parent's client coordinates. Only direct children are searched, hidden and
// disabled ones included; a point on none of them returns the parent, and one outside the client
// area returns null.
HWND ChildWindowFromPoint(HWND parent, POINT p) {
    window* w = find_live_window(parent);
    if (!w) return nullptr;
    RECT c;
    GetClientRect(parent, &c);
    if (p.x < c.left || p.y < c.top || p.x >= c.right || p.y >= c.bottom) return nullptr;
    for (HWND k : w->children) {
        window* kw = find_live_window(k);
        if (kw && p.x >= kw->rect.left && p.x < kw->rect.right && p.y >= kw->rect.top &&
            p.y < kw->rect.bottom)
            return k;
    }
    return parent;
}

void win32_pump_input() {
    while (display::current().has_pending())
        pump_presenter_input();
}
