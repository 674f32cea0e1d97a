#include "Platform/DAR32_14/dar_theme.h"

#include <algorithm>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"

void draw_theme_element(int16_t kind, int16_t state, int16_t part, const Rect* r) {
    (void)part;
    if (kind != theme_drop_down_arrow || !r || r->right <= r->left || r->bottom <= r->top) return;
    const uint32_t fore = get_fore_color24();
    const bool pressed = state == theme_state_pressed;
    dar_widgets::fill(*r, dar_widgets::face);
    dar_widgets::draw_edge(*r, !pressed);
    // A down-pointing triangle in the middle, one pixel lower while pressed.
    const int16_t width = int16_t(r->right - r->left), height = int16_t(r->bottom - r->top);
    int16_t half = int16_t(std::min(width, height) / 5);
    if (half < 1) half = 1;
    const int16_t mid_h = int16_t(r->left + width / 2 + (pressed ? 1 : 0));
    const int16_t top = int16_t(r->top + (height - half) / 2 + (pressed ? 1 : 0));
    set_fore_color24(dar_widgets::text);
    for (int16_t i = 0; i < half; ++i) {
        const Rect row{int16_t(top + i), int16_t(mid_h - half + i), int16_t(top + i + 1),
                       int16_t(mid_h + half - i + 1)};
        paint_rect(&row);
    }
    set_fore_color24(fore);
}

bool is_theme_active() {
    return true;
}
