// Surfaces, invalidation and painting, device contexts, brushes and system colours, and the
// composition of all visible windows into the presenter's frame.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Display/display.h"

#include <algorithm>

namespace win32 {

namespace {
// Starts true so that the first present composes a frame even if no window has asked for painting
// yet.
bool g_frame_dirty = true;
// Row after row of g_frame_w pixels with no padding; empty until the first composition and again
// after reset_painting.
std::vector<uint32_t> g_frame;
int g_frame_w = 0, g_frame_h = 0;
// Both tables are keyed by the id inside the handle. An erased entry makes its handle unknown to
// every later lookup here.
std::map<uint32_t, COLORREF> g_brushes;
std::map<uint32_t, device_context> g_dcs;
// Only what GetDeviceCaps reports. The frame and the surfaces hold 32-bit pixels whatever is set
// here.
int g_bits_per_pixel = 32, g_planes = 1;
bool g_palette = false;

// Classic system colours, as COLORREF (0x00BBGGRR).
COLORREF sys_colour(int index) {
    switch (index) {
    case COLOR_SCROLLBAR:
        return RGB(212, 208, 200);
    case COLOR_BACKGROUND:
        return RGB(58, 110, 165);
    case COLOR_ACTIVECAPTION:
        return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTION:
        return RGB(128, 128, 128);
    case COLOR_MENU:
    case COLOR_MENUBAR:
    case COLOR_BTNFACE:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
    case COLOR_3DLIGHT:
        return RGB(212, 208, 200);
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT:
        return RGB(0, 0, 0);
    case COLOR_APPWORKSPACE:
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
        return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT:
    case COLOR_MENUHILIGHT:
    case COLOR_HOTLIGHT:
        return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTIONTEXT:
        return RGB(212, 208, 200);
    case COLOR_3DDKSHADOW:
        return RGB(64, 64, 64);
    case COLOR_INFOBK:
        return RGB(255, 255, 225);
    case COLOR_GRADIENTACTIVECAPTION:
        return RGB(166, 202, 240);
    case COLOR_GRADIENTINACTIVECAPTION:
        return RGB(192, 192, 192);
    // An index outside the list is black rather than an error, so GetSysColor has no failure
    // value.
    default:
        return RGB(0, 0, 0);
    }
}

// Gives the smallest rectangle around both, which may take in area that neither had: (0,0,10,10)
// with (50,50,60,60) becomes (0,0,60,60).
void union_rect(RECT& into, const RECT& r) {
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

// Narrows a in place, even when nothing is left. After false it may be inside out and must not be
// used. Right and bottom are exclusive, so rectangles that only touch do not intersect.
bool intersect(RECT& a, const RECT& b) {
    a.left = std::max(a.left, b.left);
    a.top = std::max(a.top, b.top);
    a.right = std::min(a.right, b.right);
    a.bottom = std::min(a.bottom, b.bottom);
    return a.left < a.right && a.top < a.bottom;
}

// Source-over of premultiplied pixels (alpha in the top byte) scaled by a constant alpha.
void blend_layered_row(const uint32_t* src, uint32_t* dst, int count, BYTE constant) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        // The +127 rounds the division by 255. With constant 128, a source alpha of 128 becomes 64
        // and a red of 64 becomes 32; over a red of 200 the result is 32 + 150 = 182.
        const uint32_t a = ((s >> 24) * constant + 127) / 255;
        // A fully clear pixel would leave the destination as it is, so the arithmetic is skipped.
        if (a == 0 && constant == 255 && (s & 0xFFFFFF) == 0) continue;
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t c = (((s >> shift) & 0xFF) * constant + 127) / 255, d = (dst[i] >> shift) & 0xFF;
            // The colour is already multiplied by its alpha, so only the destination is scaled by
            // 255 - a. The cap stops a colour brighter than its alpha from spilling into the next
            // channel.
            out |= std::min<uint32_t>(255, c + (d * (255 - a) + 127) / 255) << shift;
        }
        dst[i] = (dst[i] & 0xFF000000u) | out;
    }
}

// Copies a window's surface to the frame at `origin`, clipped to `clip` (screen), then its children
// within its client area, bottom-most first.
void compose_window(const window& w, POINT origin, RECT clip) {
    int ww = w.rect.right - w.rect.left, wh = w.rect.bottom - w.rect.top;
    RECT r{origin.x, origin.y, origin.x + ww, origin.y + wh};
    // The clip handed down always lies within the screen, so after this the row pointers into
    // g_frame stay in bounds, even for a window partly off screen.
    if (!intersect(r, clip)) return;
    // Until the layered pixels match the surface in size, the window is drawn opaque from its
    // ordinary surface.
    const bool layered = (w.ex_style & WS_EX_LAYERED) && w.layered.size() == w.surface.size();
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* dst = g_frame.data() + size_t(y) * size_t(g_frame_w) + size_t(r.left);
        if (layered) {
            blend_layered_row(w.layered.data() + size_t(y - origin.y) * size_t(ww) + size_t(r.left - origin.x),
                              dst, r.right - r.left, w.layered_alpha);
            continue;
        }
        // Skips the part cut off by the clip: a window at x = -10 starts at frame column 0 and
        // reads its own column 10.
        const uint32_t* src =
            w.surface.data() + size_t(y - origin.y) * size_t(ww) + size_t(r.left - origin.x);
        std::copy(src, src + (r.right - r.left), dst);
    }
    RECT cr = client_rect_in_window(w);
    RECT child_clip{origin.x + cr.left, origin.y + cr.top, origin.x + cr.right, origin.y + cr.bottom};
    // Children are held to the parent's client area as already cut by the ancestors, so none can
    // draw over a frame or outside a grandparent.
    if (!intersect(child_clip, clip)) return;
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const window* c = find_window(*it);
        if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_MINIMIZE)) continue;
        // A child's rect is relative to its parent's client area, hence the client offset added to
        // the parent's screen origin.
        compose_window(*c, POINT{origin.x + cr.left + c->rect.left, origin.y + cr.top + c->rect.top},
                       child_clip);
    }
}
} // namespace

// The flag stays set until compose_and_present clears it, so many changes between two presents
// cost one composition.
void mark_frame_dirty() {
    g_frame_dirty = true;
}
bool frame_dirty() {
    return g_frame_dirty;
}

// Swaps red and blue, since COLORREF keeps red in the low byte and pixels keep it in the third:
// RGB(10, 36, 106) is 0x006A240A and becomes 0x000A246A. The top byte is zero.
uint32_t colorref_to_pixel(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}
uint32_t sys_pixel(int index) {
    return colorref_to_pixel(sys_colour(index));
}

// False means there is nothing to paint with, for a null or unknown brush, and leaves *pixel
// unwritten.
bool brush_pixel(HBRUSH brush, uint32_t* pixel) {
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    if (v == 0) return false;
    // For example 6 is COLOR_WINDOW + 1 and gives white. Values up to 31 never reach the table, so
    // a created brush needs an id above that.
    if (v <= 31) { // COLOR_x + 1 stands for the system colour's brush
        *pixel = sys_pixel(int(v) - 1);
        return true;
    }
    auto it = g_brushes.find(uint32_t(v));
    if (it == g_brushes.end()) return false;
    *pixel = colorref_to_pixel(it->second);
    return true;
}

void resize_surface(window& w) {
    size_t width = size_t(std::max<LONG>(w.rect.right - w.rect.left, 0));
    size_t height = size_t(std::max<LONG>(w.rect.bottom - w.rect.top, 0));
    // Screen-sized limits keep a bad size from asking for gigabytes.
    width = std::min<size_t>(width, 16384);
    height = std::min<size_t>(height, 16384);
    // A change in the number of pixels discards the old picture and starts from the window colour.
    if (w.surface.size() != width * height) w.surface.assign(width * height, sys_pixel(COLOR_WINDOW));
    // The limited size is written back, so the surface always holds exactly width times height
    // pixels of rect. fill_rect and compose_window take their row length from rect and would read
    // or write past the end without this.
    w.rect.right = w.rect.left + LONG(width);
    w.rect.bottom = w.rect.top + LONG(height);
    w.nc_dirty = true;
}

// Takes window coordinates, with the frame included, not client ones. It does not mark the
// screen's frame dirty; that is left to the caller.
void fill_rect(window& w, RECT r, uint32_t pixel) {
    int ww = w.rect.right - w.rect.left, wh = w.rect.bottom - w.rect.top;
    if (!intersect(r, RECT{0, 0, ww, wh})) return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(w.surface.data() + size_t(y) * size_t(ww) + size_t(r.left), r.right - r.left, pixel);
}

void invalidate_all(window& w, bool erase) {
    RECT cr = client_rect_in_window(w);
    w.update = RECT{0, 0, cr.right - cr.left, cr.bottom - cr.top};
    // A window without client area gets no update, so it is not asked to paint nothing; its frame
    // is still marked for drawing.
    w.has_update = w.update.right > 0 && w.update.bottom > 0;
    // An erase once asked for stays pending, even if a later call passes false.
    w.erase_pending = w.erase_pending || erase;
    w.nc_dirty = true;
    mark_frame_dirty();
}

bool any_paint_pending() {
    for (auto& [id, w] : all_windows())
        if (!w->proxy && !w->destroying && (w->has_update || w->nc_dirty) && is_visible_on_screen(*w))
            return true;
    return false;
}

// Parents paint before their children, top-level windows from the top.
HWND next_paint_window() {
    // The handles are gathered first and the messages sent afterwards, because a window procedure
    // may create or destroy windows and so change the lists being walked.
    std::vector<HWND> stack(top_levels().rbegin(), top_levels().rend());
    std::vector<HWND> order;
    // Breadth-first from the top-level windows keeps parents ahead of children.
    for (size_t i = 0; i < stack.size(); ++i) {
        window* w = find_window(stack[i]);
        // A hidden or minimized window is left out before its children are added, which drops its
        // whole subtree.
        if (!w || w->destroying || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        order.push_back(stack[i]);
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            stack.push_back(*it);
    }
    for (HWND h : order) {
        window* w = find_live_window(h);
        if (!w) continue; // destroyed by an earlier window's WM_NCPAINT
        if (w->nc_dirty && !w->has_update) {
            // Only the frame needs drawing: the system does that without a WM_PAINT.
            w->nc_dirty = false;
            send(h, WM_NCPAINT, 1, 0);
            mark_frame_dirty();
            // The handler may have destroyed the window, or invalidated it, in which case the
            // fresh lookup lets the test below return it for painting. A window with both marks
            // set gets its WM_NCPAINT from BeginPaint instead.
            if (!(w = find_live_window(h))) continue;
        }
        if (w->has_update) return h;
    }
    return nullptr;
}

void compose_and_present() {
    display::presenter& p = display::current();
    g_frame_w = p.width();
    g_frame_h = p.height();
    // Each composition starts from the bare desktop, so nothing remains where a window has moved
    // away or closed.
    g_frame.assign(size_t(g_frame_w) * size_t(g_frame_h), sys_pixel(COLOR_BACKGROUND));
    RECT screen{0, 0, g_frame_w, g_frame_h};
    // Goes from the bottom window up, so that higher ones overwrite those they cover.
    for (auto it = top_levels().rbegin(); it != top_levels().rend(); ++it) {
        window* w = find_window(*it);
        if (!w || w->destroying || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        compose_window(*w, POINT{w->rect.left, w->rect.top}, screen);
    }
    // The inverted pixels go over the finished windows, and the menus over both, so an open menu
    // is never inverted.
    apply_screen_xor(g_frame.data(), g_frame_w, g_frame_h, g_frame_w);
    draw_menu_overlay(g_frame.data(), g_frame_w, g_frame_h, g_frame_w);
    p.present(g_frame.data(), g_frame_w);
    g_frame_dirty = false;
}

void reset_painting() {
    reset_bitmaps();
    reset_fonts();
    g_brushes.clear();
    g_dcs.clear();
    // With the frame emptied, win32_frame_pixels returns null until the next present, which this
    // flag makes sure will compose.
    g_frame_dirty = true;
    g_frame.clear();
    g_bits_per_pixel = 32;
    g_planes = 1;
    g_palette = false;
}

// The pointer stays good until that DC is released, since adding other entries does not move those
// of a std::map.
device_context* find_dc(HDC h) {
    auto it = g_dcs.find(handle_id(h));
    return it == g_dcs.end() ? nullptr : &it->second;
}

} // namespace win32

using namespace win32;

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) {
    // No window means all of them, each in full; the rectangle is ignored.
    if (!h) {
        for (auto& [id, w] : all_windows())
            if (!w->proxy && !w->destroying) invalidate_all(*w, erase);
        return TRUE;
    }
    window* w = find_live_window(h);
    if (!w) return FALSE;
    if (!rect) {
        invalidate_all(*w, erase);
        return TRUE;
    }
    RECT cr = client_rect_in_window(*w);
    RECT r = *rect;
    // A rectangle wholly outside the client area succeeds without leaving anything to paint.
    if (!intersect(r, RECT{0, 0, cr.right - cr.left, cr.bottom - cr.top})) return TRUE;
    if (w->has_update)
        union_rect(w->update, r);
    else
        w->update = r;
    w->has_update = true;
    w->erase_pending = w->erase_pending || erase;
    mark_frame_dirty();
    return TRUE;
}

// With (10,10,50,50) pending, validating (0,0,100,100) clears it, while (10,10,50,30) changes
// nothing. A frame waiting to be drawn is not affected.
BOOL ValidateRect(HWND h, const RECT* rect) {
    window* w = find_live_window(h);
    if (!w) return FALSE;
    // The update area is kept as one rectangle: validating all of it or a part that covers it clears it.
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top &&
                  rect->right >= w->update.right && rect->bottom >= w->update.bottom)) {
        w->has_update = false;
        w->erase_pending = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND h, LPRECT rect, BOOL erase) {
    window* w = find_live_window(h);
    if (!w || !w->has_update) {
        if (rect) *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (rect) *rect = w->update;
    if (erase && w->erase_pending) {
        // Cleared before the message goes out, so that neither a nested call nor the following
        // BeginPaint erases a second time. The update area itself stays pending.
        w->erase_pending = false;
        HDC dc = GetDC(h);
        send(h, WM_ERASEBKGND, WPARAM(dc), 0);
        ReleaseDC(h, dc);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND h) {
    window* w = find_live_window(h);
    if (!w) return FALSE;
    // Sends WM_PAINT directly to the window procedure instead of waiting for the queue.
    if (w->has_update && is_visible_on_screen(*w)) send(h, WM_PAINT, 0, 0);
    // Painting may have destroyed the window, hence the new lookup, and may change its children,
    // hence the copy of the list. A child that has gone by its turn simply returns FALSE.
    if ((w = find_live_window(h))) {
        std::vector<HWND> kids = w->children;
        for (HWND k : kids)
            UpdateWindow(k);
    }
    return TRUE;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
    window* w = find_live_window(h);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    uint32_t id = new_handle_id();
    g_dcs[id] = device_context{h, true, 0xFFFFFF};
    HDC dc = to_handle<HDC>(id);
    ps->hdc = dc;
    // Must be read before has_update is cleared below, or the painter would always be given an
    // empty rectangle.
    ps->rcPaint = w->has_update ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erase_pending;
    // The marks are cleared before any message is sent, so whatever a handler invalidates
    // meanwhile counts as a new update and is not lost.
    w->has_update = false;
    w->erase_pending = false;
    w->in_paint = true;
    if (w->nc_dirty) {
        w->nc_dirty = false;
        send(h, WM_NCPAINT, 1, 0);
    }
    // A nonzero answer means the handler erased the background; otherwise fErase tells the painter
    // to do it.
    if (erase) ps->fErase = !send(h, WM_ERASEBKGND, WPARAM(dc), 0);
    return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
    // The window may have been destroyed while painting; its DC is still dropped and the call
    // succeeds.
    if (window* w = find_live_window(h)) w->in_paint = false;
    if (ps) g_dcs.erase(handle_id(ps->hdc));
    mark_frame_dirty();
    return TRUE;
}

HDC GetDC(HWND h) {
    if (h && h != desktop_handle() && !find_live_window(h)) return nullptr;
    uint32_t id = new_handle_id();
    // The desktop is stored as a null window, the same as a DC for the whole screen. Text
    // background starts out white.
    g_dcs[id] = device_context{h == desktop_handle() ? nullptr : h, false, 0xFFFFFF};
    return to_handle<HDC>(id);
}

int ReleaseDC(HWND, HDC dc) {
    // The window is not checked. Releasing the same DC twice gives 0 the second time.
    if (!g_dcs.erase(handle_id(dc))) return 0;
    mark_frame_dirty();
    return 1;
}

int GetDeviceCaps(HDC dc, int index) {
    if (!find_dc(dc)) return 0;
    switch (index) {
    case BITSPIXEL:
        return g_bits_per_pixel;
    case PLANES:
        return g_planes;
    case RASTERCAPS:
        return RC_BITBLT | (g_palette ? RC_PALETTE : 0);
    case HORZRES:
        return screen_width();
    case VERTRES:
        return screen_height();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case HORZSIZE:
        // Millimetres at 96 dots per inch, in whole numbers: 1920 pixels give 1920 * 254 / 960 =
        // 508.
        return screen_width() * 254 / 960;
    case VERTSIZE:
        return screen_height() * 254 / 960;
    case SIZEPALETTE:
        return g_palette ? (1 << std::min(g_bits_per_pixel * g_planes, 16)) : 0;
    case NUMCOLORS:
        // Eight bits in one plane give 256 colours; deeper displays report -1, which also keeps
        // the shift small.
        return g_bits_per_pixel * g_planes <= 8 ? (1 << (g_bits_per_pixel * g_planes)) : -1;
    case TECHNOLOGY:
        return 1; // a raster display
    default:
        return 0;
    }
}

void win32_set_display_caps(int bits_per_pixel, int planes, BOOL has_palette) {
    g_bits_per_pixel = bits_per_pixel;
    g_planes = planes;
    g_palette = has_palette != 0;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    uint32_t id = new_handle_id();
    // Drops the top byte, which is not part of the colour.
    g_brushes[id] = colour & 0x00FFFFFF;
    return to_handle<HBRUSH>(id);
}

BOOL DeleteObject(HGDIOBJ object) {
    // The three kinds of object are tried in turn; a handle that is no font and no known brush is
    // left for delete_bitmap to accept or refuse.
    if (is_font(object)) return delete_font(object) ? TRUE : FALSE;
    if (g_brushes.erase(uint32_t(reinterpret_cast<uintptr_t>(object)))) return TRUE;
    return delete_bitmap(object) ? TRUE : FALSE;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    device_context* d = find_dc(dc);
    // Not a possible colour, as the top byte of a real one is zero, so callers can tell failure
    // from black.
    if (!d) return 0xFFFFFFFF;
    COLORREF old = d->background;
    d->background = colour;
    return old;
}

DWORD GetSysColor(int index) {
    return sys_colour(index);
}

// The pointer handed out leads straight into the window's surface and goes stale when
// resize_surface reallocates it, so fetch it anew after a size change.
BOOL win32_get_surface(HWND h, win32_surface* out) {
    window* w = find_live_window(h);
    if (!w || !out) return FALSE;
    RECT cr = client_rect_in_window(*w);
    *out = win32_surface{w->surface.data(),
                         int(w->rect.right - w->rect.left),
                         int(w->rect.bottom - w->rect.top),
                         int(w->rect.right - w->rect.left),
                         int(cr.left),
                         int(cr.top),
                         int(cr.right - cr.left),
                         int(cr.bottom - cr.top)};
    // Whoever asks for the pixels may draw into them.
    mark_frame_dirty();
    return TRUE;
}

// Null covers an unknown DC as well as one for the screen or desktop.
HWND win32_dc_window(HDC dc) {
    device_context* d = find_dc(dc);
    return d ? d->hwnd : nullptr;
}

void win32_present() {
    if (frame_dirty()) compose_and_present();
}

// The pixels belong to this module. The next composition overwrites them and may move them, so
// copy what must last.
const uint32_t* win32_frame_pixels(int* width, int* height) {
    if (g_frame.empty()) return nullptr;
    if (width) *width = g_frame_w;
    if (height) *height = g_frame_h;
    return g_frame.data();
}
