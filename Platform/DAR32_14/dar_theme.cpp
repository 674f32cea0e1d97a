/*
 * Draws the theme's elements from plain fills, edges, ovals and lines. draw_theme_element turns
 * away null and empty rectangles, picks a helper by kind and restores the fore colour afterwards,
 * so the helpers can change it freely. They can rely on a positive width and height, but on no
 * minimum size.
 */
#include "Platform/DAR32_14/dar_theme.h"

#include <algorithm>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"

namespace {

// States: 1 normal, 2 hovered, 3 pressed, 4 disabled, 5 on, 6 on and hovered, 7 pressed and on.
bool state_is_on(int16_t state) {
    return state >= 5 && state <= 7;
}
// State 7 is pressed and on at once, so it passes both this test and state_is_on.
bool state_is_pressed(int16_t state) {
    return state == 3 || state == 7;
}

void draw_drop_down_arrow(int16_t state, const Rect* r) {
    const bool pressed = state_is_pressed(state);
    dar_widgets::fill(*r, dar_widgets::face);
    dar_widgets::draw_edge(*r, !pressed);
    // A down-pointing triangle in the middle, one pixel lower while pressed.
    const int16_t width = int16_t(r->right - r->left), height = int16_t(r->bottom - r->top);
    // The triangle's height is a fifth of the shorter side, at least one row: a 17 by 17 button
    // gives 3.
    int16_t half = int16_t(std::min(width, height) / 5);
    if (half < 1) half = 1;
    // While pressed the arrow also moves one pixel to the right.
    const int16_t mid_h = int16_t(r->left + width / 2 + (pressed ? 1 : 0));
    const int16_t top = int16_t(r->top + (height - half) / 2 + (pressed ? 1 : 0));
    set_fore_color24(state == 4 ? dar_widgets::grey_text : dar_widgets::text);
    // Each row loses one pixel on either side, with widths of 2 * (half - i) + 1: for half = 3 the
    // rows are 7, 5 and 3 pixels wide.
    for (int16_t i = 0; i < half; ++i) {
        const Rect row{int16_t(top + i), int16_t(mid_h - half + i), int16_t(top + i + 1),
                       int16_t(mid_h + half - i + 1)};
        paint_rect(&row);
    }
}

// Buttons: flat while normal or disabled, a light face when hovered, raised when on, sunken when pressed.
// Part 5 is the sunken frame of a text box, its inside left as it is.
void draw_button(int16_t state, int16_t part, const Rect* r) {
    // Tested before the state, so the text box frame looks the same in every state.
    if (part == 5) {
        dar_widgets::draw_edge(*r, false);
        return;
    }
    switch (state) {
    case 2:
        dar_widgets::fill(*r, 0xE4E2DC);
        dar_widgets::draw_edge(*r, true);
        break;
    case 3:
    case 7:
        dar_widgets::fill(*r, 0xB8B4AC);
        dar_widgets::draw_edge(*r, false);
        break;
    case 5:
        dar_widgets::fill(*r, 0xF2F0EA);
        dar_widgets::draw_edge(*r, false);
        break;
    case 6:
        dar_widgets::fill(*r, 0xFFFFFF);
        dar_widgets::draw_edge(*r, false);
        break;
    // Takes states 1 and 4 and any value not listed above.
    default:
        dar_widgets::fill(*r, dar_widgets::face);
        dar_widgets::draw_edge(*r, true);
        break;
    }
}

// The round glyph of a radio button and the square one of a check box, marked when on.
void draw_mark_glyph(bool round, int16_t state, const Rect* r) {
    // The order decides: disabled wins over everything, and state 7 counts as pressed. States 1
    // and 5 fall through to the field colour.
    const uint32_t inside = state == 4                   ? dar_widgets::face
                            : state_is_pressed(state)    ? 0xC8C4BC
                            : (state == 2 || state == 6) ? 0xF0F4FF
                                                         : dar_widgets::field;
    const uint32_t mark = state == 4 ? dar_widgets::grey_text : dar_widgets::text;
    if (round) {
        set_fore_color24(inside);
        paint_oval(r);
        set_fore_color24(dar_widgets::shadow);
        frame_oval(r);
        if (state_is_on(state)) {
            // Four pixels are left free on every side, so a 13-pixel glyph gets a 5-pixel dot.
            const Rect dot{int16_t(r->top + 4), int16_t(r->left + 4), int16_t(r->bottom - 4),
                           int16_t(r->right - 4)};
            set_fore_color24(mark);
            paint_oval(&dot);
        }
        return;
    }
    dar_widgets::fill(*r, inside);
    dar_widgets::draw_edge(*r, false);
    if (!state_is_on(state)) return;
    set_fore_color24(mark);
    // The tick has a fixed size and starts near the middle of the left side. In a 13-pixel box at
    // the origin it runs from (h 3, v 5) down to (5, 7) and up to (9, 3); the second pass, one
    // pixel lower, thickens it.
    const int16_t h = int16_t(r->left + 3), v = int16_t(r->top + (r->bottom - r->top) / 2 - 1);
    for (int16_t i = 0; i < 2; ++i) {
        move_to(h, int16_t(v + i));
        line_to(int16_t(h + 2), int16_t(v + 2 + i));
        line_to(int16_t(h + 6), int16_t(v - 2 + i));
    }
}

void draw_grow_box(const Rect* r) {
    set_fore_color24(dar_widgets::shadow);
    // Three diagonals across the bottom right corner, for d = 3, 6 and 9, each running from the
    // bottom edge up to the right edge and spanning d - 2 pixels: 1, 4 and 7.
    for (int16_t d = 3; d <= 9; d = int16_t(d + 3)) {
        move_to(int16_t(r->right - d), int16_t(r->bottom - 2));
        line_to(int16_t(r->right - 2), int16_t(r->bottom - d));
    }
}

} // namespace

void draw_theme_element(int16_t kind, int16_t state, int16_t part, const Rect* r) {
    if (!r || r->right <= r->left || r->bottom <= r->top) return;
    const uint32_t fore = get_fore_color24();
    switch (kind) {
    case 1:
        draw_button(state, part, r);
        break;
    case theme_drop_down_arrow:
        // One kind serves two elements: part 0 is the radio button's glyph, any other part the
        // arrow.
        if (part == 0)
            draw_mark_glyph(true, state, r);
        else
            draw_drop_down_arrow(state, r);
        break;
    case 3:
        draw_mark_glyph(false, state, r);
        break;
    case 10:
        draw_grow_box(r);
        break;
    default:
        break;
    }
    set_fore_color24(fore);
}

bool is_theme_active() {
    return true;
}
