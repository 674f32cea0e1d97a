/*
 * Keeps the monitors' work areas and uses them to choose a monitor for a rectangle and to move
 * rectangles and windows into view. Rebuild has to run first and again after a display change,
 * since the other methods work from the stored list and desktop_bounds. Choosing goes through
 * FindMonitorForRect, on which clamping and centring build; EnsureOnDesktop works on the desktop
 * region instead, which need not be one rectangle.
 */
#include "Controls/monitor_manager.h"

#include "Base/app_globals.h"
#include "Controls/window_record.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

Rect desktop_bounds{};

namespace {
int32_t overlap_area(const Rect& a, const Rect& b) {
    int32_t top = a.top > b.top ? a.top : b.top;
    int32_t left = a.left > b.left ? a.left : b.left;
    int32_t bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    int32_t right = a.right < b.right ? a.right : b.right;
    // Edges that merely touch are no overlap: spans 0 to 100 and 100 to 200 give left 100 and
    // right 100, hence -1. A real overlap is at least 1.
    if (bottom <= top || right <= left) return -1;
    return (bottom - top) * (right - left);
}
} // namespace

MonitorManager& MonitorManager::Instance() {
    // The object is never deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static MonitorManager* instance = new MonitorManager();
    return *instance;
}

namespace {
// Appends a monitor's work area; the enumeration stops at the first monitor that cannot be read.
BOOL add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    // GetMonitorInfoA fails unless the structure's size is filled in before the call.
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return FALSE;
    auto* list = reinterpret_cast<std::vector<Rect>*>(data);
    list->push_back(Rect{int16_t(info.rcWork.top), int16_t(info.rcWork.left), int16_t(info.rcWork.bottom),
                         int16_t(info.rcWork.right)});
    return TRUE;
}
} // namespace

void MonitorManager::Rebuild() {
    monitors_.clear();
    EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&monitors_));
    // The new rectangles are handed over before the desktop region is read, so that the bounds are
    // taken after the change.
    set_monitor_rects(monitors_.data(), static_cast<int16_t>(monitors_.size()));
    get_region_bounds(get_desktop_region(), &desktop_bounds);
}

const Rect* MonitorManager::GetMonitorRect(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    // The pointer leads into the list itself and holds only until the next Rebuild.
    return &monitors_[size_t(index)];
}

const Rect* MonitorManager::FindMonitorForRect(const Rect& r) const {
    // Without a monitor the desktop is all there is to place windows on.
    if (monitors_.empty()) return &desktop_bounds;
    const Rect* best = nullptr;
    int32_t best_area = -1;
    for (const Rect& m : monitors_) {
        int32_t area = overlap_area(m, r);
        // Strictly greater keeps the earlier of two equal monitors. No overlap gives -1, which
        // never beats the starting value, so best stays null and the first monitor is returned
        // below.
        if (area > best_area) {
            best_area = area;
            best = &m;
        }
    }
    return best_area < 0 ? &monitors_.front() : best;
}

const Rect* MonitorManager::GetCurrentMonitorRect() const {
    RECT frame{};
    GetWindowRect(g_shell.frame_window, &frame);
    Rect r{int16_t(frame.top), int16_t(frame.left), int16_t(frame.bottom), int16_t(frame.right)};
    if (WindowPtr doc = front_document_window()) {
        Rect w{};
        get_window_bounds(doc, window_bounds_with_frame, &w);
        r = rect_intersection_of_edges(r, w);
    } else {
        // With no document window open, the top left 500 by 50 strip of the frame window decides
        // the monitor.
        r = Rect{r.top, r.left, int16_t(r.top + 50), int16_t(r.left + 500)};
    }
    return FindMonitorForRect(r);
}

bool MonitorManager::ClampRect(Rect& r) const {
    const Rect* m = FindMonitorForRect(r);
    if (!m) return false;
    int dh = 0, dv = 0;
    if (r.left < m->left) dh = m->left - r.left;
    // This test comes second and replaces the left shift. On a monitor from 0 to 1000, a rectangle
    // from -100 to 1200 gets 100, then -200, and ends at -300 to 1000.
    if (r.right > m->right) dh = m->right - r.right;
    if (r.top < m->top) dv = m->top - r.top;
    if (r.bottom > m->bottom) dv = m->bottom - r.bottom;
    r = Rect{int16_t(r.top + dv), int16_t(r.left + dh), int16_t(r.bottom + dv), int16_t(r.right + dh)};
    return dh != 0 || dv != 0;
}

bool MonitorManager::EnsureOnDesktop(Rect& r, bool fully) const {
    RgnHandle whole = new_region();
    RgnHandle visible = new_region();
    bool moved = false;
    if (whole && visible) {
        rect_region(whole, &r);
        sect_region(whole, get_desktop_region(), visible);
        const bool leave = fully ? equal_region(whole, visible) : !is_empty_region(visible);
        if (!leave) {
            // From here whole holds only the part that lies off the desktop, and its bounds give
            // the distance to move.
            diff_region(whole, visible, whole);
            Rect b{};
            get_region_bounds(whole, &b);
            int dv = 0, dh = 0;
            // An off-desktop part at one edge is pushed back by its own size. With the desktop
            // ending at 1000, a rectangle from 900 to 1100 has 1000 to 1100 outside, so dh is -100
            // and it lands on 800 to 1000.
            if (b.top == r.top && b.bottom != r.bottom)
                dv = b.bottom - b.top;
            else if (b.bottom == r.bottom && b.top != r.top)
                dv = -(b.bottom - b.top);
            if (b.left == r.left && b.right != r.right)
                dh = b.right - b.left;
            else if (b.right == r.right && b.left != r.left)
                dh = -(b.right - b.left);
            // No shift comes out when the outside part spans the rectangle in both directions, as
            // when all of it is off the desktop; the desktop's bounding box then decides.
            if (dv == 0 && dh == 0) {
                const Rect& d = desktop_bounds;
                if (r.top < d.top) dv = d.top - r.top;
                if (r.bottom > d.bottom) dv = d.bottom - r.bottom;
                if (r.left < d.left) dh = d.left - r.left;
                if (r.right > d.right) dh = d.right - r.right;
            }
            r = Rect{int16_t(r.top + dv), int16_t(r.left + dh), int16_t(r.bottom + dv),
                     int16_t(r.right + dh)};
            moved = true;
        }
    }
    if (whole) dispose_region(whole);
    if (visible) dispose_region(visible);
    return moved;
}

void MonitorManager::CenterWindow(HWND window) const {
    const Rect* m = GetCurrentMonitorRect();
    RECT w{};
    if (!m || !GetWindowRect(window, &w)) return;
    const int width = w.right - w.left, height = w.bottom - w.top;
    const int top = m->top + (m->bottom - m->top - height) / 2;
    // Centred, then 9 pixels further left: a window 800 wide on a monitor from 0 to 1920 gets 560
    // - 9 = 551.
    const int left = m->left + (m->right - width - m->left) / 2 - 9;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}
