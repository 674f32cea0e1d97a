#pragma once
// The buttons of a document window's frame: tracing paper, impasto lighting and the navigator, a pop-up
// with the whole picture reduced in which the visible area is marked and moved.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;
struct layer_window;
struct pixmap32;

// The whole canvas reduced (or enlarged) to about budget bytes of 32-bit pixels: rows, columns and the
// step (picture pixels per reduced pixel). Null when memory is short.
pixmap32* build_reduced_canvas_image(canvas* c, int16_t* rows, int16_t* columns, double* step,
                                     int32_t budget);
// The reduced size alone: rows and columns of a height x width canvas under the budget.
void reduced_canvas_size(int16_t height, int16_t width, int32_t budget, int16_t* rows, int16_t* columns,
                         double* step);
// The navigator's mark of the visible area for a canvas shown in a window of port size height x width.
Rect navigator_view_rect(const canvas* c, int16_t port_height, int16_t port_width, double step);

// The navigator pop-up of the current document window; returns when a press falls outside it.
void run_navigator();
// A pop-up's rectangle (global) moved back onto the desktop by what lies off each edge.
Rect onto_desktop(Rect r);
void draw_navigator(layer_window* popup, const pixmap32* map, const Rect& view);
// Shows the current document at its (moved) view centre.
void apply_navigator_view();

// A press on the tracing paper button: a click switches tracing paper.
void tracing_button_press(const event_record* event, const Rect& button);
// The tracing opacity pop-up (menu 201) at a local point of the current document window.
void choose_tracing_opacity(Point local);
// The item that carries the check mark for an opacity (0: none), and the opacity an item gives (1 - n / 10,
// held to 0 .. 1).
int16_t tracing_opacity_item(float opacity);
float tracing_opacity_of_item(int16_t item);
// Switches the lit display of impasto depth of the current document.
void toggle_impasto_lighting();
