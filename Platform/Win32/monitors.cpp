// Display monitors: the presenter's screen is the one monitor, all of it work area.
#include "Platform/Win32/win32.h"

namespace {
// The handle of the one monitor.
HMONITOR the_monitor() {
    return reinterpret_cast<HMONITOR>(uintptr_t(1));
}
} // namespace

BOOL EnumDisplayMonitors(HDC, const RECT* clip, MONITORENUMPROC callback, LPARAM data) {
    if (!callback) return FALSE;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (clip && (clip->right <= area.left || clip->left >= area.right || clip->bottom <= area.top ||
                 clip->top >= area.bottom))
        return TRUE;
    callback(the_monitor(), nullptr, &area, data);
    return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
    if (monitor != the_monitor() || !info || info->cbSize != sizeof(MONITORINFO)) return FALSE;
    info->rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info->rcWork = info->rcMonitor;
    info->dwFlags = 1; // the primary monitor
    return TRUE;
}
