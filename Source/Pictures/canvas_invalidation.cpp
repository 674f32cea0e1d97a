/*
 * Collects the parts of a canvas that need redrawing into one pending rectangle, and marks the
 * canvas's window so that an update follows. Marking adds to the rectangle, and taking it hands it
 * over and clears it. One slot serves every canvas, so marking a second canvas replaces what was
 * pending for the first.
 */
#include "Pictures/canvas_invalidation.h"

#include <algorithm>

#include "DocumentWindows/canvas_view_rendering.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {
constexpr int16_t kRedrawMargin = 4;

canvas* g_pending_canvas = nullptr;
Rect g_pending{0, 0, 0, 0};

void add_pending(canvas* doc, const Rect& r) {
    if (rect_is_empty(r)) return;
    // A pending rectangle with top at or past bottom counts as nothing, so the new one replaces it
    // instead of being joined to it.
    if (g_pending_canvas != doc || g_pending.top >= g_pending.bottom) {
        g_pending_canvas = doc;
        g_pending = r;
        return;
    }
    g_pending = rect_union_of_edges(g_pending, r);
}
} // namespace

void invalidate_canvas_rect(canvas* doc, const Rect* r) {
    if (!doc) return;
    Rect area{0, 0, doc->height, doc->width};
    if (r) {
        // The sums are done in 32 bits and clipped before narrowing: top 2 gives -2, then 0.
        area.top = static_cast<int16_t>(std::max<int32_t>(0, r->top - kRedrawMargin));
        area.left = static_cast<int16_t>(std::max<int32_t>(0, r->left - kRedrawMargin));
        area.bottom = static_cast<int16_t>(std::min<int32_t>(doc->height, r->bottom + kRedrawMargin));
        area.right = static_cast<int16_t>(std::min<int32_t>(doc->width, r->right + kRedrawMargin));
    }
    add_pending(doc, area);
    if (auto* window = static_cast<WindowPtr>(doc->window)) {
        Rect content{};
        get_window_port_rect(window, &content);
        invalidate_window_rect(window, &content);
    }
}

void forward_draw_document_view(canvas* doc, const Rect* r, void*) {
    invalidate_canvas_rect(doc, r);
    // Without a window the area stays pending and nothing is drawn.
    if (!doc || !doc->window) return;
    static_cast<void>(draw_document_view(doc, r, nullptr));
    win32_present();
}

Rect take_pending_canvas_redraw(canvas* doc) {
    if (doc != g_pending_canvas) return Rect{0, 0, 0, 0};
    const Rect out = g_pending;
    forget_pending_canvas_redraw(doc);
    return out;
}

void forget_pending_canvas_redraw(const canvas* doc) {
    if (doc != g_pending_canvas) return;
    g_pending = Rect{0, 0, 0, 0};
    g_pending_canvas = nullptr;
}
