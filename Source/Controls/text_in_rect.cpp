/*
 * Draws and measures one line of label text in the current port. Both paths save the port's text
 * state, select the label font at a pixel size worked out from points and resolution, and pack
 * width and height into one number. Drawing also cuts the text to the rectangle, while measuring
 * takes the full width, so the two can differ for a long label.
 */
#include "Controls/text_in_rect.h"

#include "Controls/dialog_utilities.h"
#include "Palettes/palette_labels.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

int16_t g_small_points = 8, g_large_points = 10;
bool g_sizes_loaded = false;

int32_t packed(int32_t width, int32_t height) {
    // Width 50 and height 12 give 3276812. The mask keeps a negative height from overwriting the
    // width.
    return int32_t(uint32_t(width) << 16) | (height & 0xFFFF);
}

// Keeps the port's font, size and fore colour for the length of a scope.
struct saved_text_state {
    // The values are captured when the object is made, so it has to be declared before the first
    // change to the port; the destructor puts them back on every way out.
    int16_t font = get_text_font();
    int16_t size = get_text_size();
    uint32_t color = get_fore_color24();
    ~saved_text_state() {
        text_font(font);
        set_text_size(size);
        set_fore_color24(color);
    }
};

} // namespace

void load_label_font_sizes() {
    get_label_font_sizes(&g_small_points, &g_large_points);
    g_sizes_loaded = true;
}

int16_t label_pixel_size(int16_t size_kind) {
    if (!g_sizes_loaded) load_label_font_sizes();
    const int16_t points = size_kind == kLabelLarge ? g_large_points : g_small_points;
    GrafPtr port = get_port();
    HWND native = port && port->window ? port->window->native : nullptr;
    // Without a native window the handle is null, and GetDC then gives the whole screen's context.
    HDC dc = GetDC(native);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(native, dc);
    // 10 points at 96 dots per inch make 13 pixels, 8 points make 11. If no resolution is
    // available, 72 makes a point one pixel.
    const int size = MulDiv(points, dpi > 0 ? dpi : 72, 72);
    return int16_t(size > 0 ? size : points);
}

int32_t draw_text_in_rect(ConstStringPtr text, const Rect* rect, int16_t size_kind, int16_t alignment,
                          uint32_t color) {
    if (text == nullptr || rect == nullptr || text[0] == 0) return 0;
    saved_text_state keep;
    set_fore_color24(color);
    text_font(label_font);
    set_text_size(label_pixel_size(size_kind));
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
    const int32_t ascent = get_font_ascent(), descent = get_font_descent();
    // For a rectangle from 0 to 20 with ascent 9 and descent 3 the margin is 4 and the baseline
    // 13, which leaves 4 pixels above and below.
    const int32_t margin = (rect->bottom - rect->top - (ascent + descent)) / 2;
    const int32_t baseline = rect->bottom - descent - margin;
    int32_t left = rect->left;
    // Alignment uses the width of the characters kept, not of the whole text.
    if (alignment == 1)
        left += (room - width) / 2;
    else if (alignment == -1)
        left = rect->right - width;
    move_to(static_cast<int16_t>(left), static_cast<int16_t>(baseline));
    draw_string(shown);
    return packed(width, ascent + descent);
}

int32_t draw_label_text(ConstStringPtr text, const Rect* rect, int16_t size_kind, int16_t alignment,
                        bool use_label_color) {
    return draw_text_in_rect(text, rect, size_kind, alignment, use_label_color ? label_color : 0x000000);
}

int32_t measure_label_text(ConstStringPtr text, int16_t size_kind) {
    if (text == nullptr || text[0] == 0) return 0;
    saved_text_state keep;
    text_font(label_font);
    set_text_size(label_pixel_size(size_kind));
    return packed(get_pstring_width(text), get_font_ascent() + get_font_descent());
}
