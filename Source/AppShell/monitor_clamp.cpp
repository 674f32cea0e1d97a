/*
 * Works out one shift per axis and adds it to both opposite edges, which keeps the size.
 */
#include "AppShell/monitor_clamp.h"

#include "Controls/monitor_manager.h"

void clamp_rect_to_monitor(Rect* r) {
    if (!r) return;
    const Rect* m = MonitorManager::Instance().FindMonitorForRect(*r);
    if (!m) return;
    int dh = 0, dv = 0;
    if (r->right > m->right) dh = m->right - r->right;
    // Tests the shifted edge and replaces dh: on a monitor 0 to 1000, r from 200 to 1300 gets
    // -300, then -200, ending at 0 to 1100.
    if (r->left + dh < m->left) dh = m->left - r->left;
    if (r->bottom > m->bottom) dv = m->bottom - r->bottom;
    if (r->top + dv < m->top) dv = m->top - r->top;
    r->left = int16_t(r->left + dh);
    r->right = int16_t(r->right + dh);
    r->top = int16_t(r->top + dv);
    r->bottom = int16_t(r->bottom + dv);
}
