/*
 * Hands a palette widget's clicks, drawing and text lookups on to its layer list, and remembers
 * the newest such object for code outside the palette.
 */
#include "Pictures/floater_list_buddy.h"

namespace {
floater_list_buddy* g_live = nullptr;
} // namespace

floater_list_buddy::floater_list_buddy() {
    g_live = this;
}

floater_list_buddy::~floater_list_buddy() {
    // A newer object may have taken the pointer already, and destroying an older one must not
    // clear it.
    if (g_live == this) g_live = nullptr;
}

floater_list_buddy* live_floater_list_buddy() {
    return g_live;
}

bool floater_list_buddy::Click(GrafPtr* port, const Rect* rect, Point local, uint32_t ticks,
                               uint16_t modifiers) {
    if (!port || !rect) return false;
    return list.Click(*port, *rect, local, ticks, modifiers) != 0;
}

void floater_list_buddy::Draw(GrafPtr* port, const Rect* rect) {
    if (port && rect) list.Draw(*port, *rect);
}

bool floater_list_buddy::GetItemText(const Rect* rect, Point local, StringPtr out) {
    return rect && out && list.GetItemText(*rect, local, out);
}
