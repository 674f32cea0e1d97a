#include "WetMedia/mixer_element_procs.h"

#include "Controls/element_roles.h"

int16_t mixer_current_cursor() {
    return -1;
}

void draw_mixer_swatch_1(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_2(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_3(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_4(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_5(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_6(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_7(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_8(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_9(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_10(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_11(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

bool click_mixer_palette(palette_obj*, event_record*) {
    return false;
}

void paint_mixer_palette(palette_obj*) {}

bool click_mixer_swatch(palette_obj*, event_record*) {
    return false;
}

void mixer_tool_double_click(int16_t) {}
