#include "ColorManagement/gradient_element_procs.h"

#include <vector>

#include "ColorManagement/gradient_fill.h"
#include "ColorManagement/gradient_library.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"

namespace {

// Paints 0x00RRGGBB pixels of a block (width a row) over the area, each block pixel stretched to its share.
void paint_block(GrafPtr target, const Rect* area, const std::vector<uint32_t>& block, int32_t bw,
                 int32_t bh) {
    saved_port keep;
    set_port(target);
    const int32_t w = area->right - area->left, h = area->bottom - area->top;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            set_fore_color24(block[size_t(y * bh / h) * size_t(bw) + size_t(x * bw / w)] & 0xffffff);
            const Rect dot{int16_t(area->top + y), int16_t(area->left + x), int16_t(area->top + y + 1),
                           int16_t(area->left + x + 1)};
            paint_rect(&dot);
        }
    set_fore_color24(0x000000);
}

bool drawable(GrafPtr target, const Rect* area) {
    return target && area && area->right > area->left && area->bottom > area->top;
}

} // namespace

// The current gradient's type over a square block, stretched over the element (a wide one takes the
// 64 x 32 block).
void draw_current_gradient(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!drawable(target, area)) return;
    const int32_t bh = area->right - area->left >= 2 * (area->bottom - area->top) ? 32 : 64;
    std::vector<uint32_t> block(size_t(64 * bh), 0u);
    draw_gradient_square(block.data(), 64, bh);
    paint_block(target, area, block, 64, bh);
}

// The ramp from 0 to 1, left to right.
void draw_linear_gradient(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!drawable(target, area)) return;
    const int32_t w = area->right - area->left;
    std::vector<uint32_t> strip(size_t(w), 0u);
    draw_gradient_strip(strip.data(), w, 1);
    paint_block(target, area, strip, w, 1);
}

// The selector of the library's gradients draws its current item in the element's rectangle, and a press
// opens its list under the rectangle.
void draw_current_gradient_preview(palette_obj* widget, RgnHandle) {
    CGradSelector* selector = get_gradient_selector();
    if (!selector || !widget) return;
    GrafPtr port = get_port();
    const Rect r = element_widget_bounds(widget);
    selector->DrawAt(&port, &r);
}

bool click_current_gradient_preview(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_gradient_selector(), widget, event);
}

bool click_gradient_angle_ring(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect ring = element_widget_bounds(widget);
    // The press comes in screen coordinates; the ring's box is the palette's (the current port's).
    Point at = event->where;
    global_to_local(&at);
    // Only the ring itself answers: a press in the corners of its box, outside the circle, is not on it.
    const int32_t rx = (ring.right - ring.left) / 2, ry = (ring.bottom - ring.top) / 2;
    const int32_t dx = at.h - (ring.left + ring.right) / 2, dy = at.v - (ring.top + ring.bottom) / 2;
    if (rx <= 0 || ry <= 0 || double(dx) * dx / (double(rx) * rx) + double(dy) * dy / (double(ry) * ry) > 1.0)
        return false;
    const bool handled = gradient_angle_ring_click(ring, at, event->modifiers, nullptr, 0);
    if (handled) gradient_angle_ring_marker(widget);
    return handled;
}

void gradient_angle_ring_marker(palette_obj* widget) {
    if (!widget) return;
    const Rect m = element_widget_marker(widget);
    const int16_t w = int16_t(m.right - m.left), h = int16_t(m.bottom - m.top);
    const Point c = place_gradient_angle_knob(element_widget_bounds(widget));
    set_element_widget_marker(widget, Rect{int16_t(c.v - h / 2), int16_t(c.h - w / 2),
                                           int16_t(c.v - h / 2 + h), int16_t(c.h - w / 2 + w)});
}

bool click_animate_gradient_square(palette_obj*, event_record*) {
    (void)animate_gradient_square();
    return true;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<program_rect_draw_fn> kColorManagementProgramRectDraws[] = {
    {140, draw_current_gradient}, {141, draw_linear_gradient}};
const element_binding<quickdraw_rect_draw_fn> kColorManagementQuickdrawDraws[] = {
    {140, draw_current_gradient_preview}};
const element_binding<quickdraw_rect_click_fn> kColorManagementQuickdrawClicks[] = {
    {140, click_current_gradient_preview}};
const element_binding<masked_picture_click_fn> kColorManagementMaskedClicks[] = {
    {204, click_gradient_angle_ring}};
const element_binding<masked_picture_marker_fn> kColorManagementMaskedMarkers[] = {
    {204, gradient_angle_ring_marker}};
const element_binding<program_rect_click_fn> kColorManagementProgramRectClicks[] = {
    {15, click_animate_gradient_square}};
const element_procs kColorManagementProcs{.program_rect_draws = kColorManagementProgramRectDraws,
                                          .quickdraw_draws = kColorManagementQuickdrawDraws,
                                          .quickdraw_clicks = kColorManagementQuickdrawClicks,
                                          .masked_clicks = kColorManagementMaskedClicks,
                                          .masked_markers = kColorManagementMaskedMarkers,
                                          .program_rect_clicks = kColorManagementProgramRectClicks};

} // namespace

void register_gradient_element_procs() {
    register_element_procs(kColorManagementProcs);
}
