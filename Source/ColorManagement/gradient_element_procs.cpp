#include "ColorManagement/gradient_element_procs.h"

#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_drawing.h"

void draw_current_gradient(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area || area->right <= area->left) return;
    saved_port keep;
    set_port(target);
    const uint32_t from = primary_color(), to = secondary_color();
    const int32_t width = area->right - area->left;
    for (int32_t x = 0; x < width; ++x) {
        uint32_t c = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int32_t a = int32_t((from >> shift) & 0xFF), b = int32_t((to >> shift) & 0xFF);
            c |= uint32_t(a + (b - a) * x / (width > 1 ? width - 1 : 1)) << shift;
        }
        set_fore_color24(c);
        const Rect column{area->top, int16_t(area->left + x), area->bottom, int16_t(area->left + x + 1)};
        paint_rect(&column);
    }
    set_fore_color24(0x000000);
}

// The linear gradient shows the same ramp as the current gradient.
void draw_linear_gradient(GrafPtr target, const Rect* area, int16_t phase) {
    draw_current_gradient(target, area, phase);
}

void draw_current_gradient_preview(palette_obj*, RgnHandle) {}

bool click_current_gradient_preview(palette_obj*, event_record*) {
    return false;
}

bool click_gradient_angle_ring(palette_obj*, event_record*) {
    return false;
}

void gradient_angle_ring_marker(palette_obj*) {}

bool click_animate_gradient_square(palette_obj*, event_record*) {
    return false;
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
