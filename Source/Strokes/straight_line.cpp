#include "Strokes/straight_line.h"

#include "AppShell/brush_engine_options.h"

// The lines themselves are not drawn yet: a click in this style is taken and paints nothing.

bool straight_line_style_on() {
    return brush_draw_style != 1;
}

bool straight_line_click(event_record*, picture*) {
    return false;
}

void track_straight_line(event_record*) {}

void finish_straight_line(picture*) {}
