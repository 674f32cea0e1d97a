// Window classes and windows: registration, creation and destruction, window words, parents,
// properties, titles and in-process lookup.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Win32/name_case.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace win32 {

namespace {
// Ids step by four and are taken after the step, so the first one handed out is 0x01000004.
// Resetting the windows does not rewind the counter.
uint32_t g_next_id = 0x01000000;
std::map<std::string, std::unique_ptr<window_class>> g_classes; // by lower-case name
std::map<uint32_t, std::unique_ptr<window>> g_windows;
// Holds handles only, newest window at the front; the records themselves belong to g_windows. A
// window is either in this list or in its parent's children.
std::vector<HWND> g_top_levels;
ATOM g_next_atom = 0xC000;

// Runs from find_class, so the built-in class comes back by itself after reset_windows has cleared
// the table. The first test keeps a second call from replacing a class that windows already point
// to.
void ensure_builtin_classes() {
    if (g_classes.count("mdiclient")) return;
    auto c = std::make_unique<window_class>();
    c->name = "MDIClient";
    c->proc = mdi_client_proc;
    c->background = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_APPWORKSPACE + 1));
    c->builtin = true;
    c->atom = g_next_atom++;
    g_classes["mdiclient"] = std::move(c);
}

// Reads w.parent to decide which list holds the handle, so it must run before that link is
// changed. It leaves w.parent as it was.
void unlink_from_parent(window& w) {
    if (w.parent) {
        if (window* p = find_window(w.parent)) std::erase(p->children, to_handle<HWND>(w.id));
    } else {
        std::erase(g_top_levels, to_handle<HWND>(w.id));
    }
}

} // namespace

uint32_t new_handle_id() {
    g_next_id += 4;
    return g_next_id;
}

std::map<uint32_t, std::unique_ptr<window>>& all_windows() {
    return g_windows;
}
std::vector<HWND>& top_levels() {
    return g_top_levels;
}

// Also finds proxies and windows in the middle of destruction. The pointer is owned by g_windows
// and dies with the window, so callers look the handle up again after any message that lets a
// window procedure run.
window* find_window(HWND h) {
    auto it = g_windows.find(handle_id(h));
    return it == g_windows.end() ? nullptr : it->second.get();
}

// For callers that change or use a window of this program: proxies and windows already being
// destroyed count as missing.
window* find_live_window(HWND h) {
    window* w = find_window(h);
    return w && !w->proxy && !w->destroying ? w : nullptr;
}

window_class* find_class(const char* name) {
    if (!name) return nullptr;
    ensure_builtin_classes();
    // An atom is a small number in the pointer's place and must be caught before lower_name reads
    // it as text. Classes are keyed by name, so an atom is found by walking them all.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = ATOM(reinterpret_cast<uintptr_t>(name));
        for (auto& [key, c] : g_classes)
            if (c->atom == atom) return c.get();
        return nullptr;
    }
    auto it = g_classes.find(lower_name(name));
    return it == g_classes.end() ? nullptr : it->second.get();
}

// Goes by the class and not by the window's own procedure, so a client whose procedure was
// replaced with SetWindowLongPtrA is still recognised.
bool is_mdi_client(const window& w) {
    return w.cls && w.cls->proc && w.cls->builtin;
}
bool is_mdi_child(const window& w) {
    return (w.ex_style & WS_EX_MDICHILD) != 0;
}

// Climbs the parent links, not the owner links, so an owned popup is its own top level. An unknown
// handle, or a chain that leads to a missing window, gives null.
HWND top_level_of(HWND h) {
    window* w = find_window(h);
    while (w && w->parent) {
        h = w->parent;
        w = find_window(h);
    }
    return w ? h : nullptr;
}

HWND mdi_client_of(HWND child) {
    window* w = find_window(child);
    if (!w || !is_mdi_child(*w)) return nullptr;
    return w->parent;
}

void reset_windows() {
    // DestroyWindow edits g_top_levels, so the loop walks a copy. A popup that went with its owner
    // is simply not found when its turn comes.
    std::vector<HWND> tops = g_top_levels;
    for (HWND h : tops)
        DestroyWindow(h);
    // Drops what DestroyWindow refuses, such as proxies. Windows go before classes because each
    // window keeps a bare pointer to its class.
    g_windows.clear();
    g_top_levels.clear();
    g_classes.clear();
}

} // namespace win32

using namespace win32;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName) return 0;
    if (!wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbWndExtra > 4096) return 0;
    // The lookup creates the built-in class first, so "MDIClient" in any letter case is refused
    // here even if nothing has used it yet.
    if (find_class(wc->lpszClassName)) return 0; // already registered
    auto c = std::make_unique<window_class>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->class_extra = wc->cbClsExtra;
    c->window_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c->menu_id = reinterpret_cast<uintptr_t>(wc->lpszMenuName);
        else
            c->menu_name = wc->lpszMenuName;
    }
    c->atom = g_next_atom++;
    // Copied out now because the move on the next line leaves c empty.
    ATOM atom = c->atom;
    g_classes[lower_name(wc->lpszClassName)] = std::move(c);
    return atom;
}

BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE) {
    window_class* c = find_class(class_name);
    if (!c || c->builtin) return FALSE;
    // Windows point straight at the class record, so erasing it while one exists would leave that
    // window with a dangling pointer.
    for (auto& [id, w] : g_windows)
        if (w->cls == c) return FALSE; // a class with windows stays
    // Searched by address because class_name may be an atom, which does not give the map key.
    for (auto it = g_classes.begin(); it != g_classes.end(); ++it)
        if (it->second.get() == c) {
            g_classes.erase(it);
            break;
        }
    return TRUE;
}

// The name and menu strings in the reply point into the class record and hold only until the class
// is unregistered. The instance argument plays no part in the search.
BOOL GetClassInfoA(HINSTANCE, LPCSTR class_name, WNDCLASSA* out) {
    window_class* c = find_class(class_name);
    if (!c || !out) return FALSE;
    *out = WNDCLASSA{c->style,
                     c->proc,
                     c->class_extra,
                     c->window_extra,
                     c->instance,
                     c->icon,
                     c->cursor,
                     c->background,
                     c->menu_name.empty() ? reinterpret_cast<LPCSTR>(c->menu_id) : c->menu_name.c_str(),
                     c->name.c_str()};
    return TRUE;
}

// Works in three stages: settle class, parent and placement, store the record, then send the
// creation messages. Any of those messages may destroy the window, so its handle is looked up
// again after them, and null is returned if it has gone.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param) {
    window_class* cls = find_class(class_name);
    if (!cls) return nullptr;
    window* parent_w = nullptr;
    // The desktop counts as no parent, so a WS_CHILD window asked for on the desktop is refused by
    // the check further down.
    if (parent && parent != desktop_handle()) {
        parent_w = find_live_window(parent);
        if (!parent_w) return nullptr;
    }
    if ((style & WS_CHILD) && !parent_w) return nullptr;
    bool mdi_child = (ex_style & WS_EX_MDICHILD) && parent_w && is_mdi_client(*parent_w);
    // The bit survives only under a real MDI client, which lets mdi_client_of take the parent of a
    // marked window as its client.
    if (!mdi_child) ex_style &= ~WS_EX_MDICHILD;

    MDICREATESTRUCTA mdi_record{};
    if (mdi_child) {
        // MDI children are captioned, sizeable children of the client, numbered from its first id.
        style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                 WS_MAXIMIZEBOX | WS_VISIBLE;
        mdi_record = MDICREATESTRUCTA{class_name, title, instance, x, y, width, height, style, LPARAM(param)};
        // The procedure of an MDI child finds this record in lpCreateParams, with the caller's own
        // value in its last field. It lives on the stack and must not be kept after creation.
        param = &mdi_record;
    }

    auto owned = std::make_unique<window>();
    window& w = *owned;
    w.id = new_handle_id();
    HWND h = to_handle<HWND>(w.id);
    w.class_name = cls->name;
    w.cls = cls;
    w.title = title ? title : "";
    // The window starts hidden; the local style still has WS_VISIBLE, which decides at the end
    // whether ShowWindow is called.
    w.style = style & ~WS_VISIBLE;
    w.ex_style = ex_style;
    w.proc = cls->proc;
    w.instance = instance;
    w.extra.assign(size_t(cls->window_extra), 0);
    if (style & WS_CHILD) {
        w.parent = to_handle<HWND>(parent_w->id);
        // Counted before this window joins the children: with a first id of 100 and three children
        // already there, the new one gets 103.
        w.control_id = mdi_child ? LONG_PTR(parent_w->mdi_first_child + parent_w->children.size())
                                 : LONG_PTR(reinterpret_cast<uintptr_t>(menu_or_id));
    } else {
        // Without WS_CHILD the given parent becomes the owner, and the menu argument is a menu
        // instead of a control id. The class menu is loaded only when none was passed.
        w.owner = parent_w ? to_handle<HWND>(parent_w->id) : nullptr;
        w.menu = menu_or_id;
        if (!w.menu && (!cls->menu_name.empty() || cls->menu_id))
            w.menu = LoadMenuA(cls->instance, cls->menu_name.empty() ? reinterpret_cast<LPCSTR>(cls->menu_id)
                                                                     : cls->menu_name.c_str());
    }
    // Default placement: children at their parent's origin, top-level windows staggered on the screen.
    if (x == CW_USEDEFAULT) {
        // Steps 24 pixels per existing child and starts again after eight: with nine children
        // present, 9 % 8 is 1 and the offset is 24. A default x replaces y as well.
        x = mdi_child ? int(parent_w->children.size() % 8) * 24 : 40;
        y = x;
    }
    if (width == CW_USEDEFAULT) {
        // A default width replaces the height too. In a parent with an 800 by 600 client area the
        // window becomes 600 by 450.
        RECT prc{0, 0, screen_width(), screen_height()};
        if (parent_w) GetClientRect(parent, &prc);
        width = prc.right * 3 / 4;
        height = prc.bottom * 3 / 4;
    }
    w.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w.restore_rect = w.rect;
    resize_surface(w);

    // Stored before the first message so that the procedure can already use the handle. Moving the
    // pointer does not move the record, so w stays valid.
    g_windows[w.id] = std::move(owned);
    if (parent_w && (style & WS_CHILD))
        parent_w->children.insert(parent_w->children.begin(), h);
    else {
        g_top_levels.insert(g_top_levels.begin(), h);
        restore_top_level_order();
    }

    CREATESTRUCTA cs{param, instance, menu_or_id,  parent, height,     width,
                     y,     x,        LONG(style), title,  class_name, ex_style};
    if (!(style & WS_CHILD) || (style & WS_THICKFRAME)) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{screen_width(), screen_height()};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = POINT{screen_width() + 8, screen_height() + 8};
        send(h, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    }
    // A zero answer to WM_NCCREATE refuses the window. DestroyWindow copes with a handle that the
    // procedure has already destroyed.
    if (!send(h, WM_NCCREATE, 0, LPARAM(&cs)) || !find_window(h)) {
        DestroyWindow(h);
        return nullptr;
    }
    send(h, WM_NCCALCSIZE, FALSE, 0);
    // Here -1 is the refusal, and zero means go on. The second test catches a procedure that
    // destroyed its own window while answering.
    if (send(h, WM_CREATE, 0, LPARAM(&cs)) == -1 || !find_live_window(h)) {
        DestroyWindow(h);
        return nullptr;
    }
    window* live = find_live_window(h);
    if (!live) return nullptr;
    live->created = true;
    RECT client;
    GetClientRect(h, &client);
    send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    POINT origin{0, 0};
    // WM_SIZE may have destroyed the window, hence the new lookup. WM_MOVE reports the client
    // corner: a window at 100 whose client starts 4 pixels in reports 104.
    if ((live = find_live_window(h))) {
        RECT cr = client_rect_in_window(*live);
        origin = POINT{live->rect.left + cr.left, live->rect.top + cr.top};
    }
    send(h, WM_MOVE, 0, MAKELPARAM(WORD(origin.x), WORD(origin.y)));
    if (!find_live_window(h)) return nullptr;
    if (mdi_child) {
        mdi_activate(parent, h);
    }
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            ShowWindow(h, SW_SHOWMAXIMIZED);
        else if (style & WS_MINIMIZE)
            ShowWindow(h, SW_SHOWMINIMIZED);
        else
            ShowWindow(h, SW_SHOW);
    }
    if (window* t = find_live_window(h)) maybe_start_listener_for(*t);
    return find_live_window(h) ? h : nullptr;
}

namespace {
// Goes from the top down, so a parent hears WM_DESTROY while its children still exist. The mark
// set first hides the window from find_live_window and makes a nested DestroyWindow return at
// once. The children are copied because a handler may change the list.
void send_destroy(HWND h) {
    window* w = find_window(h);
    if (!w) return;
    w->destroying = true;
    w->proc ? (void)w->proc(h, WM_DESTROY, 0, 0) : (void)0;
    if ((w = find_window(h))) {
        std::vector<HWND> kids = w->children;
        for (HWND k : kids)
            send_destroy(k);
    }
}
// Goes from the bottom up, after send_destroy has finished the whole tree. For A with child B the
// order is WM_DESTROY to A, then B, followed by WM_NCDESTROY to B, then A.
void send_nc_destroy_and_free(HWND h) {
    window* w = find_window(h);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        send_nc_destroy_and_free(k);
    if ((w = find_window(h))) {
        if (w->proc) w->proc(h, WM_NCDESTROY, 0, 0);
    }
    if ((w = find_window(h))) {
        kill_window_timers(h);
        drop_window_messages(h);
        forget_window_state(h);
        unlink_from_parent(*w);
        if (w->menu && !(w->style & WS_CHILD)) DestroyMenu(w->menu);
        // Frees the record, so it comes after the unlinking and the menu test, which still read
        // it.
        g_windows.erase(w->id);
    }
}
} // namespace

BOOL DestroyWindow(HWND h) {
    window* w = find_window(h);
    if (!w) return FALSE;
    if (w->proxy) return FALSE; // another program's window is not ours to destroy
    // A procedure that calls DestroyWindow again while handling WM_DESTROY ends here, told that it
    // worked.
    if (w->destroying) return TRUE;
    // Owned popups go first, as on the original system.
    std::vector<HWND> owned;
    // Collected before any is destroyed, since each destruction changes g_top_levels under the
    // loop.
    for (HWND t : g_top_levels)
        if (window* o = find_window(t); o && o->owner == h) owned.push_back(t);
    for (HWND o : owned)
        DestroyWindow(o);
    // Destroying the popups runs their procedures, which may have destroyed this window too; the
    // goal is then already reached.
    if (!(w = find_window(h))) return TRUE;
    // Taken while the parent link can still be read; the client is then told before the window
    // leaves its list of children.
    HWND client = mdi_client_of(h);
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    if (was_visible) {
        send(h, WM_SHOWWINDOW, FALSE, 0);
        if ((w = find_window(h))) w->style &= ~WS_VISIBLE;
        mark_frame_dirty();
    }
    if (client) mdi_destroy_activate_next(client, h);
    send_destroy(h);
    send_nc_destroy_and_free(h);
    // Windows that were never visible hand activation on too, when they held it.
    mark_frame_dirty();
    return TRUE;
}

// Unlike find_live_window this accepts proxies, so a handle to another program's window passes.
BOOL IsWindow(HWND h) {
    window* w = find_window(h);
    return w && !w->destroying;
}

// A window is not its own child: the walk starts at the parent of h. Ownership does not count.
BOOL IsChild(HWND parent, HWND h) {
    window* w = find_window(h);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = find_window(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND h) {
    window* w = find_window(h);
    if (!w) return nullptr;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND h, HWND new_parent) {
    window* w = find_live_window(h);
    if (!w) return nullptr;
    if (new_parent == desktop_handle()) new_parent = nullptr;
    window* np = new_parent ? find_live_window(new_parent) : nullptr;
    if (new_parent && !np) return nullptr;
    // A loop of parents would keep the walks in IsChild and top_level_of from ever ending.
    if (new_parent && (new_parent == h || IsChild(h, new_parent))) return nullptr; // no cycles
    // A top-level window reports the desktop as its old parent, which leaves null to mean failure.
    HWND old = w->parent ? w->parent : desktop_handle();
    unlink_from_parent(*w);
    if (np) {
        w->parent = new_parent;
        np->children.insert(np->children.begin(), h);
    } else {
        w->parent = nullptr;
        g_top_levels.insert(g_top_levels.begin(), h);
    }
    w->nc_dirty = true;
    mark_frame_dirty();
    return old;
}

HWND GetDesktopWindow() {
    return desktop_handle();
}

LONG_PTR GetWindowLongPtrA(HWND h, int index) {
    window* w = find_window(h);
    if (!w || w->proxy) return 0;
    switch (index) {
    case GWL_STYLE:
        // Passing through LONG extends the sign, so a style with the top bit set, such as
        // 0x80000000, comes back negative on 64-bit builds as well.
        return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(w->ex_style));
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA:
        return w->user_data;
    case GWLP_ID:
        return w->control_id;
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(GetParent(h));
    default:
        // With 12 extra bytes and an 8-byte LONG_PTR, indexes 0 and 4 read eight bytes, while
        // index 8 has room only for a 32-bit value.
        if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size()) {
            // A 32-bit slot at the end of the extra bytes is read as such.
            if (index >= 0 && size_t(index) + 4 <= w->extra.size()) {
                uint32_t v = 0;
                for (int i = 3; i >= 0; --i)
                    v = (v << 8) | w->extra[size_t(index + i)];
                return LONG_PTR(LONG(v));
            }
            return 0;
        }
        uint64_t v = 0;
        // The lowest byte is stored first, whatever the machine's own order, and the index needs
        // no alignment.
        for (int i = int(sizeof(LONG_PTR)) - 1; i >= 0; --i)
            v = (v << 8) | w->extra[size_t(index + i)];
        return LONG_PTR(v);
    }
}

// Returns the previous value, so zero can mean either a failure or a slot that held zero.
LONG_PTR SetWindowLongPtrA(HWND h, int index, LONG_PTR value) {
    window* w = find_window(h);
    if (!w || w->proxy) return 0;
    LONG_PTR old = GetWindowLongPtrA(h, index);
    switch (index) {
    case GWL_STYLE: {
        // Visibility changes go through ShowWindow; the rest of the style is taken as given.
        DWORD keep = w->style & WS_VISIBLE;
        w->style = (DWORD(value) & ~WS_VISIBLE) | keep;
        w->nc_dirty = true;
        resize_surface(*w);
        mark_frame_dirty();
        break;
    }
    case GWL_EXSTYLE:
        w->ex_style = DWORD(value);
        w->nc_dirty = true;
        resize_surface(*w);
        mark_frame_dirty();
        break;
    case GWLP_WNDPROC:
        // Refused so that the window keeps a procedure that can be called.
        if (!value) return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_USERDATA:
        w->user_data = value;
        break;
    case GWLP_ID:
        w->control_id = value;
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    default: {
        // Picks the width by the same rule as GetWindowLongPtrA, so a slot is read back at the
        // width it was written.
        size_t n = (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) ? sizeof(LONG_PTR)
                   : (index >= 0 && size_t(index) + 4 <= w->extra.size())              ? 4
                                                                                       : 0;
        if (!n) return 0;
        uint64_t v = uint64_t(value);
        for (size_t i = 0; i < n; ++i, v >>= 8)
            w->extra[size_t(index) + i] = uint8_t(v);
    }
    }
    return old;
}

// Extra bytes are read four at a time even where eight would fit, so neighbouring 32-bit slots
// stay separate. Negative indexes go to the pointer-sized call and are cut to 32 bits.
LONG GetWindowLongA(HWND h, int index) {
    if (index >= 0) {
        window* w = find_window(h);
        if (!w || size_t(index) + 4 > w->extra.size()) return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | w->extra[size_t(index + i)];
        return LONG(v);
    }
    return LONG(GetWindowLongPtrA(h, index));
}

LONG SetWindowLongA(HWND h, int index, LONG value) {
    if (index >= 0) {
        window* w = find_window(h);
        if (!w || w->proxy || size_t(index) + 4 > w->extra.size()) return 0;
        LONG old = GetWindowLongA(h, index);
        uint32_t v = uint32_t(value);
        // Writes exactly four bytes; the slot at index + 4 is left alone.
        for (int i = 0; i < 4; ++i, v >>= 8)
            w->extra[size_t(index + i)] = uint8_t(v);
        return old;
    }
    // A 32-bit value cannot hold a procedure address here: the pointer-sized call must be used.
    if (index == GWLP_WNDPROC) return 0;
    return LONG(SetWindowLongPtrA(h, index, LONG_PTR(value)));
}

LRESULT CallWindowProcA(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return proc ? proc(h, msg, wp, lp) : 0;
}

int GetClassNameA(HWND h, LPSTR buffer, int buffer_max) {
    window* w = find_window(h);
    if (!w || !buffer || buffer_max <= 0) return 0;
    // One byte is kept for the terminator: "MDIClient" in a buffer of 4 becomes "MDI", and 3 is
    // returned.
    size_t n = std::min(w->class_name.size(), size_t(buffer_max - 1));
    std::memcpy(buffer, w->class_name.data(), n);
    buffer[n] = 0;
    return int(n);
}

int GetWindowTextA(HWND h, LPSTR buffer, int buffer_max) {
    window* w = find_live_window(h);
    if (!buffer || buffer_max <= 0) return 0;
    // Emptied before the window is checked, so a caller with a dead handle still gets a terminated
    // string.
    buffer[0] = 0;
    if (!w) return 0;
    size_t n = std::min(w->title.size(), size_t(buffer_max - 1));
    std::memcpy(buffer, w->title.data(), n);
    buffer[n] = 0;
    return int(n);
}

BOOL SetWindowTextA(HWND h, LPCSTR text) {
    window* w = find_live_window(h);
    if (!w) return FALSE;
    w->title = text ? text : "";
    w->nc_dirty = true;
    mark_frame_dirty();
    return TRUE;
}

// Searches from the front of the list, and a null argument matches anything. Only when no window
// here fits is the search passed on to other instances.
HWND FindWindowA(LPCSTR class_name, LPCSTR title) {
    for (HWND t : g_top_levels) {
        window* w = find_live_window(t);
        if (!w) continue;
        if (class_name) {
            window_class* c = find_class(class_name);
            // Compared by class record, so a name in any letter case and the class atom both
            // match.
            if (!c || w->cls != c) continue;
        }
        if (title && strcasecmp(title, w->title.c_str()) != 0) continue;
        return t;
    }
    return instance_find_remote(class_name, title);
}

BOOL EnableWindow(HWND h, BOOL enable) {
    window* w = find_live_window(h);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) != 0;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Both sides are 0 or 1: disabling a window that is already disabled compares 1 with 1 and
    // returns without sending WM_ENABLE. The result is the earlier disabled state, not success.
    if (was_disabled == !enable) return was_disabled;
    send(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // Keyboard focus must not stay on a disabled window or on anything inside it.
    if (!enable && (focus_window() == h || IsChild(h, focus_window()))) SetFocus(nullptr);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND h) {
    window* w = find_live_window(h);
    // Looks only at the window's own bit; a disabled parent does not count.
    return w && !(w->style & WS_DISABLED);
}
