/*
 * Maps stored annotation points to window coordinates and from them measures, invalidates and
 * draws each line with its label. The walks go through each_owner, which finds the pictures that
 * can hold annotations, then each_own, which runs through one picture's ring. Measuring and
 * drawing share annotation_window_points, label_text and annotation_label_rect, and both set the
 * dialog font first; a change to the label's geometry belongs in those helpers, or the measured
 * area no longer matches the drawing.
 */
#include "Effects/annotation_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Controls/dialog_utilities.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/annotation_commands.h"
#include "Effects/annotations.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

// Builds a length-prefixed string: the count in byte 0, then the characters without a terminator.
// The 34-byte field yields at most 33 characters, so at most 34 of the 40 bytes are used.
void label_text(const annotation* a, unsigned char text[40]) {
    const size_t length = strnlen(a->text, sizeof a->text - 1);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, a->text, length);
}

template <typename Visit> void each_own(const picture* pic, Visit visit) {
    const list_node* head = &pic->annotations;
    // A null next means the ring was never made. The walk reads a node's next after visiting it,
    // so visit must leave the node linked.
    if (head->next == nullptr) return;
    for (const list_node* n = head->next; n != head; n = n->next)
        visit(reinterpret_cast<const annotation*>(n));
}

void each_owner(const picture* pic, const std::function<void(const picture*)>& visit) {
    if (pic->kind == picture_kind_pixel) visit(pic);
    // A group is passed through without a visit of its own; any kind but pixel and group ends the
    // descent.
    if (pic->kind != picture_kind_pixel && pic->kind != picture_kind_group) return;
    list_node* head = layer_children(const_cast<picture*>(pic));
    for (list_node* n = head ? head->next : nullptr; n && n != head; n = n->next) {
        const picture* l = as_picture(as_layer(n));
        if (l->kind == picture_kind_pixel || l->kind == picture_kind_group) each_owner(l, visit);
    }
}

const Rect& window_content(const canvas* c) {
    return static_cast<WindowPtr>(c->window)->port_rect;
}

} // namespace

void for_each_annotation_owner(const picture* pic, const std::function<void(const picture*)>& visit) {
    if (pic) each_owner(pic, visit);
}

void annotation_window_points(const canvas* c, const picture* owner, const annotation* a, Point* source,
                              Point* dest) {
    // A layer's annotations are kept in its own coordinates.
    const int16_t dh = owner->is_canvas ? 0 : owner->origin_h, dv = owner->is_canvas ? 0 : owner->origin_v;
    *source = map_picture_to_window_short(c, Point{s16(a->source_y + dv), s16(a->source_x + dh)});
    *dest = map_picture_to_window_short(c, Point{s16(a->dest_y + dv), s16(a->dest_x + dh)});
}

Rect annotation_window_rect(canvas* c, const picture* owner, const annotation* a) {
    if (c == nullptr || c->window == nullptr) return Rect{};
    Point source, dest;
    annotation_window_points(c, owner, a, &source, &dest);
    unsigned char text[40];
    label_text(a, text);
    int16_t width = 0;
    {
        saved_port keep;
        set_port(static_cast<WindowPtr>(c->window));
        set_dialog_font();
        // The width depends on the port's font, so the text is measured before font 0 at size 12
        // is set.
        width = get_pstring_width(text);
        text_font(0);
        set_text_size(12);
    }
    const Rect label = annotation_label_rect(source, dest, width);
    // A level line gives a rectangle of no height and an upright one no width, yet their ends
    // still have to count in the union.
    Rect r = rect_union_of_edges(Rect{std::min(source.v, dest.v), std::min(source.h, dest.h),
                                      std::max(source.v, dest.v), std::max(source.h, dest.h)},
                                 label);
    // A rectangle leaves out its bottom and right edges, so without this growth the line's pixels
    // at the largest v and h would fall outside.
    inset_rect(&r, -1, -1);
    return r;
}

bool has_annotations(const picture* pic) {
    if (pic == nullptr) return false;
    bool any = false;
    each_owner(pic, [&](const picture* owner) { each_own(owner, [&](const annotation*) { any = true; }); });
    return any;
}

Rect annotations_window_bounds(canvas* c, const picture* pic) {
    Rect bounds{};
    if (c == nullptr || pic == nullptr || c->window == nullptr) return bounds;
    each_owner(pic, [&](const picture* owner) {
        each_own(owner, [&](const annotation* a) {
            Rect r{};
            if (rect_intersect(annotation_window_rect(c, owner, a), window_content(c), &r))
                bounds = rect_union(bounds, r);
        });
    });
    return bounds;
}

void invalidate_annotation_rect(canvas* c, Rect r) {
    if (c == nullptr || c->window == nullptr) return;
    if (!rect_intersect(r, window_content(c), &r)) return;
    saved_port keep;
    set_port(static_cast<WindowPtr>(c->window));
    invalidate_window_rect(static_cast<WindowPtr>(c->window), &r);
}

// The label is 12 high and 4 wider than its text. With source v 100, h 50, destination v 110, h 90
// and width 30, the line runs more across, so the label starts at h 90 and spans v 101 to 113; a
// line going left has the label end at the destination instead. Equal distances take the second
// branch, which centres the label, and there a dv of 0 puts it above.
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
    const picture* current = current_annotation_owner();
    const annotation* marked = current_annotation();
    each_owner(pic, [&](const picture* owner) {
        each_own(owner, [&](const annotation* a) {
            Point source, dest;
            annotation_window_points(c, owner, a, &source, &dest);
            move_to(source.h, source.v);
            line_to(dest.h, dest.v);
            unsigned char text[40];
            label_text(a, text);
            Rect label = annotation_label_rect(source, dest, get_pstring_width(text));
            move_to(s16(label.left + 2), s16(label.top + 9));
            // The text goes down before the inversion below, which has to turn both it and its
            // background.
            draw_string(text);
            // The annotation added last shows its label inverted.
            if (owner == current && a == marked) invert_rect(&label);
        });
    });
    text_font(0);
    set_text_size(12);
}
