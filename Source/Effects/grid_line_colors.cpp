/*
 * Holds the grid's line colours and the snap switch in globals; each colour setter drops the top
 * byte (0xFF8000FF is kept as 0x8000FF), then invalidates the picture's rectangle in the front
 * document window.
 */
#include "Effects/grid_line_colors.h"

#include "Base/current_document.h"
#include "Controls/window_record.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"

uint8_t snap_to_grid_on = 1;

namespace {
// Light blue horizontal lines and violet vertical ones until the user chooses others.
uint32_t g_vertical = 0x8000FF;
uint32_t g_horizontal = 0x8080FF;

void redraw_grid() {
    const canvas* c = current_canvas;
    WindowPtr w = front_document_window();
    // Without a current canvas or a front document window just the redraw is skipped; the setter
    // has stored the colour by then.
    if (!c || !w) return;
    saved_port keep;
    set_port(w);
    invalidate_window_rect(w, &c->picture_window_rect);
}
} // namespace

uint32_t grid_vertical_color() {
    return g_vertical;
}
uint32_t grid_horizontal_color() {
    return g_horizontal;
}
void set_grid_vertical_color(uint32_t color) {
    g_vertical = color & 0xFFFFFF;
    redraw_grid();
}
void set_grid_horizontal_color(uint32_t color) {
    g_horizontal = color & 0xFFFFFF;
    redraw_grid();
}

int16_t new_grid_preset_id() {
    return get_unused_resource_id(four_cc("PGPS"));
}

void toggle_snap_to_grid() {
    snap_to_grid_on = snap_to_grid_on ? 0 : 1;
}
