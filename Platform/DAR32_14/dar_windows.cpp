/*
 * Keeps the layer's windows in one list, front to back, and pairs each with a native window that
 * follows its order, place and visibility. The list decides which window a click meets, what
 * covers what, which window is updated first and which one becomes active next. Changes of the
 * active window pass through set_active, which keeps highlight and activation events in step.
 * Damage gathers in a window's update region, moves to its drawing region when an update begins
 * and is dropped when it ends. Dragging and button tracking run their own loops until the mouse
 * button is released.
 */
#include "Platform/DAR32_14/dar_windows.h"

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The frontmost window, the rest following through next. A window is in the list from new_window
// until dispose_window.
layer_window* window_list = nullptr;
// Null when no window is active. Never a floating window: the callers of set_active filter those
// out.
layer_window* active_window = nullptr;

bool is_floating(const layer_window* w) {
    return is_floating_definition(w->definition);
}

// Dialogs stand in front of the floating palettes, so that a palette never covers the dialog the
// program waits on: windows are kept in three groups, dialogs and the pop-up lists opened from them,
// floating windows, then the others.
bool is_dialog_definition(int16_t definition) {
    return definition == movable_dialog_definition;
}

// A lower number stands nearer the front; link_in_front relies on this order.
int window_group(const layer_window* w) {
    if (is_dialog_definition(w->definition) || w->definition == plain_box_definition) return 0;
    return is_floating(w) ? 1 : 2;
}

// Walks the links rather than the windows, so the head of the list needs no special case. A window
// that is not in the list is left alone.
void unlink(layer_window* w) {
    for (layer_window** link = &window_list; *link; link = &(*link)->next) {
        if (*link == w) {
            *link = w->next;
            w->next = nullptr;
            return;
        }
    }
}

// Links w in front of the first window of its group (dialogs, then floating windows, then the others).
void link_in_front(layer_window* w) {
    layer_window** link = &window_list;
    const int group = window_group(w);
    while (*link && window_group(*link) < group)
        link = &(*link)->next;
    w->next = *link;
    *link = w;
}

// Goes behind every window of every group; unlike link_in_front it does not look at window_group.
void link_at_back(layer_window* w) {
    layer_window** link = &window_list;
    while (*link)
        link = &(*link)->next;
    w->next = nullptr;
    *link = w;
}

// w must be out of the list already, or its old neighbours would lead into the wrong place. If
// behind is not in the list, w goes to the back.
void link_behind(layer_window* w, layer_window* behind) {
    for (layer_window* it = window_list; it; it = it->next) {
        if (it == behind) {
            w->next = it->next;
            it->next = w;
            return;
        }
    }
    link_at_back(w);
}

// Mirrors the layer's order of w natively: placed right behind the window in front of it, or on top.
void mirror_z_order(layer_window* w) {
    layer_window* in_front = nullptr;
    // Dialogs and floating windows are the frame's pop-ups, the others the client area's children: each
    // kind keeps the layer's order among its own.
    const bool popup = window_group(w) < 2;
    // Ends with the nearest window of the same kind in front of w. With dialog D, palette P and
    // documents A and B in that order, P goes behind D, B behind A, and A finds none and goes on
    // top.
    for (layer_window* it = window_list; it && it != w; it = it->next)
        if ((window_group(it) < 2) == popup) in_front = it;
    HWND after = in_front ? in_front->native : HWND_TOP;
    SetWindowPos(w->native, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// GetClientRect measures from the client area's own corner, so the screen position of that corner
// is added to all four sides.
RECT screen_client_rect(HWND h) {
    RECT r{0, 0, 0, 0};
    GetClientRect(h, &r);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

// Screen coordinates are wider than the layer's 16 bits: 40000 becomes 32767 instead of wrapping
// to a negative number.
Rect to_rect(const RECT& r) {
    auto c = [](LONG v) { return int16_t(std::clamp<LONG>(v, -32768, 32767)); };
    return Rect{c(r.top), c(r.left), c(r.bottom), c(r.right)};
}

// The part of the screen a window occupies: its whole rectangle, clipped by its parent's client area.
RECT structure_on_screen(const layer_window* w) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(w->native, &r);
    HWND parent = GetParent(w->native);
    // GetParent also returns the owner of a pop-up, and an owner does not clip. Only a true child
    // is cut to the parent's client area.
    if (parent && (GetWindowLongA(w->native, GWL_STYLE) & WS_CHILD)) {
        RECT p = screen_client_rect(parent);
        r.left = std::max(r.left, p.left);
        r.top = std::max(r.top, p.top);
        r.right = std::min(r.right, p.right);
        r.bottom = std::min(r.bottom, p.bottom);
        // A child scrolled or moved wholly out of its parent would get crossed edges; it is made
        // empty instead, so that contains finds no point in it.
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
    }
    return r;
}

bool contains(const RECT& r, Point p) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The active document is also the highlighted one, as selecting a window highlights it.
void set_active(layer_window* w) {
    // Selecting the active window again must not post a second pair of activation events.
    if (w == active_window) return;
    // The old window is told before the new one, so the program sees the deactivation first.
    if (active_window) {
        set_window_highlight(active_window, false);
        dar_input::post_activate(active_window, false);
    }
    active_window = w;
    if (w) {
        set_window_highlight(w, true);
        dar_input::post_activate(w, true);
    }
}

// The window that should be active when the active one goes: the frontmost visible non-floating one.
layer_window* next_activatable(const layer_window* except) {
    for (layer_window* it = window_list; it; it = it->next)
        if (it != except && it->visible && !is_floating(it)) return it;
    return nullptr;
}

void invalidate_all(layer_window* w) {
    invalidate_window_rect(w, &w->port_rect);
}

// Translates a native hit code into a window part. in_desktop means that the window does not claim
// the point, and find_window then looks further back.
int16_t part_of_hit(const layer_window* w, LRESULT hit) {
    switch (hit) {
    case HTCLIENT:
        return in_content;
    case HTCAPTION:
    case HTSYSMENU:
        return in_drag;
    // The bottom right corner counts as a size box even where the window draws none.
    case HTGROWBOX:
    case HTBOTTOMRIGHT:
        return in_grow;
    case HTCLOSE:
        return in_go_away;
    case HTMAXBUTTON:
        // One native button serves both directions, so the window's present state tells which zoom
        // a press asks for.
        return IsZoomed(w->native) ? in_zoom_in : in_zoom_out;
    case HTMENU:
        return in_menu_bar;
    default:
        // The remaining borders move the window, as the layer's windows have no other edge to size by.
        return (hit >= HTLEFT && hit <= HTBOTTOMLEFT) || hit == HTBORDER ? in_drag : in_desktop;
    }
}

// The window itself answers, from screen coordinates packed as two 16-bit halves. A negative
// coordinate, as on a monitor left of the main one, survives the packing.
LRESULT native_hit(HWND h, Point p) {
    return SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(WORD(p.h), WORD(p.v)));
}

// Waits for the mouse to change, with no busy loop; the native queue runs meanwhile.
void wait_for_mouse() {
    // The 50 millisecond limit lets the caller look at the button again even when no message
    // arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
}

// Takes the release that ended a tracking loop out of the queue, so that the program does not get
// it as an event of its own.
void consume_mouse_up() {
    event_record e;
    get_next_event(event_mask(mouse_up_event), &e);
}

template <class F> void follow_mouse(F step) {
    while (is_mouse_button_down()) {
        step(get_global_mouse());
        wait_for_mouse();
    }
    // One more step after the release, so that the last position counts and step runs at least
    // once, even for a very short click.
    step(get_global_mouse());
    consume_mouse_up();
}

// Offset of the content's top-left within the native window rectangle.
POINT content_offset(HWND h) {
    RECT wr{0, 0, 0, 0};
    GetWindowRect(h, &wr);
    RECT cr = screen_client_rect(h);
    return POINT{cr.left - wr.left, cr.top - wr.top};
}

// Native position (in the parent's client coordinates for a child) that puts the content at global (h, v).
POINT native_position_for(HWND native, int h, int v) {
    // With a frame 8 wide on the left and 31 high on top, content wanted at (100, 200) puts the
    // native window at (92, 169) on the screen.
    POINT off = content_offset(native);
    POINT p{h - off.x, v - off.y};
    HWND parent = GetParent(native);
    if (parent && (GetWindowLongA(native, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &p);
    return p;
}

// The first byte of p is its length. A null p gives an empty string, and longer text is cut to
// leave room for the closing zero, so out_size must be at least 1.
void pstring_to_c(ConstStringPtr p, char* out, size_t out_size) {
    size_t n = p ? std::min<size_t>(p[0], out_size - 1) : 0;
    if (n) std::memcpy(out, p + 1, n);
    out[n] = 0;
}

// Takes apart a window that new_window could not finish, with the regions it was given so far.
struct unfinished_window {
    // Runs only while there is no native window, so there is none to destroy. The regions go
    // before the record that holds their handles.
    void operator()(layer_window* w) const {
        dispose_region(w->visible_region);
        dispose_region(w->update_region);
        dispose_region(w->drawing_region);
        close_port(w);
        delete w;
    }
};

} // namespace

// Returns null without bounds, memory, regions or a native window. The bounds are the content's
// place in global coordinates, not the frame's.
WindowPtr new_window(const Rect* bounds, ConstStringPtr title, bool visible, int16_t definition,
                     WindowPtr behind, bool go_away, void* user_data) {
    if (!bounds) return nullptr;
    // Owns the record until the native window exists, so that each early return below frees what
    // was made.
    std::unique_ptr<layer_window, unfinished_window> made(new (std::nothrow) layer_window);
    if (!made) return nullptr;
    layer_window* w = made.get();
    init_port(w, w);
    w->definition = definition;
    w->has_go_away = go_away ? 1 : 0;
    w->user_data = user_data;
    w->visible_region = new_region();
    w->update_region = new_region();
    w->drawing_region = new_region();

    char text[256];
    pstring_to_c(title, text, sizeof text);
    const bool floating = is_floating_definition(definition);
    DWORD style = WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (go_away ? WS_SYSMENU : 0);
    HWND parent = nullptr;
    // In MDI mode the documents are MDI children of the client window.
    const DWORD ex_style = (!floating && (layer_options() & 1)) ? WS_EX_MDICHILD : 0;
    if (definition == plain_box_definition) {
        style = WS_POPUP | WS_CLIPSIBLINGS;
        parent = layer_frame_window();
    } else if (floating || is_dialog_definition(definition)) {
        // Owned by the frame, above its documents (a dialog also above the palettes).
        style |= WS_POPUP;
        parent = layer_frame_window();
    } else {
        style |= WS_CHILD;
        // Dialogs keep the size their template gives them.
        if (definition != movable_dialog_definition) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
        parent = layer_client_window();
    }
    // Bounds turned inside out give an empty window instead of a negative size.
    const int width = std::max(0, bounds->right - bounds->left),
              height = std::max(0, bounds->bottom - bounds->top);
    if (w->visible_region && w->update_region && w->drawing_region)
        w->native = CreateWindowExA(ex_style, layer_child_class(), text, style, bounds->left, bounds->top,
                                    width, height, parent, nullptr, nullptr, nullptr);
    if (!w->native) return nullptr;
    // From here on the window belongs to the list, and dispose_window is what frees it.
    made.release();
    // Grow the native window by its frame so that the content covers exactly the bounds.
    RECT wr{0, 0, 0, 0}, cr{0, 0, 0, 0};
    GetWindowRect(w->native, &wr);
    GetClientRect(w->native, &cr);
    // A window made 300 by 200 with a client area of 284 by 161 has 16 and 39 of frame; it is
    // resized to 316 by 239, which leaves a content of 300 by 200.
    const int extra_w = (wr.right - wr.left) - (cr.right - cr.left),
              extra_h = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    POINT pos = native_position_for(w->native, bounds->left, bounds->top);
    SetWindowPos(w->native, nullptr, pos.x, pos.y, width + extra_w, height + extra_h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The port's own coordinates start at the content's top left, wherever the window stands on
    // the screen.
    w->port_rect = Rect{0, 0, int16_t(height), int16_t(width)};

    if (behind == window_in_front())
        link_in_front(w);
    else if (!behind)
        link_at_back(w);
    else
        link_behind(w, behind);
    mirror_z_order(w);
    if (visible) {
        // The native window was created hidden. Showing it only after linking means the observer
        // and the update search find it in its place.
        set_window_visible(w, true);
        // A window opened behind another, or a floating one, leaves the active window as it was.
        if (behind == window_in_front() && !floating) activate_window(w);
    }
    return w;
}

// Removes every reference to the window before its memory goes: dialog, controls, list, input,
// active window and current port. The record itself is deleted last.
void dispose_window(WindowPtr w) {
    if (!w) return;
    forget_dialog_window(w);
    // Controls left in the window go with it: none may keep pointing at the freed window.
    release_window_controls(w);
    unlink(w);
    dar_input::forget_window(w);
    if (active_window == w) {
        // Cleared first, so that set_active does not highlight or post a deactivation to the
        // window that is going away.
        active_window = nullptr;
        set_active(next_activatable(w));
    }
    if (get_port() == w) set_port(nullptr);
    // The native window may already have been destroyed from its own side, for instance together
    // with its parent.
    if (w->native && IsWindow(w->native)) DestroyWindow(w->native);
    dispose_region(w->visible_region);
    dispose_region(w->update_region);
    dispose_region(w->drawing_region);
    close_port(w);
    delete w;
}

void dispose_all_windows() {
    // dispose_window unlinks the head each time, so the loop moves on and ends with an empty list.
    while (window_list)
        dispose_window(window_list);
    active_window = nullptr;
}

// Floating windows count here, so the result can differ from get_active_window.
WindowPtr get_front_window() {
    for (layer_window* it = window_list; it; it = it->next)
        if (it->visible) return it;
    return nullptr;
}

WindowPtr get_window_list() {
    return window_list;
}

// Null for a native window that is not in the list, such as the frame.
WindowPtr get_window_from_native(HWND native) {
    if (!native) return nullptr;
    for (layer_window* it = window_list; it; it = it->next)
        if (it->native == native) return it;
    return nullptr;
}

WindowPtr get_active_window() {
    return active_window;
}

// Asks the posted menus first, then the windows from front to back, then the frame's menu bar. out
// is set only when a layer window was hit.
int16_t find_window(Point global, WindowPtr* out) {
    if (out) *out = nullptr;
    if (is_posted_menu_point(global)) return in_menu_bar;
    for (layer_window* it = window_list; it; it = it->next) {
        if (!it->visible || !contains(structure_on_screen(it), global)) continue;
        int16_t part = part_of_hit(it, native_hit(it->native, global));
        if (part == in_desktop) continue;
        if (out) *out = it;
        return part;
    }
    HWND frame = layer_frame_window();
    if (frame && IsWindowVisible(frame)) {
        RECT fr{0, 0, 0, 0};
        GetWindowRect(frame, &fr);
        if (contains(fr, global) && native_hit(frame, global) == HTMENU) return in_menu_bar;
    }
    return in_desktop;
}

// Front means the front of the window's own group, so a document stays behind the palettes. The
// active window does not change.
void bring_window_to_front(WindowPtr w) {
    if (!w) return;
    unlink(w);
    link_in_front(w);
    mirror_z_order(w);
}

void send_window_behind(WindowPtr w, WindowPtr behind) {
    if (!w || w == behind) return;
    unlink(w);
    if (behind)
        link_behind(w, behind);
    else
        link_at_back(w);
    mirror_z_order(w);
    // The active window has lost its place, so the frontmost candidate takes over. No window is
    // excluded: if w is still the frontmost, set_active finds nothing to do.
    if (w == active_window) set_active(next_activatable(nullptr));
}

void activate_window(WindowPtr w) {
    if (!w) return;
    bring_window_to_front(w);
    // A palette is raised but never takes the active state from the document.
    if (is_floating(w)) return;
    set_active(w);
    // The MDI client keeps its own active child; it follows the layer's choice.
    if (GetWindowLongA(w->native, GWL_EXSTYLE) & WS_EX_MDICHILD)
        SendMessageA(GetParent(w->native), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w->native), 0);
}

void set_active_window(WindowPtr w) {
    if (w && !is_floating(w)) set_active(w);
}

namespace {
// The window whose modal loop is running, or null when there is none. It is only recorded here;
// press_may_activate is what acts on it.
WindowPtr modal_loop = nullptr;
}

WindowPtr modal_loop_window() {
    return modal_loop;
}

void set_modal_loop_window(WindowPtr w) {
    modal_loop = w;
}

// While a modal loop runs, a press may activate only the loop's own window. Floating windows and
// presses outside any window are not held back.
bool press_may_activate(WindowPtr w) {
    return !w || is_floating(w) || !modal_loop || w == modal_loop;
}

// Brings the list and the active window into line with a native activation, without calling
// mirror_z_order. On deactivation no successor is chosen, so the layer has no active window until
// one is activated.
void note_native_activation(HWND native, bool active) {
    layer_window* w = get_window_from_native(native);
    if (!w || is_floating(w)) return;
    if (active) {
        unlink(w);
        link_in_front(w);
        set_active(w);
    } else if (w == active_window) {
        set_active(nullptr);
    }
}

void set_window_highlight(WindowPtr w, bool on) {
    if (!w) return;
    w->highlighted = on ? 1 : 0;
    // Sent straight to the default procedure, which redraws the caption as active or inactive
    // without changing the native activation.
    DefWindowProcA(w->native, WM_NCACTIVATE, on ? TRUE : FALSE, 0);
}

bool is_window_highlighted(WindowPtr w) {
    return w && w->highlighted;
}

namespace {
window_shown_observer shown_observer = nullptr;
}

void set_window_shown_observer(window_shown_observer observer) {
    shown_observer = observer;
}

void set_window_visible(WindowPtr w, bool visible) {
    if (!w) return;
    // A repeated call stops here, so that the window is not invalidated and the observer not
    // called a second time.
    if (bool(w->visible) == visible) return;
    w->visible = visible ? 1 : 0;
    // SW_SHOWNA shows the window without activating it, as activation is decided by
    // activate_window.
    ShowWindow(w->native, visible ? SW_SHOWNA : SW_HIDE);
    if (visible) {
        invalidate_all(w);
        if (shown_observer) shown_observer(w);
    } else {
        // Pending damage can be dropped, since showing the window again invalidates the whole of
        // it.
        set_empty_region(w->update_region);
        if (w == active_window) set_active(next_activatable(w));
    }
}

void show_window(WindowPtr w) {
    set_window_visible(w, true);
}
void hide_window(WindowPtr w) {
    set_window_visible(w, false);
}

// h and v are the global place of the content's top left; the frame is allowed for by
// native_position_for.
void move_window(WindowPtr w, int16_t h, int16_t v, bool front) {
    if (!w) return;
    POINT p = native_position_for(w->native, h, v);
    SetWindowPos(w->native, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (front) activate_window(w);
}

void size_window(WindowPtr w, int16_t width, int16_t height) {
    if (!w || width < 0 || height < 0) return;
    RECT wr{0, 0, 0, 0}, cr{0, 0, 0, 0};
    GetWindowRect(w->native, &wr);
    GetClientRect(w->native, &cr);
    if (cr.right - cr.left <= 0 || cr.bottom - cr.top <= 0) {
        // A window smaller than its frame has an empty content that tells nothing of the frame: measure
        // the frame on a window large enough to have content.
        SetWindowPos(w->native, nullptr, 0, 0, (wr.right - wr.left) + 200, (wr.bottom - wr.top) + 200,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(w->native, &wr);
        GetClientRect(w->native, &cr);
    }
    const int extra_w = (wr.right - wr.left) - (cr.right - cr.left),
              extra_h = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    SetWindowPos(w->native, nullptr, 0, 0, width + extra_w, height + extra_h,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The port's origin is kept: with left at 50, a width of 300 puts right at 350.
    w->port_rect.right = int16_t(w->port_rect.left + width);
    w->port_rect.bottom = int16_t(w->port_rect.top + height);
}

void set_window_title(WindowPtr w, ConstStringPtr title) {
    if (!w) return;
    char text[256];
    pstring_to_c(title, text, sizeof text);
    SetWindowTextA(w->native, text);
}

void get_window_title(WindowPtr w, Str255 title) {
    if (!title) return;
    // Set before the window is looked at, so that a null window gives an empty title.
    title[0] = 0;
    if (!w) return;
    char text[256] = {0};
    int n = GetWindowTextA(w->native, text, sizeof text);
    n = std::clamp(n, 0, 255);
    set_pstring(title, std::string_view(text, size_t(n)));
}

void set_window_user_data(WindowPtr w, void* data) {
    if (w) w->user_data = data;
}
void* get_window_user_data(WindowPtr w) {
    return w ? w->user_data : nullptr;
}

// Gives screen coordinates. Any value of which other than window_bounds_with_frame means the
// content, and a null window gives an empty rectangle.
void get_window_bounds(WindowPtr w, int16_t which, Rect* out) {
    if (!out) return;
    *out = Rect{0, 0, 0, 0};
    if (!w) return;
    if (which == window_bounds_with_frame) {
        RECT r{0, 0, 0, 0};
        GetWindowRect(w->native, &r);
        *out = to_rect(r);
    } else {
        *out = to_rect(screen_client_rect(w->native));
    }
}

void get_window_port_rect(WindowPtr w, Rect* out) {
    if (out) *out = w ? w->port_rect : Rect{0, 0, 0, 0};
}

// Rebuilds the window's own region at each call and returns that same handle, so the caller must
// not dispose of it, and the next call overwrites it. The work is done in global coordinates up to
// the last step.
RgnHandle get_window_visible_region(WindowPtr w) {
    if (!w) return nullptr;
    RgnHandle vis = w->visible_region;
    set_empty_region(vis);
    if (!w->visible || !IsWindowVisible(w->native)) return vis;
    Rect content = to_rect(screen_client_rect(w->native));
    rect_region(vis, &content);
    Rect clip = to_rect(structure_on_screen(w));
    RgnHandle scratch = new_region();
    if (!scratch) return vis;
    rect_region(scratch, &clip);
    sect_region(vis, scratch, vis);
    sect_region(vis, get_desktop_region(), vis);
    // Only the windows ahead of w in the list can cover it, so the walk stops at w. Each one takes
    // away its whole frame, not just its content.
    for (layer_window* it = window_list; it && it != w; it = it->next) {
        if (!it->visible) continue;
        Rect cover = to_rect(structure_on_screen(it));
        rect_region(scratch, &cover);
        diff_region(vis, scratch, vis);
    }
    dispose_region(scratch);
    Point o = port_global_origin(w);
    // Turns the result from global into the port's local coordinates, which the drawing calls use.
    offset_region(vis, int16_t(-o.h), int16_t(-o.v));
    return vis;
}

void invalidate_window_rect(WindowPtr w, const Rect* local) {
    if (!w || !local) return;
    RgnHandle r = new_region();
    rect_region(r, local);
    invalidate_window_region(w, r);
    dispose_region(r);
}

// Damage adds up in local coordinates until begin_window_update takes it. Nothing is painted here;
// first_window_needing_update finds the window later.
void invalidate_window_region(WindowPtr w, RgnHandle local) {
    if (!w || !local) return;
    union_region(w->update_region, local, w->update_region);
}

// Takes the rectangle out of the pending damage, for a part the program has already drawn.
void validate_window_rect(WindowPtr w, const Rect* local) {
    if (!w || !local) return;
    RgnHandle r = new_region();
    rect_region(r, local);
    diff_region(w->update_region, r, w->update_region);
    dispose_region(r);
}

void get_window_update_region(WindowPtr w, RgnHandle out) {
    if (!out) return;
    if (w)
        copy_region(w->update_region, out);
    else
        set_empty_region(out);
}

// Must be paired with end_window_update, or first_window_needing_update keeps passing the window
// over.
void begin_window_update(WindowPtr w) {
    if (!w) return;
    w->updating = true;
    // The copy comes before the emptying. Damage reported while the update runs then collects in
    // the emptied region and waits for the next update.
    copy_region(w->update_region, w->drawing_region);
    set_empty_region(w->update_region);
}

void end_window_update(WindowPtr w) {
    if (!w) return;
    w->updating = false;
    set_empty_region(w->drawing_region);
}

// The frontmost window with damage comes first. Hidden windows and those in the middle of an
// update are skipped.
WindowPtr first_window_needing_update() {
    for (layer_window* it = window_list; it; it = it->next)
        if (it->visible && !it->updating && !is_empty_region(it->update_region)) return it;
    return nullptr;
}

namespace {
window_moving_hook g_moving_hook = nullptr;
} // namespace

void set_window_moving_hook(window_moving_hook hook) {
    g_moving_hook = hook;
}

void drag_window(WindowPtr w, Point start, const Rect* bounds) {
    if (!w) return;
    // Holding the command key moves a window without bringing it forward or activating it.
    if (!(get_current_modifiers() & command_key)) activate_window(w);
    // Each step is reckoned from these starting places and not from the last step, so corrections
    // made by the hook don't add up.
    const Rect start_content = to_rect(screen_client_rect(w->native));
    Rect start_whole{};
    get_window_bounds(w, window_bounds_with_frame, &start_whole);
    const window_moving_hook hook = is_floating_definition(w->definition) ? g_moving_hook : nullptr;
    // The hook is called with no rectangle once before the drag and once after it, which marks its
    // start and end. It is used for floating windows only.
    if (hook) hook(nullptr, 0, 0, true);
    Point last = start;
    follow_mouse([&](Point m) {
        if (bounds) {
            // right and bottom lie outside the bounds, so the last allowed point is one less:
            // bounds from 0 to 800 hold the mouse at 799 at most.
            m.h = std::clamp<int16_t>(m.h, bounds->left, int16_t(bounds->right - 1));
            m.v = std::clamp<int16_t>(m.v, bounds->top, int16_t(bounds->bottom - 1));
        }
        // A click without movement neither calls the hook with a rectangle nor moves the window.
        if (m.h == last.h && m.v == last.v) return;
        last = m;
        int32_t dh = m.h - start.h, dv = m.v - start.v;
        if (hook) {
            int32_t proposed[4] = {start_whole.left + dh, start_whole.top + dv, start_whole.right + dh,
                                   start_whole.bottom + dv};
            (void)hook(proposed, m.h, m.v, false);
            // The hook may change the proposed frame: left at 100 with the mouse 7 to the right
            // proposes 107, and an answer of 110 makes the move 10. Only left and top are read
            // back, so the hook can shift the window but not size it.
            dh = proposed[0] - start_whole.left;
            dv = proposed[1] - start_whole.top;
        }
        move_window(w, int16_t(start_content.left + dh), int16_t(start_content.top + dv), false);
    });
    if (hook) hook(nullptr, 0, 0, true);
}

namespace {
// The answer is where the mouse was at the release, so sliding off the button before letting go
// cancels the press.
bool track_part(WindowPtr w, LRESULT wanted) {
    bool inside = false;
    follow_mouse([&](Point m) { inside = native_hit(w->native, m) == wanted; });
    return inside;
}
} // namespace

// Call it while the button is still down. It reports the choice only; closing the window is left
// to the caller.
bool track_go_away(WindowPtr w, Point) {
    return w && track_part(w, HTCLOSE);
}

// Like track_go_away, it only reports; the caller performs the zoom.
bool track_zoom_box(WindowPtr w, Point, int16_t) {
    return w && track_part(w, HTMAXBUTTON);
}
