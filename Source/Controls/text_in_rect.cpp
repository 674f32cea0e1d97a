#include "Controls/text_in_rect.h"

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_text.h"

int16_t draw_text_in_rect(ConstStringPtr text, const Rect* rect, int16_t size, int16_t alignment,
                          uint32_t color) {
    if (text == nullptr || rect == nullptr || text[0] == 0) return 0;
    const int16_t old_size = get_text_size();
    const uint32_t old_color = get_fore_color24();
    set_text_size(size);
    const int32_t room = rect->right - rect->left;
    // Whole characters only: a label that does not fit loses its end.
    unsigned char shown[256];
    int32_t width = 0;
    int n = 0;
    for (int i = 1; i <= text[0]; ++i) {
        const int16_t w = get_char_width(text[i]);
        if (width + w > room) break;
        width += w;
        shown[++n] = text[i];
    }
    shown[0] = static_cast<unsigned char>(n);
    if (n > 0) {
        int32_t left = rect->left;
        if (alignment == 1)
            left += (room - width) / 2;
        else if (alignment == -1)
            left += room - width;
        const int16_t ascent = get_font_ascent();
        const int32_t baseline = rect->top + (rect->bottom - rect->top + ascent) / 2;
        set_fore_color24(color);
        move_to(static_cast<int16_t>(left), static_cast<int16_t>(baseline));
        draw_string(shown);
    }
    set_fore_color24(old_color);
    set_text_size(old_size);
    return static_cast<int16_t>(width);
}
