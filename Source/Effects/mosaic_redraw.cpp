/*
 * Turns a changed 16.16 area of a mosaic into whole canvas pixels, invalidates them and, without
 * progress, draws them at once.
 */
#include "Effects/mosaic_redraw.h"

#include <algorithm>
#include <cstdint>

#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

bool mosaic_pixel_rect(const canvas* c, const LongRect* area, Rect* out) {
    if (c == nullptr || area == nullptr) return false;
    // Rounding up in 64 bits: an area reaching the largest 16.16 value must not wrap to a negative.
    const int64_t top = area->top >> 16;
    const int64_t left = area->left >> 16;
    // A bottom of 2.5 (0x28000) becomes 3, so the partly covered row 2 is still included, while
    // exactly 2.0 stays 2.
    const int64_t bottom = (static_cast<int64_t>(area->bottom) + 0xffff) >> 16;
    const int64_t right = (static_cast<int64_t>(area->right) + 0xffff) >> 16;
    if (bottom <= 0 || right <= 0 || top >= c->height || left >= c->width) return false;
    out->top = static_cast<int16_t>(std::max<int64_t>(top, 0));
    out->left = static_cast<int16_t>(std::max<int64_t>(left, 0));
    out->bottom = static_cast<int16_t>(std::min<int64_t>(bottom, c->height));
    out->right = static_cast<int16_t>(std::min<int64_t>(right, c->width));
    return true;
}

void redraw_mosaic(canvas* c, const LongRect* area, bool progress) {
    Rect pixels{};
    if (!mosaic_pixel_rect(c, area, &pixels)) return;
    // A canvas without a window skips only the port change; its pixels are still invalidated.
    if (c->window != nullptr) set_port(static_cast<WindowPtr>(c->window));
    invalidate_canvas_rect(c, &pixels);
    if (!progress) forward_draw_document_view(c, &pixels, nullptr);
}
