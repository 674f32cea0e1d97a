/*
 * Draws inverted outlines over the current document's window and takes them off by drawing the
 * same pixels again. xor_rubber_band sets the port, clip and pen, undraws the rectangle held in
 * g_band, then draws and stores the new one through draw_kind. The picture kinds map their points
 * through the current canvas, while the window kinds use the rectangle's numbers as they are.
 */
#include "Palettes/rubber_band.h"

#include "Base/current_document.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int kOvalPoints = 51;
constexpr Fixed kOvalStep = 8235; // 16.16 radians: 51 steps fall just short of a whole turn
constexpr int16_t kOpenClip = 16000;

// Only the rectangle is remembered, not its kind, so an outline comes off cleanly only when the
// next call passes the kind it was drawn with.
struct shown_band {
    Rect rect{};
    bool shown = false;
};
shown_band g_band;

void draw_kind(const Rect& r, int16_t kind) {
    switch (kind) {
    case rubber_band_frame:
        xor_frame_rect(r);
        break;
    case rubber_band_picture_quad:
        xor_picture_quad(r);
        break;
    case rubber_band_picture_oval:
        xor_picture_oval(r);
        break;
    case rubber_band_window_line:
        xor_window_line(r);
        break;
    default:
        break;
    }
}

Point to_window(FixedPoint p) {
    return map_picture_to_window(current_canvas, p);
}

} // namespace

void xor_frame_rect(const Rect& r) {
    pen_normal();
    pen_mode(pen_mode_xor);
    frame_rect(&r);
}

void xor_picture_quad(const Rect& r) {
    if (current_canvas == nullptr) return;
    const Point corners[4] = {
        to_window(FixedPoint::FromInt(r.left, r.top)), to_window(FixedPoint::FromInt(r.right, r.top)),
        to_window(FixedPoint::FromInt(r.right, r.bottom)), to_window(FixedPoint::FromInt(r.left, r.bottom))};
    move_to(corners[0].h, corners[0].v);
    for (int i = 1; i <= 4; ++i)
        line_to(corners[i % 4].h, corners[i % 4].v);
}

void xor_picture_oval(const Rect& r) {
    if (current_canvas == nullptr) return;
    // One window pixel in picture units comes off the size, so the oval stays inside the rectangle.
    const Fixed z = get_inverse_zoom(current_canvas);
    // With left 10, right 20 and z at 1.0, rx is 4.5 and cx is 14.5, so the oval spans 10 to 19.
    const Fixed rx = (r.right * 65536 - z - r.left * 65536) >> 1;
    const Fixed ry = (r.bottom * 65536 - r.top * 65536 - z) >> 1;
    const Fixed cx = r.left * 65536 + rx, cy = r.top * 65536 + ry;
    // k ends at 50, where the angle is 411750 against about 411775 for a full turn, so the last
    // line all but meets the first point.
    for (int k = 0; k < kOvalPoints; ++k) {
        const Fixed angle = kOvalStep * k;
        const Point p =
            to_window(FixedPoint{cx + frac_mul(rx, frac_cos(angle)), cy + frac_mul(ry, frac_sin(angle))});
        if (k == 0)
            move_to(p.h, p.v);
        else
            line_to(p.h, p.v);
    }
}

void xor_window_line(const Rect& r) {
    move_to(r.left, r.top);
    line_to(r.right, r.bottom);
}

void xor_rubber_band(const Rect& r, bool erase_only, int16_t kind) {
    canvas* c = current_canvas;
    auto* window = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (window == nullptr) return;
    set_port(window);
    Rect view;
    get_view_content_rect(c, &view);
    set_clip_rect(&view);
    pen_normal();
    pen_mode(pen_mode_xor);
    if (g_band.shown) draw_kind(g_band.rect, kind);
    g_band.shown = false;
    if (!erase_only) {
        pen_mode(pen_mode_xor);
        draw_kind(r, kind);
        g_band = shown_band{r, true};
    }
    pen_normal();
    // The clip is opened wide again so that later drawing in this port is not cut to the document
    // view.
    const Rect open{-kOpenClip, -kOpenClip, kOpenClip, kOpenClip};
    set_clip_rect(&open);
}

bool rubber_band_shown() {
    return g_band.shown;
}
