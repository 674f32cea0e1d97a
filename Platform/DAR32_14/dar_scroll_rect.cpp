#include "Platform/DAR32_14/dar_scroll_rect.h"

#include <vector>

#include "Platform/DAR32_14/dar_drawing_internal.h"

void scroll_rect(const Rect* r, int16_t dh, int16_t dv, RgnHandle update) {
    if (!r) return;
    if (update) {
        rect_region(update, r);
        RgnHandle covered = new_region();
        if (covered) {
            rect_region(covered, r);
            offset_region(covered, dh, dv);
            RgnHandle inside = new_region();
            if (inside) {
                rect_region(inside, r);
                sect_region(covered, inside, covered);
                diff_region(update, covered, update);
                dispose_region(inside);
            }
            dispose_region(covered);
        }
    }
    dar_target t;
    if (!dar_current_target(&t) || r->bottom <= r->top || r->right <= r->left) return;
    const int width = r->right - r->left, height = r->bottom - r->top;
    // A copy first, so that source and destination may overlap in any direction.
    std::vector<uint32_t> copy(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<uint8_t> present(copy.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (const uint32_t* p = dar_pixel_address(t, r->left + x, r->top + y)) {
                copy[static_cast<size_t>(y) * width + x] = *p;
                present[static_cast<size_t>(y) * width + x] = 1;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        const int ty = y + dv;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < width; ++x) {
            const int tx = x + dh;
            if (tx < 0 || tx >= width || !present[static_cast<size_t>(y) * width + x]) continue;
            if (uint32_t* p = dar_pixel_address(t, r->left + tx, r->top + ty))
                *p = copy[static_cast<size_t>(y) * width + x];
        }
    }
}
