/*
 * Keeps the list of monitor rectangles that Rebuild fills and answers which of them a rectangle
 * belongs to. Rebuild must run before the lookups, which return null while the list is empty. The
 * pointers they return point into that list, so they must not be kept across another Rebuild.
 */
#include "AppShell/monitor_manager.h"

#include "AppShell/app_globals.h"
#include "AppShell/window_record.h"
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
    // Rectangles that merely touch share no area and give -1, which is below any real overlap and
    // tells FindMonitorForRect that nothing matched.
    if (bottom <= top || right <= left) return -1;
    return (bottom - top) * (right - left);
}
} // namespace

MonitorManager& MonitorManager::Instance() {
    // Allocated once and not deleted, so it stays usable while other static objects are destroyed
    // at exit.
    static MonitorManager* instance = new MonitorManager();
    return *instance;
}

void MonitorManager::Rebuild() {
    monitors_.clear();
    // The window system shows one screen: its whole area is the work area.
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    monitors_.push_back(Rect{int16_t(screen.top), int16_t(screen.left), int16_t(screen.bottom), int16_t(screen.right)});
    set_monitor_rects(monitors_.data(), static_cast<int16_t>(monitors_.size()));
    get_region_bounds(get_desktop_region(), &desktop_bounds);
}

const Rect* MonitorManager::GetMonitorRect(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &monitors_[size_t(index)];
}

const Rect* MonitorManager::FindMonitorForRect(const Rect& r) const {
    if (monitors_.empty()) return nullptr;
    const Rect* best = nullptr;
    int32_t best_area = -1;
    for (const Rect& m : monitors_) {
        int32_t area = overlap_area(m, r);
        // The strict comparison lets the earlier monitor win a tie.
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
        // Without a document the top-left strip of the frame, 500 wide and 50 high, decides: a
        // frame spread over two monitors counts as being where its title area begins.
        r = Rect{r.top, r.left, int16_t(r.top + 50), int16_t(r.left + 500)};
    }
    return FindMonitorForRect(r);
}
