#include "WetMedia/mixer_element_procs.h"

#include "Platform/DAR32_14/dar_drawing.h"

int16_t mixer_current_cursor() {
    return -1;
}

void draw_mixer_swatch_1(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_2(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_3(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_4(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_5(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_6(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_7(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_8(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_9(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_10(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_mixer_swatch_11(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(0xFFFFFF);
    paint_rect(area);
    set_fore_color24(0x000000);
}

bool click_mixer_palette(palette_obj*, event_record*) {
    return false;
}

void paint_mixer_palette(palette_obj*) {}

bool click_mixer_swatch(palette_obj*, event_record*) {
    return false;
}

void mixer_tool_double_click(int16_t) {}
