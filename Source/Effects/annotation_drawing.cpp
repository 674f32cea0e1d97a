#include "Effects/annotation_drawing.h"

#include <cstdlib>
#include <cstring>

#include "Controls/dialog_utilities.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/annotations.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"

namespace {

int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

void draw_own(canvas* c, picture* pic) {
    list_node* head = &pic->annotations;
    if (head->next == nullptr) return;
    // A layer's annotations are kept in its own coordinates.
    const int16_t dh = pic->is_canvas ? 0 : pic->origin_h, dv = pic->is_canvas ? 0 : pic->origin_v;
    for (list_node* n = head->next; n != head; n = n->next) {
        const auto* a = reinterpret_cast<const annotation*>(n);
        const Point source =
            map_picture_to_window_short(c, Point{s16(a->source_y + dv), s16(a->source_x + dh)});
        const Point dest = map_picture_to_window_short(c, Point{s16(a->dest_y + dv), s16(a->dest_x + dh)});
        move_to(source.h, source.v);
        line_to(dest.h, dest.v);
        unsigned char text[40];
        const size_t length = strnlen(a->text, sizeof a->text - 1);
        text[0] = static_cast<unsigned char>(length);
        std::memcpy(text + 1, a->text, length);
        const Rect label = annotation_label_rect(source, dest, get_pstring_width(text));
        move_to(s16(label.left + 2), s16(label.top + 9));
        draw_string(text);
    }
}

void draw_tree(canvas* c, picture* pic) {
    if (pic->kind != picture_kind_pixel) return;
    draw_own(c, pic);
    list_node* head = layer_children(pic);
    for (list_node* n = head ? head->next : nullptr; n && n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (l->kind == picture_kind_pixel) draw_tree(c, l);
    }
}

} // namespace

Rect annotation_label_rect(Point source, Point destination, int16_t text_width) {
    const int dv = destination.v - source.v, dh = destination.h - source.h;
    int top, left;
    if (std::abs(dv) < std::abs(dh)) {
        top = destination.v - 9;
        left = dh > 0 ? destination.h : destination.h - (text_width + 4);
    } else {
        left = destination.h - text_width / 2 - 2;
        top = dv <= 0 ? destination.v - 14 : destination.v + 2;
    }
    return Rect{s16(top), s16(left), s16(top + 12), s16(left + text_width + 4)};
}

void draw_annotations(canvas* c, picture* pic) {
    if (c == nullptr || pic == nullptr || c->window == nullptr) return;
    saved_port keep;
    set_port(static_cast<WindowPtr>(c->window));
    pen_normal();
    set_pen_color(0);
    set_dialog_font();
    draw_tree(c, pic);
    text_font(0);
    set_text_size(12);
}
