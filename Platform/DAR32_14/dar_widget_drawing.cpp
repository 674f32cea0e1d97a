/*
 * Builds the look of the layer's widgets from filled rectangles and single lines of text. Edges
 * are made of one-pixel strips that all end in fill, while the text calls switch the port to the
 * widget size through a scope object and back. Painting calls leave the fore colour at the widget
 * text colour, not at what the caller had.
 */
#include "Platform/DAR32_14/dar_widget_drawing.h"

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_text.h"

namespace dar_widgets {

namespace {

void hline(int16_t left, int16_t right, int16_t v, uint32_t rgb) {
    if (right <= left) return;
    fill(Rect{v, left, int16_t(v + 1), right}, rgb);
}
void vline(int16_t h, int16_t top, int16_t bottom, uint32_t rgb) {
    if (bottom <= top) return;
    fill(Rect{top, h, bottom, int16_t(h + 1)}, rgb);
}

// Keeps the port's text size for the length of a scope, drawing at the widget size meanwhile.
struct widget_text_size {
    // Read before the constructor body changes the size, as members are initialised first; that
    // order makes the restore work.
    int16_t saved = get_text_size();
    widget_text_size() { set_text_size(text_size); }
    ~widget_text_size() { set_text_size(saved); }
};

} // namespace

void fill(const Rect& r, uint32_t rgb) {
    set_fore_color24(rgb);
    paint_rect(&r);
    set_fore_color24(text);
}

// The bottom and right strips own the corners they share with the top and left ones. For a box 20
// wide and 10 high at (0, 0), the outer top strip covers columns 0 to 18 and the right strip
// column 19.
void draw_edge(const Rect& r, bool raised) {
    const int16_t l = r.left, t = r.top, rt = int16_t(r.right - 1), b = int16_t(r.bottom - 1);
    const uint32_t outer_lt = raised ? light : shadow, outer_rb = raised ? dark_shadow : light;
    const uint32_t inner_lt = raised ? face : dark_shadow, inner_rb = raised ? shadow : face;
    hline(l, rt, t, outer_lt);
    vline(l, t, b, outer_lt);
    hline(l, int16_t(rt + 1), b, outer_rb);
    vline(rt, t, b, outer_rb);
    hline(int16_t(l + 1), int16_t(rt - 1), int16_t(t + 1), inner_lt);
    vline(int16_t(l + 1), int16_t(t + 1), int16_t(b - 1), inner_lt);
    hline(int16_t(l + 1), rt, int16_t(b - 1), inner_rb);
    vline(int16_t(rt - 1), int16_t(t + 1), int16_t(b - 1), inner_rb);
}

void draw_text(ConstStringPtr s, int16_t h, int16_t v, uint32_t rgb) {
    widget_text_size keep;
    set_fore_color24(rgb);
    move_to(h, v);
    draw_string(s);
    set_fore_color24(text);
}

int16_t text_width(ConstStringPtr s) {
    widget_text_size keep;
    return get_pstring_width(s);
}

int16_t centred_baseline(const Rect& r) {
    widget_text_size keep;
    const int16_t ascent = get_font_ascent();
    const int16_t descent = int16_t(text_size / 4);
    // For a box from 0 to 20 with an ascent of 11, the descent is taken as 3: (20 - 11 - 3) / 2 +
    // 11 puts the baseline at 14.
    return int16_t(r.top + (r.bottom - r.top - ascent - descent) / 2 + ascent);
}

} // namespace dar_widgets
